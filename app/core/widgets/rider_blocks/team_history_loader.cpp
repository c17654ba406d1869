/*
 * Fetches one team's season history through a Supabase RPC and shows it as a table. The
 * constructor calls start(); fetchData() supplies the rows, and buildContent() reads them back
 * through rows().
 */
#include "app/core/widgets/rider_blocks/team_history_loader.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/widgets/rider_blocks/rider_block_hooks.h"
#include "app/core/widgets/rider_blocks/team_history_table.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

namespace qor {

TeamHistoryLoader::TeamHistoryLoader(QString teamId, QMargins padding, QWidget* parent)
    : SelfLoadingBlock(std::move(teamId), padding, nullptr, parent) {
  setObjectName(QStringLiteral("team-history"));
  start();
}

QList<TeamHistoryRow> TeamHistoryLoader::rows() const {
  // An unfinished load, a failed one and one without data all read as an empty list, so
  // buildContent() needs a single check.
  if (!isLoaded() || failure() || !data()) return {};
  return *data();
}

QCoro::Task<QList<TeamHistoryRow>> TeamHistoryLoader::fetchData() {
  QJsonObject args{{QStringLiteral("p_team_id"), itemId()}};
  const QJsonValue answer =
      co_await SupabaseService::client().rpc(QStringLiteral("fn_team_season_history"), std::move(args));
  QList<TeamHistoryRow> rows;
  for (const QJsonValue& v : answer.toArray()) rows.append(TeamHistoryRow::fromJson(v));
  co_return oneRowPerSeason(rows);
}

QWidget* TeamHistoryLoader::buildContent() {
  const QList<TeamHistoryRow> shown = rows();
  if (shown.isEmpty()) return nullptr;
  // The table keeps this callback, so it holds a guarded pointer: once the loader is destroyed, a
  // tap does nothing.
  QPointer<TeamHistoryLoader> self(this);
  const QString teamId = itemId();
  auto onTap = [self, teamId](const TeamHistoryRow& row) {
    const auto& open = RiderBlockHooks::instance().openSeasonReport;
    if (self && open) open(self, row.seasonId, row.seasonName, teamId);
  };
  return new TeamHistoryTable(shown, onTap);
}

}  // namespace qor
