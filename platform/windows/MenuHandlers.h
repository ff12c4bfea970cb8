#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace mawarin {

class MenuItem;

// The handlers of menu commands by item name, as the application and each window hold them. A
// handler returns true when it handled the command; an indexed one gets the item's index.
class MenuHandlers {
 public:
  using Handler = std::function<bool()>;
  using IndexedHandler = std::function<bool(std::int32_t)>;

  // A later handler of the same name replaces the earlier one.
  void Add(const std::string& item_name, Handler handler);
  void Add(const std::string& item_name, IndexedHandler handler);
  // Runs the handler of the item's name; false when there is none or it declined.
  bool Handle(const MenuItem& item) const;

 private:
  std::map<std::string, IndexedHandler> handlers_;
};

}  // namespace mawarin
