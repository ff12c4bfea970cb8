/*
 * Runs cooperative Threads as Boost.Context fibers on the one OS thread. Start gives each thread a
 * guarded stack and a fiber, adds it to alive_ and starts a zero-interval Qt timer as a pump. Each
 * pump tick runs a round that resumes every live thread once, in priority order. A thread hands
 * control back through YieldCurrent, which resumes the scheduler's context kept in caller. To end
 * a thread, the scheduler sets its fiber's ending flag and resumes it, so its next yield throws
 * and unwinds the body. With MAWARIN_ASAN_FIBERS defined, every switch is announced to
 * AddressSanitizer.
 */
#include "platform/clock/internal/ThreadScheduler.h"

#include <QTimer>
#include <algorithm>
#include <boost/context/protected_fixedsize_stack.hpp>

#include "platform/base/HandlerBoundary.h"
#include "platform/clock/Thread.h"

#if defined(MAWARIN_ASAN_FIBERS)
#include <sanitizer/common_interface_defs.h>
#endif

namespace mawarin {

namespace ctx = boost::context;

namespace {

// Room for a whole game tick, window repaint included, with sanitizer redzones to spare.
constexpr std::size_t kStackSize = 1024 * 1024;

// Thrown at a yield of a thread that is being ended. It is no std::exception, so no handler
// boundary stops it on its way to the base of the thread.
struct ThreadEnding {};

// Allocates a guarded stack and remembers where it lies.
struct RecordingStack {
  ctx::protected_fixedsize_stack inner{kStackSize};
  ctx::stack_context* record;
  // The fiber owns the stack, but Resume needs its bounds for the sanitizer, so each allocation is
  // also copied into the ThreadFiber through record.
  ctx::stack_context allocate() {
    *record = inner.allocate();
    return *record;
  }
  void deallocate(ctx::stack_context& sc) noexcept { inner.deallocate(sc); }
};

#if defined(MAWARIN_ASAN_FIBERS)
void StartSwitch(void** fake_stack, const void* bottom, std::size_t size) {
  __sanitizer_start_switch_fiber(fake_stack, bottom, size);
}
void FinishSwitch(void* fake_stack, const void** old_bottom, std::size_t* old_size) {
  __sanitizer_finish_switch_fiber(fake_stack, old_bottom, old_size);
}
#else
void StartSwitch(void**, const void*, std::size_t) {}
void FinishSwitch(void*, const void**, std::size_t*) {}
#endif

const void* StackBottom(const ctx::stack_context& sc) {
  // Boost gives sp as the upper end of the stack, so the lowest address is sp minus size.
  return static_cast<const char*>(sc.sp) - sc.size;
}

}  // namespace

ThreadScheduler& ThreadScheduler::Get() {
  static ThreadScheduler scheduler;
  return scheduler;
}

ThreadScheduler::ThreadScheduler() = default;

ThreadScheduler::~ThreadScheduler() { EndAll(); }

void ThreadScheduler::Start(Thread& thread) {
  // The counter starts at 0 and is incremented first, so orders begin at 1; RunRound uses them to
  // break ties between equal priorities.
  thread.start_order_ = ++start_counter_;
  thread.fiber_ = std::make_unique<ThreadFiber>();
  ThreadFiber& f = *thread.fiber_;
  // The fiber is only created here; Body first runs at the thread's first Resume.
  f.own = ctx::fiber(std::allocator_arg, RecordingStack{.record = &f.stack},
                     [&thread](ctx::fiber&& caller) { return Body(thread, std::move(caller)); });
  // shared_from_this keeps the thread alive while it runs, even after its owner drops it; the
  // thread must already be held by a shared_ptr.
  alive_.push_back(thread.shared_from_this());
  UpdatePump();
}

void ThreadScheduler::RunRound() {
  // A call from inside a thread, or from a round that is already running, is ignored, so no thread
  // is ever resumed from inside another.
  if (in_round_ || current_ != nullptr) return;
  in_round_ = true;
  // The round walks a copy, so threads started during the round wait for the next round, and
  // DropEnded never changes the list being walked.
  std::vector<std::shared_ptr<Object>> round = alive_;
  // Example: priorities 5, 7, 5 started as 1, 2, 3 run in the order 2, 1, 3; stable_sort and the
  // start order keep equal priorities in start order.
  std::stable_sort(round.begin(), round.end(), [](const auto& a, const auto& b) {
    const auto& ta = static_cast<const Thread&>(*a);
    const auto& tb = static_cast<const Thread&>(*b);
    if (ta.priority_ != tb.priority_) return ta.priority_ > tb.priority_;
    return ta.start_order_ < tb.start_order_;
  });
  for (const auto& object : round) {
    auto& thread = static_cast<Thread&>(*object);
    // Ended threads stay in alive_ until DropEnded, so they are skipped here.
    if (!thread.ended_) Resume(thread);
  }
  in_round_ = false;
  DropEnded();
}

void ThreadScheduler::YieldCurrent() {
  Thread& thread = *current_;
  ThreadFiber& f = *thread.fiber_;
  void* fake_stack = nullptr;
  StartSwitch(&fake_stack, f.main_bottom, f.main_size);
  // Switches to the scheduler's context inside Resume and returns at this thread's next turn; the
  // handle returned is the scheduler's new context.
  f.caller = std::move(f.caller).resume();
  FinishSwitch(fake_stack, &f.main_bottom, &f.main_size);
  // ending is set only by EndAll; the throw unwinds the thread's stack up to the catch in Body.
  if (f.ending) throw ThreadEnding{};
}

void ThreadScheduler::EndAll() {
  // Unwinding a thread may start new threads, so the loop repeats until none is left alive.
  while (!alive_.empty()) {
    std::vector<std::shared_ptr<Object>> ending = alive_;
    for (const auto& object : ending) {
      auto& thread = static_cast<Thread&>(*object);
      if (thread.ended_) continue;
      // A thread that never had a turn enters Body with ending already set and skips Event_Run.
      thread.fiber_->ending = true;
      Resume(thread);
    }
    DropEnded();
  }
  pump_.reset();
}

void ThreadScheduler::SetManual(bool manual) {
  manual_ = manual;
  UpdatePump();
}

ctx::fiber ThreadScheduler::Body(Thread& thread, ctx::fiber&& caller) {
  ThreadFiber& f = *thread.fiber_;
  // Completes the switch begun in Resume and records the main stack's bounds for later switches
  // back to it.
  FinishSwitch(nullptr, &f.main_bottom, &f.main_size);
  f.caller = std::move(caller);
  if (!f.ending) {
    try {
      RunHandler("Thread.Run", [&thread] { thread.Event_Run(); });
    } catch (const ThreadEnding&) {
    }
  }
  // The thread stays in alive_ until the next DropEnded removes it.
  thread.ended_ = true;
  StartSwitch(nullptr, f.main_bottom, f.main_size);
  // Returning the caller's context ends this fiber and resumes the scheduler inside Resume.
  return std::move(f.caller);
}

void ThreadScheduler::Resume(Thread& thread) {
  ThreadFiber& f = *thread.fiber_;
  Thread* previous = current_;
  // The previous value is restored after the turn, so Current() is nullptr again once control is
  // back on the main thread.
  current_ = &thread;
  void* fake_stack = nullptr;
  StartSwitch(&fake_stack, StackBottom(f.stack), f.stack.size);
  // f.own receives the suspended thread's context; it is empty once Body has returned.
  f.own = std::move(f.own).resume();
  // The scheduler's own stack bounds are not recorded, so nullptr is passed.
  FinishSwitch(fake_stack, nullptr, nullptr);
  current_ = previous;
}

void ThreadScheduler::DropEnded() {
  std::erase_if(alive_, [](const auto& object) { return static_cast<Thread&>(*object).ended_; });
  UpdatePump();
}

// While a thread is alive, a zero-interval timer gives the threads a round at every pass of
// the event loop.
void ThreadScheduler::UpdatePump() {
  // The pump runs only while some thread is alive and rounds are not given by hand.
  const bool wanted = !alive_.empty() && !manual_;
  if (wanted && !pump_) {
    pump_ = std::make_unique<QTimer>();
    // With an interval of 0, the timer fires at each pass of the event loop, after pending events.
    pump_->setInterval(0);
    QObject::connect(pump_.get(), &QTimer::timeout,
                     [this] { RunHandler("Thread scheduler", [this] { RunRound(); }); });
  }
  if (!pump_) return;
  if (wanted && !pump_->isActive()) pump_->start();
  if (!wanted && pump_->isActive()) pump_->stop();
}

}  // namespace mawarin
