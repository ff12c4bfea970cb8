#pragma once

#include <cstdint>

namespace mawarin {

// A day of the year of the local calendar, as far as the program needs it.
class Date {
 public:
  constexpr Date(std::int32_t month, std::int32_t day) : month_(month), day_(day) {}

  constexpr std::int32_t Month() const { return month_; }  // 1 to 12
  constexpr std::int32_t Day() const { return day_; }      // 1 to 31

 private:
  std::int32_t month_;
  std::int32_t day_;
};

}  // namespace mawarin
