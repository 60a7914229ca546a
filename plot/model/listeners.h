#pragma once

// The listener lists of the plot model: handlers registered by owner, told synchronously of each
// change (an error raised by a handler reaches the code that made the change).

#include <functional>
#include <vector>

#include "plot/model/plot_types.h"

namespace halvora {

template <typename... Args>
class TListeners {
 public:
  using THandler = std::function<void(Args...)>;

  // Replaces the handler registered for `owner`, or appends a new entry.
  void Register(const void* owner, THandler handler) {
    for (TEntry& entry : entries_) {
      if (entry.Owner == owner) {
        entry.Handler = std::move(handler);
        return;
      }
    }
    entries_.push_back({owner, std::move(handler)});
  }
  void Unregister(const void* owner) {
    std::erase_if(entries_, [owner](const TEntry& entry) { return entry.Owner == owner; });
  }
  void Notify(Args... args) const {
    for (const TEntry& entry : entries_)
      if (entry.Handler) entry.Handler(args...);
  }
  void Clear() { entries_.clear(); }

 private:
  struct TEntry {
    const void* Owner;
    THandler Handler;
  };
  std::vector<TEntry> entries_;
};

// A part of a graph's settings (an axis, the appearance, the dimensions, the legend): a change
// tells its listeners what it asks of the views. Listeners belong to the object, not to its
// value: copying a part's value over another keeps the target's listeners.
class TGraphPart {
 public:
  TGraphPart() = default;
  TGraphPart(const TGraphPart&) {}
  TGraphPart& operator=(const TGraphPart&) { return *this; }
  // Parts compare by their settings; the listeners are no part of them.
  bool operator==(const TGraphPart&) const { return true; }

  void RegisterListener(const void* owner, std::function<void(TGraphChange)> handler) {
    listeners_.Register(owner, std::move(handler));
  }
  void UnregisterListener(const void* owner) { listeners_.Unregister(owner); }

 protected:
  ~TGraphPart() = default;
  void Notify(TGraphChange change) const { listeners_.Notify(change); }

 private:
  TListeners<TGraphChange> listeners_;
};

}  // namespace halvora
