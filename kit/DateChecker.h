#pragma once

#include <cstdint>
#include <string>

#include "platform/clock/Date.h"
#include "platform/base/Object.h"

namespace mawarin {

// Tells whether today is one of a set of special days. A subclass picks the days by calling the
// Test methods from its Initialize; the answer is fixed when the checker is made.
//
// Make checkers with DateChecker::Make<T>(): Initialize is virtual, so it can only run once the
// object is complete.
class DateChecker : public Object {
 public:
  template <class T = DateChecker>
  static Ref<T> Make() {
    Ref<T> checker = New<T>();
    checker->Constructor();
    return checker;
  }

  virtual void Constructor();
  virtual bool IsApplicableDay() const { return ItsStatus; }
  virtual std::string VersionInfo() const;

 protected:
  virtual void Initialize() {}
  virtual void TestNewYear();
  virtual void TestDate(std::int32_t date_value);
  virtual void TestAprilFool();
  virtual void TestHalloween();
  virtual void TestMacsDay();
  virtual void TestAnyday();
  virtual void TestLuckyDay();

  bool ItsStatus = false;
  Date ItsDate{1, 1};
  std::int32_t ItsDateValue = 0;
};

}  // namespace mawarin
