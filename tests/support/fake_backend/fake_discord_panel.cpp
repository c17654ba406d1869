/*
 * Registers one remote procedure that tells a signed-in rider which Discord links his team has. A
 * call runs through a fixed chain: parameter names, then membership of the team, then whether the
 * team is on the league's Discord, and only then the team's row is turned into links. Clients get
 * no direct access to the "team_discord" table, so tests seed it through the backend. Refusals and
 * null are different answers: the first is for the caller, the second for the team.
 */
#include "tests/support/fake_backend/fake_discord_panel.h"

#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_discord.h"
#include "tests/support/fake_backend/fake_rpc.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace qor::test {

namespace {

const QString kProcedure = QStringLiteral("fn_team_discord_panel");

// A value that is not a string reads as empty, so a channel id stored as a number gives no link.
QString text(const QJsonObject& row, const char* key) {
  const QJsonValue v = row.value(QLatin1StringView(key));
  return v.isString() ? v.toString() : QString();
}

// The owner counts through the team's own row, so he needs no row in "team_riders".
bool onTeam(const FakeBackend& backend, const QString& userId, const QString& teamId) {
  for (const QJsonValue& v : backend.table(QStringLiteral("teams"))) {
    const QJsonObject team = v.toObject();
    if (text(team, "id") == teamId && text(team, "owner_id") == userId) return true;
  }
  for (const QJsonValue& v : backend.table(QStringLiteral("team_riders"))) {
    const QJsonObject row = v.toObject();
    // A row without a status, or with a null one, counts as active; "pending", for example, does
    // not.
    const QJsonValue status = row.value(QStringLiteral("status"));
    if (text(row, "rider_id") == userId && text(row, "team_id") == teamId &&
        (status.isUndefined() || status.isNull() || status.toString() == u"active"))
      return true;
  }
  return false;
}

bool linked(const FakeBackend& backend, const QString& userId) {
  const QJsonArray links = backend.table(QStringLiteral("discord_links"));
  return std::any_of(links.begin(), links.end(),
                     [&](const QJsonValue& v) { return text(v.toObject(), "rider_id") == userId; });
}

// Guild "10" and channel "20" give an address ending in "10/20". With either id empty the answer
// is null, as half an address would open nothing.
QJsonValue link(const QString& guild, const QString& channel) {
  if (guild.isEmpty() || channel.isEmpty()) return QJsonValue::Null;
  return QString(QStringLiteral("https://discord.com/channels/") + guild + u'/' + channel);
}

FakeReply panel(const FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = fakeUnlessCalledWith(kProcedure, args, {QStringLiteral("p_team")})) return *refused;
  const QString teamId = args.value(u"p_team").toString();
  // Membership is checked before the team's Discord state, so an outsider gets the refusal and
  // learns nothing from a null.
  if (request.userId.isEmpty() || !onTeam(backend, request.userId, teamId))
    return FakeReply::restError(403, QStringLiteral("42501"), QStringLiteral("not a member of this team"));
  // Channels the league's bot has not made on its live server are no channels.
  if (!fakeTeamOnLeagueDiscord(backend, teamId)) return FakeReply::json(QJsonValue::Null);
  for (const QJsonValue& v : backend.table(QStringLiteral("team_discord"))) {
    const QJsonObject row = v.toObject();
    if (text(row, "team_id") != teamId) continue;
    const QString guild = text(row, "guild_id");
    return FakeReply::json(QJsonObject{{QStringLiteral("team_id"), teamId},
                                       {QStringLiteral("linked"), linked(backend, request.userId)},
                                       {QStringLiteral("general_url"), link(guild, text(row, "general_id"))},
                                       {QStringLiteral("staff_url"), link(guild, text(row, "staff_id"))},
                                       {QStringLiteral("voice_url"), link(guild, text(row, "voice_id"))},
                                       {QStringLiteral("one_to_one_url"), link(guild, text(row, "one_to_one_id"))}});
  }
  return FakeReply::json(QJsonValue::Null);
}

}  // namespace

void installFakeDiscordPanel(FakeBackend& backend) {
  // Only the procedures below read and write these rows.
  backend.rest().closeToClients(QStringLiteral("team_discord"));
  backend.onRpc(kProcedure, [&backend](const QJsonObject& args, const FakeRequest& request) {
    return panel(backend, args, request);
  });
}

}  // namespace qor::test
