#pragma once

#include <QColor>
#include <QWidget>

namespace qor {

class QorMomentClockWatch;

// A ring that closes and then a tick that draws itself inside it, timed on
// the moment's clock: the ring over 0–0.5, the tick over 0.35–0.75 (standard
// easing). Outside a moment it is drawn complete. The colour is made legible
// on the palette. Users pass sides of 16, 20 or 32 px.
class QorCheckRing : public QWidget {
  Q_OBJECT
 public:
  explicit QorCheckRing(int size, QColor color, QWidget* parent = nullptr);

  void setColor(QColor color);
  // Progress of the ring and of the tick now (1 and 1 outside a moment).
  double ringProgress() const;
  double tickProgress() const;

  QSize sizeHint() const override { return {size_, size_}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double clockValue() const;

  int size_;
  QColor color_;
  QorMomentClockWatch* watch_;
};

}  // namespace qor
