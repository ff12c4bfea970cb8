#pragma once

#include <string_view>

#include "platform/files/FolderItem.h"
#include "platform/base/Object.h"

namespace mawarin {

// Writes bytes to a file as they are: no conversion, no line ends added. Every failure throws
// IOException (with the system's error number); an empty file reference throws
// NilObjectException. A stream that is dropped without Close closes its file unreported.
class TextOutputStream : public Object {
 public:
  // A new, empty file of that name, replacing the contents of a plain file that has it. A link,
  // a folder or any other kind of item at the name is neither followed nor changed.
  static Ref<TextOutputStream> Create(const Ref<FolderItem>& file);
  // A new file of a name that nothing has yet; fails when anything has it, so that an item put
  // there in the meantime, a link above all, is never written through.
  static Ref<TextOutputStream> CreateNew(const Ref<FolderItem>& file);
  // A new file of a name that nothing has yet, made to take the place of `model` (which may be
  // missing): it gets the model's permission bits and, where the system allows, its owner and
  // group. An empty reference when something has the name already; other failures throw.
  static Ref<TextOutputStream> CreateReplacement(const Ref<FolderItem>& file, const Ref<FolderItem>& model);

  // Made only by the factories above.
  class Opened {
    friend class TextOutputStream;
    Opened() = default;
  };
  TextOutputStream(Opened, int fd, std::string path);
  ~TextOutputStream() override;

  // Writes all of the bytes, going on after short writes and interruptions.
  virtual void Write(std::string_view bytes);
  // Closes the file; later calls do nothing.
  virtual void Close();

 private:
  friend class WriteLock;

  int fd_;
  std::string path_;
};

}  // namespace mawarin
