/*
 * Decides whether a feature is on from three sources in order: a debug override, the map the
 * server last reported, and off when neither knows the flag. loadCached() fills that map from the
 * preferences; refresh() replaces it with the server's answer and writes it back for the next
 * start. Both go through parse() and end in flags_, so listeners see either change the same way.
 * The map is keyed by text, so it can hold keys that have no AppFlag.
 */
#include "app/core/config/app_flags.h"

#include "app/core/backend/supabase_service.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/prefs.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace qor {

const QList<AppFlagInfo>& appFlagInfos() {
  // The entries must stand in the order of the AppFlag enumerators, because appFlagInfo() uses the
  // enum value as the index: dsLive is 4 and takes the fifth entry.
  static const QList<AppFlagInfo> infos = {
      {AppFlag::zwiftFetcherLive, "zwift_fetcher_live", "Zwift data fetcher is running",
       "Shows \"Look me up\", Refresh and Fetch now, and says categories, vELO and results arrive automatically. "
       "Turn on once the fetcher runs on a schedule."},
      {AppFlag::inviteLinkLive, "invite_link_live", "Invite link page is online",
       "Teams share an invite link (not only the 8-letter code). Turn on once invite.html answers on the web."},
      {AppFlag::teamPageLive, "team_page_live", "Public team page is online",
       "The share card gets the team page link, Copy link and the QR code. Turn on once team.html answers."},
      {AppFlag::shortTeamLinkLive, "short_team_link_live", "Short team links work",
       "Team links then read as the league website's address followed by \"/t/<name>\". "
       "Turn on once the redirect answers."},
      {AppFlag::dsLive, "ds_live", "DS live cockpit",
       "The race-day \"Live cockpit\" button and practice mode. Turn on once the broadcaster sends live frames."},
      {AppFlag::briefingRoom, "briefing_room", "Briefing room",
       "The Briefing room buttons on the ZRL round page, the League stage card and the race-day screen."},
      {AppFlag::logoIntro, "logo_intro", "Logo animation",
       "The animated logo on the sign-in screen, the welcome and What's new."},
  };
  return infos;
}

const AppFlagInfo& appFlagInfo(AppFlag flag) {
  return appFlagInfos().at(static_cast<int>(flag));
}

AppFlags& AppFlags::instance() {
  static AppFlags flags;
  return flags;
}

QHash<AppFlag, bool>& AppFlags::debugOverrides() {
  static QHash<AppFlag, bool> overrides;
  return overrides;
}

bool AppFlags::isOn(AppFlag flag) const {
  // The test is whether an entry exists, not what it holds, so an override of false switches off a
  // flag the server reports as on.
  auto o = debugOverrides().constFind(flag);
  if (o != debugOverrides().constEnd()) return *o;
  return flags_.value().value(appFlagInfo(flag).key, false);
}

FlagMap AppFlags::parse(const QJsonValue& value) {
  FlagMap out;
  if (!value.isObject()) return out;
  const QJsonObject o = value.toObject();
  // A value that is not a boolean is left out rather than converted: {"a": true, "b": 1} gives
  // only "a", and "b" then reads as off.
  for (auto it = o.begin(); it != o.end(); ++it)
    if (it.value().isBool()) out.insert(it.key(), it.value().toBool());
  return out;
}

namespace {
QString toJsonText(const FlagMap& map) {
  QJsonObject o;
  for (auto it = map.begin(); it != map.end(); ++it) o.insert(it.key(), it.value());
  return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}
}  // namespace

QCoro::Task<> AppFlags::loadCached() {
  const auto stored = prefs().getString(prefsKey());
  if (!stored) co_return;
  QJsonParseError err{};
  const QJsonDocument doc = QJsonDocument::fromJson(stored->toUtf8(), &err);
  // Text that does not parse leaves flags_ untouched, whereas a valid array reaches parse() and
  // gives an empty map.
  if (err.error != QJsonParseError::NoError) co_return;
  flags_.setValue(parse(doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array())));
}

QCoro::Task<> AppFlags::refresh() {
  try {
    const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_app_flags"));
    const FlagMap map = parse(answer);
    // The new map replaces the old one instead of being merged, so a flag the server stops
    // reporting goes off.
    flags_.setValue(map);  // notifies only when the map really changed
    prefs().setString(prefsKey(), toJsonText(map));
  } catch (const std::exception& e) {
    log(u"AppFlags", u"refresh failed (keeping the last values): " + errorText(e));
  }
}

}  // namespace qor
