#pragma once

#include <string>

#include "platform/files/FolderItem.h"
#include "platform/base/Object.h"

namespace mawarin {

// Reads a file's bytes as they are. Every failure throws IOException (with the system's error
// number); an empty file reference throws NilObjectException.
class TextInputStream : public Object {
 public:
  // Opens a plain file (through a link to one); anything else at the name is refused.
  static Ref<TextInputStream> Open(const Ref<FolderItem>& file);

  // Made only by the factories above.
  class Opened {
    friend class TextInputStream;
    Opened() = default;
  };
  TextInputStream(Opened, int fd, std::string path);
  ~TextInputStream() override;

  // Everything from the current position to the end.
  virtual std::string ReadAll();
  // The next bytes, at most count of them; fewer only at the end.
  virtual std::string Read(std::size_t count);
  // Closes the file; later calls do nothing.
  virtual void Close();

 private:
  int fd_;
  std::string path_;
};

}  // namespace mawarin
