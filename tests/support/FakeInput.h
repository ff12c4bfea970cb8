#pragma once

#include "platform/TestSeams.h"

namespace mawarin::testing {

// For the length of a test: the pointer and the mouse button are the test's, starting with the
// pointer at the window's origin and the button up.
class FakeInput {
 public:
  FakeInput() {
    SetFakePointer(0, 0);
    SetFakeMouseButtonDown(false);
  }
  ~FakeInput() { UseRealInputState(); }
  FakeInput(const FakeInput&) = delete;
  FakeInput& operator=(const FakeInput&) = delete;

  void PointerAt(std::int32_t x, std::int32_t y) { SetFakePointer(x, y); }
  void Button(bool down) { SetFakeMouseButtonDown(down); }
};

}  // namespace mawarin::testing
