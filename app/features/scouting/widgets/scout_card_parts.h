#pragma once

#include "app/features/scouting/models/feasibility.h"
#include "lib/ui/motion/animation.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

namespace qor {

// The pieces of the recommendation card and the feasibility sheet.

// The feasibility score in a 46 px ring, counting up over 700 ms.
class ScoreRing : public QWidget {
  Q_OBJECT
 public:
  ScoreRing(qint64 score, QColor color, QWidget* parent = nullptr);
  // The number shown now.
  qint64 shownValue() const;
  QSize sizeHint() const override { return {46, 46}; }

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  qint64 score_;
  QColor color_;
  Animation count_;
  bool started_ = false;
};

// The direction of a move for the rider: up, down or sideways.
class StepBadge : public QWidget {
  Q_OBJECT
 public:
  explicit StepBadge(QString step, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {16, 16}; }
  char16_t icon() const;
  QColor color() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString step_;
};

// A reason's label on a small surface-light box.
class ReasonChip : public QWidget {
  Q_OBJECT
 public:
  explicit ReasonChip(QString label, QWidget* parent = nullptr);
  const QString& label() const { return label_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString label_;
};

// A thin rounded bar filled to a fraction.
class FillBar : public QWidget {
  Q_OBJECT
 public:
  FillBar(double fraction, QColor fill, int height, qreal radius, QWidget* parent = nullptr);
  double fraction() const { return fraction_; }
  const QColor& fill() const { return fill_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double fraction_;
  QColor fill_;
  qreal radius_;
};

// The price against the treasury: the figures and a bar, red once the
// price passes a treasury of at least 1.
QWidget* makeValueBar(qint64 price, qint64 treasury, QWidget* parent = nullptr);
// Whether a price passes the treasury.
bool treasuryExceeded(qint64 price, qint64 treasury);
// The bar's fill: the price's share of the treasury, full without a treasury.
double treasuryFraction(qint64 price, qint64 treasury);
// The price alone, with the note that the budget is the owner's and finance's.
QWidget* makePriceOnly(qint64 price, QWidget* parent = nullptr);
// One reason of the feasibility sheet: label, bar of its points out of 35, "+points".
QWidget* makeFactorRow(const FeasibilityReason& reason, QWidget* parent = nullptr);

}  // namespace qor
