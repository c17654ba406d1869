#pragma once

#include "app/core/utils/season_objective.h"
#include "lib/base/load_ticket.h"

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QLabel;

#include <exception>
#include <functional>
#include <optional>

namespace qor {

class SeasonObjectivesBlock;

// Where and how a season objectives loader shows a team's objectives.
struct SeasonObjectivesLoaderArgs {
  QString teamId;                   // sent as "p_team_id"
  std::optional<QString> seasonId;  // none: the league's current season
  bool dense = false;
  QMargins padding;
  // Made when the season is known but has no objectives; none shows nothing.
  std::function<QWidget*()> emptyReport;
  int reloadToken = 0;  // a new value reloads in place
  // The signed-in user's own team: with no season id, the list is also
  // published as the own slate (ownSlateNotifier).
  bool ownTeam = false;
  std::optional<QString> teamName;
  std::optional<QString> seasonName;  // when the current season gives none
};

// Reads a team's objectives for a season ("fn_season_objective_progress")
// and shows them in a SeasonObjectivesBlock ("season-objectives-loader").
// Nothing until the first answer; without a season, nothing at all. A
// failure keeps what was shown; where the empty report would show instead,
// one line says the read failed ("season-objectives-error"). Only the
// newest load applies its answer.
class SeasonObjectivesLoader : public QWidget {
  Q_OBJECT
 public:
  explicit SeasonObjectivesLoader(SeasonObjectivesLoaderArgs args, QWidget* parent = nullptr);

  // New arguments: another team or season clears and loads again; the same
  // ones with another reload token load again over the shown list.
  void setArgs(SeasonObjectivesLoaderArgs args);

  bool isLoaded() const { return loaded_; }
  bool isLoading() const { return loading_; }
  bool hasNoSeason() const { return noSeason_; }
  const QList<SeasonObjective>& objectives() const { return objectives_; }
  const std::optional<QString>& resolvedSeasonId() const { return seasonId_; }
  SeasonObjectivesBlock* block() const { return block_; }

  // Loads again.
  void reload();

  QSize sizeHint() const override;

 private:
  static QCoro::Task<> load(QPointer<SeasonObjectivesLoader> self, LoadTicket ticket, SeasonObjectivesLoaderArgs args);
  void apply(QList<QJsonObject> rows);
  void fail(std::exception_ptr error);
  void rebuild();

  SeasonObjectivesLoaderArgs args_;
  QList<SeasonObjective> objectives_;
  std::optional<QString> seasonId_;
  std::optional<QString> seasonName_;
  bool loaded_ = false;
  bool loading_ = false;
  bool noSeason_ = false;
  std::exception_ptr error_;
  LoadTickets tickets_;
  QWidget* content_ = nullptr;
  SeasonObjectivesBlock* block_ = nullptr;
};

}  // namespace qor
