#pragma once

#include "app/core/moments/qor_big_moment_request.h"
#include "app/features/career/models/career_milestones.h"
#include "lib/base/clock.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QVBoxLayout;

namespace qor {

// The milestones card ["career-milestones"], one row a milestone
// ["milestone-<key>"]. A milestone shown on this device for the first time
// is fresh ("cv:<rider id>" in the device memory): its row has a check ring
// and rises in with a small moment; a fresh first podium asks for the big
// moment card, 1200 ms later when a small moment plays first. That delayed
// request belongs to the card: it is dropped when the card goes, and it is
// never made for another user than the rider it was meant for.
class CareerMilestonesCard : public QWidget {
  Q_OBJECT
 public:
  static constexpr std::chrono::milliseconds kPodiumDelay{1200};

  CareerMilestonesCard(QString riderId, QList<CareerMilestone> milestones, QWidget* parent = nullptr);
  ~CareerMilestonesCard() override;

  // New milestones from the page: checked again when their number changed.
  void setMilestones(QList<CareerMilestone> milestones);
  const QList<CareerMilestone>& milestones() const { return milestones_; }
  const QSet<QString>& fresh() const { return fresh_; }
  bool podiumRequestPending() const { return podiumTimer_.isActive(); }

  // The big moment request of a first podium (exposed for tests).
  static QorBigMomentRequest podiumRequest(const QString& riderId, const CareerMilestone& podium);

 private:
  static QCoro::Task<> check(QPointer<CareerMilestonesCard> self, quint64 generation, QString riderId,
                             QStringList keys);
  void startCheck();
  void applyFresh(const QSet<QString>& fresh);
  void rebuild();

  QString riderId_;
  QList<CareerMilestone> milestones_;
  QSet<QString> fresh_;
  quint64 generation_ = 0;
  TimerHandle podiumTimer_;
  QVBoxLayout* root_;
  QPointer<QWidget> shown_;
};

}  // namespace qor
