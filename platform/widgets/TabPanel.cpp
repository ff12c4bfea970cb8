/*
 * TabPanel wraps a QTabWidget whose pages are empty widgets: the controls placed on a page stay
 * the window's and are only shown or hidden. Page numbers from 1 map to Qt indexes from 0. Each
 * currentChanged signal, from a click or from the program, runs PageSelected. PageSelected walks
 * placed_ and shows only the controls of the selected page. SetCaptions silences the signal while
 * it rebuilds the tabs, then calls PageSelected once itself.
 */
#include "platform/widgets/TabPanel.h"

#include <QSignalBlocker>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/windows/internal/ControlWidget.h"
#include "platform/base/HandlerBoundary.h"
#include "platform/windows/internal/TextFont.h"

namespace mawarin {

class TabPanelWidget : public ControlWidget {
 public:
  explicit TabPanelWidget(TabPanel& owner) : tabs_(new QTabWidget(this)) {
    // The user clicks the tabs themselves.
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs_);
    tabs_->setUsesScrollButtons(false);
    tabs_->tabBar()->setExpanding(false);
    // Capturing owner by reference holds because the owner keeps this widget alive through
    // SetWidget, so the widget never outlives it.
    QObject::connect(tabs_, &QTabWidget::currentChanged, [&owner](int) {
      RunHandler("TabPanel.Change", [&owner] { owner.PageSelected(); });
    });
  }

  QTabWidget& Tabs() { return *tabs_; }

 private:
  QTabWidget* tabs_;
};

TabPanel::TabPanel() {
  SetWidget(std::make_unique<TabPanelWidget>(*this));
  Restyle();
}

TabPanel::~TabPanel() = default;

TabPanelWidget& TabPanel::View() const { return static_cast<TabPanelWidget&>(*Widget()); }

void TabPanel::SetCaptions(const std::string& definition) {
  QTabWidget& tabs = View().Tabs();
  // Clearing and adding tabs emit currentChanged; blocked here, PageSelected runs once below
  // instead of once per tab.
  const QSignalBlocker quiet(&tabs);
  tabs.clear();
  // "One\rTwo" gives two pages; a trailing carriage return gives an empty last caption, and an
  // empty definition still gives one page with an empty caption.
  const QStringList captions = QString::fromStdString(definition).split(QLatin1Char('\r'));
  for (const QString& caption : captions) {
    // A caption is shown as it stands: an ampersand is no mnemonic marker.
    tabs.addTab(new QWidget, QString(caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
  }
  tabs.setCurrentIndex(0);
  PageSelected();
}

std::int32_t TabPanel::PageCount() const { return View().Tabs().count(); }

std::string TabPanel::Caption(std::int32_t page) const {
  if (page < 1 || page > PageCount()) return {};
  // Undoes the doubling made in SetCaptions: a stored "A&&B" comes back as "A&B".
  return View().Tabs().tabText(page - 1).replace(QStringLiteral("&&"), QStringLiteral("&")).toStdString();
}

// Qt's index -1 for a panel with no tabs gives 0.
std::int32_t TabPanel::SelectedPage() const { return View().Tabs().currentIndex() + 1; }

void TabPanel::SelectPage(std::int32_t page) {
  if (page < 1 || page > PageCount()) return;
  View().Tabs().setCurrentIndex(page - 1);
}

void TabPanel::PlaceOnPage(const Ref<Control>& control, std::int32_t page) {
  // Any earlier entry for the control is dropped first, so a control is listed on one page at
  // most; only pages above 0 are recorded.
  std::erase_if(placed_, [&control](const auto& entry) { return entry.first == control; });
  if (page > 0) placed_.emplace_back(control, page);
  // Visibility is set now because PageSelected runs only when the selected tab changes; page 0
  // makes the control visible again.
  if (ControlWidget* widget = control->Widget()) widget->setVisible(page == 0 || page == SelectedPage());
}

std::int32_t TabPanel::PageOf(const Control& control) const {
  for (const auto& [placed, page] : placed_) {
    if (placed.Get() == &control) return page;
  }
  return 0;
}

void TabPanel::PageSelected() {
  const std::int32_t selected = SelectedPage();
  // Controls that were never placed, or were taken off with page 0, are left as they are.
  for (const auto& [control, page] : placed_) {
    if (ControlWidget* widget = control->Widget()) widget->setVisible(page == selected);
  }
}

void TabPanel::SetTextFont(const std::string& name) {
  text_font_ = name;
  Restyle();
}

void TabPanel::SetTextSize(std::int32_t size) {
  text_size_ = size;
  Restyle();
}

void TabPanel::Restyle() {
  QTabWidget& tabs = View().Tabs();
  tabs.setFont(TextFont(text_font_, text_size_));
}

}  // namespace mawarin
