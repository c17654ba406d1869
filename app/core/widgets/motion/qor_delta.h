#pragma once

#include "app/core/widgets/motion/qor_number_format.h"
#include "lib/base/clock.h"
#include "lib/ui/motion/animation.h"

#include <QWidget>

#include <optional>

class QPainter;

namespace qor {

// A small signed change badge: an arrow and the signed number (and an
// optional label) on a tinted chip, green up and red down. It pops in when
// first shown; with `settles` it collapses to its arrow after 2 s. A later
// value updates the texts without a new pop: an owner that wants a pop
// again makes a new badge. A zero value shows nothing.
struct QorDeltaOptions {
  QString label;                          // after the number, after one blank ("Sprint")
  std::optional<QorNumberFormat> format;  // of the magnitude; qorSignedWhole of the value without it
  bool settles = false;
};

class QorDelta : public QWidget {
  Q_OBJECT
 public:
  using Options = QorDeltaOptions;

  explicit QorDelta(double value, Options options = {}, QWidget* parent = nullptr);

  void setValue(double value);
  double value() const { return value_; }
  bool isSettled() const { return settled_; }

  // The chip's text ("▲ +3 Sprint") and the settled form's ("▲").
  QString chipText() const;
  QString arrowText() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

  // The badge painted straight onto a view that has no widget for it (a row
  // of a painted list), looking as the widget does: its left edge at `left`,
  // vertically centred on `centreY`; `pop` is the pop-in's linear progress
  // (0..1, 250 ms), `fade` the settle's (0..1, 400 ms), none before it settles.
  static void paintBadge(QPainter& painter, qreal left, qreal centreY, double value, const Options& options,
                         double pop, std::optional<double> fade);
  // The width paintBadge takes: the chip's, or the bare arrow's once settled.
  static qreal badgeWidth(double value, const Options& options, bool settled);

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  bool up() const { return value_ > 0; }
  QSize formSize(const QString& text) const;
  void updateTexts();
  void settle();

  double value_;
  Options options_;
  Animation pop_;
  Animation fade_;
  bool settled_ = false;
  bool started_ = false;
  TimerHandle settleTimer_;
};

}  // namespace qor
