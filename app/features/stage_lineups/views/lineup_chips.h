#pragma once

#include "app/core/lineups/lineup_records.h"

#include <QWidget>

namespace qor {

// A small rounded badge of a line-up's state: "LOCKED · AUTO", "DRAFT", ...
// tinted by the state (muted, warning, success, accent). No actions.
class LineupStateChip : public QWidget {
  Q_OBJECT
 public:
  explicit LineupStateChip(const LineupSummary& summary, QWidget* parent = nullptr);
  static QString textFor(const LineupSummary& summary);
  QString text() const { return text_; }
  QColor color() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  LineupState state_;
  QString text_;
};

// "Starters 3/8": secondary below the maximum, success at or above it.
class CountChip : public QWidget {
  Q_OBJECT
 public:
  CountChip(QString label, qint64 count, qint64 maximum, QWidget* parent = nullptr);
  void set(qint64 count, qint64 maximum);
  QString text() const;
  QColor color() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString label_;
  qint64 count_ = 0;
  qint64 maximum_ = 0;
};

}  // namespace qor
