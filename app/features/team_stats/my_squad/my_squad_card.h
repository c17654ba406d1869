#pragma once

#include "app/features/team_stats/models/team_stats_models.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QVBoxLayout;

namespace qor {

// The signed-in rider's own squad card ("career-my-squad"): the moves
// proposed to him with Accept and Decline, the first move carried out, and
// his attendance row. It loads when built and after every answer; a failed
// load leaves what it showed (at first nothing: the card stays hidden).
class MySquadCard : public QWidget {
  Q_OBJECT
 public:
  explicit MySquadCard(QWidget* parent = nullptr);

  const QList<SquadMove>& moves() const { return moves_; }
  bool isAnswering(const QString& moveId) const { return answering_.contains(moveId); }
  // Loads both parts again (their failures are swallowed).
  QCoro::Task<> load();
  void answer(const SquadMove& move, bool accept);

 private:
  static QCoro::Task<> loadFor(QPointer<MySquadCard> self);
  static QCoro::Task<> answerFor(QPointer<MySquadCard> self, SquadMove move, bool accept);
  void rebuild();
  QWidget* moveBox(const SquadMove& move);
  QWidget* doneRow(const SquadMove& move);
  QWidget* attendanceBlock(const AttendanceRow& row, int races);

  QList<SquadMove> moves_;
  std::optional<MyAttendance> attendance_;
  QSet<QString> answering_;
  // Only the newest load of each part applies its answer.
  int movesLoad_ = 0;
  int attendanceLoad_ = 0;
  QVBoxLayout* layout_ = nullptr;
  QPointer<QWidget> shown_;
};


}  // namespace qor
