#pragma once
// PrefabSource: remembers which loaded node an object was built from, so that a live object can be
// cloned by building that node again.

#include "platform/object/Component.h"
#include "platform/scene/detail/PrefabNode.h"

#include <memory>

namespace engine::detail {

class PrefabSource final : public Component {
    LANES_COMPONENT(PrefabSource)
public:
    explicit PrefabSource(std::shared_ptr<const PrefabNode> node) : node_(std::move(node)) {}
    bool ReceivesUpdates() const override { return false; }
    PlayRole playRole() const override { return PlayRole::Bookkeeping; }

    const std::shared_ptr<const PrefabNode>& node() const { return node_; }

private:
    std::shared_ptr<const PrefabNode> node_;  // shares ownership of the whole loaded tree
};

}  // namespace engine::detail
