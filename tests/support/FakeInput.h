#pragma once

#include "platform/windows/WindowsSeams.h"

namespace mawarin::test {

// For the length of a test: the pointer and the mouse button are the test's, starting with the
// pointer at the window's origin and the button up.
class FakeInput {
 public:
  FakeInput() {
    seams::SetFakePointer(0, 0);
    seams::SetFakeMouseButtonDown(false);
  }
  ~FakeInput() { seams::UseRealInputState(); }
  FakeInput(const FakeInput&) = delete;
  FakeInput& operator=(const FakeInput&) = delete;

  void PointerAt(std::int32_t x, std::int32_t y) { seams::SetFakePointer(x, y); }
  void Button(bool down) { seams::SetFakeMouseButtonDown(down); }
};

}  // namespace mawarin::test
