/*
 * Wraps a callable of any type behind two plain function pointers, one that calls it and one that
 * destroys or moves it. Assign picks inline or heap storage from the closure's type and installs
 * the matching pair, so calls, moves and Reset need not know which was used. Both pointers are
 * null while the wrapper is empty, and they change together.
 */
#pragma once
// SmallFunction: a move-only callable that keeps small closures inside itself, so pooled tweens
// can hold callbacks without touching the heap once the pool is warm.

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine::detail {

template <class Signature, std::size_t Capacity = 48>
class SmallFunction;

// Singles out std::function, which can be empty yet still be an object, so that Assign can test
// it.
template <class T>
struct IsStdFunction : std::false_type {};
template <class S>
struct IsStdFunction<std::function<S>> : std::true_type {};

template <class R, class... Args, std::size_t Capacity>
class SmallFunction<R(Args...), Capacity> {
public:
    SmallFunction() = default;
    SmallFunction(std::nullptr_t) {}
    // The constraint keeps a non-const SmallFunction lvalue from being wrapped inside another one;
    // it meets the deleted copy constructor instead.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, SmallFunction>>>
    SmallFunction(F&& fn) {
        Assign(std::forward<F>(fn));
    }
    SmallFunction(SmallFunction&& other) noexcept { MoveFrom(other); }
    SmallFunction& operator=(SmallFunction&& other) noexcept {
        // Without this test a self-move would destroy the closure before moving it.
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, SmallFunction>>>
    SmallFunction& operator=(F&& fn) {
        // The old closure goes first because Assign writes straight into the buffer.
        Reset();
        Assign(std::forward<F>(fn));
        return *this;
    }
    SmallFunction& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    SmallFunction(const SmallFunction&) = delete;
    SmallFunction& operator=(const SmallFunction&) = delete;
    ~SmallFunction() { Reset(); }

    explicit operator bool() const { return invoke_ != nullptr; }

    // Must not be called while empty, since invoke_ is not checked here; test with operator bool
    // first.
    R operator()(Args... args) const { return invoke_(Storage(), std::forward<Args>(args)...); }

    void Reset() {
        if (manage_) manage_(Op::Destroy, Storage(), nullptr);
        invoke_ = nullptr;
        manage_ = nullptr;
    }

    // True when the closure had to go to the heap (it is larger than the inline buffer).
    bool OnHeap() const { return onHeap_; }

private:
    enum class Op { Destroy, Move };
    using InvokeFn = R (*)(void*, Args&&...);
    using ManageFn = void (*)(Op, void* self, void* from);

    // The nothrow move is required because SmallFunction's own moves are noexcept. Closures that
    // fail a test live on the heap, where a move only copies a pointer.
    template <class D>
    static constexpr bool kInline = sizeof(D) <= Capacity && alignof(D) <= alignof(std::max_align_t) &&
                                    std::is_nothrow_move_constructible_v<D>;

    template <class F>
    void Assign(F&& fn) {
        using D = std::decay_t<F>;
        // A null pointer or an empty std::function leaves the wrapper empty, so operator bool
        // reports false rather than failing at the call.
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> || IsStdFunction<D>::value) {
            if (!fn) return;
        }
        // With the default Capacity a 48-byte closure can stay inline, while a 56-byte one goes to
        // the heap. The pointers are set only after construction, so a throwing constructor leaves
        // the wrapper empty.
        if constexpr (kInline<D>) {
            ::new (Storage()) D(std::forward<F>(fn));
            invoke_ = [](void* s, Args&&... a) -> R { return std::invoke(*static_cast<D*>(s), std::forward<Args>(a)...); };
            manage_ = [](Op op, void* self, void* from) {
                if (op == Op::Destroy) {
                    static_cast<D*>(self)->~D();
                } else {
                    ::new (self) D(std::move(*static_cast<D*>(from)));
                    static_cast<D*>(from)->~D();
                }
            };
            onHeap_ = false;
        } else {
            *static_cast<D**>(Storage()) = new D(std::forward<F>(fn));
            invoke_ = [](void* s, Args&&... a) -> R {
                return std::invoke(**static_cast<D**>(s), std::forward<Args>(a)...);
            };
            // The buffer holds just an owning pointer here, so Move hands it over and Destroy
            // deletes the closure.
            manage_ = [](Op op, void* self, void* from) {
                if (op == Op::Destroy) {
                    delete *static_cast<D**>(self);
                } else {
                    *static_cast<D**>(self) = *static_cast<D**>(from);
                }
            };
            onHeap_ = true;
        }
    }

    // The destination must already be empty, as nothing is destroyed here. Move ends the source's
    // hold on the closure, and nulling its pointers stops its destructor from destroying it again.
    void MoveFrom(SmallFunction& other) {
        if (!other.invoke_) return;
        other.manage_(Op::Move, Storage(), other.Storage());
        invoke_ = other.invoke_;
        manage_ = other.manage_;
        onHeap_ = other.onHeap_;
        other.invoke_ = nullptr;
        other.manage_ = nullptr;
    }

    // The const_cast lets the const call operator run closures that change their own captures.
    void* Storage() const { return const_cast<unsigned char*>(buffer_); }

    // NOTE: invoke_ first: an owner that only asks whether it is set reads the first cache line.
    InvokeFn invoke_ = nullptr;
    ManageFn manage_ = nullptr;
    // Holds either the closure or a pointer to it, so Capacity must be at least the size of a
    // pointer; the bytes mean nothing while invoke_ is null.
    alignas(std::max_align_t) unsigned char buffer_[Capacity];
    bool onHeap_ = false;
};

}  // namespace engine::detail
