#pragma once
// Event<Args...>: a delegate list with add/remove by id, safe against changes while it is invoked.

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    /// Adds a handler; returns the id that removes it.
    int Add(Handler handler) {
        handlers_.push_back({++lastId_, std::move(handler)});
        return lastId_;
    }
    void Remove(int id) {
        for (auto& h : handlers_)
            if (h.id == id) h.handler = nullptr;
        if (depth_ == 0) Compact();
    }
    void Clear() {
        for (auto& h : handlers_) h.handler = nullptr;
        if (depth_ == 0) handlers_.clear();
    }
    bool Empty() const {
        for (auto& h : handlers_)
            if (h.handler) return false;
        return true;
    }
    /// Calls every handler added before this call, in order of adding.
    void Invoke(Args... args) {
        ++depth_;
        size_t count = handlers_.size();
        for (size_t i = 0; i < count; ++i) {
            if (handlers_[i].handler) {
                auto handler = handlers_[i].handler;  // the handler may remove itself
                handler(args...);
            }
        }
        if (--depth_ == 0) Compact();
    }

  private:
    struct Entry {
        int id;
        Handler handler;
    };
    void Compact() {
        std::erase_if(handlers_, [](const Entry& e) { return !e.handler; });
    }
    std::vector<Entry> handlers_;
    int lastId_ = 0;
    int depth_ = 0;
};

}  // namespace engine
