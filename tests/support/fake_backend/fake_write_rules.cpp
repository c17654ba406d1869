#include "tests/support/fake_backend/fake_write_rules.h"

#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_league_roles.h"
#include "tests/support/fake_backend/fake_row_fields.h"
#include "tests/support/fake_backend/fake_row_policies.h"

#include <QStringList>

namespace qor::test {

namespace {

using RowPolicy = FakeRest::RowPolicy;
using WritePolicy = FakeRest::WritePolicy;

QString key(const char* column) { return QString::fromLatin1(column); }

// Whether the two rows agree on every column but `changed`.
bool onlyChanged(const QJsonObject& before, const QJsonObject& after, const QStringList& changed) {
  QStringList columns = before.keys();
  for (const QString& c : after.keys())
    if (!columns.contains(c)) columns.append(c);
  for (const QString& c : std::as_const(columns))
    if (!changed.contains(c) && before.value(c) != after.value(c)) return false;
  return true;
}

// Every write of the rows whose `column` names the writer, the row as an
// update leaves it still his.
WritePolicy ownRows(const char* column) {
  const QString k = key(column);
  const RowPolicy mine = [k](const QJsonObject& row, const QString& userId) {
    return !userId.isEmpty() && row.value(k).toString() == userId;
  };
  return {mine, mine,
          [mine](const QJsonObject& before, const QJsonObject& after, const QString& userId) {
            return mine(before, userId) && mine(after, userId);
          },
          mine};
}

// One rule for every write, the row before and after an update both held to it.
WritePolicy everyWrite(const RowPolicy& allowed) {
  return {allowed, allowed,
          [allowed](const QJsonObject& before, const QJsonObject& after, const QString& userId) {
            return allowed(before, userId) && allowed(after, userId);
          },
          allowed};
}

bool leagueAdmin(const FakeBackend& b, const QString& userId) {
  return !userId.isEmpty() && fakeIsLeagueAdmin(fakeLeagueRoles(b, userId));
}

bool ownsTeam(const FakeBackend& b, const QString& teamId, const QString& userId) {
  if (teamId.isEmpty() || userId.isEmpty()) return false;
  for (const QJsonValue& v : b.table(QStringLiteral("teams")))
    if (text(v.toObject(), "id") == teamId) return text(v.toObject(), "owner_id") == userId;
  return false;
}

// The team's people: its staff and the riders on its roster now.
bool ofTeam(const FakeBackend& b, const QString& teamId, const QString& userId) {
  if (teamId.isEmpty() || userId.isEmpty()) return false;
  if (fakeIsTeamStaff(b, teamId, userId)) return true;
  for (const QJsonValue& v : b.table(QStringLiteral("team_riders"))) {
    const QJsonObject r = v.toObject();
    if (text(r, "team_id") == teamId && text(r, "rider_id") == userId && text(r, "status") == u"active") return true;
  }
  return false;
}

bool inConversation(const FakeBackend& b, const QString& conversationId, const QString& userId) {
  if (conversationId.isEmpty() || userId.isEmpty()) return false;
  for (const QJsonValue& v : b.table(QStringLiteral("conversation_members")))
    if (text(v.toObject(), "conversation_id") == conversationId && text(v.toObject(), "rider_id") == userId)
      return true;
  return false;
}

// The team's rows written by its staff; `by`, when named, is the writer himself.
WritePolicy teamStaff(FakeBackend* b, const char* by = nullptr) {
  const QString byColumn = by ? key(by) : QString();
  const RowPolicy staff = [b](const QJsonObject& row, const QString& userId) {
    return fakeIsTeamStaff(*b, text(row, "team_id"), userId);
  };
  WritePolicy write = everyWrite(staff);
  write.insertCheck = [staff, byColumn](const QJsonObject& row, const QString& userId) {
    return staff(row, userId) && (byColumn.isEmpty() || row.value(byColumn).toString() == userId);
  };
  return write;
}

// A team gallery's rows: added by the team's people as themselves, managed by
// the one who added it or the team's staff; league admins do either.
WritePolicy gallery(FakeBackend* b, const char* by) {
  const QString byColumn = key(by);
  WritePolicy write;
  write.insertCheck = [b, byColumn](const QJsonObject& row, const QString& userId) {
    if (leagueAdmin(*b, userId)) return true;
    return row.value(byColumn).toString() == userId && ofTeam(*b, text(row, "team_id"), userId);
  };
  const RowPolicy manages = [b, byColumn](const QJsonObject& row, const QString& userId) {
    if (leagueAdmin(*b, userId)) return true;
    const QString teamId = text(row, "team_id");
    if (!ofTeam(*b, teamId, userId)) return false;
    return row.value(byColumn).toString() == userId || fakeIsTeamStaff(*b, teamId, userId);
  };
  write.updateUsing = manages;
  write.updateCheck = [manages, byColumn](const QJsonObject& before, const QJsonObject& after, const QString& userId) {
    return manages(after, userId) && text(before, "team_id") == text(after, "team_id") &&
           before.value(byColumn) == after.value(byColumn);
  };
  write.deleteUsing = manages;
  return write;
}

}  // namespace

void installFakeAppWriteRules(FakeBackend& backend) {
  FakeBackend* b = &backend;
  FakeRest& rest = backend.rest();

  for (const char* table : {"calendar_tokens", "event_rsvps", "notification_devices", "notification_preferences",
                            "rider_gallery", "rider_transfer_preferences", "rider_attribute_recompute_queue"})
    rest.setWritePolicy(key(table), ownRows("rider_id"));
  rest.setWritePolicy(QStringLiteral("scout_saved_searches"), ownRows("user_id"));
  rest.setWritePolicy(QStringLiteral("rider_follows"), ownRows("follower_id"));
  rest.setWritePolicy(QStringLiteral("rider_blocks"), ownRows("blocker_id"));
  // A Discord link is made by the linking function; its owner may unlink.
  WritePolicy unlink;
  unlink.deleteUsing = ownRows("rider_id").deleteUsing;
  rest.setWritePolicy(QStringLiteral("discord_links"), unlink);

  // A message is sent by a member of its conversation as himself; only its
  // sender edits it (or marks it deleted), and it stays his, where it was.
  WritePolicy messages;
  messages.insertCheck = [b](const QJsonObject& row, const QString& userId) {
    return !userId.isEmpty() && text(row, "sender_id") == userId &&
           inConversation(*b, text(row, "conversation_id"), userId);
  };
  messages.updateUsing = [](const QJsonObject& row, const QString& userId) {
    return !userId.isEmpty() && text(row, "sender_id") == userId;
  };
  messages.updateCheck = [](const QJsonObject& before, const QJsonObject& after, const QString& userId) {
    return !userId.isEmpty() && text(before, "sender_id") == userId && after.value(u"sender_id") == before.value(u"sender_id") &&
           after.value(u"conversation_id") == before.value(u"conversation_id") && after.value(u"id") == before.value(u"id");
  };
  rest.setWritePolicy(QStringLiteral("messages"), messages);

  // A ticket is filed by the person himself and worked by league staff.
  WritePolicy tickets;
  tickets.insertCheck = ownRows("rider_id").insertCheck;
  tickets.updateUsing = [b](const QJsonObject&, const QString& userId) {
    return !userId.isEmpty() && fakeIsLeagueStaff(fakeLeagueRoles(*b, userId));
  };
  tickets.updateCheck = [b](const QJsonObject& before, const QJsonObject& after, const QString& userId) {
    return !userId.isEmpty() && fakeIsLeagueStaff(fakeLeagueRoles(*b, userId)) &&
           text(before, "rider_id") == text(after, "rider_id");
  };
  rest.setWritePolicy(QStringLiteral("feedback_tickets"), tickets);

  // The team's own rows.
  rest.setWritePolicy(QStringLiteral("team_vision"), teamStaff(b, "updated_by"));
  rest.setWritePolicy(QStringLiteral("team_trophies"), teamStaff(b));
  rest.setWritePolicy(QStringLiteral("rider_watchlist"), teamStaff(b, "marked_by"));
  rest.setWritePolicy(QStringLiteral("team_gallery_items"), gallery(b, "uploaded_by"));
  rest.setWritePolicy(QStringLiteral("team_gallery_folders"), gallery(b, "created_by"));
  // The hosted table's columns: a write of any other is refused (PGRST204),
  // so no client stores columns of its own making on a row everyone reads.
  rest.declareColumns(QStringLiteral("teams"),
                      {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("tag"), QStringLiteral("owner_id"),
                       QStringLiteral("description"), QStringLiteral("manifesto"), QStringLiteral("language"),
                       QStringLiteral("commitment"), QStringLiteral("requirements"), QStringLiteral("is_recruiting"),
                       QStringLiteral("logo_url"), QStringLiteral("banner_url"), QStringLiteral("card_design"),
                       QStringLiteral("kit_away"), QStringLiteral("division_id"), QStringLiteral("league_status"),
                       QStringLiteral("total_points"), QStringLiteral("career_winnings"),
                       QStringLiteral("founded_year"), QStringLiteral("dissolved_at"), QStringLiteral("created_at")});
  // A team is founded through its procedure; its owner edits its own fields.
  rest.setServerColumns(QStringLiteral("teams"),
                        {QStringLiteral("id"), QStringLiteral("owner_id"), QStringLiteral("total_points"),
                         QStringLiteral("career_winnings"), QStringLiteral("division_id"),
                         QStringLiteral("league_status"), QStringLiteral("dissolved_at"),
                         QStringLiteral("founded_year"), QStringLiteral("created_at")});
  WritePolicy teams;
  teams.updateUsing = [b](const QJsonObject& row, const QString& userId) {
    return ownsTeam(*b, text(row, "id"), userId) && !isSet(row, "dissolved_at");
  };
  teams.updateCheck = [](const QJsonObject& before, const QJsonObject& after, const QString& userId) {
    return !userId.isEmpty() && text(before, "owner_id") == userId && text(after, "owner_id") == userId;
  };
  rest.setWritePolicy(QStringLiteral("teams"), teams);

  // The league's own settings and notices.
  const RowPolicy admins = [b](const QJsonObject&, const QString& userId) { return leagueAdmin(*b, userId); };
  WritePolicy settings = everyWrite(admins);
  settings.deleteUsing = nullptr;
  rest.setWritePolicy(QStringLiteral("league_settings"), settings);
  WritePolicy announcements = everyWrite(admins);
  announcements.insertCheck = [b](const QJsonObject& row, const QString& userId) {
    return leagueAdmin(*b, userId) && (!isSet(row, "created_by") || text(row, "created_by") == userId);
  };
  rest.setWritePolicy(QStringLiteral("system_announcements"), announcements);
  // An application is filed pending by the rider himself; he may then only
  // withdraw it while it waits, and the withdrawal writes its status alone.
  // The team's reviewers decide it (its status and review time); league
  // admins may do either.
  const auto reviews = [b](const QString& teamId, const QString& userId) {
    if (userId.isEmpty() || teamId.isEmpty()) return false;
    if (ownsTeam(*b, teamId, userId)) return true;
    for (const QJsonValue& v : b->table(QStringLiteral("rider_roles"))) {
      const QJsonObject r = v.toObject();
      if (text(r, "rider_id") == userId && text(r, "scope_type") == u"team" && text(r, "scope_id") == teamId &&
          (text(r, "role") == u"manager" || text(r, "role") == u"deputy_manager"))
        return true;
    }
    return false;
  };
  WritePolicy applications;
  applications.insertCheck = [](const QJsonObject& row, const QString& userId) {
    return !userId.isEmpty() && text(row, "rider_id") == userId && text(row, "status") == u"pending";
  };
  applications.updateUsing = [b, reviews](const QJsonObject& row, const QString& userId) {
    if (userId.isEmpty()) return false;
    return (text(row, "rider_id") == userId && text(row, "status") == u"pending") ||
           reviews(text(row, "team_id"), userId) || leagueAdmin(*b, userId);
  };
  applications.updateCheck = [b, reviews](const QJsonObject& before, const QJsonObject& after, const QString& userId) {
    if (userId.isEmpty()) return false;
    if (leagueAdmin(*b, userId)) return true;
    if (reviews(text(before, "team_id"), userId))
      return onlyChanged(before, after, {QStringLiteral("status"), QStringLiteral("reviewed_at")});
    return text(before, "rider_id") == userId && text(before, "status") == u"pending" &&
           text(after, "status") == u"withdrawn" && onlyChanged(before, after, {QStringLiteral("status")});
  };
  applications.deleteUsing = admins;
  rest.setWritePolicy(QStringLiteral("team_applications"), applications);
  WritePolicy news;
  news.insertCheck = [b](const QJsonObject& row, const QString& userId) {
    if (userId.isEmpty()) return false;
    const QSet<QString> roles = fakeLeagueRoles(*b, userId);
    const bool supportOnly = roles.size() == 1 && roles.contains(QStringLiteral("support"));
    return fakeIsLeagueStaff(roles) && !supportOnly && (!isSet(row, "author_id") || text(row, "author_id") == userId);
  };
  rest.setWritePolicy(QStringLiteral("qor_news"), news);

  // What the claims, the ratings and the market keep of a rider.
  rest.setServerColumns(QStringLiteral("riders"), {QStringLiteral("zwift_id"), QStringLiteral("zrs"),
                                                   QStringLiteral("qor_score"), QStringLiteral("is_free_agent")});
}

}  // namespace qor::test
