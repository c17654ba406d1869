/*
 * Plays the Discord side of the backend: linking riders, the calls about their link and settings,
 * and a record of what would have been posted or delivered. All state lives in backend tables; a
 * rider is linked when "discord_links" has a row for them, and the first row of "discord_server"
 * tells whether Discord is live. A link begins with a stored token, which the link page spends to
 * add a link row and an account row. Deliveries and team posts are only rows too, and nothing
 * leaves the process. The installed handlers keep a reference to the backend, so it must outlive
 * them.
 */
#include "tests/support/fake_backend/fake_discord.h"

#include "lib/base/clock.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_rpc.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>

#include <algorithm>

namespace qor::test {

namespace {

// Anything but a JSON string, such as null, a number or a missing column, reads as empty text, so
// callers need only one test for "not there".
QString text(const QJsonObject& row, const char* key) {
  const QJsonValue v = row.value(QLatin1StringView(key));
  return v.isString() ? v.toString() : QString();
}

// Returns a copy of the first matching row, so changing it does not change the table. An empty
// riderId would match a row without a "rider_id", one reason why the handlers turn away callers
// without a user id first.
std::optional<QJsonObject> rowOf(const FakeBackend& backend, const char* table, const QString& riderId) {
  for (const QJsonValue& v : backend.table(QString::fromLatin1(table)))
    if (text(v.toObject(), "rider_id") == riderId) return v.toObject();
  return std::nullopt;
}

// Only the link row counts. An account row alone does not make a rider linked, and a linked rider
// may have no account row.
bool linked(const FakeBackend& backend, const QString& riderId) {
  return rowOf(backend, "discord_links", riderId).has_value();
}

// Without a row the result is an empty object, whose "live" reads as false: Discord is off until a
// test fills the table.
QJsonObject server(const FakeBackend& backend) {
  const QJsonArray rows = backend.table(QStringLiteral("discord_server"));
  return rows.isEmpty() ? QJsonObject{} : rows.first().toObject();
}

FakeReply refused() {
  return FakeReply::restError(403, QStringLiteral("42501"), QStringLiteral("permission denied"));
}

FakeReply myLink(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  const QString name = QStringLiteral("fn_discord_my_link");
  // The helper returns a reply when the parameters are not the named ones, and that reply goes
  // straight back. As in the other procedures here, this precedes the sign-in test.
  if (auto bad = fakeUnlessCalledWith(name, args, {})) return *bad;
  if (request.userId.isEmpty()) return refused();
  const QJsonObject live = server(backend);
  QJsonObject answer{{QStringLiteral("linked"), linked(backend, request.userId)},
                     {QStringLiteral("available"), live.value(u"live").toBool()},
                     {QStringLiteral("online_count"), live.value(u"online_count")}};
  // A rider without a link gets just the three fields above; the account and preference fields are
  // present only for a linked one.
  if (!linked(backend, request.userId)) return FakeReply::json(answer);
  // Missing rows become empty objects, so a link without account or preferences still gets an
  // answer, made of the defaults below.
  const QJsonObject account = rowOf(backend, "discord_accounts", request.userId).value_or(QJsonObject{});
  const QJsonObject prefs = rowOf(backend, "notification_preferences", request.userId).value_or(QJsonObject{});
  answer.insert(QStringLiteral("discord_username"), account.value(u"discord_username"));
  const QString guild = text(live, "guild_id");
  // The explicit QString turns the + expression into a plain string, which the JSON value needs if
  // + yields a string builder.
  if (!guild.isEmpty()) answer.insert(QStringLiteral("open_url"), QString(QStringLiteral("https://discord.com/channels/") + guild));
  // Only a stored boolean overrides the default of true; null or a missing column leaves messages
  // on. fakeDiscordDeliverMessage() follows the same rule, so the two have to change together.
  const QJsonValue dm = prefs.value(u"discord_dm_enabled");
  answer.insert(QStringLiteral("dm_enabled"), dm.isBool() ? dm : QJsonValue(true));
  const QJsonValue presence = prefs.value(u"discord_presence_visible");
  answer.insert(QStringLiteral("presence_visible"), presence.isBool() ? presence : QJsonValue(true));
  answer.insert(QStringLiteral("dm_blocked"), account.value(u"dm_blocked").toBool());
  answer.insert(QStringLiteral("dm_blocked_reason"), account.value(u"dm_blocked_reason"));
  return FakeReply::json(answer);
}

const QString kStarts = QStringLiteral("discord_link_starts");
// Ten minutes, the time the page for an expired link tells the user.
constexpr qint64 kStartLifetimeSeconds = 600;

// A start token for the caller: what the connect address carries to the
// link page, which learns from it alone whose link it makes (the browser
// that opens the page is not signed in), so it is random and used once.
FakeReply beginLink(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_discord_begin_link"), args, {})) return *bad;
  if (request.userId.isEmpty()) return refused();
  // Refused before a token is made, so no start row is left behind while Discord is off.
  if (!server(backend).value(u"live").toBool())
    return FakeReply::restError(400, QStringLiteral("P0001"), QStringLiteral("Discord is not live yet"));
  // The size has to be a multiple of 4, since the buffer is filled as 32-bit words: 24 bytes are 6
  // words. With a size such as 26, the last two bytes would stay uninitialized. 24 bytes also
  // encode to exactly 32 base64 characters.
  QByteArray random(24, Qt::Uninitialized);
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
  // The URL alphabet has no "+", "/" or "=", so the token can stand in a query as it is.
  const QString token = QString::fromLatin1(random.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
  QJsonArray starts = backend.table(kStarts);
  // Earlier tokens of the same rider stay in the table, and each remains good until it is used or
  // runs out. The time is written in the format that discordLinkPage() parses.
  starts.append(QJsonObject{{QStringLiteral("token"), token},
                            {QStringLiteral("rider_id"), request.userId},
                            {QStringLiteral("created_at"), qor::clock().nowDateTime().toUTC().toString(Qt::ISODateWithMs)},
                            {QStringLiteral("used"), false}});
  backend.setTable(kStarts, starts);
  return FakeReply::json(token);
}

// Title and line are put into the HTML unchanged, so they must be text that needs no escaping; the
// callers here pass literals.
FakeReply linkPage(const QString& title, const QString& line, int status) {
  const QString page = QStringLiteral("<!doctype html><html><head><meta charset=\"utf-8\"><title>") + title +
                       QStringLiteral("</title></head><body><h1>") + title + QStringLiteral("</h1><p>") + line +
                       QStringLiteral("</p></body></html>\n");
  return FakeReply::text(page.toUtf8(), status, "text/html; charset=utf-8");
}

// The Discord side of the account a finished link leaves: the rider's name as a Discord user name.
QString discordNameOf(const FakeBackend& backend, const QString& riderId) {
  for (const QJsonValue& v : backend.table(QStringLiteral("riders"))) {
    const QJsonObject r = v.toObject();
    if (text(r, "id") != riderId) continue;
    // "Red Rider" becomes "red.rider". Only spaces are replaced, one dot for each, and other
    // characters stay.
    const QString name = text(r, "display_name").trimmed().toLower().replace(u' ', u'.');
    if (!name.isEmpty()) return name;
  }
  // Reached when the rider has no row or only a blank display name, so an account always gets some
  // user name.
  return QStringLiteral("qorvane.rider");
}

// "/functions/v1/discord-link?start=<token>", the page the connect address
// opens. The hosted one sends the browser on to Discord's consent screen and
// records the link when Discord sends it back; with no Discord here, the page
// records the link at once for the rider the token was issued to.
FakeReply discordLinkPage(FakeBackend& backend, const FakeRequest& request) {
  // The rider comes from the token's row and not from request.userId, which this page does not
  // read.
  const QString token = request.queryValue(u"start");
  QJsonArray starts = backend.table(kStarts);
  for (qsizetype i = 0; i < starts.size(); ++i) {
    QJsonObject start = starts.at(i).toObject();
    // The empty test keeps a request without "start" from matching a row that has no token text.
    if (token.isEmpty() || text(start, "token") != token) continue;
    const QDateTime issued = QDateTime::fromString(text(start, "created_at"), Qt::ISODateWithMs);
    // An unreadable issue time counts as expired. secsTo() gives whole seconds and the comparison
    // is strict, so a token still works at 600 seconds and fails at 601.
    const bool expired = !issued.isValid() || issued.secsTo(qor::clock().nowDateTime()) > kStartLifetimeSeconds;
    // The token was found but is spent or too old; leaving the loop gives the same page as an
    // unknown token.
    if (start.value(u"used").toBool() || expired) break;
    // The token is marked and stored before the link is made, and also when the rider turns out to
    // be linked already, so opening the same address again shows the expired page.
    start.insert(QStringLiteral("used"), true);
    starts.replace(i, start);
    backend.setTable(kStarts, starts);
    const QString rider = text(start, "rider_id");
    // fakeCompleteDiscordLink() appends without looking, so this test prevents a second link row.
    // A rider who is already linked still sees the success page.
    if (!linked(backend, rider)) fakeCompleteDiscordLink(backend, rider, discordNameOf(backend, rider));
    return linkPage(QStringLiteral("Discord linked"),
                    QStringLiteral("Your Qorvane Dizuro account is linked to Discord. You can close this page and go "
                                   "back to the app."),
                    200);
  }
  return linkPage(QStringLiteral("This link has expired"),
                  QStringLiteral("Start linking again from Qorvane Dizuro: each link works once, for ten minutes."), 400);
}

FakeReply nudge(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_discord_nudge_link"), args, {QStringLiteral("p_rider")}))
    return *bad;
  if (request.userId.isEmpty()) return refused();
  const QString rider = args.value(u"p_rider").toString();
  // A rider can be nudged once in all, whoever asks: the first call answers true, and later ones
  // from any caller answer false. A linked rider is not nudged.
  if (linked(backend, rider) || rowOf(backend, "discord_nudges", rider)) return FakeReply::json(false);
  QJsonArray nudges = backend.table(QStringLiteral("discord_nudges"));
  nudges.append(QJsonObject{{QStringLiteral("rider_id"), rider}, {QStringLiteral("by"), request.userId}});
  backend.setTable(QStringLiteral("discord_nudges"), nudges);
  return FakeReply::json(true);
}

FakeReply testDm(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_discord_send_test_dm"), args, {})) return *bad;
  if (request.userId.isEmpty()) return refused();
  // No message is sent or recorded. The answer tells only whether the caller is linked, and
  // neither a blocked account nor the preferences change it.
  return FakeReply::json(linked(backend, request.userId));
}

// A null answer covers several cases alike: the caller is no member, nobody else is in the
// conversation, or no other member has a link with a Discord user id.
FakeReply dmPeer(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_discord_dm_peer"), args, {QStringLiteral("p_conversation")}))
    return *bad;
  if (request.userId.isEmpty()) return refused();
  const QString conversation = args.value(u"p_conversation").toString();
  // Only a member of the conversation learns where its other person is.
  bool member = false;
  for (const QJsonValue& v : backend.table(QStringLiteral("conversation_members")))
    member = member || (text(v.toObject(), "conversation_id") == conversation &&
                        text(v.toObject(), "rider_id") == request.userId);
  if (!member) return FakeReply::json(QJsonValue::Null);
  for (const QJsonValue& v : backend.table(QStringLiteral("conversation_members"))) {
    // Inside this loop the name means the row and hides the flag above, which has done its work by
    // now.
    const QJsonObject member = v.toObject();
    const QString rider = text(member, "rider_id");
    if (text(member, "conversation_id") != conversation || rider == request.userId || !linked(backend, rider))
      continue;
    const QString user = text(rowOf(backend, "discord_accounts", rider).value_or(QJsonObject{}), "discord_user_id");
    // A linked member without a Discord user id is passed over and the search goes on. In a
    // conversation of more than two, the first suitable member in table order is the answer.
    if (!user.isEmpty()) return FakeReply::json(QString(QStringLiteral("https://discord.com/users/") + user));
  }
  return FakeReply::json(QJsonValue::Null);
}

FakeReply ridersLinked(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (auto bad =
          fakeUnlessCalledWith(QStringLiteral("fn_riders_discord_linked"), args, {QStringLiteral("p_riders")}))
    return *bad;
  if (request.userId.isEmpty()) return refused();
  // A value that is not an array becomes an empty one, and the answer is then an empty list.
  const QJsonArray riders = args.value(u"p_riders").toArray();
  // 100 riders are accepted, 101 are refused as a whole.
  if (riders.size() > 100)
    return FakeReply::restError(400, QStringLiteral("P0001"), QStringLiteral("at most 100 riders at a time"));
  QJsonArray out;
  // One entry for each one asked, in the same order and with repeats kept. A rider without a link
  // is listed as false rather than left out.
  for (const QJsonValue& v : riders)
    out.append(QJsonObject{{QStringLiteral("rider_id"), v}, {QStringLiteral("linked"), linked(backend, v.toString())}});
  return FakeReply::json(out);
}

FakeReply stageLinks(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_stage_discord_links"), args, {QStringLiteral("p_stage")}))
    return *bad;
  if (request.userId.isEmpty()) return refused();
  // The answer depends on the caller alone: "p_stage" must be named in the call, but its value is
  // not read.
  return FakeReply::json(QJsonObject{{QStringLiteral("linked"), linked(backend, request.userId)}});
}

FakeReply setMute(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_set_conversation_discord_mute"), args,
                                      {QStringLiteral("p_conversation"), QStringLiteral("p_muted")}))
    return *bad;
  if (request.userId.isEmpty()) return refused();
  QJsonArray members = backend.table(QStringLiteral("conversation_members"));
  // Runs by index because the changed row has to be put back in its place.
  for (qsizetype i = 0; i < members.size(); ++i) {
    QJsonObject m = members.at(i).toObject();
    // Only the caller's own membership can change. Someone who is no member changes no row and
    // still gets the null answer.
    if (text(m, "conversation_id") != args.value(u"p_conversation").toString() || text(m, "rider_id") != request.userId)
      continue;
    // Anything but a JSON true is stored as false, that is, as not muted.
    // fakeDiscordDeliverMessage() reads this flag.
    m.insert(QStringLiteral("discord_muted"), args.value(u"p_muted").toBool());
    // The row was a copy, so without this step the change would be lost.
    members.replace(i, m);
  }
  backend.setTable(QStringLiteral("conversation_members"), members);
  return FakeReply::json(QJsonValue::Null);
}

FakeReply adminStatus(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_admin_discord_status"), args, {})) return *bad;
  if (request.userId.isEmpty()) return refused();
  // The rider count is the number of link rows. Nothing here queues or fails, so "pending",
  // "failed" and "errors" are fixed.
  return FakeReply::json(QJsonObject{{QStringLiteral("linked_riders"), backend.table(QStringLiteral("discord_links")).size()},
                                     {QStringLiteral("pending"), 0},
                                     {QStringLiteral("failed"), 0},
                                     {QStringLiteral("sync_active"), server(backend).value(u"live").toBool()},
                                     {QStringLiteral("errors"), QJsonArray{}}});
}

// The shared answer of the two admin calls that report a number. The caller works out n
// beforehand, so it must be cheap and change nothing, since the call may still be refused.
FakeReply count(const QString& name, qsizetype n, const QJsonObject& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(name, args, {})) return *bad;
  if (request.userId.isEmpty()) return refused();
  return FakeReply::json(static_cast<qint64>(n));
}

}  // namespace

// Appends without checking for an earlier link, so call it only for a rider who is not linked.
// After a second call rowOf() would still find the first account, and the new user name would have
// no effect.
void fakeCompleteDiscordLink(FakeBackend& backend, const QString& riderId, const QString& username) {
  QJsonArray links = backend.table(QStringLiteral("discord_links"));
  // "linked_at" holds the word "now" and not a time, so it cannot be parsed as one.
  links.append(QJsonObject{{QStringLiteral("rider_id"), riderId}, {QStringLiteral("linked_at"), QStringLiteral("now")}});
  backend.setTable(QStringLiteral("discord_links"), links);
  QJsonArray accounts = backend.table(QStringLiteral("discord_accounts"));
  // All accounts made here share one Discord user id, so it does not tell riders apart. Without
  // "dm_blocked" and "suspended" the account counts as neither.
  accounts.append(QJsonObject{{QStringLiteral("rider_id"), riderId},
                              {QStringLiteral("discord_username"), username},
                              {QStringLiteral("discord_user_id"), QStringLiteral("900000000000000001")}});
  backend.setTable(QStringLiteral("discord_accounts"), accounts);
}

bool fakeTeamOnLeagueDiscord(const FakeBackend& backend, const QString& teamId) {
  const QJsonObject league = server(backend);
  const QString guild = text(league, "guild_id");
  // Only a stored true counts as live. The guild must not be empty, as a team row without one
  // would otherwise match a server without one.
  if (teamId.isEmpty() || league.value(u"live") != QJsonValue(true) || guild.isEmpty()) return false;
  for (const QJsonValue& v : backend.table(QStringLiteral("team_discord"))) {
    const QJsonObject row = v.toObject();
    // The team's row must name the league's own guild and have a general channel: with league
    // guild "g1", a team row for "g2" does not count, nor does one for "g1" with an empty
    // "general_id".
    if (text(row, "team_id") == teamId && text(row, "guild_id") == guild && !text(row, "general_id").isEmpty())
      return true;
  }
  return false;
}

bool fakeDiscordTeamPost(FakeBackend& backend, const QString& teamId, const QString& content, const QString& by) {
  // When the team has no channel to post to, nothing is recorded and false tells the caller so.
  if (!fakeTeamOnLeagueDiscord(backend, teamId)) return false;
  QJsonArray posts = backend.table(QStringLiteral("discord_posts"));
  posts.append(QJsonObject{{QStringLiteral("team_id"), teamId},
                           {QStringLiteral("channel"), QStringLiteral("general")},
                           {QStringLiteral("content"), content},
                           {QStringLiteral("by"), by},
                           {QStringLiteral("posted_at"), clock().nowDateTime().toUTC().toString(Qt::ISODateWithMs)}});
  backend.setTable(QStringLiteral("discord_posts"), posts);
  return true;
}

// Adds one row per recipient: if A writes to B and C, both linked, and C has muted the
// conversation, only B gets one. While Discord is not live the message is dropped and not kept for
// later.
void fakeDiscordDeliverMessage(FakeBackend& backend, const QJsonObject& message) {
  if (!server(backend).value(u"live").toBool()) return;
  const QString conversation = text(message, "conversation_id");
  const QString sender = text(message, "sender_id");
  QJsonArray deliveries = backend.table(QStringLiteral("discord_deliveries"));
  // Kept to see at the end whether a row was added.
  const qsizetype before = deliveries.size();
  for (const QJsonValue& v : backend.table(QStringLiteral("conversation_members"))) {
    const QJsonObject member = v.toObject();
    const QString rider = text(member, "rider_id");
    // The sender, riders without a link and members who muted this conversation are skipped before
    // their account is looked up.
    if (text(member, "conversation_id") != conversation || rider == sender || !linked(backend, rider) ||
        member.value(u"discord_muted").toBool())
      continue;
    const QJsonObject account = rowOf(backend, "discord_accounts", rider).value_or(QJsonObject{});
    const QJsonValue dm =
        rowOf(backend, "notification_preferences", rider).value_or(QJsonObject{}).value(u"discord_dm_enabled");
    // Only an explicit false turns messages off, so a rider without preferences still gets them. A
    // missing account row gives an empty user id and is skipped here.
    if (text(account, "discord_user_id").isEmpty() || account.value(u"dm_blocked").toBool() || dm == QJsonValue(false))
      continue;
    deliveries.append(
        QJsonObject{{QStringLiteral("message_id"), message.value(u"id")},
                    {QStringLiteral("conversation_id"), conversation},
                    {QStringLiteral("rider_id"), rider},
                    {QStringLiteral("discord_user_id"), text(account, "discord_user_id")},
                    {QStringLiteral("delivered_at"), clock().nowDateTime().toUTC().toString(Qt::ISODateWithMs)}});
  }
  // Without a recipient the table is not written at all.
  if (deliveries.size() != before) backend.setTable(QStringLiteral("discord_deliveries"), deliveries);
}

void installFakeDiscord(FakeBackend& backend) {
  // What the league's bot posted and delivered: its own records, read by no client.
  for (const char* table : {"discord_posts", "discord_deliveries"}) {
    const QString name = QString::fromLatin1(table);
    // A table is created only when it is missing, so rows a test put in before the install are
    // kept.
    if (!backend.rest().hasTable(name)) backend.setTable(name, QJsonArray{});
    backend.rest().closeToClients(name);
  }
  backend.rest().closeToClients(QStringLiteral("discord_accounts"));
  backend.rest().closeToClients(QStringLiteral("discord_server"));
  backend.rest().closeToClients(QStringLiteral("discord_nudges"));
  if (!backend.rest().hasTable(kStarts)) backend.setTable(kStarts, {});
  backend.rest().closeToClients(kStarts);
  backend.onFunction(QStringLiteral("discord-link"),
                     [&backend](const FakeRequest& request) { return discordLinkPage(backend, request); });
  const QString prefs = QStringLiteral("notification_preferences");
  if (!backend.rest().hasTable(prefs)) backend.setTable(prefs, QJsonArray{});
  // One preference row belongs to one rider, which is how rowOf() looks it up.
  backend.rest().setPrimaryKey(prefs, {QStringLiteral("rider_id")});
  // The backend keeps a suspended account's link: its delete removes no row.
  backend.onRoute("DELETE", QStringLiteral("/rest/v1/discord_links"),
                  [&backend](const FakeRequest& request) -> std::optional<FakeReply> {
                    const auto account = rowOf(backend, "discord_accounts", request.userId);
                    // Returning nullopt gives no answer from this route and leaves the delete to
                    // the backend. Only a suspended account is answered here, with an empty list
                    // standing for no rows removed.
                    if (!account || !account->value(u"suspended").toBool()) return std::nullopt;
                    return FakeReply::json(QJsonArray{});
                  });
  // Fits a handler of this file to onRpc(). The handler is captured by value, since this lambda
  // and its parameters are gone when a call arrives, and a plain function pointer is enough
  // because the handlers keep no state of their own.
  const auto on = [&backend](const char* name, FakeReply (*handler)(FakeBackend&, const QJsonObject&, const FakeRequest&)) {
    backend.onRpc(QString::fromLatin1(name), [&backend, handler](const QJsonObject& args, const FakeRequest& request) {
      return handler(backend, args, request);
    });
  };
  on("fn_discord_my_link", &myLink);
  on("fn_discord_begin_link", &beginLink);
  on("fn_discord_nudge_link", &nudge);
  on("fn_discord_send_test_dm", &testDm);
  on("fn_discord_dm_peer", &dmPeer);
  on("fn_riders_discord_linked", &ridersLinked);
  on("fn_stage_discord_links", &stageLinks);
  on("fn_set_conversation_discord_mute", &setMute);
  on("fn_admin_discord_status", &adminStatus);
  // No delivery ever fails here, so the number to retry is always 0.
  backend.onRpc(QStringLiteral("fn_admin_discord_retry_failed"),
                [](const QJsonObject& args, const FakeRequest& request) {
                  return count(QStringLiteral("fn_admin_discord_retry_failed"), 0, args, request);
                });
  // Nothing is synced. The answer is the number of link rows, read at each call and not at install
  // time.
  backend.onRpc(QStringLiteral("fn_admin_discord_resync_all"),
                [&backend](const QJsonObject& args, const FakeRequest& request) {
                  return count(QStringLiteral("fn_admin_discord_resync_all"),
                               backend.table(QStringLiteral("discord_links")).size(), args, request);
                });
}

}  // namespace qor::test
