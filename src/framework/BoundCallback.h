#pragma once
// BoundCallback: a callback that knows who it belongs to, so one built again later from the same
// object and method compares equal and can unregister the first (event handlers, observers).
// Trivially copyable and allocation-free, so deliveries can snapshot lists of them cheaply.
// NOTE: bind the same way both times (same object pointer type); an engine object is also
// remembered by handle, so a new object at a reused address never matches an old registration.

#include "platform/object/Object.h"

#include <cstring>
#include <type_traits>

namespace Vellicor {

namespace detail {
class AnyClass;  // incomplete on purpose: pointers to its members have the widest layout
}  // namespace detail

template <class... Args>
class BoundCallback {
public:
    BoundCallback() = default;

    // A member function of `object`; also accepts a method of one of its bases.
    template <class T, class C>
    static BoundCallback Bind(T* object, void (C::*method)(Args...)) {
        static_assert(std::is_base_of_v<C, T>, "the method must belong to the object's class or a base");
        using Method = void (C::*)(Args...);
        if (object == nullptr || method == nullptr) return {};
        BoundCallback cb = Make(object, static_cast<C*>(object), method);
        cb.thunk_ = [](const BoundCallback& self, Args... args) {
            Method m;
            std::memcpy(&m, self.target_, sizeof(Method));
            (static_cast<C*>(self.owner_)->*m)(args...);
        };
        return cb;
    }

    template <class T, class C>
    static BoundCallback Bind(T* object, void (C::*method)(Args...) const) {
        static_assert(std::is_base_of_v<C, T>, "the method must belong to the object's class or a base");
        using Method = void (C::*)(Args...) const;
        if (object == nullptr || method == nullptr) return {};
        BoundCallback cb = Make(object, const_cast<C*>(static_cast<const C*>(object)), method);
        cb.thunk_ = [](const BoundCallback& self, Args... args) {
            Method m;
            std::memcpy(&m, self.target_, sizeof(Method));
            (static_cast<const C*>(self.owner_)->*m)(args...);
        };
        return cb;
    }

    // A free function handed its owner, e.g. Bind(this, +[](Foo& foo) { ... }).
    template <class T>
    static BoundCallback Bind(T* owner, void (*fn)(T&, Args...)) {
        using Fn = void (*)(T&, Args...);
        if (owner == nullptr || fn == nullptr) return {};
        BoundCallback cb = Make(owner, owner, fn);
        cb.thunk_ = [](const BoundCallback& self, Args... args) {
            Fn f;
            std::memcpy(&f, self.target_, sizeof(Fn));
            f(*static_cast<T*>(self.owner_), args...);
        };
        return cb;
    }

    // A free function; `ownerKey` only identifies the registration (it may be any address).
    static BoundCallback Function(const void* ownerKey, void (*fn)(Args...)) {
        using Fn = void (*)(Args...);
        if (fn == nullptr) return {};
        BoundCallback cb;
        cb.owner_ = const_cast<void*>(ownerKey);
        cb.Store(fn);
        cb.thunk_ = [](const BoundCallback& self, Args... args) {
            Fn f;
            std::memcpy(&f, self.target_, sizeof(Fn));
            f(args...);
        };
        return cb;
    }

    // Does nothing when empty or when the owning engine object has been destroyed.
    void operator()(Args... args) const {
        if (thunk_ != nullptr && IsAlive()) thunk_(*this, args...);
    }

    explicit operator bool() const { return thunk_ != nullptr; }
    // False once the engine object it was bound to is gone (other owners are always alive).
    bool IsAlive() const {
        return handle_.index == 0 || engine::ObjectRegistry::Resolve(handle_) != nullptr;
    }
    const void* owner() const { return owner_; }

    friend bool operator==(const BoundCallback& a, const BoundCallback& b) {
        return a.owner_ == b.owner_ && a.handle_ == b.handle_ && a.thunk_ == b.thunk_ &&
               std::memcmp(a.target_, b.target_, kTargetBytes) == 0;
    }

private:
    using Thunk = void (*)(const BoundCallback&, Args...);
    static constexpr std::size_t kTargetBytes = sizeof(void (detail::AnyClass::*)());

    template <class T, class Target>
    static BoundCallback Make(T* object, void* owner, const Target& target) {
        BoundCallback cb;
        cb.owner_ = owner;
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            cb.handle_ = static_cast<const engine::Object*>(object)->Handle();
        }
        cb.Store(target);
        return cb;
    }

    template <class Target>
    void Store(const Target& target) {
        static_assert(sizeof(Target) <= kTargetBytes && std::is_trivially_copyable_v<Target>);
        // NOTE: the unused tail stays zero, so equality may compare all the bytes.
        std::memcpy(target_, &target, sizeof(Target));
    }

    void* owner_ = nullptr;
    engine::ObjectHandle handle_{};
    Thunk thunk_ = nullptr;
    alignas(void*) unsigned char target_[kTargetBytes] = {};
};

}  // namespace Vellicor
