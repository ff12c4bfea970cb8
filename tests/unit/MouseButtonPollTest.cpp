#include <gtest/gtest.h>

#include "platform/windows/InputState.h"
#include "platform/TestSeams.h"
#include "platform/windows/Window.h"
#include "tests/support/FakeInput.h"

namespace mawarin {
namespace {

TEST(MouseButtonPollTest, AnswersTheButtonNowWhenNothingHappenedBetweenPolls) {
  testing::FakeInput input;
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
  testing::FakeInput input;
  MouseButtonPoll poll;
  EXPECT_FALSE(poll.Poll());
  testing::FakeClickBetweenPolls();
  EXPECT_FALSE(IsMouseButtonDown());
  EXPECT_TRUE(poll.Poll());
  EXPECT_TRUE(poll.PressedSincePrevious());
  EXPECT_FALSE(poll.Poll());
}

TEST(MouseButtonPollTest, AReleaseAndNewPressWhileHeldAtBothPollsIsANewPress) {
  testing::FakeInput input;
  MouseButtonPoll poll;
  input.Button(true);
  EXPECT_TRUE(poll.Poll());
  EXPECT_TRUE(poll.Poll());
  EXPECT_FALSE(poll.PressedSincePrevious());
  input.Button(false);
  input.Button(true);
  EXPECT_TRUE(poll.Poll());
  EXPECT_TRUE(poll.PressedSincePrevious());
}

TEST(MouseButtonPollTest, EachPollerKeepsItsOwnPlaceAndIgnoresPressesMadeBeforeIt) {
  testing::FakeInput input;
  MouseButtonPoll early;
  testing::FakeClickBetweenPolls();
  MouseButtonPoll late;
  EXPECT_FALSE(late.Poll());
  EXPECT_TRUE(early.Poll());
  testing::FakeClickBetweenPolls();
  EXPECT_TRUE(late.Poll());
  EXPECT_TRUE(early.Poll());
  EXPECT_FALSE(early.Poll());
  EXPECT_FALSE(late.Poll());
}

TEST(MouseButtonPollTest, PressesDeliveredToAWindowAreCountedByTheApplicationWideFollower) {
  testing::FakeInput input;
  Ref<Window> window = New<Window>(100, 100, "poll");
  window->Show();
  MouseButtonPoll poll;
  EXPECT_FALSE(poll.Poll());
  testing::SendMouseDown(*window, 10, 10);
  testing::SendMouseUp(*window, 10, 10);
  EXPECT_TRUE(poll.Poll());
  EXPECT_FALSE(poll.Poll());
  window->Close();
}

}  // namespace
}  // namespace mawarin
