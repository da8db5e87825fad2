#pragma once
// KVOFormatText: binds a label to keys of a model: the format text names keys in braces
// ("Best {TopScore}") and is rendered again whenever one of them changes.

#include "framework/KVOModel.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class TextLabel;
}

namespace Vellicor {

class TextProxy;

class KVOFormatText : public engine::Component {
    LANES_COMPONENT(KVOFormatText)
public:
    // Room for a usual format, its keys and its text made as it is built: a label that wakes with
    // a run's screen fills them without a heap call.
    KVOFormatText();

    const std::string& formatString() const { return _formatString; }
    const std::vector<std::string>& tokens() const { return _tokens; }
    KVOModel* model() const { return _model.Get(); }

    // Parses "{Key}" tokens in order of appearance (duplicates kept); stops at the first brace
    // without a partner.
    static void ParseTokens(std::string_view format, std::vector<std::string>& out);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void RegisterType();

private:
    void ValueChanged(std::string_view keypath, engine::GameObject* srcobj, const KVOValue& oldval,
                      const KVOValue& newval);
    // Finds the label or proxy the text goes to; an empty format string takes its text.
    void BindSink();
    void WriteLabel(std::string_view text);
    void WriteProxy(std::string_view text);

    // Configuration.
    engine::Ref<KVOModel> _model;
    std::string _formatString;
    // Run-time.
    engine::Ref<engine::TextLabel> _textLabel;
    engine::Ref<TextProxy> _textProxy;
    void (KVOFormatText::*_setTextAction)(std::string_view) = nullptr;
    std::vector<std::string> _tokens;
    std::string _rendered;  // reused, so re-rendering a short text does not allocate
};

}  // namespace Vellicor
