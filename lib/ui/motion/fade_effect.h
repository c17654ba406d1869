#pragma once

#include <QGraphicsOpacityEffect>

class QPainter;
class QPixmap;
class QPoint;
class QWidget;

namespace qor {

// The fade every view of the app puts on a widget and what it holds. It draws
// as Qt's opacity effect does but one way: fully opaque, Qt's draws the
// widget straight onto the painter it is given, and a widget inside that
// draws through an effect of its own then finds the device held (Qt gives it
// a painter of its own on the same device) and is not drawn, with a burst of
// painter faults. Such a tree is drawn from a picture of it instead, at full
// opacity too. The effect's parent is the widget it fades.
class FadeEffect : public QGraphicsOpacityEffect {
 public:
  explicit FadeEffect(QObject* parent = nullptr) : QGraphicsOpacityEffect(parent) {}

 protected:
  void draw(QPainter* painter) override;
};

// Whether a widget inside `view`, shown in it, draws through an enabled
// effect of its own: an effect of `view` may not then draw its source straight.
bool holdsAnotherEffect(const QWidget* view);

// Draws an effect's source picture (taken in device coordinates) where it
// stands on the device, whatever the painter's transform; nothing for none.
void drawPictureOnDevice(QPainter* painter, const QPixmap& picture, const QPoint& offset);

}  // namespace qor
