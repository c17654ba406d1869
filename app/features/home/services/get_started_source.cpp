#include "app/features/home/services/get_started_source.h"

#include "app/core/discord/discord_availability.h"
#include "app/core/league/league_cache.h"
#include "app/core/backend/supabase_service.h"
#include "lib/base/prefs.h"

#include <QJsonObject>

#include <exception>

namespace qor {

namespace {

const QString kDiscordHidden = QStringLiteral("get_started.discord.hidden");
const QString kIntervalsHidden = QStringLiteral("get_started.intervals.hidden");

struct Read {
  QJsonValue value;
  std::exception_ptr error;
};

// Keeps a read's failure, so every read has finished before the load fails.
QCoro::Task<Read> settled(QCoro::Task<backend::RestResult> query) {
  Read r;
  try {
    r.value = (co_await std::move(query)).data;
  } catch (...) {
    r.error = std::current_exception();
  }
  co_return r;
}

QCoro::Task<Read> settledRpc(QCoro::Task<QJsonValue> call) {
  Read r;
  try {
    r.value = co_await std::move(call);
  } catch (...) {
    r.error = std::current_exception();
  }
  co_return r;
}

QCoro::Task<Read> settledSummary() {
  Read r;
  try {
    const HomeSummary summary = co_await LeagueCache::instance().homeSummary();
    r.value = summary.team.has_value();
  } catch (...) {
    r.error = std::current_exception();
  }
  co_return r;
}

}  // namespace

SupabaseGetStartedSource& SupabaseGetStartedSource::instance() {
  static SupabaseGetStartedSource source;
  return source;
}

QCoro::Task<GetStartedStatus> SupabaseGetStartedSource::load() {
  const auto user = SupabaseService::currentUser();
  if (!user) co_return GetStartedStatus::signedOut();
  auto& client = SupabaseService::client();
  auto rider = settled(client.from(QStringLiteral("riders")).select(QStringLiteral("zwift_id")).eq(QStringLiteral("id"), user->id).maybeSingle());
  auto summary = settledSummary();
  auto discord = settled(client.from(QStringLiteral("discord_links"))
                             .select(QStringLiteral("rider_id"))
                             .eq(QStringLiteral("rider_id"), user->id)
                             .maybeSingle());
  auto block = settledRpc(client.rpc(QStringLiteral("fn_my_create_team_block_reason")));
  auto intervals = settled(client.from(QStringLiteral("intervals_connections"))
                               .select(QStringLiteral("rider_id"))
                               .eq(QStringLiteral("rider_id"), user->id)
                               .maybeSingle());
  const Read r = co_await std::move(rider);
  const Read s = co_await std::move(summary);
  const Read d = co_await std::move(discord);
  const Read b = co_await std::move(block);
  const Read i = co_await std::move(intervals);
  for (const Read* read : {&r, &s, &d, &b, &i})
    if (read->error) std::rethrow_exception(read->error);
  GetStartedStatus status;
  const QJsonValue zwift = r.value.toObject().value(QStringLiteral("zwift_id"));
  status.zwiftLinked = r.value.isObject() && !zwift.isNull() && !zwift.isUndefined();
  status.onTeam = s.value.toBool();
  status.hasDiscordLink = d.value.isObject();
  if (b.value.isString()) status.createTeamBlockReason = b.value.toString();
  status.intervalsConnected = i.value.isObject();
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
