#pragma once

#include "app/core/economy/cap_pressure.h"
#include "lib/ui/motion/animated_value.h"

#include <QColor>
#include <QWidget>

#include <optional>

class QPainter;

namespace qor {

// The band's colour in the active palette: success, warning, error.
QColor capColor(CapPressureBand band);

// The band's text on a patch of its own colour at 15 %.
class CapBadge : public QWidget {
  Q_OBJECT
 public:
  CapBadge(QColor color, QString text, QWidget* parent = nullptr);

  const QString& text() const { return text_; }
  QSize sizeHint() const override;

  static QSizeF measure(const QString& text);
  static void paint(QPainter& p, const QRectF& rect, const QColor& color, const QString& text);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor color_;
  QString text_;
};

// The salary cap card: "SALARY CAP" with the band's badge, then either the
// unbounded line (no cap) or the committed salary over the cap and a bar
// that fills toward the ratio (to 1.2, drawn to 1) over 700 ms, easing out.
// A team over the cap fills the whole bar, also under a cap of 0.
class SalaryCapMeter : public QWidget {
  Q_OBJECT
 public:
  SalaryCapMeter(qint64 committed, std::optional<qint64> cap, QWidget* parent = nullptr);

  // New inputs; the bar moves from where it is to the new target.
  void setInputs(qint64 committed, std::optional<qint64> cap);
  // Shows the bar at its target at once, as if it had appeared a while ago
  // (still pictures of the meter).
  void finishMotion();

  CapStatus status() const { return capPressure(cap_, committed_); }
  QString badgeText() const { return capBandText(status().band); }
  // "12,500 / 15,000 LC"; empty without a cap.
  QString amountText() const;
  // The unbounded line; empty with a cap.
  QString unboundedText() const;
  bool hasBar() const { return cap_.has_value(); }
  // Where the bar is heading (0 to 1.2) and what it draws now (0 to 1).
  double barTarget() const;
  double barFill() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return {160, sizeHint().height()}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void describe();

  qint64 committed_;
  std::optional<qint64> cap_;
  bool shown_ = false;
  AnimatedValue<double> fill_;
};

}  // namespace qor
