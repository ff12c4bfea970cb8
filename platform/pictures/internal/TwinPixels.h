#pragma once

// Inside the platform only: a loaded picture's pixels at the screen's ratio, made from its twin.

#include <QImage>
#include <QSize>
#include <cstdint>
#include <future>
#include <memory>
#include <string>

#include "platform/pictures/internal/CrispParts.h"

namespace mawarin {

// Reads the twin of twice the pixels beside a picture's file and makes it into pixels at the
// screen's ratio (as it is at 2, scaled smoothly once at other ratios), on a worker that starts
// when the picture is loaded: the slow part of loading a large picture for a high-DPI screen
// overlaps the program's other work, and a picture not needed at once (the mark ring) costs the
// start-up nothing. The workers take one twin at a time, so that the large ones do not all take
// their memory at once; a twin needed before its worker has begun is made where it is needed.
//
// White is made see-through before scaling, so that the edges of a see-through picture blend
// into what lies beneath, not into white. The twin of an opaque file keeps everything it needs
// in that form: laid over white it gives the opaque pixels back. Where the twin is scaled, the
// parts that it lists as crisp are drawn anew over it at the ratio (CrispParts).
class TwinPixels {
 public:
  TwinPixels(std::string path, QSize plain_size, qreal scale);
  ~TwinPixels();
  TwinPixels(const TwinPixels&) = delete;
  TwinPixels& operator=(const TwinPixels&) = delete;

  struct Pixels {
    QImage image;         // null when there is no twin of the right size
    bool opaque = false;  // every pixel opaque
  };
  // The pixels for the transparency (1: white see-through), waiting for the worker if it is
  // making them. Each call makes them anew.
  Pixels Take(std::int32_t transparency);

 private:
  struct Made {
    QImage image;
    bool white_see_through = false;
    bool scaled = false;
    CrispParts crisp;
  };
  struct Job;
  static void Work(Job& job, const std::string& path, QSize plain_size, qreal scale);
  static Made Make(const std::string& path, QSize plain_size, qreal scale, bool see_through);

  std::string path_;
  QSize plain_size_;
  qreal scale_;
  std::shared_ptr<Job> job_;
  std::future<void> worker_;
};

// "Name@2x.png" beside "Name.png": the file of a picture's twin of twice the pixels.
std::string DensePicturePath(const std::string& path);

}  // namespace mawarin
