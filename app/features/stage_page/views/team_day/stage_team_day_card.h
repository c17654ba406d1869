#pragma once

#include "app/core/calendar/team_calendar_page.h"
#include "app/core/lineups/lineup_records.h"
#include "lib/base/load_ticket.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QVBoxLayout;

namespace qor {

// What the user's team has planned around the stage, on the overview tab:
// the line-up deadline and whether the line-up is in, "Race day →" while
// the race is near, the briefing room, and the team's own calendar events
// linked to the stage. Nothing while loading, for a user without a team, or
// for staff who are not racing when the team has no event for the stage. A
// failed load is logged and hides the card; a reload keeps the shown page
// until the new one arrives. It reloads when an event's sheet closes.
// View key "stage-team-day-card".
class StageTeamDayCard : public QWidget {
  Q_OBJECT
 public:
  StageTeamDayCard(QString stageId, QString stageLabel, std::optional<MyStageStatus> status, QWidget* parent = nullptr);

  const std::optional<TeamCalendarPage>& page() const { return page_; }
  void reload();

 Q_SIGNALS:
  void loaded();

 private:
  static QCoro::Task<> load(QPointer<StageTeamDayCard> self);
  void rebuild();

  QString stageId_;
  QString stageLabel_;
  std::optional<MyStageStatus> status_;
  std::optional<TeamCalendarPage> page_;
  LoadTickets loads_;
  QVBoxLayout* column_ = nullptr;
  QPointer<QWidget> body_;
};

}  // namespace qor
