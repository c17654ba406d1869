/*
 * Runs the compose procedures against the fake's tables. Each handler checks sign-in first, then
 * that the targets exist, the caller's power and the arguments, and builds a recipient list that
 * deliver turns into mail rows. Tables come back as copies, so a change counts only once it is
 * written with setTable or addFakeMail. The answers report how many riders were reached, which
 * leaves out the sender.
 */
#include "tests/support/fake_backend/fake_compose.h"

#include "lib/base/clock.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_mail.h"
#include "tests/support/fake_backend/fake_roster.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <optional>

namespace qor::test {

namespace {

QString s(const char* text) {
  return QString::fromLatin1(text);
}

// A missing key or a value that is not text reads as an empty string, so callers that compare ids
// must guard against an empty id matching an absent field.
QString text(const QJsonObject& row, const char* key) {
  return row.value(QLatin1String(key)).toString();
}

// P0001 is the code PostgreSQL gives an exception raised by a procedure; the two helpers below use
// its codes for insufficient privilege and for no data found.
FakeReply refuse(const QString& message) {
  return FakeReply::restError(400, s("P0001"), message);
}

FakeReply denied(const QString& message) {
  return FakeReply::restError(403, s("42501"), message);
}

FakeReply missing(const QString& message) {
  return FakeReply::restError(404, s("P0002"), message);
}

std::optional<QJsonObject> rowById(const QJsonArray& rows, const QString& id) {
  for (const QJsonValue& row : rows)
    if (text(row.toObject(), "id") == id) return row.toObject();
  return std::nullopt;
}

// UTC text with milliseconds has a fixed width, so these stamps sort as text in time order.
QString nowText() {
  return clock().nowDateTime().toUTC().toString(Qt::ISODateWithMs);
}

// The empty-user check matters because a team without an owner also reads as an empty "owner_id".
// The row must carry "dissolved_at" as an explicit null: an absent field is undefined, not null,
// and the team then does not count as owned.
bool owns(const FakeBackend& b, const QString& team, const QString& userId) {
  const std::optional<QJsonObject> row = rowById(b.table(s("teams")), team);
  return row && !userId.isEmpty() && text(*row, "owner_id") == userId && row->value(s("dissolved_at")).isNull();
}

// Ownership is enough on its own; the capability is looked up only for callers who do not own the
// team.
bool mayFor(FakeBackend& b, const FakeRequest& request, const QString& team, const QString& capability) {
  return owns(b, team, request.userId) || fakeCallerHolds(b, request, team, capability);
}

// The team's riders on its active roster, in roster order.
QStringList rosterOf(const FakeBackend& b, const QString& team) {
  QStringList out;
  for (const QJsonValue& v : b.table(s("team_riders"))) {
    const QJsonObject r = v.toObject();
    // A row with no status, or a null one, counts as active; another text, such as "left", keeps
    // the rider off. A rider listed twice for the team appears once, at the first place.
    const QJsonValue status = r.value(s("status"));
    if (text(r, "team_id") == team && (status.isUndefined() || status.isNull() || status.toString() == u"active") &&
        !out.contains(text(r, "rider_id")))
      out << text(r, "rider_id");
  }
  return out;
}

// Takes the first row whose status is written out as "active". A row without a status, which
// rosterOf accepts, gives no team here.
std::optional<QString> teamOf(const FakeBackend& b, const QString& rider) {
  for (const QJsonValue& v : b.table(s("team_riders"))) {
    const QJsonObject r = v.toObject();
    if (text(r, "rider_id") == rider && text(r, "status") == u"active") return text(r, "team_id");
  }
  return std::nullopt;
}

QString nameOf(const FakeBackend& b, const QString& rider) {
  const std::optional<QJsonObject> row = rowById(b.table(s("riders")), rider);
  return row ? text(*row, "display_name") : QString();
}

QString teamName(const FakeBackend& b, const QString& team) {
  const std::optional<QJsonObject> row = rowById(b.table(s("teams")), team);
  return row ? text(*row, "name") : QString();
}

// Only a league-scope role counts; an "admin" row with another scope does not. The early return
// keeps an empty user id from matching a role row that has no "rider_id".
bool isLeagueAdmin(const FakeBackend& b, const QString& userId) {
  if (userId.isEmpty()) return false;
  for (const QJsonValue& v : b.table(s("rider_roles"))) {
    const QJsonObject r = v.toObject();
    if (text(r, "rider_id") == userId && text(r, "scope_type") == u"league" &&
        (text(r, "role") == u"admin" || text(r, "role") == u"executive_staff"))
      return true;
  }
  return false;
}

// A reply means the caller must return it at once, and nullopt means the text may be used. Length
// is taken after trimming, so "  ab " counts as 2 and is refused, while "abc" passes.
std::optional<FakeReply> tooShort(const QJsonValue& value) {
  if (!value.isString() || value.toString().trimmed().size() < 3) return refuse(s("The message is too short."));
  return std::nullopt;
}

// The sender's role on their team, as a mail names it: the owner manages,
// staff by their role, everyone else rides.
QString roleWordOf(const FakeBackend& b, const QString& rider) {
  // Ownership is tested before staff roles, so an owner who also has a "coach" row is still shown
  // as "Manager". The owner check covers every team that is not dissolved, whether or not the
  // owner is on its roster.
  const std::optional<QString> team = teamOf(b, rider);
  for (const QJsonValue& v : b.table(s("teams"))) {
    const QJsonObject t = v.toObject();
    if (text(t, "owner_id") == rider && t.value(s("dissolved_at")).isNull()) return s("Manager");
  }
  static const QHash<QString, QString> words{
      {s("manager"), s("Manager")}, {s("directeur_sportif"), s("DS")}, {s("coach"), s("Coach")},
      {s("captain"), s("Captain")}, {s("vice_captain"), s("Vice-captain")}};
  // A staff role counts only for the team the rider is active on. Roles without a word in the
  // table are passed over, so a later row with a known role can still decide.
  for (const QJsonValue& v : b.table(s("rider_roles"))) {
    const QJsonObject r = v.toObject();
    if (text(r, "rider_id") == rider && text(r, "scope_type") == u"team" && team && text(r, "scope_id") == *team &&
        words.contains(text(r, "role")))
      return words.value(text(r, "role"));
  }
  return s("Rider");
}

// Puts one mail into every recipient's inbox, from the sender, and the
// sender's own copy into their Sent; answers how many got it. `toTeam` names
// the team a mail to several riders went to.
int deliver(FakeBackend& b, const FakeRequest& request, const QStringList& to, const QString& kindTag,
            const QString& subject, const QString& body, const QString& senderKind = s("rider"),
            const QString& toTeam = {}) {
  int sent = 0;
  // One id serves the whole send: each recipient's row and the sender's copy share the same
  // "compose:" case key. Separate sends therefore never share a key.
  const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
  // Mail from the League Office hides who pressed send: the id is null, the name is fixed, and
  // neither role nor club is added. The caller's id still decides who is skipped and who gets the
  // Sent copy.
  const bool office = senderKind == u"league_office";
  QJsonObject sender{{s("kind"), senderKind},
                     {s("id"), office ? QJsonValue() : QJsonValue(request.userId)},
                     {s("name"), office ? s("League Office") : nameOf(b, request.userId)}};
  if (!office) {
    sender.insert(s("role"), roleWordOf(b, request.userId));
    if (const std::optional<QString> team = teamOf(b, request.userId)) sender.insert(s("club_id"), *team);
  }
  const QString at = nowText();
  QStringList reached;
  // Writes one row for each entry of the list, so the list must hold no duplicates: a repeated id
  // would get the mail twice and be counted twice. The callers remove duplicates before they come
  // here.
  for (const QString& rider : to) {
    if (rider == request.userId) continue;
    QJsonObject row = fakeMailRow(rider, s("compose:") + id, kindTag, at);
    row.insert(s("sender"), sender);
    row.insert(s("subject"), subject);
    row.insert(s("preview"), body.left(140));
    row.insert(s("body"), body);
    addFakeMail(b, row);
    reached << rider;
    ++sent;
  }
  // When the sender was the only recipient, or the list was empty, nothing was sent and no Sent
  // copy is made.
  if (reached.isEmpty()) return sent;
  QJsonObject own = fakeMailRow(request.userId, s("compose:") + id, kindTag, at, false);
  own.insert(s("sender"), sender);
  own.insert(s("subject"), subject);
  own.insert(s("preview"), body.left(140));
  own.insert(s("body"), body);
  own.insert(s("sent"), true);
  // The label follows the riders actually reached, not the list given. A team message that reaches
  // one rider names that rider; one that reaches seven names the club; seven without a team, as
  // from the League Office, read "7 riders".
  if (reached.size() == 1)
    own.insert(s("to"), QJsonObject{{s("kind"), s("rider")}, {s("id"), reached.first()}, {s("name"), nameOf(b, reached.first())}});
  else if (!toTeam.isEmpty())
    own.insert(s("to"), QJsonObject{{s("kind"), s("club")}, {s("id"), toTeam}, {s("name"), teamName(b, toTeam)}});
  else
    own.insert(s("to"), QJsonObject{{s("kind"), s("desk")}, {s("name"), QString(QString::number(reached.size()) + s(" riders"))}});
  addFakeMail(b, own);
  return sent;
}

// Keeps the order, drops repeats and skips entries that are not text. A value that is not an array
// gives an empty list, so a caller that treats null specially must test for it first.
QStringList idList(const QJsonValue& value) {
  QStringList out;
  for (const QJsonValue& v : value.toArray())
    if (v.isString() && !out.contains(v.toString())) out << v.toString();
  return out;
}

// Checks run from the caller to the team, the caller's power, the rider, the roster, the block and
// open invites. The tables are touched only from the block step on, so the refusals before it
// leave no trace.
FakeReply invite(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (request.userId.isEmpty()) return denied(s("not signed in"));
  const QString team = args.value(s("p_team")).toString();
  const QString rider = args.value(s("p_rider")).toString();
  if (!rowById(b.table(s("teams")), team)) return missing(s("Team not found"));
  if (!mayFor(b, request, team, s("roster.invite"))) return denied(s("You may not invite riders to this team."));
  if (!rowById(b.table(s("riders")), rider)) return missing(s("Rider not found"));
  if (rosterOf(b, team).contains(rider)) return refuse(s("This rider is already on your team."));
  QJsonArray blocks = b.table(s("team_invite_blocks"));
  for (qsizetype i = 0; i < blocks.size(); ++i) {
    const QJsonObject block = blocks[i].toObject();
    if (text(block, "rider_id") != rider || text(block, "team_id") != team) continue;
    // A block is answered as an ordinary result with its own outcome, not as an error, so the
    // client can offer to lift it and call again with "p_lift_block" true.
    if (!args.value(s("p_lift_block")).toBool(false))
      return FakeReply::json(
          QJsonObject{{s("outcome"), s("blocked")},
                      {s("rider_name"), nameOf(b, rider)},
                      {s("message"), s("Your team has blocked this rider: lift the block to invite them.")}});
    // Removing the entry shifts the later ones down, so the loop must end here and not go on with
    // the same index.
    blocks.removeAt(i);
    b.setTable(s("team_invite_blocks"), blocks);
    break;
  }
  QJsonArray invites = b.table(s("team_invites"));
  // Only a pending invite from this team stands in the way; one with another status, or from
  // another team, does not stop a new invite.
  for (const QJsonValue& v : std::as_const(invites)) {
    const QJsonObject row = v.toObject();
    if (text(row, "team_id") == team && text(row, "rider_id") == rider && text(row, "status") == u"pending")
      return refuse(s("This rider already has an open invite from your team."));
  }
  const QJsonValue message = args.value(s("p_message"));
  invites.append(QJsonObject{{s("id"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
                             {s("team_id"), team},
                             {s("rider_id"), rider},
                             {s("invited_by"), request.userId},
                             {s("message"), message.isString() ? message : QJsonValue()},
                             {s("status"), s("pending")},
                             {s("created_at"), nowText()}});
  b.setTable(s("team_invites"), invites);
  // The invite row is stored first, and the mail is its notice to the rider. Without a message the
  // mail has an empty body, while the row keeps null.
  deliver(b, request, {rider}, s("application"), teamName(b, team) + s(" invites you to apply"),
          message.isString() ? message.toString() : QString());
  return FakeReply::json(QJsonObject{{s("outcome"), s("sent")}, {s("rider_name"), nameOf(b, rider)}});
}

FakeReply teamMessage(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (request.userId.isEmpty()) return denied(s("not signed in"));
  const QString team = args.value(s("p_team")).toString();
  if (!rowById(b.table(s("teams")), team)) return missing(s("Team not found"));
  if (!mayFor(b, request, team, s("team.message"))) return denied(s("You may not message this team."));
  const QString audience = args.value(s("p_audience")).toString();
  if (audience != u"team" && audience != u"staff") return refuse(s("Unknown audience"));
  if (auto refused = tooShort(args.value(s("p_text")))) return *refused;
  QStringList to = rosterOf(b, team);
  // Staff are picked out of the roster, so a role holder who is not on it gets nothing, and an
  // owner on it without a team role row is left out as well.
  if (audience == u"staff") {
    QSet<QString> staff;
    for (const QJsonValue& v : b.table(s("rider_roles"))) {
      const QJsonObject r = v.toObject();
      if (text(r, "scope_type") == u"team" && text(r, "scope_id") == team) staff.insert(text(r, "rider_id"));
    }
    to.erase(std::remove_if(to.begin(), to.end(), [&](const QString& id) { return !staff.contains(id); }), to.end());
  }
  const QString body = args.value(s("p_text")).toString().trimmed();
  // The count leaves out the sender: a roster of eight that includes the caller gives 7.
  const int sent = deliver(b, request, to, s("team_message"), s("Team message"), body, s("rider"), team);
  return FakeReply::json(QJsonObject{{s("sent"), sent}, {s("posted"), false}});
}

FakeReply staffNote(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (request.userId.isEmpty()) return denied(s("not signed in"));
  const QString team = args.value(s("p_team")).toString();
  if (!rowById(b.table(s("teams")), team)) return missing(s("Team not found"));
  const QString kind = args.value(s("p_kind")).toString();
  if (kind != u"callup" && kind != u"training") return refuse(s("Unknown note kind"));
  // The kind decides which power is needed, so it must be checked before the power is. A coach
  // allowed to write training notes is not thereby allowed to call riders up.
  const QString capability = kind == u"callup" ? s("lineup.edit") : s("development.notes");
  if (!mayFor(b, request, team, capability))
    return denied(kind == u"callup" ? s("You may not call up riders of this team.")
                                    : s("You may not write training notes for this team."));
  if (auto refused = tooShort(args.value(s("p_text")))) return *refused;
  const QStringList roster = rosterOf(b, team);
  // Anything but an array, null included, means the whole roster. An empty array stays empty and
  // answers 0 sent.
  QStringList to = args.value(s("p_to")).isArray() ? idList(args.value(s("p_to"))) : roster;
  // One rider from outside refuses the whole note, and this happens before the first mail is
  // written, so no part of the list is served.
  for (const QString& rider : std::as_const(to))
    if (!roster.contains(rider)) return refuse(s("A chosen rider is not on this team."));
  const QString body = args.value(s("p_text")).toString().trimmed();
  const int sent =
      deliver(b, request, to, kind, kind == u"callup" ? s("Race call-up") : s("Training note"), body, s("rider"), team);
  return FakeReply::json(QJsonObject{{s("sent"), sent}});
}

FakeReply leagueOffice(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (request.userId.isEmpty()) return denied(s("not signed in"));
  if (!isLeagueAdmin(b, request.userId)) return denied(s("Only the League Office can send this."));
  const QString subject = args.value(s("p_subject")).toString().trimmed();
  // The limits apply to the trimmed subject, which is also the one sent: 3 and 140 characters
  // pass, 2 and 141 do not.
  if (subject.size() < 3 || subject.size() > 140) return refuse(s("The subject must be 3 to 140 characters."));
  if (auto refused = tooShort(args.value(s("p_body")))) return *refused;
  const QString audience = args.value(s("p_audience")).toString();
  QStringList to;
  if (audience == u"all") {
    for (const QJsonValue& v : b.table(s("riders"))) {
      const QString id = text(v.toObject(), "id");
      if (id != u"00000000-0000-0000-0000-000000000000") to << id;
    }
  } else if (audience == u"division" || audience == u"owners") {
    // The division is looked up only for the "division" audience; "owners" goes to the owners of
    // all teams that are not dissolved, whatever "p_division" holds.
    const QString division = args.value(s("p_division")).toString();
    if (audience == u"division" && !rowById(b.table(s("divisions")), division)) return missing(s("Division not found"));
    for (const QJsonValue& v : b.table(s("teams"))) {
      const QJsonObject team = v.toObject();
      // As in owns, a team counts as live only when its row carries an explicit null here.
      if (!team.value(s("dissolved_at")).isNull()) continue;
      if (audience == u"owners") {
        if (!text(team, "owner_id").isEmpty()) to << text(team, "owner_id");
      } else if (text(team, "division_id") == division) {
        to << rosterOf(b, text(team, "id"));
      }
    }
  } else {
    return refuse(s("Unknown audience"));
  }
  // Someone who owns two teams, or rides on two rosters of the division, is collected twice but
  // must get a single mail.
  to.removeDuplicates();
  const int sent =
      deliver(b, request, to, s("league"), subject, args.value(s("p_body")).toString().trimmed(), s("league_office"));
  return FakeReply::json(QJsonObject{{s("sent"), sent}});
}

FakeReply forward(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (request.userId.isEmpty()) return denied(s("not signed in"));
  const QString caseKey = args.value(s("p_case_key")).toString();
  std::optional<QJsonObject> mail;
  for (const QJsonValue& v : b.table(s("mail_items"))) {
    const QJsonObject row = v.toObject();
    // The caller's own id is part of the match, so knowing another rider's case key is not enough
    // to forward that mail. With several matches the last row is used.
    if (text(row, "rider_id") == request.userId && text(row, "case_key") == caseKey) mail = row;
  }
  if (!mail) return missing(s("Mail not found"));
  const std::optional<QString> team = teamOf(b, request.userId);
  if (!team) return denied(s("Only a team's riders can forward mail."));
  const QStringList to = idList(args.value(s("p_to")));
  if (to.isEmpty()) return refuse(s("Choose at least one teammate."));
  // Repeats are already gone, so eleven entries with one id given twice count as ten and pass.
  if (to.size() > 10) return refuse(s("Forward to at most 10 teammates."));
  const QStringList roster = rosterOf(b, *team);
  // The whole list is checked before delivery, so one stranger stops the send. The caller passes
  // this check too but is skipped by deliver, so a list naming only the caller answers 0.
  for (const QString& rider : to)
    if (!roster.contains(rider)) return refuse(s("You can only forward to your teammates."));
  const QJsonValue note = args.value(s("p_note"));
  // The note comes first, then a blank line, then the original body; without a note the body goes
  // out unchanged. Forwarding a forwarded mail puts another "Fwd: " before the subject.
  const QString body = (note.isString() ? note.toString() + s("\n\n") : QString()) + text(*mail, "body");
  const int sent = deliver(b, request, to, s("forward"), s("Fwd: ") + text(*mail, "subject"), body);
  return FakeReply::json(QJsonObject{{s("sent"), sent}});
}

// Whoever registers a name first keeps it, so a test that wants its own answer must program it
// before this installation runs.
void install(FakeBackend& backend, const char* name, FakeRpcHandler handler) {
  if (!backend.rpc().has(s(name))) backend.onRpc(s(name), std::move(handler));
}

}  // namespace

void installFakeCompose(FakeBackend& backend) {
  // The handlers hold this pointer and read the tables at each call, so rows changed after
  // installation are seen.
  FakeBackend* b = &backend;
  // The division picker reads each division's season with it.
  if (!backend.rest().embeds(QStringLiteral("divisions")).contains(QStringLiteral("seasons")))
    backend.rest().joinEmbed(QStringLiteral("divisions"), QStringLiteral("seasons"), QStringLiteral("season_id"),
                             QStringLiteral("id"), false);
  install(backend, "fn_team_invite_rider",
          [b](const QJsonObject& a, const FakeRequest& r) { return invite(*b, a, r); });
  install(backend, "fn_send_team_message",
          [b](const QJsonObject& a, const FakeRequest& r) { return teamMessage(*b, a, r); });
  install(backend, "fn_send_staff_note",
          [b](const QJsonObject& a, const FakeRequest& r) { return staffNote(*b, a, r); });
  install(backend, "fn_league_office_send",
          [b](const QJsonObject& a, const FakeRequest& r) { return leagueOffice(*b, a, r); });
  install(backend, "fn_mail_forward", [b](const QJsonObject& a, const FakeRequest& r) { return forward(*b, a, r); });
}

}  // namespace qor::test
