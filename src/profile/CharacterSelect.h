#pragma once
// CharacterSelect: the menu's 3D carousel — one copy of every offered character's model, slid
// to the selected one, each model's animator told whether it is unlocked and selected. At the
// start of a run the selected model goes to the runner and the carousel switches itself off.
// The models still in the carousel, and their shadows, go to the segment pool before the scene
// is swapped between runs, so the next scene's carousel takes them instead of building them.

#include "platform/core/Math.h"
#include "platform/core/Signal.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Prefab;
}  // namespace engine
class Character;

class CharacterSelect : public engine::Component {
    LANES_COMPONENT(CharacterSelect)
public:
    static constexpr std::string_view kShadowTemplate = "CharacterShadowProjector";
    static constexpr std::string_view kShadowParent = "Spine01";
    static constexpr float kSpacing = 0.35f;          // local x between neighbouring models
    static constexpr float kScrollStep = 1.75f;       // world z per index
    static constexpr float kScrollOrigin = 5.0f;      // world z of index 0
    static constexpr float kScrollSeconds = 0.35f;

    CharacterSelect() = default;

    // Configuration and state: the selected index.
    int32_t _selectedIndex = 0;

    // The clone of the selected character's model; nullptr before the build or when it is missing.
    engine::GameObject* SelectedCharacter() const;
    // The world z the carousel settles at for `index`.
    static float ScrollTarget(int32_t index) { return kScrollStep * static_cast<float>(index) + kScrollOrigin; }

    void OnSelectionChanged(int32_t index, const Character& character);
    // Run start: the selected model goes to the runner and the carousel deactivates.
    void OnGameStart();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void RegisterType();

private:
    // The template's own placement, put back when the model leaves the carousel.
    struct Placement {
        engine::Vector3 position{0.0f};
        engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        engine::Vector3 scale{1.0f};
    };

    void Build();
    engine::GameObject* CloneModel(const Character& character, int index,
                                   const std::shared_ptr<engine::Prefab>& shadow);
    // Gives the models still in the carousel and their shadows to the segment pool.
    void KeepModelsForNextScene();
    void RefreshVisuals();
    void Scroll();
    void Listen();
    void StopListening();

    // A built model and its shadow, kept to hand them back; per child, in child order.
    struct Built {
        engine::Ref<engine::GameObject> model;
        engine::Ref<engine::GameObject> shadow;
    };

    std::vector<Placement> _placements;  // per child, in child order
    std::vector<Built> _models;
    engine::Connection _selectionChanged;
    engine::Connection _keepBeforeSceneSwap;
    bool _built = false;
    bool _listening = false;
};
