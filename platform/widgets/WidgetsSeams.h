#pragma once

// Hooks into the widgets room, for tests only.

#include <cstdint>
#include <string>

namespace mawarin {
class TabPanel;
class TextArea;
}

namespace mawarin::seams {

// A click on the tab of that page (from 1), as the user clicks it.
void ClickTab(TabPanel& panel, std::int32_t page);
// A key pressed while the text area has the focus: a key with its text, or (command_letter
// 'A'..'Z') that letter with the Command key.
void SendKeyToTextArea(TextArea& area, const std::string& text, char command_letter = 0);

}  // namespace mawarin::seams
