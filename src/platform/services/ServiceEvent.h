#pragma once
// An event of an outside service (ads, analytics): a list of handlers that the service calls,
// on the main thread, when the event happens. Handlers are called in the order they were
// subscribed. A handler may subscribe or unsubscribe (itself or others) while the event is
// being delivered: one unsubscribed during a delivery is not called later in that delivery,
// one subscribed during it is first called by the next delivery.
//
// Subscribe gives back a Subscription that owns the link: dropping it (or Cancel) removes the
// handler. It may outlive the event (a service replaced while a component still listens).

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace sp {

class Subscription {
 public:
  Subscription() = default;
  Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Subscription(Subscription&& o) noexcept : cancel_(std::exchange(o.cancel_, {})) {}
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Cancel();
      cancel_ = std::exchange(o.cancel_, {});
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Cancel(); }

  void Cancel() {
    if (auto c = std::exchange(cancel_, {})) c();
  }
  bool Active() const { return static_cast<bool>(cancel_); }

 private:
  std::function<void()> cancel_;
};

template <typename... Args>
class ServiceEvent {
 public:
  using Handler = std::function<void(const Args&...)>;

  ServiceEvent() : state_(std::make_shared<State>()) {}
  ServiceEvent(const ServiceEvent&) = delete;
  ServiceEvent& operator=(const ServiceEvent&) = delete;

  [[nodiscard]] Subscription Subscribe(Handler handler) {
    int id = state_->nextId++;
    state_->handlers.push_back({id, std::move(handler)});
    std::weak_ptr<State> weak = state_;
    return Subscription([weak, id] {
      if (auto s = weak.lock()) std::erase_if(s->handlers, [id](const Entry& e) { return e.id == id; });
    });
  }
  size_t Count() const { return state_->handlers.size(); }

  void Invoke(const Args&... args) {
    // Ids of the handlers present now; each is looked up again before its call, so that one
    // removed by an earlier handler is skipped.
    std::shared_ptr<State> keep = state_;
    std::vector<int> ids;
    ids.reserve(keep->handlers.size());
    for (const Entry& e : keep->handlers) ids.push_back(e.id);
    for (int id : ids) {
      auto& hs = keep->handlers;
      auto it = std::find_if(hs.begin(), hs.end(), [id](const Entry& e) { return e.id == id; });
      if (it == hs.end()) continue;
      Handler h = it->handler;  // a copy: the handler may unsubscribe itself while it runs
      h(args...);
    }
  }

 private:
  struct Entry {
    int id;
    Handler handler;
  };
  struct State {
    std::vector<Entry> handlers;
    int nextId = 1;
  };
  std::shared_ptr<State> state_;
};

}  // namespace sp
