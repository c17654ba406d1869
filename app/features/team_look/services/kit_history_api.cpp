/*
 * Fetches a team's past and present kits through a database function and turns each entry into a
 * KitLook. Parsing is strict about ids, names and identity but lenient about the rest, and one
 * unreadable entry does not spoil the list.
 */
#include "app/features/team_look/services/kit_history_api.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/utils/iso_timestamp.h"
#include "app/core/utils/json_text.h"
#include "app/core/utils/record_format_error.h"

#include <QJsonArray>

namespace qor {

namespace {

// Test replacement for the real service; not owned, and null when there is none.
KitHistoryApi* gApi = nullptr;

// A time that is missing, null or unreadable gives none and does not reject the entry.
std::optional<QDateTime> localTime(const QJsonValue& v) {
  if (v.isUndefined() || v.isNull()) return std::nullopt;
  const std::optional<QDateTime> t = parseIsoTimestamp(jsonTextForm(v));
  if (!t) return std::nullopt;
  return t->toLocalTime();
}

}  // namespace

std::optional<KitLook> KitLook::fromJson(const QJsonObject& o) {
  const QJsonValue id = o.value(QStringLiteral("id"));
  if (id.isUndefined() || id.isNull()) return std::nullopt;
  const QJsonObject identity = o.value(QStringLiteral("identity")).toObject();
  const QJsonValue name = o.value(QStringLiteral("team_name"));
  const QJsonValue tag = o.value(QStringLiteral("team_tag"));
  const QJsonValue logo = identity.value(QStringLiteral("logo_url"));
  // Missing and null are accepted, while a value of another type, such as the number 7 as a name,
  // rejects the whole entry.
  auto notText = [](const QJsonValue& v) { return !v.isUndefined() && !v.isNull() && !v.isString(); };
  if (notText(name) || notText(tag) || notText(logo)) return std::nullopt;
  // The tag and logo address are filled in only when present, so the identity reader can tell a
  // missing value from a given one.
  TeamRowValues row;
  if (tag.isString()) row.tag = tag.toString();
  if (logo.isString()) row.logoUrl = logo.toString();
  std::optional<TeamIdentity> read;
  try {
    read = TeamIdentity::fromJson(identity, name.toString(), row);
  } catch (const RecordFormatError&) {
    return std::nullopt;
  }
  // Anything but exactly "away", a missing variant included, is stored as "home", so the field
  // holds only these two values.
  KitLook look{jsonTextForm(id), o.value(QStringLiteral("variant")) == QJsonValue(QStringLiteral("away"))
                               ? QStringLiteral("away")
                               : QStringLiteral("home"),
               *read, localTime(o.value(QStringLiteral("valid_from"))), localTime(o.value(QStringLiteral("valid_to")))};
  return look;
}

KitHistoryApi& KitHistoryApi::instance() {
  if (gApi) return *gApi;
  static SupabaseKitHistoryApi api;
  return api;
}

void KitHistoryApi::setInstanceForTesting(KitHistoryApi* api) {
  gApi = api;
}

QCoro::Task<QList<KitLook>> SupabaseKitHistoryApi::forTeam(QString teamId) {
  QJsonObject args;
  args.insert(QStringLiteral("p_team"), teamId);
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_team_kit_history"), args);
  QList<KitLook> looks;
  // An answer that is not an array converts to an empty one and gives an empty list.
  for (const QJsonValue& v : answer.toArray()) {
    if (!v.isObject()) continue;
    if (auto look = KitLook::fromJson(v.toObject())) looks.append(*look);
  }
  co_return looks;
}

}  // namespace qor
