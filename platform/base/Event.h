#pragma once

#include <functional>
#include <utility>

namespace mawarin {

// An optional callback declared by a class and bound by the window that holds the object.
// Raising calls the handler at once when one is bound, with the sender first, and does nothing
// otherwise. The handler is copied before the call, so it may rebind the event or drop its holder.
template <class Sender, class... Args>
class Event {
 public:
  using Handler = std::function<void(Sender&, Args...)>;

  void Bind(Handler handler) { handler_ = std::move(handler); }
  void Unbind() { handler_ = nullptr; }
  bool IsBound() const { return static_cast<bool>(handler_); }

  void Raise(Sender& sender, Args... args) const {
    if (!handler_) return;
    Handler keep = handler_;
    keep(sender, std::forward<Args>(args)...);
  }

 private:
  Handler handler_;
};

// The same for events that answer their raiser; an unbound event answers Result{}.
template <class Result, class Sender, class... Args>
class AnsweringEvent {
 public:
  using Handler = std::function<Result(Sender&, Args...)>;

  void Bind(Handler handler) { handler_ = std::move(handler); }
  void Unbind() { handler_ = nullptr; }
  bool IsBound() const { return static_cast<bool>(handler_); }

  Result Raise(Sender& sender, Args... args) const {
    if (!handler_) return Result{};
    Handler keep = handler_;
    return keep(sender, std::forward<Args>(args)...);
  }

 private:
  Handler handler_;
};

}  // namespace mawarin
