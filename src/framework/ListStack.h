#pragma once
// A process-wide pool of reusable lists per element type, for temporary lists
// in code that runs often:
//     auto list = ListStack<int>::Get();   // cleared
//     ...
//     ListStack<int>::Release(std::move(list));
#include <memory>
#include <mutex>
#include <vector>

namespace Kelvo {

template <typename T>
class ListStack {
public:
    using List = std::unique_ptr<std::vector<T>>;

    static List Get() {
        std::lock_guard lock(mutex_);
        if (free_.empty()) return std::make_unique<std::vector<T>>();
        List list = std::move(free_.back());
        free_.pop_back();
        return list;
    }
    static void Release(List list) {
        if (!list) return;
        list->clear();
        std::lock_guard lock(mutex_);
        free_.push_back(std::move(list));
    }
    static size_t pooledCount() {
        std::lock_guard lock(mutex_);
        return free_.size();
    }

private:
    static inline std::mutex mutex_;
    static inline std::vector<List> free_;
};

}  // namespace Kelvo
