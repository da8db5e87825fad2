#pragma once
// Signal: a list of listeners called in the order they connected. A Connection disconnects when
// it goes away, so a listener never outlives its owner.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Connection;

namespace detail {
struct SignalCore {
    virtual ~SignalCore() = default;
    virtual void Disconnect(std::uint32_t id) = 0;
};
}  // namespace detail

// Owns one listener's registration; disconnects on destruction (move-only).
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::SignalCore> core, std::uint32_t id) : core_(std::move(core)), id_(id) {}
    Connection(Connection&& o) noexcept : core_(std::move(o.core_)), id_(std::exchange(o.id_, 0)) {}
    Connection& operator=(Connection&& o) noexcept {
        if (this != &o) {
            Disconnect();
            core_ = std::move(o.core_);
            id_ = std::exchange(o.id_, 0);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    void Disconnect() {
        if (id_ == 0) return;
        if (auto core = core_.lock()) core->Disconnect(id_);
        id_ = 0;
        core_.reset();
    }
    bool Connected() const { return id_ != 0 && !core_.expired(); }

private:
    std::weak_ptr<detail::SignalCore> core_;
    std::uint32_t id_ = 0;
};

template <class... Args>
class Signal {
public:
    Signal() : core_(std::make_shared<Core>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    [[nodiscard]] Connection Connect(std::function<void(Args...)> fn) {
        const std::uint32_t id = core_->nextId++;
        core_->slots.push_back({id, std::move(fn)});
        return Connection(core_, id);
    }

    // Room for `listeners` connections, made where the owner is built so that connecting later does
    // not allocate.
    void Reserve(std::size_t listeners) { core_->slots.reserve(listeners); }

    // Listeners connected during the call wait for the next one; disconnected ones are skipped.
    void operator()(Args... args) const {
        Core& c = *core_;
        ++c.emitting;
        const size_t n = c.slots.size();
        for (size_t i = 0; i < n; ++i) {
            if (c.slots[i].fn) c.slots[i].fn(args...);
        }
        if (--c.emitting == 0 && c.dirty) c.Compact();
    }

    std::size_t size() const {
        std::size_t n = 0;
        for (auto& s : core_->slots) n += s.fn ? 1 : 0;
        return n;
    }

private:
    struct Slot {
        std::uint32_t id;
        std::function<void(Args...)> fn;
    };
    struct Core final : detail::SignalCore {
        std::vector<Slot> slots;
        std::uint32_t nextId = 1;
        int emitting = 0;
        bool dirty = false;
        void Disconnect(std::uint32_t id) override {
            for (auto& s : slots) {
                if (s.id == id) s.fn = nullptr;
            }
            if (emitting > 0) {
                dirty = true;
            } else {
                Compact();
            }
        }
        void Compact() {
            std::erase_if(slots, [](const Slot& s) { return !s.fn; });
            dirty = false;
        }
    };
    std::shared_ptr<Core> core_;
};

}  // namespace engine
