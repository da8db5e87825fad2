#pragma once
// FPSDisplay: developer overlay with the real frame rate, averaged over an interval of game time,
// and the name of the track segment the runner is on.

#include "platform/core/Signal.h"
#include "platform/input/Key.h"
#include "platform/object/Component.h"

#include <string>

class FPSDisplay final : public engine::Component {
    LANES_COMPONENT(FPSDisplay)
public:
    static constexpr engine::Key kToggleKey = engine::Key::F3;

    float _updateInterval = 0.5f;

    // NOTE: one switch for every overlay and every scene load: a developer turns it on once
    // (with --fps or the toggle key) and it stays on across runs.
    static bool Shown() { return _shown; }
    static void SetShown(bool shown) { _shown = shown; }

    float fps() const { return _fps; }
    const std::string& segmentName() const { return _segmentName; }
    // What the overlay shows: the frame rate with two decimals, then the segment name.
    const std::string& text() const { return _text; }

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    static void RegisterType();

private:
    int _frames = 0;
    float _timeLeft = 0.0f;
    float _accum = 0.0f;
    float _fps = 0.0f;
    std::string _segmentName;
    engine::Connection _segmentChanged;
    std::string _text;  // reused each frame, so a steady overlay does not allocate
    static inline bool _shown = false;
};
