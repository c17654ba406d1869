#pragma once

#include <QWidget>

class QPainter;
class QRectF;

namespace qor {

// The frosted card that holds the sign-in and registration forms: the
// palette's background at 78 % with 20-pixel corners and a hairline of the
// overlay colour at 9 %, its content inset by 28 pixels. Its soft shadow
// (black at 40 %, 8 pixels down, blur 32) reaches past its edges, so the
// page frame paints it (paintShadow) on the layer behind the card.
class GlassCard : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kInset = 28;
  static constexpr int kRadius = 20;
  // How far the shadow reaches past the card's edges.
  static constexpr int kShadowReach = 48;

  explicit GlassCard(QWidget* content, QWidget* parent = nullptr);

  QWidget* content() const { return content_; }
  // The card's shadow for a card standing at `card` on the painter.
  static void paintShadow(QPainter& painter, const QRectF& card);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* content_;
};

}  // namespace qor
