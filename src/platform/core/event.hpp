#pragma once
#include <functional>
#include <vector>

namespace qe {

// Multicast event: handlers run in the order they were added.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Id = int;

    Id Add(Handler h) {
        handlers_.push_back({++lastId_, std::move(h)});
        return lastId_;
    }
    void Remove(Id id) {
        std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() { handlers_.clear(); }
    bool Empty() const { return handlers_.empty(); }
    size_t Count() const { return handlers_.size(); }

    // Handlers added or removed while raising take effect on the next raise.
    void Invoke(Args... args) const {
        auto copy = handlers_;
        for (auto& e : copy) e.fn(args...);
    }
    // Raise where one failing handler must not stop the others.
    void InvokeCatching(Args... args) const {
        auto copy = handlers_;
        for (auto& e : copy) {
            try {
                e.fn(args...);
            } catch (...) {
            }
        }
    }

private:
    struct Entry {
        Id id;
        Handler fn;
    };
    std::vector<Entry> handlers_;
    Id lastId_ = 0;
};

}  // namespace qe
