#pragma once

#include "lib/base/async.h"
#include "lib/base/notifier.h"
#include "lib/ui/shader/fragment_shader.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QJsonObject>
#include <QSizeF>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QPainter;

namespace qor {

// One pre-rendered jersey plate set as it lies in its asset folder
// ("plate.json", "uv.webp", "shade.webp", "props.webp") and is read into
// memory. Immutable once loaded; one object per folder, shared by every view
// that shows it for the whole run.
//
// An animated set holds its frames in a grid of `cols` x `rows` cells in
// each image, frame k in column k % cols and row k / cols; every cell is one
// plate of `size`.
struct PhotorealPlates {
  QImage uv;     // where each plate pixel looks into the kit texture
  QImage shade;  // diffuse and sheen light
  QImage props;  // hanger, form and shadows laid over the jersey
  double diffuseScale = 1;
  double sheenScale = 1;
  double exposure = 1;
  QSizeF size;
  int cols = 1;
  int rows = 1;
  int frames = 1;
  double fps = 0;
  QString layout = QStringLiteral("nominal");

  // Whether the set wants the kit texture in the v3 layout.
  bool v3() const { return layout == u"v3"; }

  // The numbers of "plate.json" (no images). Throws qor::Error for a
  // required key that is missing, a present key of the wrong form, and for
  // numbers no set can be painted with: a size that is not two positive
  // numbers up to 8192, a scale outside 1e-6..1e6 (zero and negative ones
  // too: their reciprocals are uniforms), an exposure outside 0..1e6,
  // frames, columns or rows below 1, more frames than cells, an fps
  // outside 0..240.
  static PhotorealPlates fromJson(const QJsonObject& json);

  // The cached load of an asset folder ("assets/photoreal/jersey_v3/desktop/
  // hanger_front", no trailing slash) from the app's plate cache: every
  // caller of one folder shares one result, finished or not, success or
  // failure, for the whole run. Fails with the load's error.
  static QCoro::Task<std::shared_ptr<const PhotorealPlates>> load(QString folder);
};

// Where plate files are read from.
class PhotorealAssetSource {
 public:
  virtual ~PhotorealAssetSource();
  // The bytes of an asset path ("assets/photoreal/.../plate.json"); throws
  // qor::Error when it is missing or unreadable.
  virtual QCoro::Task<QByteArray> read(QString path) = 0;
};

// The assets compiled into the module.
class ResourcePhotorealAssets : public PhotorealAssetSource {
 public:
  QCoro::Task<QByteArray> read(QString path) override;
};

// The run-wide cache of plate loads over one asset source: a folder loads
// once; later callers, also while it runs, get the same pending result, and
// a failed folder stays failed without touching the assets again.
class PhotorealPlateCache {
 public:
  explicit PhotorealPlateCache(std::shared_ptr<PhotorealAssetSource> source);

  // The app's cache, over the module's own assets (or the test override).
  static PhotorealPlateCache& app();
  // Tests: replaces the app's cache (not owned); nullptr restores it.
  static void setAppForTesting(PhotorealPlateCache* cache);

  QCoro::Task<std::shared_ptr<const PhotorealPlates>> load(QString folder);

 private:
  static QCoro::Task<std::shared_ptr<const PhotorealPlates>> loadFolder(std::shared_ptr<PhotorealAssetSource> source,
                                                                         QString folder);

  std::shared_ptr<PhotorealAssetSource> source_;
  QHash<QString, Completer<std::shared_ptr<const PhotorealPlates>>> loads_;
};

// The jersey shader, loaded and checked once for the run.
class PhotorealShaders {
 public:
  PhotorealShaders() = delete;

  static QString jerseyAsset() { return QStringLiteral("shaders/photoreal_jersey.frag"); }
  // The first call loads the program through the checked loader (label
  // "jersey shader") and keeps the pending result; every later call gets
  // that same result. None when it did not load or draws nothing.
  static QCoro::Task<std::optional<FragmentProgram>> jersey();
  // What the checked loader sets on its probe shader: the float uniforms 0
  // to 15 as 4, 4, 1, 1, 1, 1, 1, 0, 0, 1, 1, 0, 1, 1, 0, 0 and the image on
  // samplers 0 to 3.
  static void configureJerseyProbe(FragmentShader& shader, const QImage& image);
  // Tests: forgets the loaded program, so the next call loads again.
  static void resetForTesting();
};

// Where a frame position falls among a set's frames.
struct PhotorealFrame {
  int frame = 0;
  int next = 0;
  double blend = 0;  // the share of `next`, 0..1

  // t: the frame position (frames counted up); frames >= 1. A position that
  // is not finite counts as 0; the frames are never negative.
  static PhotorealFrame at(double t, int frames);
  bool operator==(const PhotorealFrame&) const = default;
};

// A shared frame position: the view moves it, its painters repaint on it.
using PhotorealFramePosition = ValueNotifier<double>;

// Hands plates, kit texture and frame to the jersey shader and fills the
// paint area with it. Made anew on every rebuild of a jersey view.
//
// Float uniforms: 0, 1 paint size; 2, 3 plate size; 4 1 / diffuse scale; 5
// 1 / sheen scale; 6 exposure; 7 the jersey parameter; 8 0.6; 9 1.0; 10
// 0.86; 11 blend towards the next frame; 12 cols; 13 rows; 14 frame; 15
// next; 16 1 when the phone-motion flag is on; 17 0.03; 18, 19 0. Samplers:
// 0 uv, 1 shade, 2 kit texture, 3 props.
class PhotorealPainter {
 public:
  PhotorealPainter(FragmentShader shader, std::shared_ptr<const PhotorealPlates> plates, QImage texture,
                   double jerseyParameter, std::shared_ptr<PhotorealFramePosition> frame, bool phoneMotion);

  // The shader with every uniform and sampler set for a paint of `size`.
  FragmentShader configured(QSizeF size) const;
  void paint(QPainter& painter, QSizeF size) const;
  // Whether a painter that replaces `old` must repaint: unless texture,
  // plates and frame position are the same objects and the phone-motion
  // flag is the same.
  bool shouldRepaint(const PhotorealPainter& old) const;

  const std::shared_ptr<PhotorealFramePosition>& framePosition() const { return frame_; }
  const std::shared_ptr<const PhotorealPlates>& plates() const { return plates_; }
  const QImage& texture() const { return texture_; }

 private:
  FragmentShader shader_;
  std::shared_ptr<const PhotorealPlates> plates_;
  QImage texture_;
  double jerseyParameter_ = 0.35;
  std::shared_ptr<PhotorealFramePosition> frame_;
  bool phoneMotion_ = false;
};

}  // namespace qor
