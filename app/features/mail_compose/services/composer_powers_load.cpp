/*
 * Gathers what composerPowersFrom needs: the team context, the id of the owned club, and the names
 * of that club and the context's team. The club id comes first because the names query is built
 * from it. Both lookups catch their own failures, so powers are still returned from what was
 * learned.
 */
#include "app/features/mail_compose/services/composer_powers_load.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/team/team_context_service.h"
#include "app/features/transfers/transfers_api.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <QHash>
#include <QJsonArray>
#include <QStringList>

namespace qor {

QCoro::Task<ComposerPowers> loadComposerPowers() {
  // A copy, so the whole calculation uses one context even if another is published during the
  // awaits.
  const std::optional<TeamContext> context = TeamContextService::instance().contextNotifier().value();
  if (!context) co_return ComposerPowers{};
  bool ownedClubUnknown = false;
  std::optional<QString> ownedClubId;
  try {
    ownedClubId = co_await TransferService::instance().ownedClubId();
  } catch (const std::exception& e) {
    log(u"Compose", QStringLiteral("powers lookup failed: ") + errorText(e));
    // Keeps "the lookup failed" apart from "owns no club", which both leave ownedClubId empty.
    ownedClubUnknown = true;
  }
  QStringList ids;
  if (ownedClubId) ids << *ownedClubId;
  if (context->teamId && !ids.contains(*context->teamId)) ids << *context->teamId;
  QHash<QString, QString> names;
  if (!ids.isEmpty()) {
    try {
      const auto result = co_await SupabaseService::client()
                              .from(QStringLiteral("teams"))
                              .select(QStringLiteral("id, name"))
                              .in(QStringLiteral("id"), ids)
                              .execute();
      for (const QJsonValue& v : result.rows()) {
        const QJsonObject row = v.toObject();
        const QJsonValue id = row.value(u"id");
        const QJsonValue name = row.value(u"name");
        if (id.isString() && name.isString()) names.insert(id.toString(), name.toString());
      }
    } catch (const std::exception& e) {
      // A failure here costs the names alone; ownedClubUnknown is not set by it.
      log(u"Compose", QStringLiteral("powers lookup failed: ") + errorText(e));
    }
  }
  const auto nameOf = [&](const std::optional<QString>& id) -> std::optional<QString> {
    if (id && names.contains(*id)) return names.value(*id);
    return std::nullopt;
  };
  const std::optional<QString> clubName = nameOf(ownedClubId);
  // The club's name stands in when the context has no team. A team whose name was not found gets
  // none, not the club's name.
  const std::optional<QString> teamName = context->teamId ? nameOf(context->teamId) : clubName;
  ComposerPowers powers = composerPowersFrom(*context, ownedClubId, clubName, teamName);
  powers.ownedClubUnknown = ownedClubUnknown;
  co_return powers;
}

}  // namespace qor
