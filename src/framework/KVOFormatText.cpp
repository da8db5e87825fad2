/*
 * Keeps a label in step with a model by rendering a format string whose braces name model keys.
 * Awake picks the output and parses the keys, Start subscribes one observer under each key, and
 * every notification renders the whole text again from the format. OnDestroy takes the observer
 * back out of the model. The output is reached through a member pointer chosen once, so rendering
 * does not care whether it writes to a proxy or a label.
 */
#include "framework/KVOFormatText.h"

#include "framework/TextProxy.h"
#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"
#include "platform/ui/TextLabel.h"

namespace Vellicor {

namespace {

// A usual label's format and text ("<sprite name=\"Coin\"> {Coin}"), its keys, and a value's room.
constexpr std::size_t kUsualTextRoom = 48;
constexpr std::size_t kUsualTokens = 2;
constexpr std::size_t kUsualTokenRoom = 16;

// Replaces every "{token}" in `text` with `value`, without building the needle.
void ReplaceToken(std::string& text, std::string_view token, std::string_view value) {
    // For "Best {TopScore}" and the token TopScore, the brace is at 5 and the closing one is
    // expected at 5 + 1 + 8 = 14. Checking that position first keeps the index inside the text and
    // avoids most comparisons.
    std::size_t at = text.find('{');
    while (at != std::string::npos) {
        const std::size_t close = at + 1 + token.size();
        if (close < text.size() && text[close] == '}' && std::string_view(text).substr(at + 1, token.size()) == token) {
            text.replace(at, token.size() + 2, value);
            // The search resumes behind the inserted value, so a value that itself contains the
            // token is not expanded again and the loop ends.
            at = text.find('{', at + value.size());
        } else {
            at = text.find('{', at + 1);
        }
    }
}

}  // namespace

void KVOFormatText::ParseTokens(std::string_view format, std::vector<std::string>& out) {
    std::size_t from = 0;
    for (;;) {
        const std::size_t open = format.find('{', from);
        const std::size_t close = format.find('}', from);
        if (open == std::string_view::npos || close == std::string_view::npos) return;
        // Authored format strings come with balanced braces; a stray "}" ends the parse.
        if (close < open) return;
        out.emplace_back(format.substr(open + 1, close - open - 1));
        // In "{A}/{B}" the first pass takes "A" from 0 to 2 and continues at 3, where the next
        // brace is found at 4.
        from = close + 1;
    }
}

KVOFormatText::KVOFormatText() {
    _formatString.reserve(kUsualTextRoom);
    _tokens.reserve(kUsualTokens);
    _rendered.reserve(kUsualTextRoom + kUsualTokenRoom * kUsualTokens);
}

// NOTE: the tokens are parsed as the object is built, not at Start: a HUD made for a run would
// otherwise allocate a long token's string in the run's first frame.
void KVOFormatText::Awake() {
    // Must come before parsing, since it may fill an empty format string from the label's own
    // text.
    BindSink();
    _tokens.clear();
    ParseTokens(_formatString, _tokens);
}

void KVOFormatText::BindSink() {
    // A proxy wins when the object carries both a proxy and a label.
    if (TextProxy* proxy = GetComponent<TextProxy>()) {
        _textProxy = proxy;
        _setTextAction = &KVOFormatText::WriteProxy;
        if (_formatString.empty()) _formatString = proxy->text();
        return;
    }
    if (auto* label = GetComponent<engine::TextLabel>()) {
        _textLabel = label;
        _setTextAction = &KVOFormatText::WriteLabel;
        if (_formatString.empty()) _formatString = label->text();
        return;
    }
    engine::Log::Warning("KVOFormatText on '{}' has no TextLabel or TextProxy on its object; add one", name());
}

void KVOFormatText::Start() {
    // A format without keys needs no model; nothing is subscribed or rendered, and the label keeps
    // the text it has.
    if (_tokens.empty()) return;
    KVOModel* model = _model.Get();
    if (model == nullptr) {
        engine::Log::Warning("KVOFormatText on '{}' shows keys of \"{}\" but has no model; set its model", name(),
                             _formatString);
        return;
    }
    // Grows the buffer only for formats beyond the room made in the constructor, 48 + 16 * 2 = 80
    // characters.
    _rendered.reserve(_formatString.size() + kUsualTokenRoom * _tokens.size());
    const KeyValueChange observer = KeyValueChange::Bind(this, &KVOFormatText::ValueChanged);
    // Initial makes each registration call ValueChanged straight away, so the label is filled
    // during this loop and not at the first later change.
    for (const std::string& token : _tokens) model->AddObserver(token, observer, KeyValueObservingOptions::Initial);
}

void KVOFormatText::OnDestroy() {
    // Binding the same owner and method gives an equal observer, so one call drops the
    // registrations under all tokens.
    if (KVOModel* model = _model.Get()) model->RemoveObserver(KeyValueChange::Bind(this, &KVOFormatText::ValueChanged));
}

void KVOFormatText::ValueChanged(std::string_view /*keypath*/, engine::GameObject* /*srcobj*/,
                                 const KVOValue& /*oldval*/, const KVOValue& /*newval*/) {
    const KVOModel* model = _model.Get();
    if (model == nullptr) return;
    // Starts from the format each time because replacing consumes the braces. All keys are read
    // back from the model, since the notification carries the value of just one.
    _rendered.assign(_formatString);
    for (const std::string& token : _tokens) ReplaceToken(_rendered, token, FormatKVOValue(model->GetValue(token)));
    if (_setTextAction != nullptr) (this->*_setTextAction)(_rendered);
}

void KVOFormatText::WriteLabel(std::string_view text) {
    if (engine::TextLabel* label = _textLabel.Get()) label->SetText(text);
}

void KVOFormatText::WriteProxy(std::string_view text) {
    if (TextProxy* proxy = _textProxy.Get()) proxy->SetText(text);
}

void KVOFormatText::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<KVOFormatText>()
        .Field("model", &KVOFormatText::_model)
        .Field("formatString", &KVOFormatText::_formatString);
}

}  // namespace Vellicor
