/*
 * Looks up and walks a menu tree recursively, depth first, returning an empty reference when
 * nothing matches.
 */
#include "platform/windows/MenuItem.h"

namespace mawarin {

Ref<MenuItem> MenuItem::Item(int i) const {
  // Out-of-range indexes, negative ones included, give an empty reference.
  if (i < 0 || i >= Count()) return {};
  return children_[static_cast<std::size_t>(i)];
}

Ref<MenuItem> MenuItem::Child(const std::string& name) const {
  for (const auto& child : children_) {
    if (child->Name() == name) return child;
  }
  return {};
}

Ref<MenuItem> MenuItem::FindItem(const std::string& name, std::int32_t index) const {
  for (const auto& child : children_) {
    // kNoIndex matches any index; a child's subtree is searched before the child's later siblings.
    if (child->Name() == name && (index == kNoIndex || child->Index() == index)) return child;
    if (Ref<MenuItem> below = child->FindItem(name, index)) return below;
  }
  return {};
}

std::vector<Ref<MenuItem>> MenuItem::Descendants() const {
  std::vector<Ref<MenuItem>> all;
  for (const auto& child : children_) {
    all.push_back(child);
    for (auto& below : child->Descendants()) all.push_back(std::move(below));
  }
  return all;
}

}  // namespace mawarin
