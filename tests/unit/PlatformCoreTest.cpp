/*
 * Checks the platform core: Ref's exception on empty use, RefCast and SelfRef, the single-handler
 * Event and AnsweringEvent, and RunHandler, which reports and swallows exceptions thrown by
 * handlers.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/base/Event.h"
#include "platform/base/HandlerBoundary.h"
#include "platform/base/Object.h"
#include "platform/base/BaseSeams.h"

namespace mawarin {
namespace {

struct Counter : Object {
  int value = 0;
};

TEST(Ref, EmptyReferenceThrowsNilObjectExceptionOnUse) {
  Ref<Counter> empty;
  EXPECT_TRUE(empty.IsNil());
  // Both the arrow and the dereference on an empty Ref throw NilObjectException.
  EXPECT_THROW(empty->value++, NilObjectException);
  EXPECT_THROW(*empty, NilObjectException);

  Ref<Counter> made = New<Counter>();
  made->value = 3;
  Ref<Object> as_object = made;
  EXPECT_EQ(RefCast<Counter>(as_object)->value, 3);
  struct Other : Object {};
  // RefCast to a type the object is not gives an empty Ref, not an exception.
  EXPECT_TRUE(RefCast<Other>(as_object).IsNil());
}

TEST(Ref, SelfRefNeedsAnOwningReference) {
  Ref<Counter> owned = New<Counter>();
  EXPECT_EQ(SelfRef(owned.Get()), owned);
  // An object on the stack has no owning Ref, so SelfRef throws for it.
  Counter loose;
  EXPECT_THROW(SelfRef(&loose), NilObjectException);
}

TEST(Event, RaisesOnlyWhenBoundWithTheSenderFirst) {
  Counter sender;
  Event<Counter, int> changed;
  changed.Raise(sender, 5);  // nothing bound: nothing happens

  int seen = 0;
  changed.Bind([&](Counter& s, int v) {
    s.value += v;
    seen = v;
  });
  changed.Raise(sender, 7);
  EXPECT_EQ(seen, 7);
  EXPECT_EQ(sender.value, 7);

  // After Unbind, Raise does nothing again.
  changed.Unbind();
  changed.Raise(sender, 9);
  EXPECT_EQ(sender.value, 7);
}

TEST(Event, HandlerMayUnbindItselfWhileRunning) {
  Counter sender;
  Event<Counter> fired;
  int calls = 0;
  fired.Bind([&](Counter&) {
    ++calls;
    fired.Unbind();  // destroys the bound handler while it runs
  });
  fired.Raise(sender);
  // The second raise finds nothing bound, so calls stays at 1.
  fired.Raise(sender);
  EXPECT_EQ(calls, 1);
}

TEST(AnsweringEvent, UnboundAnswersTheDefault) {
  Counter sender;
  AnsweringEvent<bool, Counter, int, int> pressed;
  // With nothing bound, Raise answers false for bool; once a handler is bound, it returns the
  // handler's answer, here 1 < 2.
  EXPECT_FALSE(pressed.Raise(sender, 1, 2));
  pressed.Bind([](Counter&, int x, int y) { return x < y; });
  EXPECT_TRUE(pressed.Raise(sender, 1, 2));
}

TEST(HandlerBoundary, ReportsAndSwallowsPlatformAndStandardExceptions) {
  const int before = seams::ReportedExceptionCount();
  bool after_throw = false;
  RunHandler("test", [&] {
    Ref<Counter> empty;
    empty->value = 1;
    after_throw = true;
  });
  // The throw from the empty Ref stops the handler before after_throw is set, and RunHandler still
  // returns normally.
  EXPECT_FALSE(after_throw);
  RunHandler("test", [] { throw std::out_of_range("index"); });
  // Each of the two swallowed exceptions adds one to the reported count.
  EXPECT_EQ(seams::ReportedExceptionCount(), before + 2);
}

TEST(HandlerBoundary, LetsForeignThrowablesThrough) {
  struct NotAnException {};
  // A thrown type that is not an exception class passes through RunHandler to the caller.
  EXPECT_THROW(RunHandler("test", [] { throw NotAnException{}; }), NotAnException);
}

}  // namespace
}  // namespace mawarin
