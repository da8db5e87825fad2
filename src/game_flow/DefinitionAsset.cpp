/*
 * Finds a definition file, parses it and fills the fields of an object the caller has already
 * built, using the type registry's field table. A step that fails as a whole returns false, which
 * makes Load drop the object and return nullptr.
 */
#include "game_flow/DefinitionAsset.h"

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/object/FieldContext.h"
#include "platform/object/TypeRegistry.h"
#include "platform/resources/Resources.h"

#include <string>
#include <typeindex>

bool DefinitionAsset::ReadInto(const std::type_info& type, std::string_view typeName, void* instance,
                               std::string_view name) {
    const auto path = engine::Resources::Locate("data", name, ".json");
    // An absent file is not logged here, so a caller that needs the asset has to report it.
    if (!path) return false;
    const std::string fileName = "data/" + std::string(name) + ".json";
    const auto text = engine::ReadTextFile(*path);
    if (!text) {
        engine::Log::Error("{} exists but could not be read; check its permissions", fileName);
        return false;
    }
    const auto json = engine::ParseJson(*text, fileName);
    if (!json) return false;
    if (!json->is_object()) {
        engine::Log::Error("{}: a {} definition is a JSON object of its fields, not {}; nothing of it is used",
                           fileName, typeName, json->type_name());
        return false;
    }
    // The fields are written through a void pointer, so the type passed in must be exactly that of
    // the object behind it.
    const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find(std::type_index(type));
    if (!info) {
        engine::Log::Error("{}: {} has no field table; register the game's types before loading it", fileName,
                           typeName);
        return false;
    }
    engine::FieldContext ctx(fileName);
    const int errors = engine::TypeRegistry::ReadFields(*info, instance, *json, ctx, typeName) + ctx.ResolveDeferred();
    if (errors > 0) {
        engine::Log::Warning("{}: {} value(s) could not be used; those fields keep their defaults", fileName, errors);
    }
    // Still a success with errors counted: if 2 of 5 values are unusable, the other 3 are kept.
    return true;
}
