/*
 * The registered application lives in one global reference, empty until RegisterApplication
 * replaces it. The Deliver calls run the Event_ handlers through RunHandler, under a name. The
 * opened_ and closed_ flags let Open and Close run at most once each, and let a session save run
 * only between them. Menu commands go to the MenuHandlers table by item name.
 */
#include "platform/windows/Application.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include "platform/base/HandlerBoundary.h"
#include "platform/pictures/Picture.h"
#include "platform/pictures/internal/PictureBits.h"
#include "platform/files/ResourcesFolder.h"

namespace mawarin {

namespace {
Ref<Application> g_application;
}

Ref<MouseCursor> ResourceFork::getCursor(std::int32_t number) const {
  // Number 128 opens folder + "/Cursor128.png".
  return MouseCursor::Open(folder_ + "/Cursor" + std::to_string(number) + ".png");
}

Ref<ResourceFork> Application::ResourceFork() const {
  const std::string folder = ResourcesFolder();
  // An empty resources folder gives an empty fork rather than one that looks in the current
  // folder.
  if (folder.empty()) return {};
  return New<mawarin::ResourceFork>(folder);
}

void Application::SetIcon(const std::vector<Ref<Picture>>& sizes) {
  QIcon icon;
  for (const Ref<Picture>& picture : sizes) {
    if (!picture) continue;
    // A picture with dense pixels gives the icon in the screen's size too.
    const PictureBits& bits = picture->Bits();
    icon.addPixmap(QPixmap::fromImage(bits.Drawable(1.0).image));
    // The ratio-1 pixmap is always added; a dense picture adds a second, larger one, and QIcon
    // picks among them by size.
    if (bits.HasDense()) icon.addPixmap(QPixmap::fromImage(bits.Drawable(bits.DenseScale()).image));
  }
  // With no Qt application yet, the icon is built but not applied.
  if (QCoreApplication::instance() != nullptr) QApplication::setWindowIcon(icon);
}

void Application::AddMenuHandler(const std::string& item_name, MenuHandler handler) {
  handlers_.Add(item_name, std::move(handler));
}

void Application::AddMenuHandler(const std::string& item_name, IndexedMenuHandler handler) {
  handlers_.Add(item_name, std::move(handler));
}

bool Application::HandleMenuCommand(const MenuItem& item) { return handlers_.Handle(item); }

void Application::DeliverOpen() {
  // The flag is set before the handler runs, so a call made from inside Open returns at once.
  if (opened_) return;
  opened_ = true;
  RunHandler("Application.Open", [this] { Event_Open(); });
}

void Application::DeliverClose() {
  if (closed_) return;
  closed_ = true;
  RunHandler("Application.Close", [this] { Event_Close(); });
}

void Application::DeliverSessionSave() {
  if (!opened_ || closed_) return;
  RunHandler("Application.SessionSave", [this] { Event_SessionSave(); });
}

Ref<Application> TheApplication() { return g_application; }

void RegisterApplication(const Ref<Application>& application) { g_application = application; }

void DisableAutoWaitCursor() {}
void EnableAutoWaitCursor() {}

}  // namespace mawarin
