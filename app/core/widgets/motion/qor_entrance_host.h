#pragma once

#include <QGraphicsEffect>
#include <QPointer>
#include <QWidget>

namespace qor {

// Draws a widget faded, scaled about an anchor and moved down, without
// touching its layout; at rest (opacity 1, scale 1, no offset) it draws the
// widget as it is.
class QorEntranceEffect : public QGraphicsEffect {
  Q_OBJECT
 public:
  enum class Anchor { centre, leftCentre };
  explicit QorEntranceEffect(QObject* parent = nullptr) : QGraphicsEffect(parent) {}

  void setFrame(double opacity, double scale, double dy, Anchor anchor = Anchor::centre);
  double opacity() const { return opacity_; }
  double scale() const { return scale_; }
  double dy() const { return dy_; }
  bool atRest() const { return opacity_ >= 1 && scale_ == 1 && dy_ == 0; }

 protected:
  void draw(QPainter* painter) override;

 private:
  double opacity_ = 1;
  double scale_ = 1;
  double dy_ = 0;
  Anchor anchor_ = Anchor::centre;
};

// The frame of an entrance wrapper: it holds its one child filling it and
// lays the entrance effect over the child while it moves; at rest the child
// is shown unchanged. The wrapper's size is the child's.
class QorEntranceHost : public QWidget {
  Q_OBJECT
 public:
  explicit QorEntranceHost(QWidget* child, QWidget* parent = nullptr);

  QWidget* child() const { return child_; }
  // The effect while the child moves; null at rest.
  QorEntranceEffect* effect() const { return effect_; }
  // What the child shows now.
  double opacity() const { return effect_ ? effect_->opacity() : 1.0; }
  double scale() const { return effect_ ? effect_->scale() : 1.0; }
  double dy() const { return effect_ ? effect_->dy() : 0.0; }

 protected:
  void setFrame(double opacity, double scale, double dy,
                QorEntranceEffect::Anchor anchor = QorEntranceEffect::Anchor::centre);
  void rest() { setFrame(1, 1, 0); }

 private:
  QPointer<QWidget> child_;
  QPointer<QorEntranceEffect> effect_;
};

}  // namespace qor
