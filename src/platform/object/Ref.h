#pragma once
// Ref: a weak reference to an Object that reads as none once the object is destroyed.

#include "platform/object/Object.h"

#include <type_traits>

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : handle_(object ? static_cast<const Object*>(object)->Handle() : ObjectHandle{}) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const {
        // NOTE: the static_cast is sound only because a Ref<T> is only ever built from a T*.
        return static_cast<T*>(ObjectRegistry::Resolve(handle_));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { handle_ = {}; }
    ObjectHandle Handle() const { return handle_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    ObjectHandle handle_;
};

}  // namespace engine
