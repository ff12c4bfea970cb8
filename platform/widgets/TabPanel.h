#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/windows/Control.h"

namespace mawarin {

class TabPanelWidget;

// A row of small tabs, sized to their captions in the panel's text size, over a framed pane.
// Pages are numbered from 1 in the order of the captions; the controls placed on a page are shown
// only while its tab is selected. The controls stay the window's, at their own places in the
// window's coordinates, in front of the panel.
class TabPanel : public Control {
 public:
  TabPanel();
  ~TabPanel() override;

  // The captions as one text, separated by carriage returns; the first page is selected.
  void SetCaptions(const std::string& definition);
  std::int32_t PageCount() const;
  // Empty for a page that does not exist.
  std::string Caption(std::int32_t page) const;

  // 0 while the panel has no page.
  std::int32_t SelectedPage() const;
  // A page that does not exist is ignored.
  void SelectPage(std::int32_t page);

  // Puts the control on the page; page 0 takes it off every page, back onto the window.
  void PlaceOnPage(const Ref<Control>& control, std::int32_t page);
  // 0 for a control that is on no page of this panel.
  std::int32_t PageOf(const Control& control) const;

  // "System" or a font family, and a size in pixels (0: the system font's size).
  void SetTextFont(const std::string& name);
  void SetTextSize(std::int32_t size);

  // Platform use only: the tab of the page was selected, by the user or the program.
  void PageSelected();

 private:
  TabPanelWidget& View() const;
  void Restyle();

  std::string text_font_ = "System";
  std::int32_t text_size_ = 0;
  std::vector<std::pair<Ref<Control>, std::int32_t>> placed_;
};

}  // namespace mawarin
