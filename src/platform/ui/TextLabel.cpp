/*
 * Holds a label's text and style settings and puts off parsing the markup until the runs are asked
 * for. Setters whose values feed the parser mark the cached result stale, and parsed() rebuilds it
 * once, however many changes came before. Enabling and disabling add the label to the UISystem and
 * remove it again.
 */
#include "platform/ui/TextLabel.h"

#include "platform/object/FieldTraits.h"
#include "platform/object/TypeRegistry.h"
#include "platform/ui/UISystem.h"

namespace engine {

void TextLabel::SetText(std::string_view text) {
    // Setting the same text again keeps the parsed runs.
    if (text == text_) return;
    text_.assign(text);  // keeps its capacity: a score label set every frame does not allocate
    MarkDirty();
}

void TextLabel::SetFontSize(float size) {
    fontSize_ = size;
    MarkDirty();
}

void TextLabel::SetRichText(bool on) {
    richText_ = on;
    MarkDirty();
}

void TextLabel::SetBold(bool on) {
    base_.bold = on;
    MarkDirty();
}

void TextLabel::SetItalic(bool on) {
    base_.italic = on;
    MarkDirty();
}

void TextLabel::SetUnderline(bool on) {
    base_.underline = on;
    MarkDirty();
}

void TextLabel::SetStrikethrough(bool on) {
    base_.strikethrough = on;
    MarkDirty();
}

const RichText& TextLabel::parsed() const {
    if (dirty_) {
        // The size is kept in fontSize_, not in base_, so a copy of the style is completed with it
        // for the parser.
        TextStyle base = base_;
        base.size = fontSize_;
        parsed_.Parse(text_, base, richText_);
        dirty_ = false;
    }
    // This refers to the cache itself, so runs taken from it do not outlast the next parse.
    return parsed_;
}

void TextLabel::OnEnable() {
    // Without a UISystem instance, enabling does not register the label.
    if (auto* ui = UISystem::Instance()) ui->Add(this);
}

void TextLabel::OnDisable() {
    if (auto* ui = UISystem::Instance()) ui->Remove(this);
}

void TextLabel::Reflect() {
    // Values that parsed() depends on go through their setters, so that loading them marks the
    // cache stale. The plain fields play no part in parsing and are written directly.
    TypeRegistry::Instance()
        .RegisterDerived<TextLabel, Graphic>()
        .Property<std::string>("text", [](TextLabel& t, const std::string& s) { t.SetText(s); })
        .Field("font", &TextLabel::font_)
        .Property<float>("fontSize", [](TextLabel& t, float s) { t.SetFontSize(s); })
        .Field("alignment", &TextLabel::alignment_)
        .Property<bool>("richText", [](TextLabel& t, bool on) { t.SetRichText(on); })
        .Property<bool>("bold", [](TextLabel& t, bool on) { t.SetBold(on); })
        .Property<bool>("italic", [](TextLabel& t, bool on) { t.SetItalic(on); })
        .Property<bool>("underline", [](TextLabel& t, bool on) { t.SetUnderline(on); })
        .Property<bool>("strikethrough", [](TextLabel& t, bool on) { t.SetStrikethrough(on); })
        .Field("wordWrap", &TextLabel::wordWrap_)
        .Field("autoSize", &TextLabel::autoSize_)
        .Field("fontSizeMin", &TextLabel::fontSizeMin_)
        .Field("fontSizeMax", &TextLabel::fontSizeMax_)
        .Field("lineSpacing", &TextLabel::lineSpacing_)
        .Field("outlineColor", &TextLabel::outlineColor_)
        .Field("outlineWidth", &TextLabel::outlineWidth_)
        .Field("shadowColor", &TextLabel::shadowColor_)
        .Field("shadowOffset", &TextLabel::shadowOffset_)
        .Field("worldUnitsPerPoint", &TextLabel::worldUnitsPerPoint_);
}

}  // namespace engine
