#include "platform/pictures/internal/TwinPixels.h"

#include <malloc.h>

#include <QPainter>
#include <QString>
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/pictures/internal/PictureBits.h"

namespace mawarin {

namespace {

constexpr int kTwinScale = 2;

// Held by the worker making a twin: one at a time. Never destroyed, as workers may still wait for
// it while the program ends.
std::mutex& Lane() {
  static auto* lane = new std::mutex;
  return *lane;
}

// The twin scaled by `factor`, smoothly, to `size`: where the twin's sides do not map onto whole
// device pixels (a side of 7 at a factor of 0.75), it is first widened by repeating its last
// column or row until they do, so that its content keeps the exact factor (nothing is stretched to
// fill the rounded size) and the part past its edge continues it.
QImage ScaledExactly(const QImage& twin, qreal factor, QSize size) {
  auto padding = [factor](int side) {
    for (int extra = 0; extra < 64; ++extra) {
      const qreal scaled = (side + extra) * factor;
      if (std::abs(scaled - std::round(scaled)) < 1e-9) return extra;
    }
    return -1;
  };
  const int extra_width = padding(twin.width());
  const int extra_height = padding(twin.height());
  if (extra_width < 0 || extra_height < 0) {
    return twin.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  QImage padded = twin;
  if (extra_width > 0 || extra_height > 0) {
    padded = QImage(twin.width() + extra_width, twin.height() + extra_height, twin.format());
    for (int y = 0; y < padded.height(); ++y) {
      const auto* from = reinterpret_cast<const QRgb*>(twin.constScanLine(std::min(y, twin.height() - 1)));
      auto* to = reinterpret_cast<QRgb*>(padded.scanLine(y));
      for (int x = 0; x < padded.width(); ++x) to[x] = from[std::min(x, twin.width() - 1)];
    }
  }
  const QSize exact(static_cast<int>(std::round(padded.width() * factor)),
                    static_cast<int>(std::round(padded.height() * factor)));
  QImage scaled =
      padded.size() == exact ? padded : padded.scaled(exact, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return scaled.size() == size ? scaled : scaled.copy(0, 0, size.width(), size.height());
}

QImage OverWhite(const QImage& image) {
  QImage opaque(image.size(), QImage::Format_ARGB32_Premultiplied);
  opaque.fill(0xFFFFFFFFu);
  QPainter painter(&opaque);
  painter.drawImage(0, 0, image);
  return opaque;
}

}  // namespace

std::string DensePicturePath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + "@2x";
  return path.substr(0, dot) + "@2x" + path.substr(dot);
}

struct TwinPixels::Job {
  enum class State { kWaiting, kMaking, kDone, kTaken };
  std::mutex mutex;
  std::condition_variable done;
  State state = State::kWaiting;
  Made made;
};

TwinPixels::TwinPixels(std::string path, QSize plain_size, qreal scale)
    : path_(std::move(path)), plain_size_(plain_size), scale_(scale), job_(std::make_shared<Job>()) {
  try {
    worker_ = std::async(std::launch::async,
                         [job = job_, path = path_, plain_size, scale] { Work(*job, path, plain_size, scale); });
  } catch (const std::system_error&) {
    // No thread to be had: the twin is made where it is needed.
  }
}

void TwinPixels::Work(Job& job, const std::string& path, QSize plain_size, qreal scale) {
  const std::lock_guard lane(Lane());
  {
    const std::lock_guard lock(job.mutex);
    if (job.state != Job::State::kWaiting) return;  // made where it was needed, or let go
    job.state = Job::State::kMaking;
  }
  Made made;
  try {
    made = Make(path, plain_size, scale, false);
  } catch (const std::exception&) {
    // Left without a twin, as a missing file leaves it; the plain pixels stand in.
  }
  const bool scaled_down = !made.image.isNull() && made.image.size() != plain_size * kTwinScale;
  {
    const std::lock_guard lock(job.mutex);
    job.made = std::move(made);
    job.state = Job::State::kDone;
    job.done.notify_all();
  }
  // The twin that was scaled is gone again; the allocator hands its pages back rather than keep
  // them for the program's whole run.
  if (scaled_down) malloc_trim(0);
}

TwinPixels::~TwinPixels() {
  const std::lock_guard lock(job_->mutex);
  if (job_->state == Job::State::kWaiting) job_->state = Job::State::kTaken;
}

TwinPixels::Made TwinPixels::Make(const std::string& path, QSize plain_size, qreal scale, bool see_through) {
  QImage twin;
  if (!twin.load(QString::fromStdString(DensePicturePath(path)))) return {};
  // Only the same layout at exactly twice the pixels can stand in for the picture.
  if (twin.size() != plain_size * kTwinScale) return {};
  // Qt reads the "@2x" in the name as the image's own ratio; the platform maps logical pixels
  // onto device pixels itself.
  twin.setDevicePixelRatio(1.0);
  CrispParts crisp = CrispParts::Read(twin.text(QString::fromLatin1(CrispParts::kTextKey)));
  const bool opaque = IsOpaque(twin);
  twin.convertTo(QImage::Format_ARGB32_Premultiplied);
  const bool white_see_through = opaque || see_through;
  if (white_see_through) MakeWhiteSeeThrough(twin);
  const QSize size = OnDevice(plain_size, scale);
  const bool scaled = twin.size() != size;
  if (scaled) twin = ScaledExactly(twin, scale / kTwinScale, size);
  return {std::move(twin), white_see_through, scaled, std::move(crisp)};
}

TwinPixels::Pixels TwinPixels::Take(std::int32_t transparency) {
  const bool see_through = transparency == 1;
  std::optional<Made> from_worker;
  {
    std::unique_lock lock(job_->mutex);
    if (job_->state != Job::State::kWaiting) {
      job_->done.wait(lock, [&] { return job_->state != Job::State::kMaking; });
      if (job_->state == Job::State::kDone) from_worker = std::move(job_->made);
    }
    job_->state = Job::State::kTaken;
  }
  Made made = from_worker ? std::move(*from_worker) : Make(path_, plain_size_, scale_, see_through);
  if (made.image.isNull()) return {};
  Pixels pixels;
  if (made.white_see_through == see_through) {
    pixels = {std::move(made.image), false};
  } else if (made.white_see_through) {
    // Made see-through from an opaque file: over white it is that file's pixels, scaled.
    pixels = {OverWhite(made.image), true};
  } else {
    // A file with see-through pixels of its own: white must go before scaling.
    made = Make(path_, plain_size_, scale_, true);
    pixels = {std::move(made.image), false};
  }
  // Drawn here rather than on the worker: the typeface is the program's, loaded where it draws.
  if (made.scaled) made.crisp.Draw(pixels.image, scale_);
  return pixels;
}

}  // namespace mawarin
