#pragma once

#include "app/core/honours/photoreal/photoreal_trophy_sprites.h"
#include "app/core/honours/photoreal/views/photoreal_trophy_painters.h"
#include "app/core/honours/trophy.h"

#include <QColor>
#include <QImage>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QPainter;

namespace qor {

// Whether trophies and pins are shown photoreal (the start-up install turned them on).
bool photorealTrophiesInstalled();

// The drawn trophy a photoreal trophy shows while its sprites load and for
// good when they fail: trophy, plinth colour, width, height and stack
// count, always on its plinth. Set once at start-up by the owner of the
// drawn trophies; until then the plain trophy art is drawn.
using PhotorealTrophyDrawn =
    std::function<QWidget*(const Trophy& trophy, const QColor& color, int width, int height, int count, QWidget* parent)>;
void setPhotorealTrophyDrawn(PhotorealTrophyDrawn drawn);
QWidget* drawnPhotorealFallback(const Trophy& trophy, const QColor& color, int width, int height, int count,
                                QWidget* parent);

// The jersey a framed-jersey trophy holds, in perspective on its slot: the
// slot's corners (fractions of the sprite box fitted into this view) pushed
// 6 % out from their centre; nothing when the top edge is under 8 pixels.
// The jersey is the trophy's framed jersey (`framedJersey`): its leader
// jersey, or for the team's own framed kit the team's jersey, photoreal
// where it fits (a white leader jersey without a team).
// Takes no pointer input.
class FramedJerseyLayer : public QWidget {
 public:
  FramedJerseyLayer(Trophy trophy, SpritePoints slot, double aspect, QWidget* parent = nullptr);
  // The moved corners in this view's pixels; none when too small to show.
  std::optional<std::array<QPointF, 4>> corners() const;
  // New corners (a turned trophy): the jersey stays, only its place moves.
  void setSlot(SpritePoints slot);
  // The framed jersey view the layer paints (laid out as a square of the top edge).
  QWidget* jersey() const { return jersey_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void rebuildJersey();
  void placeJersey();

  Trophy trophy_;
  SpritePoints slot_;
  double aspect_;
  QWidget* jersey_ = nullptr;
  QByteArray jerseyKey_;
};

// One trophy seen from the front as a tinted sprite ("photoreal-trophy"),
// its engraving on the plate when on a plinth, its face struck when a
// medal, and its jersey in the frame when framed. Shows the drawn trophy
// ("photoreal-trophy-drawn") until the sprite, its mask, the program and
// the description have loaded, and keeps it when any of them fails.
class PhotorealTrophy : public QWidget {
  Q_OBJECT

 public:
  PhotorealTrophy(Trophy trophy, QColor color, int width, int height, int count = 1, bool onPlinth = true,
                  QWidget* parent = nullptr);

  // New inputs; a new sprite key loads again, the newest request winning.
  void setInputs(Trophy trophy, QColor color, int width, int height, int count, bool onPlinth);

  bool failed() const { return failed_; }
  // Whether the sprite shows (loaded and not failed).
  bool isPhotoreal() const { return painter_.has_value(); }
  // "<sprite name>_front_<256 or 512>": the key last asked for.
  const QString& requestedKey() const { return key_; }
  const std::optional<PhotorealTrophyPainter>& painter() const { return painter_; }
  FramedJerseyLayer* jerseyLayer() const { return jersey_; }
  QWidget* drawn() const { return drawn_; }
  QSize sizeHint() const override { return {width_, height_}; }

 Q_SIGNALS:
  // A load ended and was applied: photoreal now, or failed.
  void stateChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void load();
  static QCoro::Task<> run(QPointer<PhotorealTrophy> self, QString key, QString maskKey);
  void rebuild();

  Trophy trophy_;
  QColor color_;
  int width_;
  int height_;
  int count_;
  bool onPlinth_;
  QString key_;
  std::optional<QImage> image_;
  QImage mask_;
  std::optional<FragmentProgram> program_;
  std::shared_ptr<const PhotorealTrophyDescription> sprites_;
  bool failed_ = false;
  std::optional<PhotorealTrophyPainter> painter_;
  QWidget* drawn_ = nullptr;
  FramedJerseyLayer* jersey_ = nullptr;
};

// A metal honour pin in a 52 x 65 box ("photoreal-pin"): the tinted pin
// sprite, the badge on a light disc mapped onto the pin's face, and the
// gloss over both when the pin has one. Shows the placeholder, centred,
// until the sprites are ready and when they fail. A box of another size
// shows the pin scaled to fit.
class PhotorealPin : public QWidget {
  Q_OBJECT

 public:
  // Paints the badge into a square of the given side at the origin.
  using Badge = std::function<void(QPainter&, double side)>;

  PhotorealPin(TrophyMetal metal, QColor color, Badge badge, QWidget* placeholder, QWidget* parent = nullptr);

  bool failed() const { return failed_; }
  bool isPhotoreal() const { return painter_.has_value(); }
  bool hasGloss() const { return gloss_.has_value(); }
  QWidget* placeholder() const { return placeholder_; }
  // "pin_<metal>_front": keepsake pins use the pewter sprites.
  static QString baseOf(TrophyMetal metal);
  QSize sizeHint() const override { return {52, 65}; }

 Q_SIGNALS:
  void stateChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void load();
  static QCoro::Task<> run(QPointer<PhotorealPin> self, QString base, int resolution);
  void rebuild();

  TrophyMetal metal_;
  QColor color_;
  Badge badge_;
  QWidget* placeholder_ = nullptr;
  QString key_;
  std::optional<QImage> image_;
  QImage mask_;
  std::optional<QImage> gloss_;
  std::optional<FragmentProgram> program_;
  std::shared_ptr<const PhotorealTrophyDescription> sprites_;
  bool failed_ = false;
  std::optional<PhotorealTrophyPainter> painter_;
};

// A trophy turned by a yaw (degrees) between its five pre-rendered turn
// frames ("photoreal-trophy-sweep"): the two frames around the yaw
// blended, the jersey and the marks following the frames' points. Shows
// the still photoreal trophy when the sprite has no turn frames, the
// program failed or the frame at the yaw is not loaded yet.
class PhotorealTrophySweep : public QWidget {
  Q_OBJECT

 public:
  PhotorealTrophySweep(Trophy trophy, QColor color, int width, int height, int count, double yaw,
                       QWidget* parent = nullptr);

  void setInputs(Trophy trophy, QColor color, int width, int height, int count, double yaw);
  void setYaw(double yaw);

  bool failed() const { return failed_; }
  const QString& name() const { return name_; }
  // Frames loaded so far for the current name, by frame number.
  QList<int> loadedFrames() const { return frames_.keys(); }
  // Whether the frames show (else the still trophy does).
  bool showsFrames() const;
  PhotorealTrophy* still() const { return still_; }
  QSize sizeHint() const override { return {width_, height_}; }

 Q_SIGNALS:
  void stateChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void load();
  void ensure();
  static QCoro::Task<> run(QPointer<PhotorealTrophySweep> self, QString name);
  static QCoro::Task<> loadFrames(QPointer<PhotorealTrophySweep> self, QString name, QList<int> wanted);
  void rebuild();

  Trophy trophy_;
  QColor color_;
  int width_;
  int height_;
  int count_;
  double yaw_;
  QString name_;
  QMap<int, QPair<QImage, QImage>> frames_;
  std::optional<FragmentProgram> program_;
  std::shared_ptr<const PhotorealTrophyDescription> sprites_;
  bool failed_ = false;
  bool ready_ = false;  // description and program are in for this name
  PhotorealTrophy* still_ = nullptr;
  FramedJerseyLayer* jersey_ = nullptr;
};

}  // namespace qor
