#pragma once

#include "app/core/honours/photoreal/photoreal_trophy_sprites.h"
#include "app/core/honours/trophy_engraving.h"
#include "lib/ui/shader/fragment_shader.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class QPainter;

namespace qor {

// The engraving step the photoreal painters hand on: the drawn trophies'
// plate engraving and medal striking, set once at start-up by whoever owns
// them. Points are pixels of the painted area. Until set, nothing is
// engraved or struck.
struct PhotorealTrophyEngraver {
  // Canvas, the plate's corners (top-left, top-right, bottom-right,
  // bottom-left), the engraving, the font family.
  std::function<void(QPainter&, const std::array<QPointF, 4>&, const TrophyEngraving&, const QString&)> engravePlate;
  // Canvas, the face's centre, right-edge and top-edge points, the
  // cartouche, the crest flag, the font family, the rim text.
  std::function<void(QPainter&, const std::array<QPointF, 3>&, const std::optional<QString>&, bool, const QString&,
                     const std::optional<QString>&)>
      strikeMedal;

  static const PhotorealTrophyEngraver& instance();
  static void setInstance(PhotorealTrophyEngraver engraver);
};

// What a sprite painter strikes on top of the sprite.
struct PhotorealTrophyMarks {
  SpritePoints plateQuad;  // fractions of the fitted sprite box; none for no plate
  std::optional<TrophyEngraving> engraving;
  std::optional<SpritePoints> face;  // three points
  QString rim;
  std::optional<QString> cartouche;
  bool crest = false;
  QString fontFamily;
};

// Engraves the plate (exactly four corners and an engraving) and strikes
// the face (exactly three points) through the engraver, in `box`'s pixels.
void strikePhotorealMarks(QPainter& p, const QRectF& box, const PhotorealTrophyMarks& marks);

// The sprite through the trophy program in the fitted box, tinted, then
// its marks. The shader runs on the CPU: the last picture is kept while
// size and inputs stay.
class PhotorealTrophyPainter {
 public:
  PhotorealTrophyPainter(FragmentShader shader, QImage image, QImage mask, double aspect, QColor tint,
                         PhotorealTrophyMarks marks);

  // The shader with its inputs for a fitted box of `box` pixels.
  FragmentShader configured(QSizeF box) const;
  void paint(QPainter& p, QSizeF size) const;
  // Unless the images are the same, the tint equal, the engraving's lines
  // joined by "|" equal (none for no engraving) and the rim equal.
  bool shouldRepaint(const PhotorealTrophyPainter& old) const;

  const PhotorealTrophyMarks& marks() const { return marks_; }
  const QImage& image() const { return image_; }

 private:
  FragmentShader shader_;
  QImage image_;
  QImage mask_;
  double aspect_ = 0.8;
  QColor tint_;
  PhotorealTrophyMarks marks_;
  mutable QImage drawn_;
};

// The marks alone over blended sweep frames.
class OverlayPainter {
 public:
  OverlayPainter(double aspect, PhotorealTrophyMarks marks);
  void paint(QPainter& p, QSizeF size) const;
  bool shouldRepaint(const OverlayPainter& old) const;

 private:
  double aspect_ = 0.8;
  PhotorealTrophyMarks marks_;
};

// A pin's gloss: the image stretched over the area, added to what is below.
class GlossPainter {
 public:
  explicit GlossPainter(QImage image) : image_(std::move(image)) {}
  void paint(QPainter& p, QSizeF size) const;
  bool shouldRepaint(const GlossPainter& old) const { return old.image_.cacheKey() != image_.cacheKey(); }

 private:
  QImage image_;
};

// The two ribbon tails under a drawn honour pin, the second a shade darker.
class TailsPainter {
 public:
  explicit TailsPainter(QColor colour) : colour_(std::move(colour)) {}
  void paint(QPainter& p, QSizeF size) const;
  bool shouldRepaint(const TailsPainter& old) const { return old.colour_ != colour_; }

 private:
  QColor colour_;
};

// The engraving's lines joined by "|"; empty for none.
QString engravingKey(const std::optional<TrophyEngraving>& engraving);

}  // namespace qor
