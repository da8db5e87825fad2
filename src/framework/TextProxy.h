#pragma once
// TextProxy: one logical label drawn as several stacked text layers (the labels on this object
// and its children, which differ only in colour or material): a write reaches every layer.

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class TextLabel;
}

namespace Vellicor {

class TextProxy : public engine::Component {
    LANES_COMPONENT(TextProxy)
public:
    // Room for the usual layers made as it is built: a proxy that first writes in a run gathers
    // them without a heap call.
    TextProxy();
    bool ReceivesUpdates() const override { return false; }

    // The first layer's text (empty, with a warning, when there is no layer).
    const std::string& text() const;
    // Sets the same text on every layer.
    void SetText(std::string_view value);
    // Room in every layer for a text of `length` characters.
    void ReserveText(std::size_t length);
    // The layers: this object's label first, then its descendants' depth first. Cached.
    const std::vector<engine::Ref<engine::TextLabel>>& texts() const;

    // Authoring: a new layer stretched over this object, matched to the others.
    engine::TextLabel* AddSubText();
    // Authoring: collects the layers again and matches them to the first.
    void SyncToThis();
    // Authoring: copies every text setting of `syncFrom` (not its colour or material) to the
    // other layers and names the child layers "<proxy> (n)".
    void SyncTexts(const engine::TextLabel& syncFrom);

    static void RegisterType();

private:
    void Collect() const;

    mutable std::vector<engine::Ref<engine::TextLabel>> _texts;
    mutable bool _collected = false;
};

}  // namespace Vellicor
