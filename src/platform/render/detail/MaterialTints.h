#pragma once
// MaterialTints: copies of a shared material in another colour, one per material and colour, for
// the renderers that only ever change their colour (a street's hundreds of painted parts).

#include "platform/render/Material.h"

#include <map>
#include <memory>
#include <tuple>

namespace engine::detail {

class MaterialTints {
public:
    // `base` in `color`, shared with every renderer that asked for the same; it keeps what `base`
    // was when first made (a later change to `base` makes a new one).
    static std::shared_ptr<const Material> Get(const std::shared_ptr<Material>& base, const Color& color);

private:
    using Key = std::tuple<const Material*, std::uint32_t, float, float, float, float>;
    struct Entry {
        std::weak_ptr<Material> base;  // the address alone could be a later material's
        std::weak_ptr<const Material> tint;
    };

    std::shared_ptr<const Material> Find(const Key& key, const std::shared_ptr<Material>& base) const;
    void Prune();

    static MaterialTints& Instance();

    std::map<Key, Entry> tints_;
    size_t keptAfterPrune_ = 0;
};

}  // namespace engine::detail
