#pragma once
// A list of callbacks a UI element fires (button clicks, edits, value changes).

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

/// Listeners added, removed by id and cleared. Invoking runs the listeners present when the
/// call began, skipping any removed meanwhile.
template <class... Args>
class Listeners {
  public:
    using Fn = std::function<void(Args...)>;

    /// Adds a listener; the id removes it again.
    int add(Fn fn) {
        int id = nextId_++;
        entries_.push_back({id, std::make_shared<Fn>(std::move(fn))});
        return id;
    }
    /// Same as add (the name the game's handlers use).
    int addListener(Fn fn) { return add(std::move(fn)); }
    /// Removes one listener; unknown ids are ignored.
    void remove(int id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    void removeListener(int id) { remove(id); }
    /// Removes every listener.
    void clear() { entries_.clear(); }
    void removeAllListeners() { clear(); }
    size_t count() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    /// Calls the listeners in the order they were added.
    void invoke(Args... args) const {
        std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot) {
            bool present = false;
            for (const Entry& live : entries_)
                if (live.id == e.id) present = true;
            if (present && *e.fn) (*e.fn)(args...);
        }
    }

  private:
    struct Entry {
        int id;
        std::shared_ptr<Fn> fn;
    };
    std::vector<Entry> entries_;
    int nextId_ = 1;
};

}  // namespace engine
