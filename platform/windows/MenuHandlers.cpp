/*
 * Keeps one handler per item name and runs the one matching a menu item's name, passing it the
 * item's index.
 */
#include "platform/windows/MenuHandlers.h"

#include "platform/windows/MenuItem.h"

namespace mawarin {

void MenuHandlers::Add(const std::string& item_name, Handler handler) {
  // A plain handler is wrapped to ignore the index, so both kinds share one map.
  handlers_[item_name] = [handler = std::move(handler)](std::int32_t) { return handler(); };
}

void MenuHandlers::Add(const std::string& item_name, IndexedHandler handler) {
  handlers_[item_name] = std::move(handler);
}

bool MenuHandlers::Handle(const MenuItem& item) const {
  const auto found = handlers_.find(item.Name());
  if (found == handlers_.end()) return false;
  const IndexedHandler handler = found->second;  // the handler may register others
  return handler(item.Index());
}

}  // namespace mawarin
