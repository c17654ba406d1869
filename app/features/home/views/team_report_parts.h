#pragma once

#include "app/features/home/models/team_report_values.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

namespace qor {

// One division chip: the name in its status colour on a tinted pill, an
// arrow before a promotion or relegation.
class DivEligibilityChip : public QWidget {
  Q_OBJECT
 public:
  explicit DivEligibilityChip(DivChip chip, QWidget* parent = nullptr);
  const DivChip& chip() const { return chip_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  DivChip chip_;
};

// "ELIGIBLE DIVISIONS" over the chips, wrapped; null when there are none.
QWidget* eligibleDivisionsRow(const QList<DivChip>& chips);

// The team monogram: the initials in white on a 46 px teal-to-navy disc.
class TeamMonogram : public QWidget {
  Q_OBJECT
 public:
  explicit TeamMonogram(QString initials, QWidget* parent = nullptr);
  const QString& initials() const { return initials_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString initials_;
};

// The report's loading placeholder in the card's own arrangement, read out
// as "Loading team report".
QWidget* teamReportSkeleton(bool compact);

// One line of text cut with an ellipsis at the width it gets.
class TeamReportElidedLine : public QWidget {
  Q_OBJECT
 public:
  TeamReportElidedLine(QString text, QFont font, QColor color, QWidget* parent = nullptr);
  const QString& text() const { return text_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  QColor color_;
};

// A thin line in the subtle border colour (1 px high, or 1 px wide when vertical).
QWidget* teamReportDivider(bool vertical);

}  // namespace qor
