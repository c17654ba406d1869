#pragma once

#include "app/core/widgets/qor_data_section.h"
#include "app/features/team_stats/models/team_stats_models.h"
#include "app/features/team_stats/views/team_stats_refreshable.h"
#include "lib/base/async.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class QVBoxLayout;

namespace qor {

class TeamStatsApi;

// What a write asks of the page behind it once the backend took it: load
// the standings again and answer whether the new ones are on screen.
using StandingsRefresh = std::function<QCoro::Task<bool>()>;

// Loads one squad's standings and shows them: two skeleton rows until the
// first answer, then what `builder` makes of them, or, while nothing was
// loaded, the load-error view for `what` with Retry (a failure is never
// shown as standings). The standings shown stay while a reload runs and
// after one fails (which an error snack bar says, unless the reload was
// asked by a write that reports the outcome itself). Only the newest load's
// answer or failure applies. A palette change builds the content again.
class StandingsLoader : public QorDataSection<std::shared_ptr<const SquadStandings>>, public TeamStatsRefreshable {
 public:
  using Builder = std::function<QWidget*(QWidget* context, std::shared_ptr<const SquadStandings> standings,
                                         StandingsRefresh refresh)>;

  StandingsLoader(TeamStatsApi* api, QString teamId, QString squadId, QString what, Builder builder,
                  QString key = {}, QWidget* parent = nullptr);
  ~StandingsLoader() override;

  void reload();
  void refreshData() override { reload(); }
  // Loads again and completes once the newest load ended: true when it
  // brought standings, false when it failed or the loader went away.
  static QCoro::Task<bool> reloadAndWait(QPointer<StandingsLoader> self);
  StandingsRefresh refresher();

  QWidget* shown() const { return shown_; }
  const QString& what() const { return what_; }

 protected:
  QCoro::Task<std::shared_ptr<const SquadStandings>> fetchData() override;
  void loadEnded() override;

 private:
  static QCoro::Task<std::shared_ptr<const SquadStandings>> fetch(TeamStatsApi* api, QString teamId, QString squadId);
  void present();

  TeamStatsApi* api_;
  QString teamId_;
  QString squadId_;
  QString what_;
  Builder builder_;
  QVBoxLayout* layout_ = nullptr;
  QPointer<QWidget> shown_;
  QList<Completer<bool>> waiting_;
  int quiet_ = 0;
};

}  // namespace qor
