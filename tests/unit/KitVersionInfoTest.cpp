/*
 * Checks that the VersionInfo string of one instance of each of six kit classes is a date and a
 * revision number joined by a comma.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "kit/CounterPicture.h"
#include "kit/DateChecker.h"
#include "kit/OffscreenCanvas.h"
#include "kit/PictureButton.h"
#include "kit/SoundPlayer.h"
#include "kit/TargetSystemDisplay.h"

namespace mawarin {
namespace {

TEST(KitVersionInfo, EveryClassAnswersADateAndARevision) {
  Ref<Picture> strip = Picture::Create(1, 11, 32);
  const std::string stamps[] = {
      New<OffscreenCanvas>()->VersionInfo(),     New<SoundPlayer>()->VersionInfo(),
      DateChecker::Make()->VersionInfo(),        New<CounterPicture>(strip, strip, 0, 0, "R")->VersionInfo(),
      New<PictureButton>()->VersionInfo(),       New<TargetSystemDisplay>([] { return Ref<Picture>(); })->VersionInfo(),
  };
  for (const std::string& stamp : stamps) {
    // The match must cover the whole stamp. The month runs 01 to 12, the day 01 to 31, and the
    // revision is one or more digits.
    EXPECT_TRUE(std::regex_match(stamp, std::regex(R"(\d{4}-(0[1-9]|1[0-2])-(0[1-9]|[12]\d|3[01]),\d+)"))) << stamp;
  }
}

}  // namespace
}  // namespace mawarin
