#pragma once
// A multicast event: handlers run in the order they were added. Removing by the id Add returned.
#include <functional>
#include <utility>
#include <vector>

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    int Add(Handler h) {
        handlers_.emplace_back(++lastId_, std::move(h));
        return lastId_;
    }
    void Remove(int id) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
            if (it->first == id) {
                handlers_.erase(it);
                return;
            }
    }
    int operator+=(Handler h) { return Add(std::move(h)); }
    void Invoke(Args... args) {
        auto copy = handlers_;  // a handler may add or remove handlers
        for (auto& [id, h] : copy) h(args...);
    }
    bool empty() const { return handlers_.empty(); }
    size_t size() const { return handlers_.size(); }
    void Clear() { handlers_.clear(); }

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int lastId_ = 0;
};
