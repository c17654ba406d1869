#pragma once

#include "app/core/lineups/lineup_records.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

class QorPop;
class ZwiftReadinessLine;

// The rider's Zwift ID line of the stage views ("availability-zwift"): a tap
// on a problem line pushes the account settings over the current page, when
// a router is there, and reads the status again once that page closes.
ZwiftReadinessLine* makeAvailabilityZwiftLine(QWidget* parent = nullptr);

// "ARE YOU RACING?" for a rider's next stage ("availability-card"): the
// effective availability, the rider's place in the line-up, the staff's
// condition, the three answers with the note and the deadline while the
// backend takes answers, else what was answered and why answers are closed;
// for staff who may edit or submit, the team's line-up state with a button to
// it. Takes no space for a user who neither races nor runs the line-up.
// An answer in flight belongs to its stage: a status for another stage drops
// it, and a saved answer whose re-read failed stands as sent.
class StageAvailabilityCard : public QWidget {
  Q_OBJECT
 public:
  StageAvailabilityCard(MyStageStatus status, std::optional<QString> stageLabel, std::function<void()> openLineup,
                        QWidget* parent = nullptr);

  // The host's status (after a reload, or for another stage).
  void setStatus(const MyStageStatus& status);
  const MyStageStatus& status() const { return status_; }
  bool isSaving() const { return saving_; }
  // The pop around the answer button of `answer`; none while answers are closed.
  QorPop* popOf(StageAvailability answer) const;

 Q_SIGNALS:
  void answerSettled();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  static QCoro::Task<> answer(QPointer<StageAvailabilityCard> self, std::optional<StageAvailability> answer,
                              quint64 generation);
  static QCoro::Task<> editNote(QPointer<StageAvailabilityCard> self, quint64 generation);
  void tap(StageAvailability answer);
  void rebuild();

  MyStageStatus status_;
  std::optional<QString> stageLabel_;
  std::function<void()> openLineup_;
  bool saving_ = false;
  quint64 generation_ = 0;
  QWidget* content_ = nullptr;
  // Kept across rebuilds, so that it reads the status once, not on every build.
  ZwiftReadinessLine* zwift_ = nullptr;
  QWidget* park_ = nullptr;
  // The answer the buttons showed at the last build (none before the first).
  std::optional<std::optional<StageAvailability>> shownAnswer_;
  QList<QPair<StageAvailability, QorPop*>> pops_;
};

}  // namespace qor
