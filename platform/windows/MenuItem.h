#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/base/Object.h"

namespace mawarin {

// One item of a menu tree: a menu title, a command, a separator (text "-") or a submenu. The
// menu bar is the root. Windows show the tree as their menus; commands go to the handler
// registered under the item's Name.
class MenuItem : public Object {
 public:
  static constexpr std::int32_t kNoIndex = std::numeric_limits<std::int32_t>::min();

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  // "Cmd+" and a letter; the Command key is Ctrl here. Empty for none.
  const std::string& KeyboardShortcut() const { return shortcut_; }
  void SetKeyboardShortcut(std::string shortcut) { shortcut_ = std::move(shortcut); }
  bool AutoEnable() const { return auto_enable_; }
  void SetAutoEnable(bool on) { auto_enable_ = on; }
  std::int32_t Index() const { return index_; }
  void SetIndex(std::int32_t index) { index_ = index; }
  bool Checked() const { return checked_; }
  void SetChecked(bool checked) { checked_ = checked; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  void Enable() { enabled_ = true; }

  bool IsSeparator() const { return text_ == "-"; }
  virtual bool QuitsApplication() const { return false; }
  virtual bool BelongsInApplicationMenu() const { return false; }

  void Append(Ref<MenuItem> item) { children_.push_back(std::move(item)); }
  int Count() const { return static_cast<int>(children_.size()); }
  Ref<MenuItem> Item(int i) const;
  // The direct child of that name, or none.
  Ref<MenuItem> Child(const std::string& name) const;
  // The item of that name (and index, for an indexed family) anywhere below this one, or none.
  Ref<MenuItem> FindItem(const std::string& name, std::int32_t index = kNoIndex) const;

  // Every item below this one, depth first, in menu order.
  std::vector<Ref<MenuItem>> Descendants() const;

 private:
  std::string name_;
  std::string text_;
  std::string shortcut_;
  bool auto_enable_ = true;
  std::int32_t index_ = kNoIndex;
  bool checked_ = false;
  bool enabled_ = true;
  std::vector<Ref<MenuItem>> children_;
};

// The item that quits the application; the platform handles its command.
class QuitMenuItem : public MenuItem {
 public:
  bool QuitsApplication() const override { return true; }
};

// An item that belongs in the application's own menu (the About item).
class AppleMenuItem : public MenuItem {
 public:
  bool BelongsInApplicationMenu() const override { return true; }
};

// The root of the menu tree: its children are the menus.
class MenuBar : public MenuItem {};

}  // namespace mawarin
