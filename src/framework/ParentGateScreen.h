#pragma once
// ParentGateScreen: the parental gate. It asks for one coloured shape among a grid of them and
// lets the pending action through only on the right answer.

#include "framework/Screen.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/object/Ref.h"
#include "platform/render/Sprite.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Vellicor {

class ParentGateButton;
class TextProxy;

class ParentGateScreen : public Screen {
    LANES_COMPONENT(ParentGateScreen)
public:
    ParentGateScreen() = default;

    static constexpr std::string_view QUESTION_TEXT = "Tap the {0} {1} to continue";

    // Configuration: the labels for the caller's message and for the question.
    engine::Ref<TextProxy> _message;
    engine::Ref<TextProxy> _question;
    // Configuration: shape pictures and masks, parallel to the shape names.
    std::vector<std::shared_ptr<engine::Sprite>> _shapeImages;
    std::vector<std::shared_ptr<engine::Sprite>> _shapeMasks;
    std::vector<std::string> _shapeNames;
    // Configuration: shape colours, parallel to the colour names.
    std::vector<engine::Color> _colors;
    std::vector<std::string> _colorNames;

    // The gate's entry point: holds `action` (replacing any pending one) and shows `message`.
    // Shown on iPhone and desktop builds; an Android build runs the action at once.
    void ShowForAction(std::function<void()> action, std::string_view message);
    // From the grid: the right index hides the gate, then runs the action; any other asks again.
    void OnButtonPressed(int index);
    // Hides the gate without running the action.
    void OnClosePressed();

    int correctIndex() const { return _correctIndex; }    // for tests
    // Tests only: replays the questions of `seed` (each gate draws from an entropy seed of its own).
    void SeedQuestions(std::uint32_t seed) { _random.InitState(seed); }
    const std::vector<engine::Ref<ParentGateButton>>& buttons() const { return _buttons; }
    // The (shape, colour) indices each button shows, in button order; -1 when it got none.
    struct Pair {
        int shape = -1;
        int color = -1;
    };
    const std::vector<Pair>& pairs() const { return _pairs; }

    static void RegisterType();

protected:
    void OnShow() override;

private:
    void CollectButtons();
    void AskQuestion();
    void SetQuestionText(const Pair& pair);

    int _correctIndex = 0;
    std::function<void()> _action;
    std::vector<engine::Ref<ParentGateButton>> _buttons;
    bool _collected = false;
    std::vector<Pair> _pairs;
    std::vector<bool> _taken;
    bool _warnedTooManyButtons = false;
    // NOTE: not the shared stream, which interactive and seeded sessions may start alike: a child
    // must not learn where the answer lies, and the gate must not shift the game's own draws.
    engine::RandomStream _random{engine::Random::EntropySeed()};
};

}  // namespace Vellicor
