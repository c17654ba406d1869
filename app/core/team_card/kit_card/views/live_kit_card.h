#pragma once

#include "app/core/team_card/kit_card/views/kit_card.h"
#include "lib/ui/motion/animated_value.h"

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QTransform>
#include <QWidget>

#include <optional>

namespace qor {

// The card as a user handles it: a tap or Space turns it over with a
// three-dimensional flip on the app's clock, the pointer leans it and slides
// a shiny finish's sheen, and toPng renders the side now shown, 1004 pixels
// wide. The card stands centred in a margin that holds its shadow and lean.
class LiveKitCard : public QWidget {
  Q_OBJECT
 public:
  LiveKitCard(TeamIdentity identity, KitCardVariant variant, KitCardFacts facts, KitCardDesign design, double width,
              QWidget* parent = nullptr);

  // A new design (the designer's preview); the side shown stays.
  void setDesign(const KitCardDesign& design);
  void setInputs(TeamIdentity identity, KitCardVariant variant, KitCardFacts facts, KitCardDesign design);

  // Turns the card to the other side (at once while motion is reduced).
  void flip();
  bool showingBack() const { return turn() >= 0.5; }
  // 0 with the front up, 1 with the back up.
  double turn() const { return flip_.value(); }
  // The lean, each axis in -1 .. 1.
  QPointF look() const { return look_; }
  // The sheen the front is drawn with now; none at rest.
  std::optional<double> sheen() const;
  bool shiny() const;

  // The side now shown, flat, as PNG bytes 1004 pixels wide; none before
  // the card is first laid out.
  std::optional<QByteArray> toPng() const;
  static constexpr int kPngWidth = 1004;

  double cardWidth() const { return width_; }
  double cardHeight() const;
  // The card's box inside the view.
  QRectF cardRect() const;
  // Where the card's corners stand now (top-left, top-right, bottom-right,
  // bottom-left), with the turn and the lean.
  QPolygonF projectedCorners() const;
  QString accessibleLabel() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void hover(QPointF position);
  void rebuild();
  double margin() const;
  const QImage& faceImage(bool back) const;

  TeamIdentity identity_;
  KitCardVariant variant_;
  KitCardFacts facts_;
  KitCardDesign design_;
  double width_;
  QPointF look_;
  bool laidOut_ = false;
  bool pressed_ = false;
  AnimatedValue<double> flip_;
  // Each side's picture at the sheen and scale it was drawn for.
  struct Face {
    QImage content;  // without the finish: kept while the sheen moves
    QImage image;
    std::optional<double> sheen;
    double pixelWidth = 0;
  };
  mutable Face front_, back_;
};

}  // namespace qor
