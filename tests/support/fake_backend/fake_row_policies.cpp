#include "tests/support/fake_backend/fake_row_policies.h"

#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_league_roles.h"
#include "tests/support/fake_backend/fake_row_fields.h"

#include <QStringList>

namespace qor::test {

namespace {

bool leagueAdmin(const FakeBackend& b, const QString& userId) {
  return fakeIsLeagueAdmin(fakeLeagueRoles(b, userId));
}

// The team the rider rides for now (an active roster row), or empty.
QString teamOfRider(const FakeBackend& b, const QString& riderId) {
  for (const QJsonValue& v : b.table(QStringLiteral("team_riders"))) {
    const QJsonObject r = v.toObject();
    if (text(r, "rider_id") == riderId && text(r, "status") == u"active") return text(r, "team_id");
  }
  return {};
}

}  // namespace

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
  const FakeBackend* b = &backend;
  FakeRest& rest = backend.rest();
  const auto own = [b](const char* column) {
    const QString key = QString::fromLatin1(column);
    return [b, key](const QJsonObject& row, const QString& userId) {
      if (userId.isEmpty()) return false;
      return row.value(key).toString() == userId || leagueAdmin(*b, userId);
    };
  };
  for (const char* table : {"mail_items", "mail_labels", "notifications", "notification_devices",
                            "notification_preferences", "data_exports", "calendar_tokens", "discord_links",
                            "intervals_connections", "zwift_data_prefs", "staff_emails", "rider_race_prefs"})
    rest.setRowPolicy(QString::fromLatin1(table), own("rider_id"));
  for (const char* table : {"consent_log", "scout_saved_searches"})
    rest.setRowPolicy(QString::fromLatin1(table), own("user_id"));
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
  rest.setRowPolicy(QStringLiteral("transfer_offers"), [b](const QJsonObject& row, const QString& userId) {
    if (userId.isEmpty()) return false;
    const QString rider = text(row, "rider_id");
    return rider == userId || fakeIsTeamStaff(*b, text(row, "from_club_id"), userId) ||
           fakeIsTeamStaff(*b, teamOfRider(*b, rider), userId) || leagueAdmin(*b, userId);
  });
}

}  // namespace qor::test
