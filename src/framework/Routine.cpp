/*
 * Advances coroutine routines and predicate waits one step per MoveNext call, and turns an
 * exception inside either into a log line and a false answer instead of letting it reach the
 * caller. A coroutine's exception is first parked in its promise by unhandled_exception and picked
 * up here after the resume; a predicate's is caught directly.
 */
#include "framework/Routine.h"

#include "engine/Log.h"

namespace Kelvo {
namespace detail {

bool CoroutineRoutine::MoveNext() {
    if (!handle_ || handle_.done()) return false;
    handle_.resume();
    auto& promise = handle_.promise();
    if (promise.error) {
        std::exception_ptr error = promise.error;
        promise.error = nullptr;
        // The child from an earlier co_yield may still be stored; clearing it keeps Current() from
        // naming something to wait for.
        promise.current = Routine();
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            engine::Log::Error("routine '", promise.function, "' failed and was ended: ", e.what());
        } catch (...) {
            engine::Log::Error("routine '", promise.function, "' failed and was ended");
        }
        return false;
    }
    return !handle_.done();
}

}  // namespace detail

namespace {

class PredicateWait : public IEnumerator {
public:
    PredicateWait(std::function<bool()> predicate, std::string_view name)
        : predicate_(std::move(predicate)), name_(name) {}
    bool MoveNext() override {
        // An empty predicate finishes at once, which is how Done() works.
        if (!predicate_) return false;
        try {
            return predicate_();
        } catch (const std::exception& e) {
            engine::Log::Error("routine '", name_, "' failed and was ended: ", e.what());
        } catch (...) {
            engine::Log::Error("routine '", name_, "' failed and was ended");
        }
        return false;
    }
    const Routine& Current() const override { return none_; }
    std::string_view Name() const override { return name_; }

private:
    std::function<bool()> predicate_;
    std::string_view name_;
    Routine none_;
};

}  // namespace

Routine WaitWhile(std::function<bool()> predicate, std::string_view name) {
    return Routine(std::make_shared<PredicateWait>(std::move(predicate), name));
}

Routine Done() { return WaitWhile(nullptr, "done"); }

}  // namespace Kelvo
