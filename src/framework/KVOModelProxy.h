#pragma once
// KVOModelProxy: a model that stands in for the real one found by tag, for objects (cloned screens)
// that cannot refer to it directly. Without a source it drops observers and reads nothing.

#include "framework/KVOModel.h"
#include "platform/object/Ref.h"

#include <string>

namespace Vellicor {

class KVOModelProxy final : public KVOModel {
    LANES_COMPONENT(KVOModelProxy)
public:
    void AddObserver(std::string_view key, const KeyValueChange& observer,
                     KeyValueObservingOptions options) override;
    void RemoveObserver(const KeyValueChange& observer) override;
    KVOValue GetValue(std::string_view name) const override;
    void SetValue(std::string_view name, const KVOValue& value) override;

    // The real model, or nullptr when none was found at creation (or it is gone).
    KVOModel* source() const { return _source.Get(); }
    const std::string& modelTag() const { return _modelTag; }

    bool ReceivesUpdates() const override { return false; }
    void Awake() override;

    static void RegisterType();

private:
    // Configuration: the tag of the scene object that carries the real model.
    std::string _modelTag;
    engine::Ref<KVOModel> _source;
};

}  // namespace Vellicor
