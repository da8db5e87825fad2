#pragma once
// AsyncOperation: a handle on a scene load or unload that finishes on a later frame; copies share
// one state, so a routine can wait on it:
//   WaitUntil loaded([op] { return op.isDone(); });
//   co_await loaded;
// (see the NOTE on WaitUntil about naming the awaitable first).

#include "platform/core/Signal.h"

#include <functional>
#include <memory>

namespace engine {

class AsyncOperation {
public:
    // A finished operation that did nothing (what a refused request returns).
    static AsyncOperation Failed();
    AsyncOperation();

    bool isDone() const { return state_->done; }
    // False for a refused request or one whose scene went away before its turn.
    bool succeeded() const { return state_->succeeded; }
    float progress() const { return state_->done ? 1.0f : 0.0f; }

    // Called once when the operation finishes; at once when it already has (the Connection is then empty).
    [[nodiscard]] Connection OnCompleted(std::function<void()> fn) const;

    // For the scene manager.
    void Finish(bool succeeded) const;

private:
    struct State {
        bool done = false;
        bool succeeded = false;
        Signal<> completed;
    };
    std::shared_ptr<State> state_;
};

}  // namespace engine
