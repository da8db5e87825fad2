/*
 * Samples the frame rate in Update and draws it, with the current segment name, in LateUpdate.
 * Start connects to the segment-change signal, which is what fills in the name. Update goes on
 * sampling while the overlay is hidden, so a rate is already there when it is switched on.
 */
#include "util/FPSDisplay.h"

#include "platform/core/Strings.h"
#include "track/Segment.h"
#include "track/SegmentManager.h"

#include "platform/core/Math.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/object/Time.h"
#include "platform/object/TypeRegistry.h"
#include "platform/ui/GUI.h"

#include <fmt/format.h>

#include <iterator>

namespace {
// Integer division: a screen 1080 pixels high gets a label 1080 / 50 = 21 pixels high.
constexpr int kLabelHeightDivisor = 50;
constexpr float kFontSizePerScreenHeight = 0.015f;
constexpr std::size_t kTextReserve = 64;
}  // namespace

void FPSDisplay::Start() {
    _text.reserve(kTextReserve);
    if (SegmentManager* segments = SegmentManager::Instance()) {
        _segmentChanged = segments->CurrentSegmentDidChange.Connect([this](Segment& segment) {
            _segmentName = engine::ReplaceAll(segment.name(), "(Clone)", "");
        });
    }
}

void FPSDisplay::Update() {
    if (engine::Input::GetKeyDown(kToggleKey)) _shown = !_shown;
    const float realDelta = engine::Time::unscaledDeltaTime();
    if (realDelta <= 0.0f) return;  // a zero-length frame has no rate
    // Game time, so the shown value holds while the game is paused.
    _timeLeft -= engine::Time::deltaTime();
    // Adds up rates, not times, so the result is the mean of the per-frame rates: frames of 0.01 s
    // and 0.04 s give (100 + 25) / 2 = 62.5.
    _accum += 1.0f / realDelta;
    ++_frames;
    // _timeLeft starts at zero, so the first frame with a length normally yields a rate at once
    // instead of after a full interval.
    if (_timeLeft <= 0.0f) {
        _timeLeft = _updateInterval;
        _fps = _accum / static_cast<float>(_frames);
        _accum = 0.0f;
        _frames = 0;
    }
}

void FPSDisplay::LateUpdate() {
    if (!_shown) return;
    _text.clear();
    fmt::format_to(std::back_inserter(_text), "{:.2f}\n{}", _fps, _segmentName);

    const int width = engine::Screen::width();
    const int height = engine::Screen::height();
    engine::GUIStyle style;
    // Cut to whole pixels: 1080 * 0.015 = 16.2 becomes 16.
    style.fontSize = static_cast<float>(static_cast<int>(static_cast<float>(height) * kFontSizePerScreenHeight));
    style.color = engine::Color(0.0f, 1.0f, 0.0f, 1.0f);
    style.alignment = engine::TextAlignment::UpperLeft;
    engine::GUI::Label(engine::Rect(0.0f, 0.0f, static_cast<float>(width),
                                    static_cast<float>(height / kLabelHeightDivisor)),
                       _text, style);
}

void FPSDisplay::RegisterType() {
    engine::TypeRegistry::Instance().Register<FPSDisplay>().Field("updateInterval", &FPSDisplay::_updateInterval);
}
