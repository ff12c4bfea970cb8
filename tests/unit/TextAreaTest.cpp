/*
 * Tests a TextArea placed in a KeyWindow that records every key reaching the window. Text given
 * with CR, CRLF or LF line ends is kept with CR alone; typed keys and command keys leave the text
 * unchanged and pass on to the window in the order sent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/widgets/WidgetsSeams.h"
#include "platform/widgets/TextArea.h"
#include "platform/windows/Window.h"

namespace mawarin {
namespace {

// A window that notes the keys that reach it.
class KeyWindow : public Window {
 public:
  KeyWindow() : Window(200, 120, "keys") {}
  std::vector<std::string> keys;

 protected:
  // Each key is appended in arrival order, so the tests can compare whole sequences; false is
  // returned for every key.
  bool Event_KeyDown(const std::string& key) override {
    keys.push_back(key);
    return false;
  }
};

class TextAreaTest : public testing::Test {
 protected:
  void SetUp() override {
    area_->SetBounds(10, 10, 180, 100);
    window_->AddControl(area_, "Text");
    window_->Show();
  }
  void TearDown() override { window_->Close(); }

  Ref<KeyWindow> window_ = New<KeyWindow>();
  Ref<TextArea> area_ = New<TextArea>();
};

TEST_F(TextAreaTest, LinesEndInCarriageReturnsWhateverLineEndsTheTextCameWith) {
  struct Case {
    const char* given;
    const char* kept;
  };
  // Each CRLF pair becomes a single CR rather than two. For example, "a\r\nb\r\n\r\nc" is kept as
  // "a\rb\r\rc", keeping the empty line. Non-ASCII text and the empty string pass unchanged.
  for (const Case& c : {Case{"a\rb\r\rc", "a\rb\r\rc"}, Case{"a\r\nb\r\n\r\nc", "a\rb\r\rc"},
                        Case{"a\nb\n\nc", "a\rb\r\rc"}, Case{"\u3000一\r", "\u3000一\r"}, Case{"", ""}}) {
    area_->SetText(c.given);
    EXPECT_EQ(area_->Text(), c.kept) << c.given;
  }
}

TEST_F(TextAreaTest, TypingChangesNothingAndTheKeysGoOnToTheWindow) {
  area_->SetText("fixed");
  // Return and backspace are among the keys, and would edit an editable field.
  for (const char* key : {"x", "\r", "\b", " "}) seams::SendKeyToTextArea(*area_, key);
  EXPECT_EQ(area_->Text(), "fixed");
  EXPECT_EQ(window_->keys, (std::vector<std::string>{"x", "\r", "\b"}));  // the space scrolls
}

TEST_F(TextAreaTest, CommandKeysAreLeftToTheWindowsMenus) {
  area_->SetText("fixed");
  // An empty key with a letter sends that letter as a command key.
  for (char letter : {'A', 'C', 'V', 'X', 'Z', 'W'}) seams::SendKeyToTextArea(*area_, "", letter);
  EXPECT_EQ(area_->Text(), "fixed");
  EXPECT_EQ(window_->keys.size(), 6u);  // no menu bar here: each reaches the window as a key
}

}  // namespace
}  // namespace mawarin
