/*
 * Serves the rider's side of team invites: looking up, accepting or declining a team's code, and
 * listing or answering asks sent to a rider. Code calls pass through find, which judges the code,
 * and then refusal, which judges the rider; answers to asks run checks of their own. Both ways end
 * in joinOrApply, which files an application for a team in the League and changes the roster for
 * one outside it. Declining records a block that later stops the team's code for that rider. All
 * state lives in the backend's tables and is read anew by each helper, so the order of writes
 * matters.
 */
#include "tests/support/fake_backend/fake_invites_rider.h"

#include "lib/base/clock.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_row_fields.h"
#include "tests/support/fake_backend/fake_suspension.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUuid>

#include <algorithm>

namespace qor::test {

namespace {

// The reply carries the function's name, so each caller passes its own.
FakeReply notSignedIn(const char* name) {
  return FakeReply::restError(401, QStringLiteral("42501"),
                              QStringLiteral("permission denied for function ") + QString::fromLatin1(name));
}

// Gives the reply to send back, or none when the call may go on. Arguments are checked before the
// sign-in, and `open` lifts only the sign-in check.
std::optional<FakeReply> refused(const char* name, const QJsonObject& args, const FakeRequest& request,
                                 const QStringList& parameters, bool open = false) {
  if (auto wrong = fakeUnlessCalledWith(QString::fromLatin1(name), args, parameters)) return wrong;
  if (!open && request.userId.isEmpty()) return notSignedIn(name);
  return std::nullopt;
}

QString nowText() {
  return clock().nowDateTime().toUTC().toString(Qt::ISODateWithMs);
}

// A time that is missing, null or unreadable never counts as past, so such an invite does not
// expire. The exact moment itself does count.
bool past(const QJsonValue& at) {
  if (!at.isString()) return false;
  const QDateTime when = QDateTime::fromString(at.toString(), Qt::ISODateWithMs);
  return when.isValid() && when <= clock().nowDateTime();
}

// Gives a copy of the first match. JSON values are compared with their type, so the text "5" does
// not find the number 5.
std::optional<QJsonObject> rowWhere(FakeBackend& backend, const QString& table, const char* key,
                                    const QJsonValue& value) {
  for (const QJsonValue& v : backend.table(table))
    if (v.toObject().value(QLatin1StringView(key)) == value) return v.toObject();
  return std::nullopt;
}

void append(FakeBackend& backend, const QString& table, const QJsonObject& row) {
  QJsonArray rows = backend.table(table);
  rows.append(row);
  backend.setTable(table, rows);
}

// Replaces the row whose "id" is `id` by `change(row)`.
template <class Change>
void update(FakeBackend& backend, const QString& table, const char* key, const QJsonValue& id, Change change) {
  // Changes every matching row, not just the first; joinOrApply needs that to reach all of a
  // rider's roster rows. `change` must not write to the same table, since the rows read here are
  // put back over it at the end.
  QJsonArray rows = backend.table(table);
  for (auto it = rows.begin(); it != rows.end(); ++it) {
    QJsonObject row = it->toObject();
    if (row.value(QLatin1StringView(key)) != id) continue;
    change(row);
    *it = row;
  }
  backend.setTable(table, rows);
}

// None when no season is active; the new roster row then gets a null season.
std::optional<QString> activeSeason(FakeBackend& backend) {
  for (const QJsonValue& v : backend.table(QStringLiteral("seasons")))
    if (text(v.toObject(), "status") == u"active") return text(v.toObject(), "id");
  return std::nullopt;
}

// The rider's active roster row, if any.
std::optional<QJsonObject> currentRow(FakeBackend& backend, const QString& riderId) {
  for (const QJsonValue& v : backend.table(QStringLiteral("team_riders"))) {
    const QJsonObject r = v.toObject();
    if (text(r, "rider_id") == riderId && text(r, "status") == u"active") return r;
  }
  return std::nullopt;
}

bool blocked(FakeBackend& backend, const QString& teamId, const QString& riderId) {
  for (const QJsonValue& v : backend.table(QStringLiteral("team_invite_blocks")))
    if (text(v.toObject(), "team_id") == teamId && text(v.toObject(), "rider_id") == riderId) return true;
  return false;
}

void block(FakeBackend& backend, const QString& teamId, const QString& riderId) {
  // Keeps one row for a team and rider: declining again adds nothing and the first time stays.
  if (blocked(backend, teamId, riderId)) return;
  append(backend, QStringLiteral("team_invite_blocks"),
         QJsonObject{{"team_id", teamId}, {"rider_id", riderId}, {"at", nowText()}});
}

// Only these fields of the team row go out. invitePreview sends them to callers who are not signed
// in, so a field added here is shown to anyone with a code.
QJsonObject previewOf(const QJsonObject& team) {
  return QJsonObject{{"name", team.value("name")},
                     {"tag", team.value("tag")},
                     {"logo_url", team.value("logo_url")},
                     {"league_status", team.value("league_status")}};
}

// The code's invite, its team and why it does not work (none when it does).
struct Found {
  // Empty when no row has the code.
  std::optional<QJsonObject> invite;
  // Also set for an expired or used-up invite, so that callers can still name or block the team.
  std::optional<QJsonObject> team;
  // When this is empty, both invite and team are set; acceptInvite dereferences the team on that
  // ground.
  std::optional<QString> reason;
};

// The first reason that fits is kept, so an invite both expired and used up is reported as
// expired.
Found find(FakeBackend& backend, const QJsonValue& code) {
  Found f;
  f.invite = rowWhere(backend, QStringLiteral("team_invites"), "code", code);
  if (f.invite) f.team = rowWhere(backend, QStringLiteral("teams"), "id", f.invite->value("team_id"));
  if (!f.invite || !f.team) {
    f.reason = QStringLiteral("not_found");
  } else if (past(f.invite->value("expires_at"))) {
    f.reason = QStringLiteral("expired");
  } else if (f.invite->value("max_uses").toDouble() > 0 &&
             f.invite->value("uses").toDouble() >= f.invite->value("max_uses").toDouble()) {
    // A limit of 5 lets the code work while uses is 0 to 4 and stops it at 5. A max_uses of 0,
    // null or missing sets no limit.
    f.reason = QStringLiteral("used_up");
  }
  return f;
}

// An unknown code gives only "valid" and "reason", without the team's fields.
QJsonObject preview(const Found& f) {
  QJsonObject out = f.team ? previewOf(*f.team) : QJsonObject{};
  out.insert("valid", !f.reason.has_value());
  out.insert("reason", f.reason ? QJsonValue(*f.reason) : QJsonValue::Null);
  return out;
}

// Why the rider cannot join the team now; none when nothing stands in the way.
// The rider's own pending application elsewhere comes last: withdrawing it
// (on Join a Team) only helps when nothing else refuses.
std::optional<QString> refusal(FakeBackend& backend, const QJsonObject& team, const QString& riderId) {
  // The first obstacle found is the answer, so the order of the checks decides what the rider is
  // told.
  const QString teamId = text(team, "id");
  const auto rider = rowWhere(backend, QStringLiteral("riders"), "id", riderId);
  if (fakeAccountSuspended(backend, riderId)) return QStringLiteral("banned");
  if (blocked(backend, teamId, riderId)) return QStringLiteral("blocked");
  const std::optional<QJsonObject> row = currentRow(backend, riderId);
  if (row && text(*row, "team_id") == teamId) return QStringLiteral("already_member");
  // Only an explicit false refuses; a team without the field counts as recruiting.
  if (team.value("is_recruiting") == QJsonValue(false)) return QStringLiteral("not_recruiting");
  // A current team stands in the way only if it races the League. A rider of a team outside it may
  // move, and joinOrApply then ends the old membership.
  if (row) {
    const auto current = rowWhere(backend, QStringLiteral("teams"), "id", row->value("team_id"));
    if (current && racesTheLeague(*current)) return QStringLiteral("on_a_team");
  }
  // Teams outside the League skip both checks below, the Zwift ID and the pending application. A
  // pending application to any team refuses, this one included.
  if (racesTheLeague(team)) {
    if (!rider || !isSet(*rider, "zwift_id")) return QStringLiteral("no_zwift_id");
    for (const QJsonValue& v : backend.table(QStringLiteral("team_applications")))
      if (text(v.toObject(), "rider_id") == riderId && text(v.toObject(), "status") == u"pending")
        return QStringLiteral("pending_application");
  }
  return std::nullopt;
}

QString nameOf(FakeBackend& backend, const QString& riderId) {
  const auto rider = rowWhere(backend, QStringLiteral("riders"), "id", riderId);
  return rider ? text(*rider, "display_name") : QString();
}

// Joins (outside the League) or applies (in it); the answer's object.
QJsonObject joinOrApply(FakeBackend& backend, const QJsonObject& team, const QString& riderId) {
  // Checks nothing itself: callers must have ruled out every obstacle before, as it writes at
  // once.
  const QString teamId = text(team, "id");
  QJsonObject out{{"team_id", teamId}, {"team_name", team.value("name")}, {"team_tag", team.value("tag")}};
  if (racesTheLeague(team)) {
    append(backend, QStringLiteral("team_applications"),
           QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                       {"team_id", teamId},
                       {"rider_id", riderId},
                       {"status", "pending"},
                       {"created_at", nowText()},
                       {"reviewed_at", QJsonValue::Null}});
    // Closes this team's open asks to the rider too, so none is left to answer beside the
    // application.
    endInviteAsksOnApplication(backend, teamId, riderId);
    out.insert("outcome", "applied");
    return out;
  }
  // A rider joining leaves the team outside the League he rode for.
  update(backend, QStringLiteral("team_riders"), "rider_id", riderId, [](QJsonObject& row) {
    // Rows with another status keep it, so past memberships stay as they were.
    if (text(row, "status") == u"active") row.insert("status", "left");
  });
  // Must come after the update above; put in first, the new active row would be marked as left
  // with the old ones.
  append(backend, QStringLiteral("team_riders"),
         QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                     {"team_id", teamId},
                     {"rider_id", riderId},
                     {"season_id", activeSeason(backend) ? QJsonValue(*activeSeason(backend)) : QJsonValue::Null},
                     {"role", "rider"},
                     {"status", "active"},
                     {"joined_at", nowText()}});
  out.insert("outcome", "joined");
  return out;
}

FakeReply invitePreview(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  // The last argument opens the call to callers who are not signed in.
  if (auto no = refused("fn_invite_preview", args, request, {"p_code"}, true)) return *no;
  return FakeReply::json(preview(find(backend, args.value("p_code"))));
}

FakeReply inviteDetails(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (auto no = refused("fn_invite_details", args, request, {"p_code"})) return *no;
  const Found f = find(backend, args.value("p_code"));
  QJsonObject out = preview(f);
  // A code that does not work is answered with the reason from find, and the rider is not judged
  // at all; "code", "owner_name" and "will_leave" are then absent.
  if (f.reason || !f.team) {
    out.insert("can_join", false);
    return FakeReply::json(out);
  }
  const std::optional<QString> why = refusal(backend, *f.team, request.userId);
  out.insert("can_join", !why.has_value());
  // Replaces the null that preview put there. "valid" speaks of the code and "reason" now of the
  // rider, so a blocked rider sees valid true, can_join false and reason "blocked".
  out.insert("reason", why ? QJsonValue(*why) : QJsonValue::Null);
  out.insert("code", f.invite->value("code"));
  const QString owner = nameOf(backend, text(*f.team, "owner_id"));
  out.insert("owner_name", owner.isEmpty() ? QJsonValue::Null : QJsonValue(owner));
  // Names the team the rider is on now when it is another one, also when can_join is false. Null
  // when there is none to leave.
  QJsonValue leave = QJsonValue::Null;
  if (const auto row = currentRow(backend, request.userId); row && text(*row, "team_id") != text(*f.team, "id"))
    if (const auto current = rowWhere(backend, QStringLiteral("teams"), "id", row->value("team_id")))
      leave = current->value("name");
  out.insert("will_leave", leave);
  return FakeReply::json(out);
}

FakeReply acceptInvite(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (auto no = refused("fn_accept_invite", args, request, {"p_code"})) return *no;
  const Found f = find(backend, args.value("p_code"));
  if (f.reason) {
    // A code that does not work is a normal answer with an outcome, "not_found" being called
    // "invalid" here. A rider who may not join gets a 400 error instead.
    QJsonObject out{{"outcome", *f.reason == u"not_found" ? QStringLiteral("invalid") : *f.reason}};
    if (f.team) out.insert("team_name", f.team->value("name"));
    return FakeReply::json(out);
  }
  if (const auto why = refusal(backend, *f.team, request.userId))
    return FakeReply::restError(400, QStringLiteral("P0001"), *why == u"banned" ? fakeSuspendedJoinRefusal() : *why);
  const QJsonObject out = joinOrApply(backend, *f.team, request.userId);
  // Counted only after the join or application, so a refused try uses nothing up. With max_uses 5,
  // going from 4 to 5 makes the next find answer "used_up".
  update(backend, QStringLiteral("team_invites"), "code", args.value("p_code"),
         [](QJsonObject& row) { row.insert("uses", row.value("uses").toInt() + 1); });
  return FakeReply::json(out);
}

FakeReply declineInvite(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (auto no = refused("fn_decline_invite", args, request, {"p_code"})) return *no;
  const Found f = find(backend, args.value("p_code"));
  // Expired and used-up codes block as well, since their team is still found. An unknown code
  // changes nothing and gets the same null answer.
  if (f.team) block(backend, text(*f.team, "id"), request.userId);
  return FakeReply::json(QJsonValue::Null);
}

// An ask reaches a rider by rider id or, for the kind "zwift" alone, by Zwift ID, so it can be
// written before the rider's id is known.
bool asksRider(FakeBackend& backend, const QJsonObject& row, const QString& riderId) {
  if (text(row, "rider_id") == riderId) return true;
  if (text(row, "kind") != u"zwift" || !isSet(row, "zwift_id")) return false;
  const auto rider = rowWhere(backend, QStringLiteral("riders"), "id", riderId);
  // JSON numbers are read as doubles, so both are cut to whole numbers before they are compared.
  return rider && isSet(*rider, "zwift_id") &&
         qint64(rider->value("zwift_id").toDouble()) == qint64(row.value("zwift_id").toDouble());
}

// Whether the rider owns a team that is not dissolved.
bool ownsATeam(FakeBackend& backend, const QString& riderId) {
  // Counts teams outside the League as well; only a set "dissolved_at" excludes one.
  for (const QJsonValue& v : backend.table(QStringLiteral("teams")))
    if (text(v.toObject(), "owner_id") == riderId && !isSet(v.toObject(), "dissolved_at")) return true;
  return false;
}

FakeReply myAsks(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (auto no = refused("fn_my_invite_asks", args, request, {})) return *no;
  // A team's owner rides for the team he founded: no other club asks him over.
  if (ownsATeam(backend, request.userId)) return FakeReply::json(QJsonArray());
  QList<QJsonObject> rows;
  for (const QJsonValue& v : backend.table(QStringLiteral("team_expected"))) {
    const QJsonObject row = v.toObject();
    // Expired asks are only hidden here; their rows keep the status "invited".
    if (text(row, "status") != u"invited" || past(row.value("expires_at"))) continue;
    if (!asksRider(backend, row, request.userId)) continue;
    rows.append(row);
  }
  // Oldest ask first; asks with the same time keep their order in the table.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const QJsonObject& a, const QJsonObject& b) { return text(a, "created_at") < text(b, "created_at"); });
  // Looked up once before the loop, since the rider's current team is the same for every ask.
  const auto current = currentRow(backend, request.userId);
  const auto currentTeam =
      current ? rowWhere(backend, QStringLiteral("teams"), "id", current->value("team_id")) : std::nullopt;
  QJsonArray out;
  for (const QJsonObject& row : rows) {
    const auto team = rowWhere(backend, QStringLiteral("teams"), "id", row.value("team_id"));
    const QString sender = text(row, "asked_by");
    // Null when the sender has no roster row in the asking team. With several rows the last one in
    // the table gives the role, whatever its status.
    QJsonValue role = QJsonValue::Null;
    for (const QJsonValue& v : backend.table(QStringLiteral("team_riders")))
      if (text(v.toObject(), "rider_id") == sender && text(v.toObject(), "team_id") == text(row, "team_id"))
        role = v.toObject().value("role");
    const QString senderName = nameOf(backend, sender);
    // False without a current team, which also guards the dereference below, and false when the
    // ask comes from the rider's own team.
    const bool moves = currentTeam && text(*currentTeam, "id") != text(row, "team_id");
    out.append(QJsonObject{{"id", row.value("id")},
                           {"team_id", row.value("team_id")},
                           {"team_name", team ? team->value("name") : QJsonValue::Null},
                           {"team_tag", team ? team->value("tag") : QJsonValue::Null},
                           {"logo_url", team ? team->value("logo_url") : QJsonValue::Null},
                           {"league_status", team ? team->value("league_status") : QJsonValue::Null},
                           {"expires_at", row.value("expires_at")},
                           {"sign_on", text(row, "kind") == u"sign_on"},
                           {"message", row.value("message")},
                           {"asked_by", senderName.isEmpty() ? QJsonValue::Null : QJsonValue(senderName)},
                           {"asked_by_role", role},
                           {"moves_from", moves ? currentTeam->value("name") : QJsonValue::Null}});
  }
  return FakeReply::json(out);
}

FakeReply answerAsk(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (auto no = refused("fn_answer_invite_ask", args, request, {"p_expected", "p_accept"})) return *no;
  // A founder's asks ended with the founding (he is listed none): an answer to one finds nothing.
  if (ownsATeam(backend, request.userId)) return FakeReply::json(QJsonObject{{"outcome", "invalid"}});
  const QJsonValue id = args.value("p_expected");
  const auto row = rowWhere(backend, QStringLiteral("team_expected"), "id", id);
  // An unknown ask, someone else's and one already answered all get the same "invalid", so a
  // second answer changes nothing.
  if (!row || !asksRider(backend, *row, request.userId) || text(*row, "status") != u"invited")
    return FakeReply::json(QJsonObject{{"outcome", "invalid"}});
  const auto team = rowWhere(backend, QStringLiteral("teams"), "id", row->value("team_id"));
  if (!team) return FakeReply::json(QJsonObject{{"outcome", "invalid"}});
  // Anything but true declines. This comes before the expiry check, so an expired ask can still be
  // declined.
  if (args.value("p_accept") != QJsonValue(true)) {
    update(backend, QStringLiteral("team_expected"), "id", id, [](QJsonObject& r) { r.insert("status", "declined"); });
    // The block also makes refusal turn the rider away from this team's codes, with "blocked".
    block(backend, text(*team, "id"), request.userId);
    return FakeReply::json(QJsonObject{{"outcome", "declined"}, {"team_id", team->value("id")}, {"team_name", team->value("name")}});
  }
  // Nothing is written; the ask stays "invited" and is kept off the list by its time.
  if (past(row->value("expires_at")))
    return FakeReply::json(QJsonObject{{"outcome", "expired"}, {"team_name", team->value("name")}});
  // A suspended account joins no team and applies to none, asked or not.
  if (fakeAccountSuspended(backend, request.userId))
    return FakeReply::restError(400, QStringLiteral("P0001"), fakeSuspendedJoinRefusal());
  // An ask is no way round the League's rules: its need of a Zwift ID, and
  // one pending application at a time, as the direct application has it.
  if (racesTheLeague(*team) && !riderHasZwiftId(backend.table(QStringLiteral("riders")), request.userId))
    return FakeReply::restError(400, QStringLiteral("P0001"), noZwiftIdRefusal());
  if (racesTheLeague(*team))
    for (const QJsonValue& v : backend.table(QStringLiteral("team_applications"))) {
      const QJsonObject application = v.toObject();
      // The first pending application found ends the call: one to this team gives the 409, one to
      // another team the 400 that names it.
      if (text(application, "rider_id") != request.userId || text(application, "status") != u"pending") continue;
      if (text(application, "team_id") == text(*team, "id"))
        return FakeReply::restError(409, QStringLiteral("23505"),
                                    QStringLiteral("You already have a pending application to this team"));
      const auto other = rowWhere(backend, QStringLiteral("teams"), "id", application.value("team_id"));
      return FakeReply::restError(400, QStringLiteral("P0001"),
                                  QStringLiteral("You have a pending application to ") +
                                      (other ? text(*other, "name") : QStringLiteral("another team")) +
                                      QStringLiteral(" \u2014 withdraw it first."));
    }
  const QJsonObject out = joinOrApply(backend, *team, request.userId);
  // Answered: the ask leaves the rider's list and the team's shows the answer;
  // the application it filed is the rider's like any other.
  update(backend, QStringLiteral("team_expected"), "id", id, [&](QJsonObject& r) {
    // For "applied", joinOrApply has already closed the ask through endInviteAsksOnApplication and
    // this sets the same again; for "joined" this is the only place that closes it.
    r.insert("status", out.value("outcome").toString() == u"joined" ? QStringLiteral("joined") : QStringLiteral("applied"));
    // An ask sent by Zwift ID gets the rider's id here, so from now on it is tied to the rider
    // directly.
    r.insert("rider_id", request.userId);
  });
  return FakeReply::json(out);
}

}  // namespace

// Marks this team's open asks to the rider as applied, expired ones included; other teams' asks
// stay open. Called by joinOrApply, and visible to other code that files applications.
void endInviteAsksOnApplication(FakeBackend& backend, const QString& teamId, const QString& riderId) {
  QJsonArray rows = backend.table(QStringLiteral("team_expected"));
  for (auto it = rows.begin(); it != rows.end(); ++it) {
    QJsonObject row = it->toObject();
    if (text(row, "team_id") != teamId || text(row, "status") != u"invited" || !asksRider(backend, row, riderId)) continue;
    row.insert("status", "applied");
    // Ties an ask that was matched by Zwift ID to the rider who applied.
    row.insert("rider_id", riderId);
    *it = row;
  }
  backend.setTable(QStringLiteral("team_expected"), rows);
}

void installFakeInvitesRider(FakeBackend& backend) {
  // Only the procedures read and write these.
  backend.rest().closeToClients(QStringLiteral("team_invites"));
  backend.rest().closeToClients(QStringLiteral("team_expected"));
  backend.rest().closeToClients(QStringLiteral("team_invite_blocks"));
  // Of these procedures only fn_invite_preview answers a caller who is not signed in.
  backend.installProcedure("fn_invite_preview", &invitePreview);
  backend.installProcedure("fn_invite_details", &inviteDetails);
  backend.installProcedure("fn_accept_invite", &acceptInvite);
  backend.installProcedure("fn_decline_invite", &declineInvite);
  backend.installProcedure("fn_my_invite_asks", &myAsks);
  backend.installProcedure("fn_answer_invite_ask", &answerAsk);
}

}  // namespace qor::test
