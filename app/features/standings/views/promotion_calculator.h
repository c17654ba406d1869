#pragma once

#include "app/features/standings/models/promotion_projection.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

namespace qor {

// What the go-up hero hands the calculator when it opens.
struct PromotionCalculatorInput {
  QList<ProjectionTeam> table;
  QString teamId;
  QString teamName;
  int position = 0;
  qint64 points = 0;
  int stagesLeft = 0;
  int teamCount = 0;
  double average = 0;
  qint64 best = 0;
  int promotionSpots = 0;
  int relegationSpots = 0;
  std::optional<QString> upName;
  std::optional<QString> downName;
  std::optional<QString> divisionName;
};

// The promotion calculator: the user sets the team's points a stage and sees
// where it would finish if every other team kept its season average, what a
// stage promotion needs, and which range of points leads to which place.
// Worked out once from the facts given at opening.
class PromotionCalculator : public QWidget {
  Q_OBJECT
 public:
  explicit PromotionCalculator(PromotionCalculatorInput input, QWidget* parent = nullptr);

  qint64 perStage() const { return perStage_; }
  std::optional<qint64> needed() const { return needed_; }
  std::pair<qint64, qint64> band() const { return band_; }
  int place() const;
  QString verdict() const;
  // The range lines as listed, highest scores first: label and place.
  QList<std::pair<QString, int>> listedRanges() const;
  void step(int delta);

 private:
  void refresh();
  void fillRanges();

  PromotionCalculatorInput in_;
  std::optional<qint64> needed_;
  std::pair<qint64, qint64> band_;
  qint64 perStage_ = 0;
  QLabel* answer_ = nullptr;
  QLabel* verdict_ = nullptr;
  QLabel* number_ = nullptr;
  QLabel* facts_ = nullptr;
  QPointer<QWidget> ranges_;  // the range lines while their section is open
};

// Opens the calculator in an adaptive sheet titled with the hero's question.
void openPromotionCalculator(QWidget* context, PromotionCalculatorInput input, QString title);

}  // namespace qor
