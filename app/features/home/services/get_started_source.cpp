/*
 * Gathers the get-started progress from five reads plus the live Discord flag, and keeps the two
 * "Not now" choices in the preferences. The reads overlap and are awaited one after another; the
 * status is filled only once all five have succeeded, so a caller gets a complete status or an
 * exception. A signed-out user gets a status at once, without a read.
 */
#include "app/features/home/services/get_started_source.h"

#include "app/core/discord/discord_availability.h"
#include "app/core/league/league_cache.h"
#include "app/core/backend/supabase_service.h"
#include "lib/base/async.h"
#include "lib/base/prefs.h"

#include <QJsonObject>

#include <exception>

namespace qor {

namespace {

// A missing key reads as false, so renaming one of these would bring the row back for everyone who
// hid it.
const QString kDiscordHidden = QStringLiteral("get_started.discord.hidden");
const QString kIntervalsHidden = QStringLiteral("get_started.intervals.hidden");

}  // namespace

SupabaseGetStartedSource& SupabaseGetStartedSource::instance() {
  static SupabaseGetStartedSource source;
  return source;
}

QCoro::Task<GetStartedStatus> SupabaseGetStartedSource::load() {
  const auto user = SupabaseService::currentUser();
  if (!user) co_return GetStartedStatus::signedOut();
  auto& client = SupabaseService::client();
  // Every read is settled, so all have finished before the load fails.
  auto rider = settle(client.from(QStringLiteral("riders"))
                          .select(QStringLiteral("zwift_id"))
                          .eq(QStringLiteral("id"), user->id)
                          .maybeSingle());
  auto summary = settle(LeagueCache::instance().homeSummary().task());
  auto discord = settle(client.from(QStringLiteral("discord_links"))
                            .select(QStringLiteral("rider_id"))
                            .eq(QStringLiteral("rider_id"), user->id)
                            .maybeSingle());
  auto block = settle(client.rpc(QStringLiteral("fn_my_create_team_block_reason")));
  auto intervals = settle(client.from(QStringLiteral("intervals_connections"))
                              .select(QStringLiteral("rider_id"))
                              .eq(QStringLiteral("rider_id"), user->id)
                              .maybeSingle());
  const Settled<backend::RestResult> riderRead = co_await std::move(rider);
  const Settled<HomeSummary> summaryRead = co_await std::move(summary);
  const Settled<backend::RestResult> discordRead = co_await std::move(discord);
  const Settled<QJsonValue> blockRead = co_await std::move(block);
  const Settled<backend::RestResult> intervalsRead = co_await std::move(intervals);
  // Rethrows the first failure in the order of this list, not the first in time: if the summary
  // and the Discord read both fail, the summary's is thrown. Past this loop each value can be
  // dereferenced.
  for (const std::exception_ptr& failure :
       {riderRead.failure, summaryRead.failure, discordRead.failure, blockRead.failure, intervalsRead.failure})
    if (failure) std::rethrow_exception(failure);
  GetStartedStatus status;
  const QJsonValue riderRow = riderRead.value->data;
  const QJsonValue zwift = riderRow.toObject().value(QStringLiteral("zwift_id"));
  // Without a row, toObject() gives an empty object and the lookup yields undefined; a row whose
  // ID is null counts as not linked too.
  status.zwiftLinked = riderRow.isObject() && !zwift.isNull() && !zwift.isUndefined();
  status.onTeam = summaryRead.value->team.has_value();
  // The row's existence is the whole answer; its content is not looked at.
  status.hasDiscordLink = discordRead.value->data.isObject();
  const QJsonValue& reason = *blockRead.value;
  // An answer that is no string, such as null, leaves the status's default reason in place.
  if (reason.isString()) status.createTeamBlockReason = reason.toString();
  status.intervalsConnected = intervalsRead.value->data.isObject();
  // Read after the awaits, so the status carries the flag as it stands when the load ends.
  status.discordAvailable = DiscordAvailability::instance().live().value();
  co_return status;
}

SharedPrefsGetStartedDiscord& SharedPrefsGetStartedDiscord::instance() {
  static SharedPrefsGetStartedDiscord store;
  return store;
}

QCoro::Task<bool> SharedPrefsGetStartedDiscord::isDiscordRowHidden() {
  co_return prefs().getBool(kDiscordHidden).value_or(false);
}

QCoro::Task<> SharedPrefsGetStartedDiscord::hideDiscordRow() {
  prefs().setBool(kDiscordHidden, true);
  co_return;
}

SharedPrefsIntervalsNudge& SharedPrefsIntervalsNudge::instance() {
  static SharedPrefsIntervalsNudge store;
  return store;
}

QCoro::Task<bool> SharedPrefsIntervalsNudge::isGetStartedRowHidden() {
  co_return prefs().getBool(kIntervalsHidden).value_or(false);
}

QCoro::Task<> SharedPrefsIntervalsNudge::hideGetStartedRow() {
  prefs().setBool(kIntervalsHidden, true);
  co_return;
}

}  // namespace qor
