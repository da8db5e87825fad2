/*
 * Tests how JSON text becomes component references on a registered field. The fixture builds a
 * small object tree and registers the Holder field, then Read parses a snippet, fills the field
 * and resolves the references against that tree. One test checks which components the references
 * reach, the other that each authoring mistake gives exactly one error naming the asset and the
 * field.
 */
#include <gtest/gtest.h>

#include "framework/ComponentReferenceTraits.h"
#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/object/TypeRegistry.h"

namespace {

class Holder : public engine::Component {
    LANES_COMPONENT(Holder)
public:
    std::vector<engine::Ref<engine::Component>> owners;
};

class Alpha : public engine::Component {
    LANES_COMPONENT(Alpha)
};

class Beta : public engine::Component {
    LANES_COMPONENT(Beta)
};

class ComponentReferenceTraitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registration comes first, since ReadFields finds the "owners" key through it.
        engine::TypeRegistry::Instance().Register<Holder>().Field("owners", &Holder::owners);
        root = engine::GameObject::Create("Managers");
        holder = root->AddComponent<Holder>();
        // Single carries one test component, so its path alone is enough. Both carries an Alpha
        // and a Beta, so its path needs a component name to pick one.
        auto* single = engine::GameObject::Create("Single", &root->transform());
        alpha = single->AddComponent<Alpha>();
        auto* both = engine::GameObject::Create("Both", &root->transform());
        bothAlpha = both->AddComponent<Alpha>();
        bothBeta = both->AddComponent<Beta>();
    }

    // Returns the total number of errors, whichever step reports them. The root must be set before
    // resolving because paths such as "Single" are looked up beneath it. The two strings passed
    // here are the asset and owner names that the log checks look for.
    int Read(const char* json) {
        engine::FieldContext ctx("prefabs/Managers.json");
        ctx.SetRoot(root);
        const int errors = engine::TypeRegistry::ReadFields(*holder, engine::Json::parse(json), ctx, "Managers.Holder");
        return errors + ctx.ResolveDeferred();
    }

    engine::Engine engine;
    engine::GameObject* root = nullptr;
    Holder* holder = nullptr;
    Alpha* alpha = nullptr;
    Alpha* bothAlpha = nullptr;
    Beta* bothBeta = nullptr;
};

TEST_F(ComponentReferenceTraitsTest, ResolvesPathsAndTypeNames) {
    engine::LogCapture log;
    // Covers a bare path, a path with each of two component types on the same object, and null.
    // Null is not an error: it keeps its place as an empty reference, so the list has four
    // entries.
    ASSERT_EQ(Read(R"({"owners": ["Single", {"path": "Both", "component": "Beta"},
                                  {"path": "Both", "component": "Alpha"}, null]})"),
              0);
    ASSERT_EQ(holder->owners.size(), 4u);
    EXPECT_EQ(holder->owners[0].Get(), alpha);
    EXPECT_EQ(holder->owners[1].Get(), bothBeta);
    EXPECT_EQ(holder->owners[2].Get(), bothAlpha);
    EXPECT_EQ(holder->owners[3].Get(), nullptr);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ComponentReferenceTraitsTest, AuthoringMistakesAreLoggedWithTheAssetAndField) {
    struct Case {
        const char* json;
        const char* logged;
    };
    // In order: an ambiguous path, an unknown path, a component type the object lacks, a component
    // name that is not a string, and an entry that is neither a path nor an object.
    const Case cases[] = {
        {R"({"owners": ["Both"]})", "has several components (Alpha, Beta)"},
        {R"({"owners": ["Nowhere"]})", "no object at path 'Nowhere'"},
        {R"({"owners": [{"path": "Single", "component": "Beta"}]})", "'Single' has no Beta component"},
        {R"({"owners": [{"path": "Single", "component": 3}]})", "\"component\" must be a component type name"},
        {R"({"owners": [42]})", "expected a path to an object"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps the count at one instead of adding up over the loop.
        engine::LogCapture log;
        EXPECT_EQ(Read(c.json), 1) << c.json;
        // Has to hold before the next line, which takes the last entry and would be undefined on
        // an empty log.
        ASSERT_EQ(log.Count(engine::LogLevel::Error), 1) << c.json;
        const std::string& line = log.Entries().back().text;
        EXPECT_NE(line.find(c.logged), std::string::npos) << line;
        EXPECT_NE(line.find("prefabs/Managers.json"), std::string::npos) << line;
        EXPECT_NE(line.find("Managers.Holder.owners"), std::string::npos) << line;
    }
}

}  // namespace
