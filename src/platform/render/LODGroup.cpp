/*
 * Links renderers to their level of detail and decides which of them draw. Link() stores the group
 * and a level index in each renderer, and Shows() compares that index with the level LevelFor()
 * picks for the distance, so new levels take effect only once linked.
 */
#include "platform/render/LODGroup.h"

#include "platform/core/Log.h"
#include "platform/object/FieldTraits.h"
#include "platform/object/TypeRegistry.h"
#include "platform/render/Renderer.h"

namespace engine {

void LODGroup::SetLevels(std::vector<LODLevel> levels) {
    levels_ = std::move(levels);
    Link();
}

// The first match wins and the limit is inclusive: with levels at 10 and 30, distance 10 gives 0,
// 10.5 gives 1 and 31 gives −1.
int LODGroup::LevelFor(float distance) const {
    for (size_t i = 0; i < levels_.size(); ++i) {
        if (distance <= levels_[i].distance) return static_cast<int>(i);
    }
    return -1;
}

bool LODGroup::Shows(const Renderer& renderer, float distance) const {
    if (!isActiveAndEnabled()) return false;
    const int level = LevelFor(distance);
    // Testing level >= 0 first keeps the −1 of a too distant camera from matching any stored
    // index.
    return level >= 0 && level == renderer.lodLevel();
}

void LODGroup::OnEnable() { Link(); }

void LODGroup::Link() {
    float previous = -1.0f;
    for (size_t i = 0; i < levels_.size(); ++i) {
        if (levels_[i].distance < previous) {
            Log::Warning("'{}': LOD level {} distance {} is nearer than level {}; order levels nearest first", name(),
                         i, levels_[i].distance, i - 1);
        }
        previous = levels_[i].distance;
        for (const Ref<Renderer>& ref : levels_[i].renderers) {
            // Empty references are skipped. A renderer listed in several levels keeps only the
            // last index, so it draws at that level alone.
            if (Renderer* r = ref.Get()) {
                r->lodGroup_ = Ref<LODGroup>(this);
                r->lodLevel_ = static_cast<int>(i);
            }
        }
    }
}

void LODGroup::Reflect() {
    TypeRegistry::Instance()
        .Register<LODLevel>("LODLevel")
        .Field("distance", &LODLevel::distance)
        .Field("renderers", &LODLevel::renderers);
    TypeRegistry::Instance().Register<LODGroup>().Field("levels", &LODGroup::levels_);
}

}  // namespace engine
