#pragma once
// ComponentType: a small dense id per concrete component class, stamped on each component when it
// is made, so that look-ups by type answer from a table instead of a dynamic_cast chain.

#include <array>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace engine {

class Component;

// NOTE: main thread only, as every object of the world is.
class ComponentType {
public:
    // Ids past this many classes read as unknown, and look-ups fall back to dynamic_cast.
    static constexpr int kMaxTypes = 1024;
    static constexpr std::uint16_t kUnknown = 0;

    // The id of a concrete class, handed out on first sight; the same class always gets the same id.
    static std::uint16_t IdOf(const std::type_info& type);
    template <class T>
    static std::uint16_t Of() {
        static const std::uint16_t id = IdOf(typeid(T));
        return id;
    }

    // A new T, already carrying its id.
    template <class T, class... Args>
    static std::unique_ptr<T> Make(Args&&... args);
};

namespace detail {
// NOTE: per target class, what a dynamic_cast said for each concrete id: 0 not asked yet,
// 1 it is one, -1 it is not. A class's bases never change, so the first answer holds.
template <class T>
inline std::array<std::int8_t, ComponentType::kMaxTypes> componentIsA{};
}  // namespace detail

}  // namespace engine
