#pragma once
// LODGroup: picks which of several renderers stands for an object at a given camera distance;
// switched off, it hides all of them (pickups hide themselves this way).

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

#include <vector>

namespace engine {

class Renderer;

// One level: used while the camera is at most `distance` away (levels run nearest first).
struct LODLevel {
    float distance = 0.0f;
    std::vector<Ref<Renderer>> renderers;
};

class LODGroup final : public Component {
    LANES_COMPONENT(LODGroup)
public:
    LODGroup() = default;
    bool ReceivesUpdates() const override { return false; }

    const std::vector<LODLevel>& levels() const { return levels_; }
    void SetLevels(std::vector<LODLevel> levels);

    // The first level whose distance reaches `distance`; −1 beyond the last one (nothing drawn).
    int LevelFor(float distance) const;
    // Whether `renderer` draws at `distance`: the group is live and the renderer is the level's.
    // A renderer of no group always draws; renderers ask `renderer.lodGroup()` first.
    bool Shows(const Renderer& renderer, float distance) const;

    // NOTE: the renderers learn their group when it is enabled (after an asset's references are
    // resolved) or given new levels; a group added switched off links them when first enabled.
    void OnEnable() override;

    static void Reflect();

private:
    void Link();

    std::vector<LODLevel> levels_;
};

}  // namespace engine
