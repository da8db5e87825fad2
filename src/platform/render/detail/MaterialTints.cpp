/*
 * Hands out recoloured copies of a material so that equal requests share one copy. Get builds a
 * key from the base's address, its version and the colour's bits, and Find returns the copy made
 * earlier if it still lives; otherwise Get copies the base and records the copy. The table owns
 * neither material, so the callers decide how long a copy lives, and Prune later sweeps out the
 * dead entries.
 */
#include "platform/render/detail/MaterialTints.h"

#include <cstring>
#include <functional>

namespace engine::detail {

namespace {
// NOTE: not std::bit_cast: the web build's standard library lacks it.
std::uint32_t Bits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
}  // namespace

MaterialTints& MaterialTints::Instance() {
    static MaterialTints tints;
    return tints;
}

size_t MaterialTints::KeyHash::operator()(const Key& key) const noexcept {
    size_t h = std::hash<const Material*>{}(key.base) ^ (size_t{key.version} * 0x9E3779B97F4A7C15ull);
    for (const std::uint32_t bits : key.rgba) h = (h ^ bits) * 0x100000001B3ull;
    return h;
}

std::shared_ptr<const Material> MaterialTints::Get(const std::shared_ptr<Material>& base, const Color& color) {
    MaterialTints& self = Instance();
    const Key key{base.get(),
                  base->version(),
                  {Bits(color.r), Bits(color.g), Bits(color.b), Bits(color.a)}};
    if (auto found = self.Find(key, base)) return found;
    auto tint = std::make_shared<Material>(*base);
    tint->SetName(base->name() + " (Instance)");
    tint->SetColor(color);
    self.tints_[key] = Entry{base, tint};
    // Waiting until the table has doubled, plus 64, keeps sweeps rare: the first comes at 65
    // entries and, if 40 survive it, the next at 145.
    if (self.tints_.size() > 2 * self.keptAfterPrune_ + 64) self.Prune();
    return tint;
}

std::shared_ptr<const Material> MaterialTints::Find(const Key& key, const std::shared_ptr<Material>& base) const {
    const auto it = tints_.find(key);
    // NOTE: the entry's weak_ptr keeps its control block, so sharing the owner means the same base.
    if (it == tints_.end() || it->second.base.owner_before(base) || base.owner_before(it->second.base)) return nullptr;
    return it->second.tint.lock();
}

void MaterialTints::Prune() {
    std::erase_if(tints_, [](const auto& entry) { return entry.second.tint.expired() || entry.second.base.expired(); });
    keptAfterPrune_ = tints_.size();
}

}  // namespace engine::detail
