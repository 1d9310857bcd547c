#pragma once
// Resumable routines. A routine is advanced one step at a time; a step ends
// by suspending with nothing (go on at the next tick), by suspending on a
// child routine (wait until it has finished), or by finishing.
//
// Any function returning Routine may be a C++20 coroutine:
//
//     Routine Blink() {
//         co_yield nullptr;            // next tick
//         co_yield Wait::Seconds(1);   // wait for a child routine
//         co_return;                   // done
//     }
//
// A step that throws ends its routine: the log names the routine and the
// error, and the routine counts as finished, so whoever waits for it goes on.
// One bad routine never takes the game down with it.
#include "framework/Coroutine.h"

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#if __has_include(<source_location>)
#include <source_location>
#endif
#include <string_view>

namespace Kelvo {

class Routine;

// What the scheduler advances. Coroutines, predicate waits and hand-written
// steppers all derive from it.
class IEnumerator {
public:
    virtual ~IEnumerator() = default;
    // Runs to the next suspension (true) or to the end (false). A finished
    // routine answers false again on every later call.
    virtual bool MoveNext() = 0;
    // The value given at the last suspension: none, or the child waited for.
    virtual const Routine& Current() const = 0;
    virtual std::string_view Name() const { return "routine"; }
};

// Shared handle to a routine; compares and hashes by identity.
class Routine {
public:
    struct promise_type;

    Routine() = default;
    Routine(std::nullptr_t) {}
    explicit Routine(std::shared_ptr<IEnumerator> routine) : routine_(std::move(routine)) {}

    IEnumerator* get() const { return routine_.get(); }
    explicit operator bool() const { return routine_ != nullptr; }
    bool MoveNext() const { return routine_ && routine_->MoveNext(); }
    const Routine& Current() const;
    std::string_view Name() const { return routine_ ? routine_->Name() : "none"; }
    void reset() { routine_.reset(); }

    friend bool operator==(const Routine& a, const Routine& b) { return a.routine_ == b.routine_; }
    friend bool operator==(const Routine& a, std::nullptr_t) { return !a.routine_; }

private:
    std::shared_ptr<IEnumerator> routine_;
};

struct RoutineHash {
    size_t operator()(const Routine& r) const noexcept { return std::hash<const void*>()(r.get()); }
};

// A routine that suspends while its predicate holds (the loaders' waitLoading).
Routine WaitWhile(std::function<bool()> predicate, std::string_view name = "predicate wait");
// A routine that finishes at its first advance (an already finished step).
Routine Done();

namespace detail {

class CoroutineRoutine;

struct Promise {
    Routine current;
    std::exception_ptr error;
    const char* function = "routine";
    CoroutineRoutine* owner = nullptr;
};

}  // namespace detail

struct Routine::promise_type : detail::Promise {
#if defined(__cpp_lib_source_location)
    promise_type(std::source_location where = std::source_location::current()) { function = where.function_name(); }
#else
    // clang 14 with this standard library has no source_location; the builtin names the same function.
    promise_type(const char* where = __builtin_FUNCTION()) { function = where; }
#endif
    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(std::nullptr_t) noexcept {
        current = Routine();
        return {};
    }
    std::suspend_always yield_value(Routine child) noexcept {
        current = std::move(child);
        return {};
    }
    void return_void() noexcept { current = Routine(); }
    void unhandled_exception() noexcept { error = std::current_exception(); }
};

namespace detail {

class CoroutineRoutine : public IEnumerator {
public:
    explicit CoroutineRoutine(std::coroutine_handle<Routine::promise_type> handle) : handle_(handle) {}
    ~CoroutineRoutine() override {
        if (handle_) handle_.destroy();
    }
    CoroutineRoutine(const CoroutineRoutine&) = delete;
    CoroutineRoutine& operator=(const CoroutineRoutine&) = delete;

    bool MoveNext() override;
    const Routine& Current() const override { return handle_.promise().current; }
    std::string_view Name() const override { return handle_.promise().function; }

private:
    std::coroutine_handle<Routine::promise_type> handle_;
};

}  // namespace detail

inline const Routine& Routine::Current() const {
    static const Routine none;
    return routine_ ? routine_->Current() : none;
}

inline Routine Routine::promise_type::get_return_object() {
    auto handle = std::coroutine_handle<promise_type>::from_promise(*this);
    return Routine(std::make_shared<detail::CoroutineRoutine>(handle));
}

}  // namespace Kelvo
