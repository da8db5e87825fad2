/*
 * Holds a callback until somebody picks the right button. ShowForAction stores it and shows the
 * screen; OnShow then asks a question, which deals distinct shape and colour pairs to the buttons
 * and names one of them in the label. Clicks return through OnButtonPressed with a button index.
 * The stored action leaves by being run, dropped on close, or replaced by the next ShowForAction.
 */
#include "framework/ParentGateScreen.h"

#include "framework/ParentGateButton.h"
#include "framework/TextProxy.h"
#include "platform/core/Application.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"

#include <algorithm>
#include <utility>

namespace Vellicor {

void ParentGateScreen::ShowForAction(std::function<void()> action, std::string_view message) {
    _action = std::move(action);
    if (TextProxy* label = _message.Get()) label->SetText(message);
    switch (engine::Application::platform()) {
        case engine::RuntimePlatform::IPhone:
        case engine::RuntimePlatform::Desktop:
            Show();
            break;
        case engine::RuntimePlatform::Android:
            // An empty function is skipped, since calling one would throw. The member is cleared
            // first, so the action may call ShowForAction again.
            if (auto pending = std::exchange(_action, nullptr)) pending();
            break;
    }
}

void ParentGateScreen::OnButtonPressed(int index) {
    if (index != _correctIndex) {
        // A wrong tap deals new pairs and draws the right index again, so trying the buttons in
        // turn does not narrow down the answer.
        AskQuestion();
        return;
    }
    // Hiding comes before the action: an action that shows this gate again would otherwise have it
    // closed right after.
    Hide();
    // NOTE: taken out before the call, so an action that opens the gate again keeps its new one.
    if (auto pending = std::exchange(_action, nullptr)) pending();
}

void ParentGateScreen::OnClosePressed() {
    // Dropped so that a later right answer, after a plain Show, cannot run an action the user
    // backed out of.
    _action = nullptr;
    Hide();
}

void ParentGateScreen::OnShow() { AskQuestion(); }

// Runs once, at the first question, so buttons added to the grid later are not picked up. The
// order of the search result becomes the button number used by _buttons, _pairs and _correctIndex.
void ParentGateScreen::CollectButtons() {
    _collected = true;
    std::vector<ParentGateButton*> found;
    gameObject().GetComponentsInChildren(found, true);
    _buttons.clear();
    _buttons.reserve(found.size());
    for (ParentGateButton* button : found) _buttons.emplace_back(button);
    _pairs.assign(_buttons.size(), Pair{});
    for (std::size_t i = 0; i < found.size(); ++i) {
        // A click reports the sibling index while _correctIndex counts positions in _buttons, so
        // the two must agree. With a title as child 0, the first button would report 1 although
        // the gate knows it as 0. The first mismatch is enough to report.
        if (found[i]->transform().GetSiblingIndex() != static_cast<int>(i)) {
            engine::Log::Error("ParentGateScreen '{}': grid button '{}' is child {} of its parent but button {} of "
                               "the gate; make the ParentGateButtons the only children of one object",
                               name(), found[i]->name(), found[i]->transform().GetSiblingIndex(), i);
            break;
        }
    }
}

void ParentGateScreen::AskQuestion() {
    if (!_collected) CollectButtons();
    const int count = static_cast<int>(_buttons.size());
    const int shapes = static_cast<int>(_shapeNames.size());
    const int colors = static_cast<int>(_colorNames.size());
    const int pairCount = shapes * colors;
    if (count == 0 || pairCount == 0) {
        engine::Log::Error("ParentGateScreen '{}' cannot ask a question: {} grid buttons, {} shape names, {} colour "
                           "names; give it ParentGateButtons and fill \"shapeNames\" and \"colorNames\"",
                           name(), count, shapes, colors);
        return;
    }
    // Each pair is shown at most once per question, so only that many buttons can be filled.
    const int filled = std::min(count, pairCount);
    // Logged once per gate, since every wrong answer comes through here again.
    if (filled < count && !_warnedTooManyButtons) {
        _warnedTooManyButtons = true;
        engine::Log::Error("ParentGateScreen '{}' has {} grid buttons but only {} shapes x {} colours; remove buttons "
                           "or add shapes/colours so there are at least as many pairs as buttons",
                           name(), count, shapes, colors);
    }
    // Drawn among the filled buttons only, so the question names a button that holds a pair. With
    // 9 buttons, 2 shapes and 3 colours, filled is 6 and the buttons from 6 on keep the -1 pair.
    _correctIndex = _random.Range(0, filled);
    _taken.assign(static_cast<std::size_t>(pairCount), false);
    std::fill(_pairs.begin(), _pairs.end(), Pair{});
    for (int i = 0; i < filled; ++i) {
        Pair pair;
        // Redraws until the pair is free. This ends because filled never exceeds pairCount, so a
        // free pair is left at every turn. The slot is shape * colors + color: with 4 colours,
        // shape 2 and colour 1 use slot 9.
        do {
            pair.shape = _random.Range(0, shapes);
            pair.color = _random.Range(0, colors);
        } while (_taken[static_cast<std::size_t>(pair.shape * colors + pair.color)]);
        _taken[static_cast<std::size_t>(pair.shape * colors + pair.color)] = true;
        _pairs[static_cast<std::size_t>(i)] = pair;
        if (ParentGateButton* button = _buttons[static_cast<std::size_t>(i)].Get()) {
            const auto s = static_cast<std::size_t>(pair.shape);
            const auto c = static_cast<std::size_t>(pair.color);
            // The name lists alone decide which pairs exist; a shorter picture, mask or colour
            // list falls back to no sprite or to white.
            button->SetShapeImage(s < _shapeImages.size() ? _shapeImages[s] : nullptr);
            button->SetShapeMask(s < _shapeMasks.size() ? _shapeMasks[s] : nullptr);
            button->SetShapeColor(c < _colors.size() ? _colors[c] : engine::Color::White());
        }
        if (i == _correctIndex) SetQuestionText(pair);
    }
}

void ParentGateScreen::SetQuestionText(const Pair& pair) {
    TextProxy* label = _question.Get();
    if (label == nullptr) {
        engine::Log::Error("ParentGateScreen '{}' has no \"question\" label; point it at the question's TextProxy",
                           name());
        return;
    }
    // The colour fills {0} and the shape {1}: "red" and "star" give "Tap the red star to
    // continue".
    label->SetText(engine::Format(QUESTION_TEXT, _colorNames[static_cast<std::size_t>(pair.color)],
                                  _shapeNames[static_cast<std::size_t>(pair.shape)]));
}

void ParentGateScreen::RegisterType() {
    engine::TypeRegistry::Instance()
        .RegisterDerived<ParentGateScreen, Screen>()
        .Field("message", &ParentGateScreen::_message)
        .Field("question", &ParentGateScreen::_question)
        .Field("shapeImages", &ParentGateScreen::_shapeImages)
        .Field("shapeMasks", &ParentGateScreen::_shapeMasks)
        .Field("shapeNames", &ParentGateScreen::_shapeNames)
        .Field("colors", &ParentGateScreen::_colors)
        .Field("colorNames", &ParentGateScreen::_colorNames)
        .Method("OnButtonPressed", &ParentGateScreen::OnButtonPressed)
        .Method("OnClosePressed", &ParentGateScreen::OnClosePressed);
}

}  // namespace Vellicor
