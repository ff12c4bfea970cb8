/*
 * Checks MouseButtonPoll against fake input. Poll reports whether the button is held now or was
 * pressed since the previous poll, and PressedSincePrevious tells a new press from a held one.
 * Each poller counts only presses made after it was created.
 */
#include <gtest/gtest.h>

#include "platform/windows/InputState.h"
#include "platform/windows/WindowsSeams.h"
#include "platform/windows/Window.h"
#include "tests/support/FakeInput.h"

namespace mawarin {
namespace {

TEST(MouseButtonPollTest, AnswersTheButtonNowWhenNothingHappenedBetweenPolls) {
  test::FakeInput input;
  MouseButtonPoll poll;
  EXPECT_FALSE(poll.Poll());
  EXPECT_FALSE(poll.Poll());
  input.Button(true);
  EXPECT_TRUE(poll.Poll());
  EXPECT_TRUE(poll.PressedSincePrevious());
  EXPECT_TRUE(poll.Poll());  // still held: no new press
  EXPECT_FALSE(poll.PressedSincePrevious());
  input.Button(false);
  EXPECT_FALSE(poll.Poll());
}

// Guards against losing a click shorter than the polling interval.
TEST(MouseButtonPollTest, AClickBetweenTwoPollsIsReportedOnceByTheNextPoll) {
  test::FakeInput input;
  MouseButtonPoll poll;
  EXPECT_FALSE(poll.Poll());
  seams::FakeClickBetweenPolls();
  // The click is already over, so the live button state reads up, yet the next Poll still reports
  // it.
  EXPECT_FALSE(IsMouseButtonDown());
  EXPECT_TRUE(poll.Poll());
  EXPECT_TRUE(poll.PressedSincePrevious());
  // The click is reported once; the next Poll sees the button up.
  EXPECT_FALSE(poll.Poll());
}

TEST(MouseButtonPollTest, AReleaseAndNewPressWhileHeldAtBothPollsIsANewPress) {
  test::FakeInput input;
  MouseButtonPoll poll;
  input.Button(true);
  EXPECT_TRUE(poll.Poll());
  EXPECT_TRUE(poll.Poll());
  EXPECT_FALSE(poll.PressedSincePrevious());
  input.Button(false);
  // Both polls see the button held, but the release and the press between them count as a new
  // press.
  input.Button(true);
  EXPECT_TRUE(poll.Poll());
  EXPECT_TRUE(poll.PressedSincePrevious());
}

TEST(MouseButtonPollTest, EachPollerKeepsItsOwnPlaceAndIgnoresPressesMadeBeforeIt) {
  test::FakeInput input;
  MouseButtonPoll early;
  seams::FakeClickBetweenPolls();
  MouseButtonPoll late;
  // late was made after the first click, so only early reports it. The second click reaches both,
  // and each reports it once.
  EXPECT_FALSE(late.Poll());
  EXPECT_TRUE(early.Poll());
  seams::FakeClickBetweenPolls();
  EXPECT_TRUE(late.Poll());
  EXPECT_TRUE(early.Poll());
  EXPECT_FALSE(early.Poll());
  EXPECT_FALSE(late.Poll());
}

TEST(MouseButtonPollTest, PressesDeliveredToAWindowAreCountedByTheApplicationWideFollower) {
  test::FakeInput input;
  Ref<Window> window = New<Window>(100, 100, "poll");
  window->Show();
  MouseButtonPoll poll;
  EXPECT_FALSE(poll.Poll());
  seams::SendMouseDown(*window, 10, 10);
  seams::SendMouseUp(*window, 10, 10);
  EXPECT_TRUE(poll.Poll());
  EXPECT_FALSE(poll.Poll());
  window->Close();
}

}  // namespace
}  // namespace mawarin
