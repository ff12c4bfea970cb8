/*
 * Checks the help pages' texts and how they agree with the rest of the program. The checks cover
 * the pages 1 to kHelpPageCount, their carriage-return lines and paragraph indents, a few fixed
 * sentences, the newest release in the history, the thanks' format, and one name for the start
 * command. Lines splits a page at its carriage returns. FontVersion reads the version string out
 * of a font's name table, and the thanks must quote it.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QRawFont>
#include <QString>
#include <string>
#include <vector>

#include "assets/ButtonArt.h"
#include "assets/Fonts.h"
#include "game/HelpTexts.h"
#include "game/Menu.h"
#include "game/Version.h"
#include "platform/windows/internal/TextFont.h"

namespace mawarin {
namespace {

constexpr const char* kIdeographicSpace = "\u3000";

// Splits at each '\r'. The text after the last one is always the final piece, so "a\r" gives
// {"a",""} and an empty text gives one empty line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string::size_type start = 0;
  for (std::string::size_type end; (end = text.find('\r', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  lines.push_back(text.substr(start));
  return lines;
}

// rfind starting at position 0 can match only at the very start.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

TEST(HelpTexts, EveryPageHasTextWithCarriageReturnLinesAndSingleEmptyLinesBetweenParagraphs) {
  for (std::int32_t page = 1; page <= kHelpPageCount; ++page) {
    const std::string text = HelpText(page);
    ASSERT_FALSE(text.empty()) << page;
    // No line feeds; since three carriage returns never appear in a row, at most one empty line
    // separates paragraphs, and neither end may be a carriage return.
    EXPECT_EQ(text.find('\n'), std::string::npos) << page;
    EXPECT_EQ(text.find("\r\r\r"), std::string::npos) << page;
    EXPECT_NE(text.front(), '\r') << page;
    EXPECT_NE(text.back(), '\r') << page;
  }
  // Pages out of range give empty text.
  EXPECT_EQ(HelpText(0), "");
  EXPECT_EQ(HelpText(kHelpPageCount + 1), "");
}

TEST(HelpTexts, TheProsePagesBeginTheirParagraphsWithAnIdeographicSpace) {
  for (std::int32_t page : {1, 2, 5}) {
    const std::vector<std::string> lines = Lines(HelpText(page));
    for (const std::string& line : lines) {
      if (!line.empty()) {
        EXPECT_TRUE(StartsWith(line, kIdeographicSpace)) << page << ": " << line;
      }
    }
  }
  // The commentary ends in its signature line, set flush left.
  const std::vector<std::string> commentary = Lines(HelpText(3));
  EXPECT_TRUE(StartsWith(commentary.front(), kIdeographicSpace));
  EXPECT_FALSE(StartsWith(commentary.back(), kIdeographicSpace));
}

TEST(HelpTexts, HoldTheirFixedSentencesAsTheyStand) {
  struct Sentence {
    std::int32_t page;
    const char* text;
  };
  for (const Sentence& s : {Sentence{1, "回転板は約１秒で１回転します。"},
                            Sentence{1, "減点されてマイナスになった場合は０点です。"},
                            Sentence{1, "これを10回繰り返して１ゲームです。"},
                            Sentence{2, "クリックの代わりにキーボードの任意のキーを押しても止まります。"},
                            Sentence{2, "「ゲーム」メニューの「効果音」で音量を調節できます。"},
                            Sentence{3, "高速処理の状態ではキーボードからの反応が少々悪くなる場合があります。"}}) {
    EXPECT_NE(HelpText(s.page).find(s.text), std::string::npos) << s.page << ": " << s.text;
  }
}

TEST(HelpTexts, TheNewestReleaseInTheHistoryIsThisVersion) {
  const std::vector<std::string> lines = Lines(HelpText(4));
  ASSERT_GE(lines.size(), 2u);
  const std::string newest = lines.front();
  // The text after the first ideographic space of the first line must be the program's version.
  const std::string::size_type gap = newest.find(kIdeographicSpace);
  ASSERT_NE(gap, std::string::npos);
  EXPECT_EQ(newest.substr(gap + std::string(kIdeographicSpace).size()), ProgramVersion());
  // Each release's changes follow it, one a line, indented by five ideographic spaces.
  const std::string indent = "\u3000\u3000\u3000\u3000\u3000";
  EXPECT_TRUE(StartsWith(lines[1], indent));
  // A line that starts with an ideographic space must start with all five.
  for (const std::string& line : lines) {
    if (StartsWith(line, kIdeographicSpace)) {
      EXPECT_TRUE(StartsWith(line, indent)) << line;
    }
  }
}

TEST(HelpTexts, TheThanksListOneProductALineWithItsMakerAfterASlash) {
  const std::vector<std::string> lines = Lines(HelpText(6));
  ASSERT_GE(lines.size(), 3u);
  // The second line is empty. Each line from the third has " / " with text on both sides, and
  // rfind takes the last one.
  EXPECT_EQ(lines[1], "");
  for (std::size_t i = 2; i < lines.size(); ++i) {
    const std::string::size_type slash = lines[i].rfind(" / ");
    ASSERT_NE(slash, std::string::npos) << lines[i];
    EXPECT_GT(slash, 0u);
    EXPECT_LT(slash + 3, lines[i].size()) << lines[i];
  }
}

// The version that a font file gives in its name table (record 5, "Version 2.004;..."), as
// Windows Unicode English names carry it.
std::string FontVersion(const QRawFont& font) {
  const QByteArray name = font.fontTable("name");
  // Reads a big-endian 16-bit value at a byte offset, or 0 when the two bytes lie past the table's
  // end.
  const auto u16 = [&](int at) {
    return at + 1 < name.size() ? (static_cast<unsigned char>(name[at]) << 8) | static_cast<unsigned char>(name[at + 1]) : 0;
  };
  // The record count sits at offset 2 and the offset of the string storage at 4; the 12-byte
  // records begin at 6.
  const int count = u16(2);
  const int strings = u16(4);
  for (int i = 0; i < count; ++i) {
    const int record = 6 + 12 * i;
    // Keeps only records with platform 3, language 0x409 and name ID 5; at +8 each holds its
    // string's length and at +10 its offset into the storage.
    if (u16(record) != 3 || u16(record + 4) != 0x409 || u16(record + 6) != 5) continue;
    QString text;
    // The string is UTF-16 in big-endian order, two bytes a code unit.
    for (int at = strings + u16(record + 10); at < strings + u16(record + 10) + u16(record + 8); at += 2) {
      text += QChar(static_cast<char16_t>(u16(at)));
    }
    // Keeps the part before the first ';', removes the "Version " prefix and trims what remains.
    return text.section(';', 0, 0).remove(QStringLiteral("Version ")).trimmed().toStdString();
  }
  // Empty when no record matches, which fails the test below.
  return {};
}

// The thanks name the typeface that the menus, texts and captions use, at the version installed.
TEST(HelpTexts, TheThanksNameTheTypefaceAtItsInstalledVersion) {
  EXPECT_STREQ(kSystemTypeface, assets::Fonts::kFamily);
  const std::string version = FontVersion(assets::Fonts::Typeface(12));
  ASSERT_FALSE(version.empty());
  // The thanks must hold "<family> <version> / " for the font that is actually loaded.
  const std::string line = std::string(assets::Fonts::kFamily) + " " + version + " / ";
  EXPECT_NE(HelpText(6).find(line), std::string::npos) << "no line \"" << line << "...\"";
}

// The command that starts a game has one name: on the button, in the game menu and in the help.
TEST(HelpTexts, TheStartButtonTheMenuItemAndTheHelpUseOneName) {
  const std::string name = assets::ButtonArt::kCaption;
  // The menu item's text equals the button caption, and page 2 names the same caption in brackets
  // before ボタン.
  EXPECT_EQ(implicit::Menu()->FindItem("GameMenuStart")->Text(), name);
  EXPECT_NE(HelpText(2).find("「" + name + "」ボタン"), std::string::npos);
  implicit::ReleaseMenu();
}

}  // namespace
}  // namespace mawarin
