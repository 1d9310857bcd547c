#pragma once
// Where an outside service's notifications meet the game. A service may post
// from any thread; the game drains the queue once a frame on the logic thread,
// where the handlers run in the order the notifications were posted. Nothing
// else crosses threads: handlers never see a half-written flag.
#include <array>
#include <cstddef>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace ads {

template <typename Kind, typename Event, size_t KindCount>
class NotificationHub {
public:
    using Handler = std::function<void(const Event&)>;

    void Add(Kind kind, Handler handler) {
        if (handler) handlers_[static_cast<size_t>(kind)].push_back(std::move(handler));
    }
    void ClearHandlers() {
        for (auto& list : handlers_) list.clear();
    }

    // Any thread.
    void Post(Event event) {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_.push_back(std::move(event));
    }

    // Logic thread. Notifications posted by a handler wait for the next drain.
    void Dispatch() {
        std::vector<Event> taken;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            taken.swap(pending_);
        }
        for (const Event& event : taken) {
            const size_t index = static_cast<size_t>(event.kind);
            if (index >= KindCount) continue;
            // A copy: a handler may register another one.
            const std::vector<Handler> handlers = handlers_[index];
            for (const Handler& handler : handlers) handler(event);
        }
    }

    size_t pendingCount() {
        std::lock_guard<std::mutex> lock(mutex_);
        return pending_.size();
    }

private:
    std::mutex mutex_;
    std::vector<Event> pending_;
    std::array<std::vector<Handler>, KindCount> handlers_;
};

}  // namespace ads
