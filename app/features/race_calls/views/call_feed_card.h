#pragma once

#include "app/core/widgets/race_day_card.h"
#include "app/features/race_calls/models/race_call_records.h"
#include "lib/ui/motion/animation.h"

#include <QAbstractButton>
#include <QHash>
#include <QPointer>

class QVBoxLayout;

namespace qor {

class RaceCallsController;

// One call of the live calls card ("race-call-row-<seq>"): its accent on
// the left, its tint, and what it says. A change of look (a call that
// becomes the rider's) fades over 250 ms, at once when the platform asks
// for less motion.
class CallFeedRow : public QWidget {
  Q_OBJECT
 public:
  explicit CallFeedRow(qint64 seq, QWidget* parent = nullptr);

  void setLook(bool forMe, bool crash);
  void setContent(QWidget* content);

  // The look the row is heading for, in the active palette.
  QColor accent() const { return accentOf(to_); }
  QColor background() const { return backgroundOf(to_); }
  int borderWidth() const { return borderOf(to_); }
  bool animating() const { return fade_.isRunning(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Look {
    bool forMe = false;
    bool crash = false;
    bool operator==(const Look&) const = default;
  };
  static QColor accentOf(Look look);
  static QColor backgroundOf(Look look);
  static int borderOf(Look look);

  Look from_;
  Look to_;
  bool looked_ = false;
  Animation fade_;
  QVBoxLayout* column_;
  QWidget* content_ = nullptr;
};

// ROGER or NEGATIVE under a call for the rider: an outlined button in the
// answer's colour with its icon and label, at least 44 by 52.
class CallAnswerButton : public QAbstractButton {
  Q_OBJECT
 public:
  CallAnswerButton(RaceCallAnswer answer, const QString& key, QWidget* parent = nullptr);
  RaceCallAnswer answer() const { return answer_; }
  QColor colour() const;
  QSize sizeHint() const override { return {120, 52}; }
  QSize minimumSizeHint() const override { return {44, 52}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  RaceCallAnswer answer_;
};

// "LIVE CALLS" ("race-call-feed"): the 12 newest calls of the race, newest
// first, those for the signed-in rider marked "FOR YOU" with ROGER and
// NEGATIVE until the rider answered, and who answered each. Everything it
// shows comes from the controller and is drawn anew whenever it notifies;
// a call keeps its row, so a change of look can fade.
class CallFeedCard : public RaceDayCard {
  Q_OBJECT
 public:
  static constexpr int kShownCalls = 12;

  explicit CallFeedCard(RaceCallsController* controller, QWidget* parent = nullptr);

 private:
  void rebuild();
  QWidget* callContent(const RaceCallEvent& event, const RaceCallContext& context);
  void answer(const QString& callId, RaceCallAnswer answer);

  QPointer<RaceCallsController> controller_;
  QHash<qint64, QPointer<CallFeedRow>> rows_;
};

}  // namespace qor
