#pragma once

#include "app/core/kit/v3/kit_v3.h"
#include "app/core/team_card/kit_card/kit_card_colors.h"
#include "app/core/team_card/kit_card/kit_card_enums.h"

#include <QBrush>
#include <QColor>
#include <QGradient>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <memory>
#include <optional>

class QPainter;

// The materials of a kit card: the fabric cut from the team's kit, the
// finish over the whole card, the rim and the sash. Each paints into the box
// it is given, in that box's own units; on a card that is the design size.
namespace qor {

class KitV3PatternArt;

// A window of the kit's pattern painted as fabric: 128 / zoom pattern units
// wide, as tall as the box's shape, centred on the chest line and the crop's
// height. The same kit, crop and zoom give the same picture at any size.
class KitFabricPainter {
 public:
  KitFabricPainter(KitV3 kit, KitCardCrop crop, double zoom);

  const KitV3& kit() const { return kit_; }
  KitCardCrop crop() const { return crop_; }
  double zoom() const { return zoom_; }

  // The part of the pattern's design frame the box shows.
  QRectF window(QSizeF box) const;
  void paint(QPainter& p, QSizeF box) const;
  bool shouldRepaint(const KitFabricPainter& previous) const;

 private:
  KitV3 kit_;
  KitCardCrop crop_;
  double zoom_;
  // The pattern's shapes are worked out once per kit and shared by copies.
  std::shared_ptr<const KitV3PatternArt> art_;
};

// The finish over the whole card: matte grain and vignette, foil sheen,
// holo rainbow with lines, sparkles and the sheen. Grain and sparkles come
// from fixed seeds, so they stand still on every paint and in every picture.
class FinishPainter {
 public:
  FinishPainter(KitCardFinish finish, double sheen) : finish_(finish), sheen_(sheen) {}

  KitCardFinish finish() const { return finish_; }
  double sheenAt() const { return sheen_; }

  void paint(QPainter& p, QSizeF box) const;
  bool shouldRepaint(const FinishPainter& previous) const;
  // The point the sheen's bright line runs through.
  static QPointF sheenLinePoint(double sheen, QSizeF box);

 private:
  void sheen(QPainter& p, const QRectF& box) const;

  KitCardFinish finish_;
  double sheen_;
};

// The rim: a thin line in the colour, or a wider one in the gradient.
class FramePainter {
 public:
  FramePainter(std::optional<QGradient> gradient, QColor color)
      : gradient_(std::move(gradient)), color_(std::move(color)) {}

  // The stroked rounded rectangle and its width, for a box.
  QRectF rimRect(QSizeF box) const;
  double rimWidth() const { return gradient_ ? 3.0 : 1.0; }

  void paint(QPainter& p, QSizeF box) const;
  bool shouldRepaint(const FramePainter& previous) const;

 private:
  std::optional<QGradient> gradient_;
  QColor color_;
};

// The band of the sash front: 0.24 of the width, leaning right, running
// past the box's upper right edge.
struct SashClipper {
  static QPainterPath sash(QSizeF box);
  QPainterPath getClip(QSizeF box) const { return sash(box); }
};

// The sash band's two long sides: a trim line and a thin line outside it.
class SashEdgePainter {
 public:
  explicit SashEdgePainter(std::shared_ptr<const KitCardColors> colors) : colors_(std::move(colors)) {}
  void paint(QPainter& p, QSizeF box) const;
  bool shouldRepaint(const SashEdgePainter& previous) const { return colors_ != previous.colors_; }

 private:
  void edge(QPainter& p, QPointF from, QPointF to) const;
  std::shared_ptr<const KitCardColors> colors_;
};

// The rim gradient of a finish: the holo rainbow sweep, the foil's metal,
// none for matte.
std::optional<QGradient> kitCardRimGradient(KitCardFinish finish, const KitCardColors& colors, QSizeF box);

// The kit fabric on its own, filling its box (rider tiles, team heroes).
class KitFabric : public QWidget {
  Q_OBJECT
 public:
  KitFabric(KitV3 kit, KitCardCrop crop, double zoom, QWidget* parent = nullptr);

  const KitFabricPainter& painter() const { return painter_; }
  void setKit(const KitV3& kit);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  KitFabricPainter painter_;
};

}  // namespace qor
