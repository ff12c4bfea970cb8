#pragma once

#include "kit/DateChecker.h"

namespace mawarin {

// Tells whether today is 1 April, the day on which the disc turns the other way.
class DateCheckerApril : public DateChecker {
 protected:
  void Initialize() override;
};

}  // namespace mawarin
