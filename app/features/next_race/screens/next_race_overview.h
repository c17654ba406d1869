#pragma once

#include "app/core/calendar/calendar_stage.h"
#include "app/core/lineups/lineup_records.h"
#include "app/core/league/records/league_season.h"
#include "app/core/stages/stage_profile.h"
#include "lib/base/load_ticket.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

namespace qor {

class LastResultTile;
class WeekdayOpensSection;

// What the overview shows; replaced together when a load ends.
struct NextRaceOverviewState {
  bool loading = true;
  QList<Stage> stages;
  std::optional<Stage> nextStage;
  std::optional<LeagueSeason> season;
  std::optional<StageProfile> profile;
  std::optional<Stage> lastCompleted;
  std::optional<MyStageStatus> myStatus;
  std::exception_ptr error;
  bool openerPlaying = false;
};

// The "Stages" tab of "/next-race": the next stage (or the season-paused
// notice), the rider's and the team's availability for it, the four quick
// actions, "ALL STAGES" with the season caption, the opener and "Refresh",
// the stage list, and the weekday opens, in one scrolling column.
//
// Only the newest started load applies its answer. A refresh keeps what is
// shown while it runs; a failed season or stage read shows its error under
// the heading (with "Retry") above the stages already shown, except for a
// silent load over a season that is already shown, which keeps quiet. With no current season nothing of an earlier
// season stays on screen. The weekday opens and the last result tile are made once and load once; the rest is rebuilt
// from the state. Another user signing in drops the previous user's status at once and reloads quietly.
class NextRaceOverview : public QWidget {
  Q_OBJECT
 public:
  explicit NextRaceOverview(QWidget* parent = nullptr);

  const NextRaceOverviewState& state() const { return state_; }
  QCoro::Task<> load(bool silent = false);
  // Opens the stage's page (on `tab`) and reloads quietly once it is closed.
  QCoro::Task<> openStage(QString stageId, std::optional<QString> tab = std::nullopt);
  bool openerAvailable() const;
  std::optional<QString> seasonCaption() const;
  QCoro::Task<> playOpener();
  WeekdayOpensSection* weekdayOpens() const { return weekday_; }

 Q_SIGNALS:
  // A load ended and its answer (or failure) was applied.
  void settled();

 private:
  struct Loaded {
    std::optional<LeagueSeason> season;
    QList<Stage> stages;
    std::optional<Stage> nextStage;
    std::optional<StageProfile> profile;
    std::optional<MyStageStatus> myStatus;
  };
  static QCoro::Task<Loaded> fetch();
  static QCoro::Task<> playOpenerOf(QPointer<NextRaceOverview> self);
  void maybeAutoOpener();
  void userChanged();
  void rebuild();
  bool wide() const;
  QWidget* headingBlock();
  QWidget* stageArea();

  NextRaceOverviewState state_;
  LoadTickets loads_;
  std::optional<QString> userId_;
  bool lastWide_ = true;
  QWidget* top_ = nullptr;
  QWidget* shownTop_ = nullptr;
  WeekdayOpensSection* weekday_ = nullptr;
  QPointer<LastResultTile> lastResult_;
};

}  // namespace qor
