#pragma once

#include <cstddef>
#include <memory>
#include <utility>

#include "platform/base/Exceptions.h"

namespace mawarin {

// Root of every reference-counted object of the program. Objects are made with New<T>() and
// shared through Ref<T>; an object can hand out a reference to itself with SelfRef().
class Object : public std::enable_shared_from_this<Object> {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;
};

// A counted reference. Reaching through an empty one throws NilObjectException instead of
// crashing, which is how the program reports "a call through an empty reference".
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): `Ref<T> r = nullptr;`
  explicit Ref(std::shared_ptr<T> p) : p_(std::move(p)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : p_(other.Shared()) {}  // NOLINT(google-explicit-constructor)

  T* operator->() const { return &**this; }
  T& operator*() const {
    if (!p_) throw NilObjectException();
    return *p_;
  }

  T* Get() const { return p_.get(); }
  const std::shared_ptr<T>& Shared() const { return p_; }
  bool IsNil() const { return !p_; }
  explicit operator bool() const { return static_cast<bool>(p_); }
  void Clear() { p_.reset(); }
  long UseCount() const { return p_.use_count(); }

  template <class U>
  bool operator==(const Ref<U>& other) const { return p_ == other.Shared(); }
  bool operator==(std::nullptr_t) const { return !p_; }

 private:
  std::shared_ptr<T> p_;
};

template <class T, class... Args>
Ref<T> New(Args&&... args) {
  return Ref<T>(std::make_shared<T>(std::forward<Args>(args)...));
}

// A checked down-cast: empty when the object is not a T.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
  return Ref<T>(std::dynamic_pointer_cast<T>(r.Shared()));
}

// A reference to an object from inside it. Throws NilObjectException when the object was not
// made through New (no reference owns it).
template <class T>
Ref<T> SelfRef(T* self) {
  std::shared_ptr<Object> owner = self->weak_from_this().lock();
  if (!owner) throw NilObjectException("object is not owned by a reference");
  return Ref<T>(std::shared_ptr<T>(owner, self));
}

}  // namespace mawarin
