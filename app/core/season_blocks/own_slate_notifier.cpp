#include "app/core/season_blocks/own_slate_notifier.h"

#include "app/core/economy/current_user_id.h"
#include "app/core/league/league_cache.h"
#include "app/core/season_blocks/season_objectives_read.h"
#include "lib/base/error.h"
#include "lib/base/load_ticket.h"
#include "lib/base/log.h"

namespace qor {

ValueNotifier<std::optional<OwnSlate>>& ownSlateNotifier() {
  static ValueNotifier<std::optional<OwnSlate>> notifier{std::nullopt};
  return notifier;
}

namespace {

// Whose slate the notifier holds.
std::optional<QString>& slateUser() {
  static std::optional<QString> user;
  return user;
}

// Refreshes still reading: a publish after one started makes its answer stale,
// so a read for the previous team can never land over the new team's slate.
LoadTickets& refreshes() {
  static LoadTickets tickets;
  return tickets;
}

}  // namespace

void publishOwnSlate(OwnSlate slate) {
  refreshes().invalidate();
  slateUser() = currentUserIdProvider();
  ownSlateNotifier().setValue(std::move(slate));
}

void dropOwnSlateOfOtherUsers() {
  if (ownSlateNotifier().value() && slateUser() != currentUserIdProvider()) ownSlateNotifier().setValue(std::nullopt);
}

QCoro::Task<> refreshOwnSlate(QString teamId) {
  const std::optional<QString> user = currentUserIdProvider();
  if (!user || teamId.isEmpty()) co_return;
  const LoadTicket ticket = refreshes().take();
  try {
    const std::optional<LeagueSeason> season = co_await LeagueCache::instance().leagueSeason();
    if (!season) co_return;
    QList<QJsonObject> rows = co_await seasonObjectiveRows(teamId, season->id);
    if (currentUserIdProvider() != user || !ticket.isNewest()) co_return;
    publishOwnSlate(OwnSlate{teamId, std::move(rows)});
  } catch (const std::exception& e) {
    log(QStringLiteral("SeasonObjectives"), QStringLiteral("own slate read failed: ") + errorText(e));
  }
}

}  // namespace qor
