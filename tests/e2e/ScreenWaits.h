#pragma once

// Waits on what a game window shows, read afresh through `look` at each try.

#include <chrono>
#include <functional>

#include "harness/WaitUntil.h"
#include "tests/e2e/GameScreen.h"

namespace mawarin::e2e {

using Look = std::function<GameScreen&()>;

inline bool WaitReady(const Look& look) {
  return harness::WaitUntil([&] { return look().ButtonEnabled(); }, std::chrono::seconds(15));
}

// A game is running once the start button has gone grey.
inline bool WaitGameStarted(const Look& look) {
  return harness::WaitUntil([&] { return !look().ButtonEnabled(); }, std::chrono::seconds(10));
}

// The disc stands still: drawn at one place for a third of a second (ten ticks).
inline bool WaitDiscStopped(const Look& look) {
  int last = -1;
  auto since = std::chrono::steady_clock::now();
  return harness::WaitUntil(
      [&] {
        const int now = look().DiscPosition();
        if (now != last) {
          last = now;
          since = std::chrono::steady_clock::now();
        }
        return std::chrono::steady_clock::now() - since >= std::chrono::milliseconds(330);
      },
      std::chrono::seconds(5));
}

}  // namespace mawarin::e2e
