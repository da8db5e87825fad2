/*
 * Treats the text labels on an object and its children as one label. The layers are gathered on
 * first use and cached, and reads come from the first layer while writes go to all of them. Labels
 * added later are not seen until SyncToThis drops the cache, gathers again and copies the first
 * layer's settings to the rest. Cached references can turn null when a label is destroyed, so each
 * use checks them.
 */
#include "framework/TextProxy.h"

#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

#include <fmt/format.h>

namespace Vellicor {

namespace {

constexpr std::size_t kUsualLayers = 4;

// Fill colour and material are left out because the layers differ in them; outline and shadow are
// copied with their colours. A label setting missing from this list stays different between
// layers.
void CopyTextSettings(const engine::TextLabel& from, engine::TextLabel& to) {
    to.SetFont(from.font());
    to.SetText(from.text());
    to.SetAlignment(from.alignment());
    to.SetAutoSize(from.autoSize());
    to.SetWordWrap(from.wordWrap());
    to.SetFontSize(from.fontSize());
    to.SetFontSizeMax(from.fontSizeMax());
    to.SetFontSizeMin(from.fontSizeMin());
    to.SetBold(from.bold());
    to.SetItalic(from.italic());
    to.SetUnderline(from.underline());
    to.SetStrikethrough(from.strikethrough());
    to.SetLineSpacing(from.lineSpacing());
    to.SetRichText(from.richText());
    to.SetWorldUnitsPerPoint(from.worldUnitsPerPoint());
    to.SetOutline(from.outlineColor(), from.outlineWidth());
    to.SetShadow(from.shadowColor(), from.shadowOffset());
}

}  // namespace

TextProxy::TextProxy() { _texts.reserve(kUsualLayers); }

void TextProxy::Collect() const {
    if (_collected) return;
    // NOTE: one scratch list for every proxy, kept at the largest size seen.
    static std::vector<engine::TextLabel*> labels;
    // The list is shared and static, so it still holds the labels of the proxy that gathered last.
    labels.clear();
    // Inactive layers too: a proxy on a hidden screen still writes all of them.
    gameObject().GetComponentsInChildren(labels, true);
    _texts.assign(labels.begin(), labels.end());
    _collected = true;
}

const std::vector<engine::Ref<engine::TextLabel>>& TextProxy::texts() const {
    Collect();
    return _texts;
}

const std::string& TextProxy::text() const {
    // The function returns a reference, so the fallback has to outlive the call.
    static const std::string empty;
    Collect();
    if (_texts.empty() || _texts.front().Get() == nullptr) {
        engine::Log::Warning("TextProxy on '{}' has no text label on its object or below; add one", name());
        return empty;
    }
    return _texts.front()->text();
}

void TextProxy::SetText(std::string_view value) {
    Collect();
    for (const auto& label : _texts) {
        if (engine::TextLabel* layer = label.Get()) layer->SetText(value);
    }
}

void TextProxy::ReserveText(std::size_t length) {
    Collect();
    for (const auto& label : _texts) {
        if (engine::TextLabel* layer = label.Get()) layer->ReserveText(length);
    }
}

engine::TextLabel* TextProxy::AddSubText() {
    engine::GameObject* child = engine::GameObject::Create(gameObject().name(), &transform());
    // A layer of the same kind as this one: on a canvas when this label has a rect.
    if (engine::RectTransform::Of(gameObject()) != nullptr) {
        auto* rect = child->AddComponent<engine::RectTransform>();
        // Anchors at opposite corners with a zero size delta make the layer exactly as large as
        // its parent and let it follow later resizing.
        rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        rect->SetSizeDelta({0.0f, 0.0f});
        rect->SetAnchoredPosition({0.0f, 0.0f});
    }
    child->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    auto* label = child->AddComponent<engine::TextLabel>();
    // Runs after the label is added, so that the new gathering includes it. If the proxy had no
    // label before, the new one is first and there is nothing to copy.
    SyncToThis();
    return label;
}

void TextProxy::SyncToThis() {
    // Both the list and the flag are reset; with the flag still set, Collect would return at once
    // and leave the list empty.
    _texts.clear();
    _collected = false;
    Collect();
    if (_texts.empty() || _texts.front().Get() == nullptr) {
        engine::Log::Warning("TextProxy on '{}' has no text label to sync from; add one", name());
        return;
    }
    SyncTexts(*_texts.front());
}

void TextProxy::SyncTexts(const engine::TextLabel& syncFrom) {
    Collect();
    for (std::size_t i = 0; i < _texts.size(); ++i) {
        engine::TextLabel* layer = _texts[i].Get();
        // The source is neither renamed nor copied onto itself.
        if (layer == nullptr || layer == &syncFrom) continue;
        // The first layer, normally the proxy's own object, keeps its name. Others are numbered by
        // their place under their parent, not by `i`: under a proxy named "Title", a child at
        // sibling index 2 becomes "Title (3)".
        if (i > 0) {
            layer->gameObject().SetName(
                fmt::format("{} ({})", gameObject().name(), layer->transform().GetSiblingIndex() + 1));
        }
        CopyTextSettings(syncFrom, *layer);
    }
}

void TextProxy::RegisterType() { engine::TypeRegistry::Instance().Register<TextProxy>(); }

}  // namespace Vellicor
