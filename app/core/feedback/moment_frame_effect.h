#pragma once

#include <QGraphicsEffect>

namespace qor {

// How a view stands in one frame of its entrance or exit: its opacity,
// its scale about its centre and how far it is moved down.
struct MomentFrame {
  double opacity = 1;
  double scale = 1;
  double offsetY = 0;

  bool isRest() const { return opacity >= 1 && scale == 1 && offsetY == 0; }
  bool operator==(const MomentFrame&) const = default;
};

// Draws a widget (and everything in it) at a MomentFrame. At rest it draws
// the widget as it is. The widget keeps its geometry, so it takes input where
// it stands.
class MomentFrameEffect : public QGraphicsEffect {
  Q_OBJECT
 public:
  explicit MomentFrameEffect(QObject* parent = nullptr);

  const MomentFrame& frame() const { return frame_; }
  void setFrame(const MomentFrame& frame);

  QRectF boundingRectFor(const QRectF& rect) const override;

 protected:
  void draw(QPainter* painter) override;

 private:
  MomentFrame frame_;
};

}  // namespace qor
