#pragma once

#include "app/features/joining/models/join_records.h"
#include "lib/ui/motion/animation.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QGraphicsOpacityEffect;

namespace qor {

class DecisionChip;
class JoinCheckRing;

// The latest decision on the rider's application. Accepted: a card that
// celebrates once per decision and user (the "application_accepted" small
// moment) and leads into the team's welcome, or to the team once the
// welcome was seen. Declined: a quiet note that points at the teams below.
// View keys "application-accepted" (with "application-open-welcome" or
// "application-see-team") and "application-declined".
class ApplicationDecisionCard : public QWidget {
  Q_OBJECT
 public:
  ApplicationDecisionCard(MyDecision decision, int recruitingTeams, QWidget* parent = nullptr);
  ~ApplicationDecisionCard() override;

  // The once-key of the team's welcome moment.
  QString welcomeKey() const;
  // The once-key of this decision's celebration.
  QString celebrationKey() const;
  // Whether the celebration is playing now.
  bool celebrating() const { return clock_.isRunning(); }

  // "<team> said no this time. Keep looking: ..."
  static QString declinedText(const QString& teamName, int recruitingTeams);

 Q_SIGNALS:
  // "See your team" was pressed.
  void seeTeam();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void build();
  QWidget* buildAccepted();
  // Plays the small moment once: the moment fires, and the chip, the check
  // ring and the title follow the moment's clock.
  void playCelebration();
  void followClock();
  QCoro::Task<> openWelcome();

  MyDecision decision_;
  int recruitingTeams_;
  QPointer<QWidget> body_;
  QPointer<DecisionChip> chip_;
  QPointer<JoinCheckRing> ring_;
  QPointer<QGraphicsOpacityEffect> rise_;
  Animation clock_;
  bool shownOnce_ = false;
};

}  // namespace qor
