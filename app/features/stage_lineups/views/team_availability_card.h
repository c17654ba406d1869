#pragma once

#include "app/core/lineups/availability_matrix.h"
#include "app/core/widgets/qor_data_section.h"
#include "app/features/team_message/team_message_api.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// Every rider, in matrix order, with no cell for the stage, or whose cell
// has no own answer and the status unknown (a condition of injured or
// unavailable is an answer of sorts: not unanswered).
QList<RemindTarget> unansweredFor(const AvailabilityMatrix& matrix, const QString& stageId);

// The team availability card ("team-availability-card"): a spinner while the
// first load runs, then the matrix (rows tappable for staff who may record a
// condition, which opens the condition sheet) and the riders who have not
// answered for the next stage. A failed first load shows nothing; a failed
// reload after a saved condition keeps the matrix with the error beside it
// ("team-availability-error"). Loads are numbered: only the newest applies,
// and another team clears the card and loads at once.
class TeamAvailabilityCard : public QorDataSection<std::optional<AvailabilityMatrix>> {
  Q_OBJECT
 public:
  explicit TeamAvailabilityCard(QString teamId, int stages = 3, QMargins padding = QMargins(16, 16, 16, 0),
                                QWidget* parent = nullptr);

  void setTeamId(const QString& teamId);
  const QString& teamId() const { return teamId_; }
  const std::optional<AvailabilityMatrix>& matrix() const;
  bool isLoading() const { return loading_; }

 Q_SIGNALS:
  // A load finished and was applied (either way).
  void loaded();

 private:
  QCoro::Task<std::optional<AvailabilityMatrix>> fetchData() override;
  void loadEnded() override;
  static QCoro::Task<> editCondition(QPointer<TeamAvailabilityCard> self, MatrixRider rider);
  void startLoad(bool afterSave);
  void rebuild();

  QString teamId_;
  int stages_;
  QMargins padding_;
  // Whether the newest load is the fresh read after a saved condition.
  bool afterSave_ = false;
  std::optional<QString> reloadError_;
  bool loading_ = true;
  QWidget* content_ = nullptr;
};

}  // namespace qor
