#pragma once
// The answer to a piece of background work: the worker thread fills in the
// result and then marks it done; the logic thread polls isDone once per tick
// and reads the result only after that.
#include <atomic>
#include <memory>
#include <utility>

namespace engine {

template <typename T>
class AsyncRequest {
public:
    bool isDone() const { return state_->done.load(std::memory_order_acquire); }
    // Valid once isDone(); an empty value before.
    const T& result() const {
        static const T empty{};
        return isDone() ? state_->value : empty;
    }

    // Worker side.
    void Complete(T value) {
        state_->value = std::move(value);
        state_->done.store(true, std::memory_order_release);
    }

    static AsyncRequest Finished(T value) {
        AsyncRequest request;
        request.Complete(std::move(value));
        return request;
    }

private:
    struct State {
        std::atomic<bool> done{false};
        T value{};
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace engine
