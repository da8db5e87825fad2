#pragma once
// GameSceneLight: the main light's menu angle, turned to the run angle by the scene's first run.

#include "platform/core/Math.h"
#include "platform/object/Component.h"

class GameSceneLight : public engine::Component {
    LANES_COMPONENT(GameSceneLight)
public:
    static inline const engine::Vector3 kMenuEuler{22.523f, 50.0f, -2.518f};
    static inline const engine::Vector3 kRunEuler{22.523f, -14.712f, -2.518f};
    static constexpr float kTurnSeconds = 1.0f;

    void OnGameStart();

    void Start() override;
    void OnDestroy() override;

private:
    void StopListening();

    bool _listening = false;
};
