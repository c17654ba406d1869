#pragma once

#include "app/features/team_views/models/training_board.h"
#include "lib/base/load_ticket.h"

#include <QSet>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

namespace qor {

class TeamViewBody;

// The training service whose figures the board shows.
inline const QString kTrainingServiceName = QStringLiteral("Intervals");

// A team's training board: staff with the training right see every rider
// (figures for those who share), the squad averages and the power table;
// any other member their own row. Compact (the performance page's) has no
// refresh and does not scroll by itself. Loads are numbered; a failed reload
// keeps the board shown. Keys "training-…".
class TeamTrainingBoardView : public QWidget {
  Q_OBJECT
 public:
  TeamTrainingBoardView(QString teamId, bool compact = false, QWidget* parent = nullptr);

  void setTeamId(const QString& teamId);
  QCoro::Task<> load();
  void toggle(const QString& riderId);

  const std::optional<TrainingBoard>& board() const { return board_; }
  const QSet<QString>& expanded() const { return expanded_; }
  bool loading() const { return loading_; }

 private:
  void render();
  QWidget* buildContent();
  QWidget* header();
  QWidget* riderRow(const BoardRider& rider);
  QWidget* powerSection();

  QString teamId_;
  bool compact_;
  std::optional<TrainingBoard> board_;
  std::exception_ptr error_;
  bool loading_ = true;
  QSet<QString> expanded_;
  LoadTickets loads_;
  TeamViewBody* body_ = nullptr;
};

// The freshness chip: "Freshness (TSB) +3" in a rounded outline, warning
// coloured at −20 or lower. Key "training-form".
class FormChip : public QWidget {
  Q_OBJECT
 public:
  explicit FormChip(std::optional<double> form, QWidget* parent = nullptr);
  QString text() const { return text_; }
  QColor colour() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<double> form_;
  QString text_;
};

}  // namespace qor
