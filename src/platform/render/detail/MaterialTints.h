#pragma once
// MaterialTints: copies of a shared material in another colour, one per material and colour, for
// the renderers that only ever change their colour (a street's hundreds of painted parts).

#include "platform/render/Material.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine::detail {

class MaterialTints {
public:
    // `base` in `color`, shared with every renderer that asked for the same; it keeps what `base`
    // was when first made (a later change to `base` makes a new one).
    static std::shared_ptr<const Material> Get(const std::shared_ptr<Material>& base, const Color& color);

private:
    // NOTE: colours compare by their bits, so every colour (a NaN too) finds the copy made for it.
    struct Key {
        const Material* base = nullptr;
        std::uint32_t version = 0;
        std::uint32_t rgba[4] = {0, 0, 0, 0};
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const noexcept;
    };
    struct Entry {
        std::weak_ptr<Material> base;  // the address alone could be a later material's
        std::weak_ptr<const Material> tint;
    };

    std::shared_ptr<const Material> Find(const Key& key, const std::shared_ptr<Material>& base) const;
    void Prune();

    static MaterialTints& Instance();

    std::unordered_map<Key, Entry, KeyHash> tints_;
    size_t keptAfterPrune_ = 0;
};

}  // namespace engine::detail
