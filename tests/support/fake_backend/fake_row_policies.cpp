#include "tests/support/fake_backend/fake_row_policies.h"

#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_league_roles.h"
#include "tests/support/fake_backend/fake_read_rules.h"
#include "tests/support/fake_backend/fake_row_fields.h"
#include "tests/support/fake_backend/fake_write_rules.h"

#include <QStringList>

namespace qor::test {

namespace {

bool leagueAdmin(const FakeBackend& b, const QString& userId) {
  return fakeIsLeagueAdmin(fakeLeagueRoles(b, userId));
}

QString teamOfRider(const FakeBackend& b, const QString& riderId) { return fakeTeamOfRider(b, riderId); }

}  // namespace

QString fakeTeamOfRider(const FakeBackend& b, const QString& riderId) {
  for (const QJsonValue& v : b.table(QStringLiteral("team_riders"))) {
    const QJsonObject r = v.toObject();
    if (text(r, "rider_id") == riderId && text(r, "status") == u"active") return text(r, "team_id");
  }
  return {};
}

bool fakeIsTeamStaff(const FakeBackend& b, const QString& teamId, const QString& userId) {
  if (teamId.isEmpty() || userId.isEmpty()) return false;
  for (const QJsonValue& v : b.table(QStringLiteral("teams"))) {
    const QJsonObject t = v.toObject();
    if (text(t, "id") == teamId && text(t, "owner_id") == userId) return true;
  }
  static const QStringList staffRoles{QStringLiteral("manager"), QStringLiteral("deputy_manager"),
                                      QStringLiteral("directeur_sportif"), QStringLiteral("coach")};
  for (const QJsonValue& v : b.table(QStringLiteral("rider_roles"))) {
    const QJsonObject r = v.toObject();
    if (text(r, "rider_id") == userId && text(r, "scope_type") == u"team" && text(r, "scope_id") == teamId &&
        staffRoles.contains(text(r, "role")))
      return true;
  }
  return false;
}

void installFakeRowPolicies(FakeBackend& backend) {
  FakeBackend* b = &backend;
  FakeRest& rest = backend.rest();
  const auto own = [b](const char* column) {
    const QString key = QString::fromLatin1(column);
    return [b, key](const QJsonObject& row, const QString& userId) {
      if (userId.isEmpty()) return false;
      return row.value(key).toString() == userId || leagueAdmin(*b, userId);
    };
  };
  for (const char* table : {"mail_items", "mail_labels", "data_exports", "calendar_tokens", "discord_links",
                            "intervals_connections", "zwift_data_prefs", "staff_emails", "rider_race_prefs",
                            "consent_events", "today_items"})
    rest.setRowPolicy(QString::fromLatin1(table), own("rider_id"));
  // A rider's notices, their settings and devices, and his data exports are
  // his alone: not even a league admin reads them (a notice carries a
  // private message's text). REST and realtime read them by this one rule.
  for (const char* table : {"notifications", "notification_devices", "notification_preferences", "data_export_jobs"})
    rest.setRowPolicy(QString::fromLatin1(table), [](const QJsonObject& row, const QString& userId) {
      return !userId.isEmpty() && text(row, "rider_id") == userId;
    });
  for (const char* table : {"consent_log", "scout_saved_searches"})
    rest.setRowPolicy(QString::fromLatin1(table), own("user_id"));
  rest.setRowPolicy(QStringLiteral("riders_private"), own("id"));
  for (const char* table : {"feedback_tickets", "registration_requests"})
    rest.setRowPolicy(QString::fromLatin1(table), [b](const QJsonObject& row, const QString& userId) {
      if (userId.isEmpty()) return false;
      return text(row, "rider_id") == userId || fakeIsLeagueStaff(fakeLeagueRoles(*b, userId));
    });
  // One person's dealings with a team: the person and that team's staff.
  const auto withTeam = [b](const char* teamColumn) {
    const QString key = QString::fromLatin1(teamColumn);
    return [b, key](const QJsonObject& row, const QString& userId) {
      if (userId.isEmpty()) return false;
      return text(row, "rider_id") == userId || fakeIsTeamStaff(*b, row.value(key).toString(), userId) ||
             leagueAdmin(*b, userId);
    };
  };
  rest.setRowPolicy(QStringLiteral("team_applications"), withTeam("team_id"));
  rest.setRowPolicy(QStringLiteral("release_requests"), withTeam("team_id"));
  rest.setRowPolicy(QStringLiteral("renewal_offers"), withTeam("club_id"));
  rest.setRowPolicy(QStringLiteral("team_rider_conditions"), withTeam("team_id"));
  rest.setRowPolicy(QStringLiteral("squad_moves"), withTeam("team_id"));
  rest.setRowPolicy(QStringLiteral("transfer_offers"), [b](const QJsonObject& row, const QString& userId) {
    if (userId.isEmpty()) return false;
    const QString rider = text(row, "rider_id");
    return rider == userId || fakeIsTeamStaff(*b, text(row, "from_club_id"), userId) ||
           fakeIsTeamStaff(*b, teamOfRider(*b, rider), userId) || leagueAdmin(*b, userId);
  });
  // A rider's condition: the rider, the staff of the team he rides for, league admins.
  rest.setRowPolicy(QStringLiteral("rider_condition"), [b](const QJsonObject& row, const QString& userId) {
    if (userId.isEmpty()) return false;
    const QString rider = text(row, "rider_id");
    return rider == userId || fakeIsTeamStaff(*b, teamOfRider(*b, rider), userId) || leagueAdmin(*b, userId);
  });
  // The league's own records: the audit log (ban reasons among them) for its
  // admins, the jobs and health of the console for its staff.
  rest.setRowPolicy(QStringLiteral("admin_audit_log"),
                    [b](const QJsonObject&, const QString& userId) { return !userId.isEmpty() && leagueAdmin(*b, userId); });
  for (const char* table : {"admin_jobs", "admin_console_health"})
    rest.setRowPolicy(QString::fromLatin1(table), [b](const QJsonObject&, const QString& userId) {
      return !userId.isEmpty() && fakeIsLeagueStaff(fakeLeagueRoles(*b, userId));
    });
  // A direct message: the members of its conversation.
  rest.setRowPolicy(QStringLiteral("messages"), [b](const QJsonObject& row, const QString& userId) {
    if (userId.isEmpty()) return false;
    const QString conversation = text(row, "conversation_id");
    for (const QJsonValue& v : b->table(QStringLiteral("conversation_members")))
      if (text(v.toObject(), "conversation_id") == conversation && text(v.toObject(), "rider_id") == userId)
        return true;
    return false;
  });

  installFakeReadRules(backend);
  installFakeWritePolicies(backend);

  // Realtime keeps the same rules: a row change reaches a subscriber only
  // when the token it joined with may read the row.
  backend.realtime().setRowRule([b](const QString& table, const QJsonObject& row, const QString& accessToken) {
    FakeRest& tables = b->rest();
    return tables.rowVisible(table, row, b->userOfToken(accessToken));
  });
}

void installFakeWritePolicies(FakeBackend& backend) {
  FakeRest& rest = backend.rest();
  // The rows that decide rights: the procedures and the admin tools write them.
  for (const char* table : {"rider_roles", "team_riders", "rider_bans", "admin_audit_log", "admin_jobs",
                            "admin_console_health", "consent_events", "today_items"})
    rest.setReadOnlyToClients(QString::fromLatin1(table));
  // The hosted table's columns: a write of any other is refused (PGRST204).
  rest.declareColumns(QStringLiteral("riders"),
                      {QStringLiteral("id"), QStringLiteral("display_name"), QStringLiteral("avatar_url"),
                       QStringLiteral("bio"), QStringLiteral("location"), QStringLiteral("language"),
                       QStringLiteral("rider_type"), QStringLiteral("specialty"), QStringLiteral("zwift_id"),
                       QStringLiteral("zrs"), QStringLiteral("qor_score"), QStringLiteral("market_value"),
                       QStringLiteral("is_free_agent"), QStringLiteral("is_verified"), QStringLiteral("verified_at"),
                       QStringLiteral("verified_by"), QStringLiteral("banned_at"),
                       QStringLiteral("onboarding_completed"), QStringLiteral("created_at"),
                       QStringLiteral("updated_at")});
  rest.setServerColumns(QStringLiteral("riders"),
                        {QStringLiteral("banned_at"), QStringLiteral("market_value"), QStringLiteral("is_verified"),
                         QStringLiteral("verified_at"), QStringLiteral("verified_by")});
  rest.setServerColumns(QStringLiteral("riders_private"),
                        {QStringLiteral("ban_reason"), QStringLiteral("stripe_customer_id")});
  const auto self = [](const char* column) {
    const QString key = QString::fromLatin1(column);
    return [key](const QJsonObject& row, const QString& userId) {
      return !userId.isEmpty() && row.value(key).toString() == userId;
    };
  };
  const auto selfChange = [](const char* column) {
    const QString key = QString::fromLatin1(column);
    return [key](const QJsonObject& before, const QJsonObject& after, const QString& userId) {
      return !userId.isEmpty() && before.value(key).toString() == userId && after.value(key).toString() == userId;
    };
  };
  // Every rider reads the profiles and presence; each edits only his own
  // (the profile itself is made and removed by the account's procedures).
  rest.setWritePolicy(QStringLiteral("riders"), {nullptr, self("id"), selfChange("id"), nullptr});
  rest.setWritePolicy(QStringLiteral("rider_statuses"),
                      {self("rider_id"), self("rider_id"), selfChange("rider_id"), self("rider_id")});

  // The tables the app writes straight; every other table takes no client
  // write at all (its procedures make them).
  installFakeAppWriteRules(backend);
  rest.setWritesNeedRules(true);
}

}  // namespace qor::test
