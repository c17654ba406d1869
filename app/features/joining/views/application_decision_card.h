#pragma once

#include "app/core/feedback/qor_small_moment.h"
#include "app/features/joining/models/join_records.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

namespace qor {

// The latest decision on the rider's application. Accepted: a card that
// celebrates once per decision and user (the "application_accepted" small
// moment: the chip turns from PENDING to ACCEPTED, the check ring closes,
// the title rises in and a ribbon draws across the top) and leads into the
// team's welcome, or to the team once the welcome was seen. Declined: a
// quiet note that points at the teams below.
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
  // The small moment around an accepted card; none for a declined decision.
  QorSmallMoment* moment() const { return moment_; }
  // Whether the celebration is playing now.
  bool celebrating() const;

  // "<team> said no this time. Keep looking: ..."
  static QString declinedText(const QString& teamName, int recruitingTeams);

 Q_SIGNALS:
  // "See your team" was pressed.
  void seeTeam();

 private:
  void build();
  QWidget* buildAccepted();
  QCoro::Task<> openWelcome();

  MyDecision decision_;
  int recruitingTeams_;
  QPointer<QWidget> body_;
  QPointer<QorSmallMoment> moment_;
};

}  // namespace qor
