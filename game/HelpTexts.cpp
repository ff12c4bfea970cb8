/*
 * Holds the help pages' texts as constants and hands them out by page number through a table in
 * tab order, while HelpCaptions gives the tab captions in that same order. The table is sized by
 * kHelpPageCount, so the count, the captions and the table's entries must change together.
 */
#include "game/HelpTexts.h"

#include <array>

namespace mawarin {

namespace {

// Single digits are written full-width and longer numbers half-width, as is usual in Japanese
// text set in a proportional font.

constexpr const char* kAim =
    "　まわりんは、回っている回転板の矢印を、示された位置でぴたりと止めるゲームです。\r"
    "\r"
    "　回転板は約１秒で１回転します。しばらくすると、回転板のまわりの32か所のうちどこか１か所に、"
    "停止位置のマークが表示されます。矢印がマークの位置に来たところでクリックしてください。\r"
    "\r"
    "　ぴったり止めれば10点です。停止位置が１つずれるごとに３点、マークが表示されてから止めるまでに"
    "回転板が１回転するごとに２点が減点されます。減点されてマイナスになった場合は０点です。\r"
    "\r"
    "　これを10回繰り返して１ゲームです。";

// The operation page: starting a game, stopping the disc by a click or any key, what the left
// panel lists per stop, and the game menu's timing and sound options.
constexpr const char* kOperation =
    "　「開始」ボタンを押すとゲームが始まります。\r"
    "\r"
    "　回転板が回り出し、停止位置のマークが表示されたら、回転板をクリックして止めてください。"
    "クリックの代わりにキーボードの任意のキーを押しても止まります。\r"
    "\r"
    "　10回回して止めると、ゲーム終了です。\r"
    "\r"
    "　ウインドウの左側には、10回の停止のそれぞれについて、止めるまでの回転数、停止位置のずれ、"
    "得点が表示されます。\r"
    "\r"
    "　「ゲーム」メニューの「高速処理」をチェックすると、回転板の１目盛りごとの動きが、"
    "予定の時刻から約１ミリ秒以内に収まるようになります（チェックしないときは約８ミリ秒以内）。\r"
    "\r"
    "　「ゲーム」メニューの「効果音」で音量を調節できます。";

// It states timing figures, a step every 32 ms and a clock check every 8 ms or about 1 ms in the
// fast mode, that nothing here checks, so it must be kept in step with the clock by hand.
constexpr const char* kCommentary =
    "　決められた位置で回転板を止めるだけの、とても単純なゲームです。考えることよりも、"
    "集中することが求められます。\r"
    "\r"
    "　回転板は32ミリ秒ごとに１目盛り進みます。ふだんはゲームの時計が８ミリ秒ごとに時刻を確かめる"
    "ので、１目盛りの動きが予定より最大で８ミリ秒ほど遅れることがあります。「高速処理」では、"
    "時計が約１ミリ秒ごとに時刻を確かめる協調スレッドの上で動くので、ずれは約１ミリ秒以内に"
    "収まりますが、そのあいだプロセッサのコアを１つ使い続けます。回転板の動きに不満がなければ、"
    "初期設定のとおりオフにしておくのがよいでしょう。\r"
    "\r"
    "　高速処理の状態ではキーボードからの反応が少々悪くなる場合があります。\r"
    "\r"
    "2026.12.12　まわりん開発チーム";

// Newest release first: the date and the version, then one line per change.
constexpr const char* kHistory =
    "2026.12.12　1.0.0\r"
    "　　　　　最初の公開版";

constexpr const char* kTermsOfUse =
    "　まわりんはフリーウェアです。\r"
    "\r"
    "　作者に断ることなく、自由にコピーして配布することができます。ネットワークへのアップロードや"
    "CD-ROMへの収録など、配布の媒体も問いません。\r"
    "\r"
    "　ただし、内容を変更して配布することはできません。\r"
    "\r"
    "　そのほかは、フリーウェアの一般的な慣例に従ってください。";

// What this build is made with, as installed on the machine that builds it.
constexpr const char* kThanks =
    "まわりんの開発には、以下の製品を使用しました。\r"
    "\r"
    "Qt 6.4.2 / The Qt Company\r"
    "SDL 2.26.5 / Sam Lantinga\r"
    "SDL_mixer 2.6.2 / Sam Lantinga\r"
    "alsa-lib 1.2.8 / ALSA Project\r"
    "PulseAudio 16.1 / PulseAudio Project\r"
    "Boost.Context 1.74.0 / Oliver Kowalke\r"
    "Noto Sans CJK JP 2.004 / Adobe, Google\r"
    "GCC 12.2.0 / Free Software Foundation\r"
    "CMake 3.25.1 / Kitware\r"
    "Ninja 1.11.1 / Evan Martin\r"
    "GoogleTest 1.12.1 / Google\r"
    "Google Benchmark 1.7.1 / Google\r"
    "Debian GNU/Linux 12 / Debian Project";

constexpr std::array<const char*, kHelpPageCount> kTexts = {kAim, kOperation, kCommentary,
                                                            kHistory, kTermsOfUse, kThanks};

}  // namespace

std::string HelpCaptions() { return "目的\r操作\r解説\r履歴\r使用条件\r感謝"; }

std::string HelpText(std::int32_t page) {
  // Pages start at 1; 0, negatives and anything past the last page give an empty string instead of
  // reading outside the table.
  if (page < 1 || page > kHelpPageCount) return {};
  // Page 3, for example, reads kTexts[2], the commentary.
  return kTexts[static_cast<std::size_t>(page - 1)];
}

}  // namespace mawarin
