#include "platform/render/detail/MaterialTints.h"

#include <iterator>

namespace engine::detail {

MaterialTints& MaterialTints::Instance() {
    static MaterialTints tints;
    return tints;
}

std::shared_ptr<const Material> MaterialTints::Get(const std::shared_ptr<Material>& base, const Color& color) {
    MaterialTints& self = Instance();
    const Key key{base.get(), base->version(), color.r, color.g, color.b, color.a};
    if (auto found = self.Find(key, base)) return found;
    auto tint = std::make_shared<Material>(*base);
    tint->SetName(base->name() + " (Instance)");
    tint->SetColor(color);
    self.tints_[key] = Entry{base, tint};
    if (self.tints_.size() > 2 * self.keptAfterPrune_ + 64) self.Prune();
    return tint;
}

std::shared_ptr<const Material> MaterialTints::Find(const Key& key, const std::shared_ptr<Material>& base) const {
    const auto it = tints_.find(key);
    if (it == tints_.end() || it->second.base.lock() != base) return nullptr;
    return it->second.tint.lock();
}

void MaterialTints::Prune() {
    std::erase_if(tints_, [](const auto& entry) { return entry.second.tint.expired() || entry.second.base.expired(); });
    keptAfterPrune_ = tints_.size();
}

}  // namespace engine::detail
