#include "platform/scene/AsyncOperation.h"

namespace engine {

AsyncOperation::AsyncOperation() : state_(std::make_shared<State>()) {}

AsyncOperation AsyncOperation::Failed() {
    AsyncOperation op;
    op.Finish(false);
    return op;
}

Connection AsyncOperation::OnCompleted(std::function<void()> fn) const {
    if (state_->done) {
        fn();
        return {};
    }
    return state_->completed.Connect(std::move(fn));
}

void AsyncOperation::Finish(bool succeeded) const {
    if (state_->done) return;
    state_->done = true;
    state_->succeeded = succeeded;
    // Keep the state alive while listeners run, even if the last handle is dropped by one of them.
    const std::shared_ptr<State> keep = state_;
    keep->completed();
}

}  // namespace engine
