#pragma once

#include <chrono>
#include <thread>

namespace mawarin::harness {

// Polls `condition` every 10 ms until it holds or `limit` passes; whether it held.
template <class Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace mawarin::harness
