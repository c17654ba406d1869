/*
 * Plays the server side of a live team briefing: who may open it, who presents, whose hand is up
 * and who is ready, plus the staff's draft and the saved snapshot. A call first becomes a
 * Briefing, built from the lineup board that names the caller, and is then answered from at most
 * one stored row per briefing in each of three tables. Changes to seats, hands, readiness or the
 * presenter are stored and pushed to the briefing's feed. The same lookup admits users to the
 * realtime channels. An optional demo presents as a staff member when a rider arrives.
 */
#include "tests/support/fake_backend/fake_briefing_live.h"

#include "lib/base/clock.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_discord.h"
#include "tests/support/fake_backend/fake_rpc.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <functional>
#include <optional>

namespace qor::test {

namespace {

const QString kSessions = QStringLiteral("briefing_sessions");
const QString kDrafts = QStringLiteral("briefing_drafts");
const QString kSnapshots = QStringLiteral("briefing_snapshots");
// Both topics end in Briefing::suffix(). Neither prefix is the start of the other, since
// "briefing:" and "briefing-feed:" differ at the ninth character, so a join authorizer for one
// does not catch the other.
const QString kTopicPrefix = QStringLiteral("briefing:");
const QString kFeedPrefix = QStringLiteral("briefing-feed:");
// Used twice: as the start of a user's own topic and as the start of the rider key of staff who do
// not ride.
const QString kMePrefix = QStringLiteral("me:");
// 128 KiB, measured on the compact JSON in bytes, not characters.
constexpr qsizetype kMaxSnapshotBytes = 131072;

QString str(const QJsonObject& o, const char* key) {
  // A missing key and a value that is not a string both give an empty text, so ids have to be
  // stored as JSON strings to match: a numeric id reads as empty.
  return o.value(QLatin1String(key)).toString();
}

QString nowText() {
  // Stamps are always UTC with milliseconds. draftSave compares them as texts, so a change of
  // format would turn stored stamps into conflicts.
  return clock().nowDateTime().toUTC().toString(Qt::ISODateWithMs);
}

FakeReply signedOut() {
  return FakeReply::restError(401, QStringLiteral("42501"), QStringLiteral("not signed in"));
}

FakeReply refuse(const char* code, const QString& reason) {
  // A refusal is an ordinary JSON answer with "ok" false and a reason to show, unlike the error
  // replies for a caller who is signed out.
  return FakeReply::json(QJsonObject{{"ok", false}, {"code", QString::fromLatin1(code)}, {"reason", reason}});
}

FakeReply okWith(QJsonObject answer = {}) {
  answer.insert("ok", true);
  return FakeReply::json(answer);
}

// One briefing as one caller meets it.
struct Briefing {
  QString kind, stageId, teamId, mode;
  // User ids of the board's editors and submitters together; the two lists give the same rights
  // here.
  QSet<QString> staff;
  QList<QJsonObject> roster;  // {rider_id, name}
  // How many riders the team counts on: the picks of its lineup, or the whole roster while there
  // is none.
  qint64 lineupSize = 0;
  // The caller. Everything about rights is asked for this user, so the same briefing differs from
  // one caller to the next.
  QString me;
  // The team's owner_id; empty when the team has no row.
  QString owner;

  bool isStaff() const { return staff.contains(me); }
  std::optional<QJsonObject> rider(const QString& user) const {
    for (const QJsonObject& r : roster)
      if (str(r, "rider_id") == user) return r;
    return std::nullopt;
  }
  bool isRider() const { return rider(me).has_value(); }
  bool member() const { return isStaff() || isRider(); }
  // Gives, for example, "stage:s1:t1:briefing". Topics are split at the colons again by authorize
  // and by the demo, which count the parts, so the ids must not contain a colon.
  QString suffix() const { return kind + QLatin1Char(':') + stageId + QLatin1Char(':') + teamId + QLatin1Char(':') + mode; }
  QString topic() const { return kTopicPrefix + suffix(); }
  QString feed() const { return kFeedPrefix + suffix(); }
  // The rider key a user is known by: his rider id, or "me:" and the user id for staff who do not ride.
  QString keyOf(const QString& user) const { return rider(user) ? user : kMePrefix + user; }
  // The roster name wins over the role: an owner who also rides appears under his rider name,
  // while labelOf still calls him "Manager".
  QString nameOf(const QString& user) const {
    if (const std::optional<QJsonObject> r = rider(user)) return str(*r, "name");
    return user == owner ? QStringLiteral("Team manager") : QStringLiteral("Staff");
  }
  QString labelOf(const QString& user) const {
    return user == owner ? QStringLiteral("Manager") : QStringLiteral("Staff");
  }
  // These four columns are the key of a stored row; rowOf and storeRow find it by nothing else.
  bool sameAs(const QJsonObject& row) const {
    return str(row, "race_kind") == kind && str(row, "race_id") == stageId && str(row, "team_id") == teamId &&
           str(row, "mode") == mode;
  }
};

bool modeOk(const QString& mode) {
  return mode == u"briefing" || mode == u"debrief";
}

std::optional<Briefing> briefingFor(const FakeBackend& backend, const QString& kind, const QString& stageId,
                                    const QString& mode, const QString& user, const QString& onlyTeam = {}) {
  // Gives no briefing for a signed-out user, a kind other than "stage", an unknown mode or stage,
  // or a user on none of the stage's boards. Callers cannot tell these cases apart. With onlyTeam
  // set, only that team's board counts; without it, the first board in table order that names the
  // user wins.
  if (user.isEmpty() || kind != u"stage" || !modeOk(mode)) return std::nullopt;
  bool stageKnown = false;
  for (const QJsonValue& v : backend.table(QStringLiteral("stages"))) stageKnown |= str(v.toObject(), "id") == stageId;
  if (!stageKnown) return std::nullopt;
  for (const QJsonValue& b : backend.table(QStringLiteral("lineup_boards"))) {
    const QJsonObject board = b.toObject();
    if (str(board, "stage_id") != stageId) continue;
    if (!onlyTeam.isEmpty() && str(board, "team_id") != onlyTeam) continue;
    Briefing briefing;
    briefing.kind = kind;
    briefing.stageId = stageId;
    briefing.teamId = str(board, "team_id");
    briefing.mode = mode;
    briefing.me = user;
    for (const char* list : {"editors", "submitters"})
      for (const QJsonValue& id : board.value(QLatin1String(list)).toArray()) briefing.staff.insert(id.toString());
    for (const QJsonValue& r : board.value("riders").toArray()) {
      const QJsonObject rider = r.toObject();
      briefing.roster.append(QJsonObject{{"rider_id", str(rider, "rider_id")},
                                         {"name", str(rider, "name").isEmpty() ? QStringLiteral("Rider")
                                                                              : str(rider, "name")}});
    }
    // A board of another team is no refusal, the search goes on: with boards for t1 and t2, a
    // rider of t2 passes over the first and gets the second.
    if (!briefing.member()) continue;
    for (const QJsonValue& t : backend.table(QStringLiteral("teams")))
      if (str(t.toObject(), "id") == briefing.teamId) briefing.owner = str(t.toObject(), "owner_id");
    // Starts from the roster and is replaced by the lineup if one is stored: 8 riders on the board
    // and a lineup with 6 picks give 6. A lineup with no picks gives 0, not the roster's 8.
    briefing.lineupSize = qint64(briefing.roster.size());
    for (const QJsonValue& l : backend.table(QStringLiteral("stage_lineups"))) {
      const QJsonObject lineup = l.toObject();
      if (str(lineup, "stage_id") == stageId && str(lineup, "team_id") == briefing.teamId)
        briefing.lineupSize = lineup.value("picks").toArray().size();
    }
    return briefing;
  }
  return std::nullopt;
}

// The briefing a call names, as its caller meets it.
std::optional<Briefing> briefingOf(const FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  // A call without p_mode means the "briefing" mode, which is how fn_briefing_radio_back, called
  // without that parameter, finds its briefing.
  return briefingFor(backend, str(args, "p_kind"), str(args, "p_race"),
                     args.contains("p_mode") ? str(args, "p_mode") : QStringLiteral("briefing"), request.userId);
}

// --- stored rows ------------------------------------------------------------------

std::optional<QJsonObject> rowOf(const FakeBackend& backend, const QString& table, const Briefing& b) {
  for (const QJsonValue& v : backend.table(table))
    if (b.sameAs(v.toObject())) return v.toObject();
  return std::nullopt;
}

void storeRow(FakeBackend& backend, const QString& table, const Briefing& b, QJsonObject row) {
  // The key columns are written last, over whatever the caller's row holds, so a row cannot be
  // filed under another briefing.
  row.insert("race_kind", b.kind);
  row.insert("race_id", b.stageId);
  row.insert("team_id", b.teamId);
  row.insert("mode", b.mode);
  // backend.table() returns a copy, so the change takes effect only with setTable. The row is
  // replaced whole, not merged: a caller who wants to keep the other fields has to start from the
  // stored row, as sessionOf lets it do.
  QJsonArray rows = backend.table(table);
  for (qsizetype i = 0; i < rows.size(); ++i) {
    if (!b.sameAs(rows.at(i).toObject())) continue;
    rows.replace(i, row);
    backend.setTable(table, rows);
    return;
  }
  rows.append(row);
  backend.setTable(table, rows);
}

QJsonObject sessionOf(const FakeBackend& backend, const Briefing& b) {
  // A briefing nobody has touched has no row. This default lets callers treat it like a stored
  // one, and reading it stores nothing.
  return rowOf(backend, kSessions, b).value_or(QJsonObject{{"presenting", false},
                                                           {"hands", QJsonArray()},
                                                           {"ready", QJsonArray()},
                                                           {"present", QJsonArray()}});
}

bool teamHas(const FakeBackend& backend, const QString& table, const QString& teamId, const char* flag = nullptr) {
  for (const QJsonValue& v : backend.table(table)) {
    const QJsonObject row = v.toObject();
    // Without a flag, a row for the team is enough. With one, the column must be the JSON value
    // true; the text "true" or the number 1 does not count.
    if (str(row, "team_id") == teamId && (!flag || row.value(QLatin1String(flag)) == QJsonValue(true))) return true;
  }
  return false;
}

bool hasRadio(const FakeBackend& backend, const Briefing& b) {
  return teamHas(backend, QStringLiteral("team_radio"), b.teamId, "linked");
}

QJsonObject boardOf(const Briefing& b, const QJsonObject& session) {
  // The session stores user ids, but clients get rider keys: present u1, who rides, and u2, who
  // does not, become "u1" and "me:u2". In the answer "present" is the count, here 2, and "in" the
  // list. Staff are counted too, so "present" may be larger than "of".
  QJsonArray in;
  for (const QJsonValue& id : session.value("present").toArray())
    in.append(QJsonObject{{"rk", b.keyOf(id.toString())}, {"name", b.nameOf(id.toString())}});
  return QJsonObject{{"hands", session.value("hands").toArray()},
                     {"ready", session.value("ready").toArray()},
                     {"present", in.size()},
                     {"in", in},
                     {"of", b.lineupSize}};
}

void pushFeed(FakeBackend& backend, const Briefing& b, const QString& event, const QJsonObject& payload) {
  // Channel names on the websocket carry "realtime:" before the topic; the context answer gives
  // clients the topic without it.
  backend.realtime().broadcast(QStringLiteral("realtime:") + b.feed(), event, payload);
}

QJsonObject contextOf(const FakeBackend& backend, const Briefing& b) {
  const QJsonObject session = sessionOf(backend, b);
  const bool presenting = session.value("presenting").toBool();
  // Hands and ready marks are stored under this key, not under the plain user id, though the two
  // are the same for a rider.
  const QString key = b.keyOf(b.me);

  // "rk", "hand", "ready" and "checklist" are left out when they do not apply rather than sent as
  // false, so a client must read a missing key as no.
  QJsonObject me{{"name", b.nameOf(b.me)}, {"in_lineup", b.isRider()}};
  if (b.isRider()) me.insert("rk", b.me);
  for (const QJsonValue& h : session.value("hands").toArray())
    if (str(h.toObject(), "rk") == key) me.insert("hand", true);
  for (const QJsonValue& r : session.value("ready").toArray()) {
    if (str(r.toObject(), "rk") != key) continue;
    me.insert("ready", true);
    me.insert("checklist", r.toObject().value("checklist").toObject());
  }

  // While nobody presents, the state holds no presenter name or label, and "presenting_me" is
  // false whatever id the row holds.
  QJsonObject state{{"presenting", presenting}, {"presenting_me", presenting && str(session, "presenter_id") == b.me}};
  if (presenting) {
    state.insert("presenter_name", str(session, "presenter_name"));
    state.insert("presenter_label", str(session, "presenter_label"));
  }
  if (const std::optional<QJsonObject> snapshot = rowOf(backend, kSnapshots, b))
    state.insert("saved_at", snapshot->value("saved_at"));

  // Looked up once for the whole roster. A rider whose avatar_url is null or missing gets no
  // "avatar" key.
  QJsonObject avatars;
  for (const QJsonValue& r : backend.table(QStringLiteral("riders")))
    if (r.toObject().value("avatar_url").isString()) avatars.insert(str(r.toObject(), "id"), r.toObject().value("avatar_url"));
  QJsonArray people;
  for (const QJsonObject& r : b.roster) {
    QJsonObject person{{"rk", str(r, "rider_id")}, {"name", str(r, "name")}};
    if (avatars.contains(str(r, "rider_id"))) person.insert("avatar", avatars.value(str(r, "rider_id")));
    people.append(person);
  }

  QJsonObject out{{"topic", b.topic()},
                  {"server_topic", b.feed()},
                  {"presenter", b.isStaff()},
                  {"editor", b.isStaff()},
                  {"me", me},
                  {"session", state},
                  {"board", boardOf(b, session)},
                  {"discord", fakeTeamOnLeagueDiscord(backend, b.teamId)},
                  {"radio", hasRadio(backend, b)},
                  {"people", people}};
  if (b.isStaff())
    out.insert("presenter_label", b.labelOf(b.me));
  else
    out.insert("presenter_reason", QStringLiteral("Only the team's staff present the briefing."));
  return out;
}

// --- procedures -------------------------------------------------------------------

using Body = std::function<FakeReply(FakeBackend&, const Briefing&, const QJsonObject& args)>;

// Signed in, called with exactly `parameters`, and a member of the briefing's team.
FakeReply guarded(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request, const char* name,
                  const QStringList& parameters, const Body& body) {
  // The order of the checks decides the answer: signed out first, then wrong parameters, then no
  // briefing. The body runs only after all three, so it can rely on a caller who is staff or
  // rider, but has to ask itself which of the two.
  if (request.userId.isEmpty()) return signedOut();
  QStringList expected{QStringLiteral("p_kind"), QStringLiteral("p_race"), QStringLiteral("p_mode")};
  // The one procedure called without p_mode. The names are compared exactly, so the text handed in
  // by radioBack must stay the same as this one.
  if (qstrcmp(name, "fn_briefing_radio_back") == 0) expected.removeLast();
  // For "fn_briefing_slide" the expected names are p_kind, p_race, p_mode and p_slide: the common
  // ones, then the procedure's own.
  if (auto wrong = fakeUnlessCalledWith(QString::fromLatin1(name), args, expected + parameters)) return *wrong;
  const std::optional<Briefing> b = briefingOf(backend, args, request);
  if (!b) return refuse("no_briefing", QStringLiteral("This race has no briefing for you."));
  return body(backend, *b, args);
}

FakeReply context(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (request.userId.isEmpty()) return signedOut();
  if (auto wrong = fakeUnlessCalledWith(QStringLiteral("fn_briefing_context"), args, {"p_kind", "p_race", "p_mode"}))
    return *wrong;
  const std::optional<Briefing> b = briefingOf(backend, args, request);
  // Does not go through guarded, because here a caller without a briefing gets a 404 error and not
  // an answer with "ok" false.
  if (!b) return FakeReply::restError(404, QStringLiteral("P0002"), QStringLiteral("no briefing for this user"));
  return FakeReply::json(contextOf(backend, *b));
}

FakeReply seat(FakeBackend& backend, const Briefing& b, bool in) {
  QJsonObject session = sessionOf(backend, b);
  // The caller is taken out first and then put back when entering, so entering twice keeps one
  // seat and leaving without a seat does no harm. With u1 and u2 present, u1 entering again gives
  // u2, u1.
  QJsonArray present;
  for (const QJsonValue& id : session.value("present").toArray())
    if (id.toString() != b.me) present.append(id);
  if (in) present.append(b.me);
  session.insert("present", present);
  storeRow(backend, kSessions, b, session);
  const QJsonObject board = boardOf(b, session);
  // Everyone on the feed gets the whole board, so a listener replaces what it has and needs no
  // count of its own.
  pushFeed(backend, b, QStringLiteral("bus"), QJsonObject{{"board", board}});
  return okWith({{"board", board}});
}

FakeReply enter(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  return guarded(backend, args, request, "fn_briefing_enter", {},
                 [](FakeBackend& be, const Briefing& b, const QJsonObject&) { return seat(be, b, true); });
}

FakeReply leave(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  return guarded(backend, args, request, "fn_briefing_leave", {},
                 [](FakeBackend& be, const Briefing& b, const QJsonObject&) { return seat(be, b, false); });
}

FakeReply start(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  return guarded(
      backend, args, request, "fn_briefing_start", {"p_remind_at", "p_post"},
      [](FakeBackend& be, const Briefing& b, const QJsonObject& a) {
        if (!b.isStaff()) return refuse("not_staff", QStringLiteral("Only the team's staff present the briefing."));
        // Must be a real true or false: a missing or null choice is refused rather than taken as
        // "do not post".
        if (!a.value("p_post").isBool()) return refuse("bad_post", QStringLiteral("Say whether to tell the team."));
        const QJsonValue remind = a.value("p_remind_at");
        // Null means no reminder. Anything else has to be a text in ISO form; a number reads as an
        // empty text and is refused as well.
        if (!remind.isNull() && !QDateTime::fromString(remind.toString(), Qt::ISODateWithMs).isValid())
          return refuse("bad_remind", QStringLiteral("That reminder time cannot be read."));
        QJsonObject session = sessionOf(be, b);
        // Only another presenter blocks the start. The one who is presenting may start again, for
        // instance after a reconnect, and just renews the details.
        if (session.value("presenting").toBool() && str(session, "presenter_id") != b.me)
          return refuse("taken", str(session, "presenter_name") + QStringLiteral(" is presenting already."));
        session.insert("presenting", true);
        session.insert("presenter_id", b.me);
        session.insert("presenter_rk", b.keyOf(b.me));
        session.insert("presenter_name", b.nameOf(b.me));
        session.insert("presenter_label", b.labelOf(b.me));
        session.insert("remind_at", remind);
        // Nobody has the word when a presentation starts. Hands, ready marks and seats stay, so
        // riders may get ready before the presenter comes.
        session.insert("word", QJsonValue());
        storeRow(be, kSessions, b, session);
        // Pushed after the session is stored, so a client that hears it and asks for the context
        // finds the presenter there.
        pushFeed(be, b, QStringLiteral("live"),
                 QJsonObject{{"presenter", b.nameOf(b.me)}, {"label", b.labelOf(b.me)}, {"rk", b.keyOf(b.me)}});
        // "Briefing is live" goes out only when asked for; "posted" is what the bot's post did.
        const bool posted =
            a.value("p_post").toBool() && fakeDiscordTeamPost(be, b.teamId, QStringLiteral("Briefing is live"), b.me);
        return okWith({{"posted", posted}});
      });
}

FakeReply stop(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  return guarded(backend, args, request, "fn_briefing_stop", {},
                 [](FakeBackend& be, const Briefing& b, const QJsonObject&) {
                   QJsonObject session = sessionOf(be, b);
                   // Stopping twice is fine: the second call answers ok, and the feed gets no
                   // second "end".
                   if (!session.value("presenting").toBool()) return okWith();
                   // Any of the team's staff may end a colleague's presentation; a rider who is
                   // not staff may not.
                   if (str(session, "presenter_id") != b.me && !b.isStaff())
                     return refuse("not_presenter", QStringLiteral("Only the presenter ends the briefing."));
                   // What belongs to the presentation goes, the slide included. Hands, ready
                   // marks, seats and the reminder time remain in the row.
                   for (const char* key : {"presenter_id", "presenter_rk", "presenter_name", "presenter_label", "slide"})
                     session.remove(QLatin1String(key));
                   session.insert("presenting", false);
                   session.insert("word", QJsonValue());
                   storeRow(be, kSessions, b, session);
                   pushFeed(be, b, QStringLiteral("end"), {});
                   return okWith();
                 });
}

bool presents(const FakeBackend& backend, const Briefing& b) {
  // Reads the session afresh, so a presenter whose briefing was ended by someone else is refused
  // from the next call on.
  const QJsonObject session = sessionOf(backend, b);
  return session.value("presenting").toBool() && str(session, "presenter_id") == b.me;
}

FakeReply slide(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  return guarded(backend, args, request, "fn_briefing_slide", {"p_slide"},
                 [](FakeBackend& be, const Briefing& b, const QJsonObject& a) {
                   if (!presents(be, b)) return refuse("not_presenter", QStringLiteral("You are not presenting."));
                   const QJsonObject report = a.value("p_slide").toObject();
                   // Only these three fields are checked; the report is stored as it was sent,
                   // with any others it has. No event is pushed for a slide.
                   if (!report.value("id").isString() || !report.value("index").isDouble() ||
                       !report.value("count").isDouble())
                     return refuse("bad_slide", QStringLiteral("That slide cannot be read."));
                   QJsonObject session = sessionOf(be, b);
                   session.insert("slide", report);
                   storeRow(be, kSessions, b, session);
                   return okWith();
                 });
}

// The session with the caller's hand raised or lowered; the word goes with a lowered hand.
QJsonObject withHand(QJsonObject session, const QString& rk, const std::optional<QJsonObject>& raised) {
  QJsonArray hands;
  // Removes the key's old entry before adding the new one, so there is at most one hand per rider,
  // and an entry passed in goes to the end of the list.
  for (const QJsonValue& h : session.value("hands").toArray())
    if (str(h.toObject(), "rk") != rk) hands.append(h);
  if (raised) hands.append(*raised);
  session.insert("hands", hands);
  // Only a lowered hand gives the word back, and only if this rider had it; the word of another
  // rider stays.
  if (!raised && str(session.value("word").toObject(), "rk") == rk) session.insert("word", QJsonValue());
  return session;
}

FakeReply hand(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  return guarded(backend, args, request, "fn_briefing_hand", {"p_up"},
                 [](FakeBackend& be, const Briefing& b, const QJsonObject& a) {
                   // Staff who do not ride are turned away here, so below the user id is also the
                   // rider key.
                   if (!b.isRider()) return refuse("not_rider", QStringLiteral("Only the team's riders raise a hand."));
                   if (!a.value("p_up").isBool()) return refuse("bad_up", QStringLiteral("Raise or lower the hand."));
                   const bool up = a.value("p_up").toBool();
                   // Raising builds a fresh entry, neither acknowledged nor given the word, even
                   // if the hand was up already. No entry tells withHand to lower the hand;
                   // lowering one that is not up changes nothing in the list.
                   const std::optional<QJsonObject> raised =
                       up ? std::optional<QJsonObject>(QJsonObject{{"rk", b.me},
                                                                   {"name", b.nameOf(b.me)},
                                                                   {"at", nowText()},
                                                                   {"acked", false},
                                                                   {"word", false}})
                          : std::nullopt;
                   const QJsonObject session = withHand(sessionOf(be, b), b.me, raised);
                   storeRow(be, kSessions, b, session);
                   const QJsonObject board = boardOf(b, session);
                   pushFeed(be, b, QStringLiteral("hand"), QJsonObject{{"rk", b.me}, {"up", up}, {"board", board}});
                   return okWith({{"board", board}});
                 });
}

FakeReply handAck(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  return guarded(
      backend, args, request, "fn_briefing_hand_ack", {"p_rk", "p_action", "p_pull"},
      [](FakeBackend& be, const Briefing& b, const QJsonObject& a) {
        if (!presents(be, b)) return refuse("not_presenter", QStringLiteral("Only the presenter answers hands."));
        const QString rk = str(a, "p_rk");
        const QString action = str(a, "p_action");
        if (action != u"word" && action != u"lower" && action != u"ack")
          return refuse("bad_action", QStringLiteral("That is no answer to a hand."));
        QJsonObject session = sessionOf(be, b);
        std::optional<QJsonObject> entry;
        for (const QJsonValue& h : session.value("hands").toArray())
          if (str(h.toObject(), "rk") == rk) entry = h.toObject();
        // The rider may have lowered the hand while the presenter was answering it; the answer is
        // then refused and nothing is stored.
        if (!entry) return refuse("no_hand", QStringLiteral("That hand is down already."));
        QJsonObject answer;
        if (action == u"lower") {
          // Lowering drops the entry and, through withHand, the word if this rider had it.
          session = withHand(session, rk, std::nullopt);
        } else if (action == u"ack") {
          entry->insert("acked", true);
          session = withHand(session, rk, entry);
        } else {
          // p_pull matters only together with "word", and anything but a JSON true counts as no.
          const bool pull = a.value("p_pull") == QJsonValue(true);
          QJsonArray hands;
          // One hand has the word at a time, so every entry is rewritten. If A has it and B is
          // given it, A's "word" turns false and B's turns true with "acked" set; A's own "acked"
          // is left as it was, and the order of the hands stays.
          for (const QJsonValue& h : session.value("hands").toArray()) {
            QJsonObject o = h.toObject();
            o.insert("word", str(o, "rk") == rk);
            if (str(o, "rk") == rk) o.insert("acked", true);
            hands.append(o);
          }
          session.insert("hands", hands);
          const QJsonObject word{{"rk", rk}, {"name", str(*entry, "name")}, {"pull", pull}};
          session.insert("word", word);
          pushFeed(be, b, QStringLiteral("word"), word);
          // The answer has "pull" only when it was asked for: "queued" with a linked radio,
          // otherwise a sentence saying why not. The word is given in either case.
          if (pull)
            answer.insert("pull", hasRadio(be, b) ? QStringLiteral("queued")
                                                  : QStringLiteral("The team radio is not linked \u2014 no Radio 1:1."));
        }
        // Shared by the three actions: store first, then push the new board, then answer the
        // presenter with the same board.
        storeRow(be, kSessions, b, session);
        const QJsonObject board = boardOf(b, session);
        pushFeed(be, b, QStringLiteral("hand"), QJsonObject{{"rk", rk}, {"action", action}, {"board", board}});
        answer.insert("board", board);
        return okWith(answer);
      });
}

FakeReply ready(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  return guarded(backend, args, request, "fn_briefing_ready", {"p_ready", "p_checklist"},
                 [](FakeBackend& be, const Briefing& b, const QJsonObject& a) {
                   if (!b.isRider()) return refuse("not_rider", QStringLiteral("Only the team's riders mark ready."));
                   const QJsonValue list = a.value("p_checklist");
                   if (!a.value("p_ready").isBool() || !(list.isNull() || list.isObject()))
                     return refuse("bad_ready", QStringLiteral("That ready mark cannot be read."));
                   const bool isReady = a.value("p_ready").toBool();
                   QJsonObject session = sessionOf(be, b);
                   QJsonArray marks;
                   QJsonObject checklist;
                   // Takes the caller's old mark out of the list and remembers its checklist, so
                   // that the mark added below replaces it instead of doubling it.
                   for (const QJsonValue& r : session.value("ready").toArray()) {
                     if (str(r.toObject(), "rk") == b.me)
                       checklist = r.toObject().value("checklist").toObject();
                     else
                       marks.append(r);
                   }
                   // A checklist that is sent replaces the old one whole. With {"bib": true}
                   // stored, null keeps it, while {"shoes": true} leaves only the shoes.
                   if (list.isObject()) checklist = list.toObject();
                   // Taking the ready mark back drops the checklist with it, so a later ready with
                   // a null checklist starts from an empty one.
                   if (isReady) marks.append(QJsonObject{{"rk", b.me}, {"name", b.nameOf(b.me)}, {"checklist", checklist}});
                   session.insert("ready", marks);
                   storeRow(be, kSessions, b, session);
                   const QJsonObject board = boardOf(b, session);
                   pushFeed(be, b, QStringLiteral("ready"),
                            QJsonObject{{"rk", b.me}, {"ready", isReady}, {"board", board}});
                   return okWith({{"board", board}});
                 });
}

FakeReply radioBack(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  return guarded(backend, args, request, "fn_briefing_radio_back", {},
                 [](FakeBackend& be, const Briefing& b, const QJsonObject&) {
                   // Answers whether there is a radio to go back to and changes nothing; both
                   // staff and riders may ask.
                   if (!hasRadio(be, b)) return refuse("no_radio", QStringLiteral("The team radio is not linked."));
                   return okWith();
                 });
}

FakeReply draft(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (request.userId.isEmpty()) return signedOut();
  if (auto wrong = fakeUnlessCalledWith(QStringLiteral("fn_briefing_draft"), args, {"p_kind", "p_race", "p_mode"}))
    return *wrong;
  const std::optional<Briefing> b = briefingOf(backend, args, request);
  // A rider and a stranger get the same 403, so the reply does not tell whether the briefing
  // exists.
  if (!b || !b->isStaff())
    return FakeReply::restError(403, QStringLiteral("42501"), QStringLiteral("only the team's staff prepare the briefing"));
  const std::optional<QJsonObject> row = rowOf(backend, kDrafts, *b);
  // No draft yet is a plain JSON null, not an error, so the client can begin an empty one.
  if (!row) return FakeReply::json(QJsonValue());
  QJsonObject out{{"deck", row->value("deck")},
                  {"ink", row->value("ink")},
                  {"saved_at", row->value("saved_at")},
                  {"saved_by", row->value("saved_by")}};
  const QJsonObject session = sessionOf(backend, *b);
  // "locked_by" appears only while somebody else presents; the presenter's own draft is not marked
  // as locked.
  if (session.value("presenting").toBool() && str(session, "presenter_id") != b->me)
    out.insert("locked_by", str(session, "presenter_name"));
  return FakeReply::json(out);
}

FakeReply draftSave(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  return guarded(
      backend, args, request, "fn_briefing_draft_save", {"p_deck", "p_ink", "p_base"},
      [](FakeBackend& be, const Briefing& b, const QJsonObject& a) {
        if (!b.isStaff()) return refuse("not_staff", QStringLiteral("Only the team's staff prepare the briefing."));
        // p_ink holds the strokes by slide key, and p_base the time stamp the caller last saw for
        // each slide. An empty base is allowed, and fits slides that nobody has saved.
        if (!a.value("p_deck").isObject() || !a.value("p_ink").isObject() || !a.value("p_base").isObject())
          return refuse("bad_draft", QStringLiteral("That draft cannot be read."));
        const QJsonObject base = a.value("p_base").toObject();
        QJsonObject row = rowOf(be, kDrafts, b).value_or(QJsonObject());
        QJsonObject stored = row.value("ink").toObject();
        QJsonObject at;
        QJsonArray conflicts;
        // Only the slides sent are touched; ink stored for the others stays as it is.
        const QJsonObject ink = a.value("p_ink").toObject();
        for (auto it = ink.constBegin(); it != ink.constEnd(); ++it) {
          // Someone else saved this slide after the version the caller started
          // from: the stored time stamp is not the base, compared as the texts they are.
          const QString heldAt = str(stored.value(it.key()).toObject(), "at");
          // With slide "3" stored at 10:00:05, a base of 10:00:05 replaces it, while a base of
          // 10:00:01 or none makes it a conflict and keeps the stored ink. A slide without a
          // stored stamp is accepted whatever the base says. One conflict does not stop the other
          // slides from being saved.
          if (!heldAt.isEmpty() && base.value(it.key()) != QJsonValue(heldAt)) {
            conflicts.append(it.key());
            continue;
          }
          const QString stamp = nowText();
          stored.insert(it.key(), QJsonObject{{"s", it.value().toArray()}, {"at", stamp}});
          // Returned to the caller, who needs it as the base of the next save of this slide.
          at.insert(it.key(), stamp);
        }
        // The base covers ink only: the deck of the latest save stands, also when some slides were
        // in conflict.
        row.insert("deck", a.value("p_deck"));
        row.insert("ink", stored);
        row.insert("saved_at", nowText());
        row.insert("saved_by", b.nameOf(b.me));
        storeRow(be, kDrafts, b, row);
        // The merged ink goes back too, so for a slide in conflict the caller receives the strokes
        // that were kept.
        return okWith({{"at", at}, {"conflicts", conflicts}, {"ink", stored}});
      });
}

FakeReply save(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  return guarded(
      backend, args, request, "fn_briefing_save", {"p_state"}, [](FakeBackend& be, const Briefing& b, const QJsonObject& a) {
        if (!b.isStaff()) return refuse("not_staff", QStringLiteral("Only the team's staff save the briefing."));
        const QJsonValue state = a.value("p_state");
        // Only the deck has to be there as an object; the rest of the state is stored without a
        // look inside.
        if (!state.isObject() || !state.toObject().value("deck").isObject())
          return refuse("bad_state", QStringLiteral("That briefing cannot be read."));
        // Exactly 131072 bytes still pass. Letters outside ASCII take more than one byte each, so
        // long notes may reach the limit sooner than their length suggests.
        if (QJsonDocument(state.toObject()).toJson(QJsonDocument::Compact).size() > kMaxSnapshotBytes)
          return refuse("too_big", QStringLiteral("The briefing is too big to save \u2014 shorten the notes."));
        const QString savedAt = nowText();
        // Built new instead of read and changed, so each save replaces the previous snapshot and a
        // briefing has one at most.
        storeRow(be, kSnapshots, b, QJsonObject{{"state", state}, {"saved_at", savedAt}, {"saved_by", b.nameOf(b.me)}});
        pushFeed(be, b, QStringLiteral("saved"), QJsonObject{{"saved_at", savedAt}});
        return okWith({{"saved_at", savedAt}});
      });
}

FakeReply replay(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (request.userId.isEmpty()) return signedOut();
  if (auto wrong = fakeUnlessCalledWith(QStringLiteral("fn_briefing_replay"), args, {"p_kind", "p_race", "p_mode"}))
    return *wrong;
  const std::optional<Briefing> b = briefingOf(backend, args, request);
  if (!b) return FakeReply::restError(404, QStringLiteral("P0002"), QStringLiteral("no briefing for this user"));
  const std::optional<QJsonObject> row = rowOf(backend, kSnapshots, *b);
  // A member whose briefing was never saved gets a null state, while a caller without a briefing
  // gets the 404 above.
  if (!row) return FakeReply::json(QJsonObject{{"state", QJsonValue()}});
  return FakeReply::json(QJsonObject{{"state", row->value("state")}, {"saved_at", row->value("saved_at")}});
}

// The team's people may join its briefing's channel and feed; "me:<id>" admits that user.
std::optional<QString> authorize(const FakeBackend& backend, const QString& topic, const QString& token) {
  // No value admits the user; a text refuses the join and is the reason. A bad or expired token
  // gives an empty user, who is refused on each of the paths below.
  const QString user = backend.userOfToken(token);
  const QString refusal =
      QStringLiteral("Unauthorized: You do not have permissions to read from this Channel topic: ") + topic;
  // The test for an empty user is needed: without it the bare topic "me:" would equal the prefix
  // plus nothing and admit anyone without a valid token.
  if (topic.startsWith(kMePrefix)) return !user.isEmpty() && topic == kMePrefix + user ? std::nullopt : std::optional(refusal);
  const QStringList parts = topic.split(QLatin1Char(':'));
  // "briefing:stage:s1:t1:debrief" has five parts: prefix, kind, stage, team and mode.
  if (parts.size() != 5) return refusal;
  // The team is passed on, because a user on two boards of a stage would otherwise be checked
  // against the first one and not the team in the topic.
  if (briefingFor(backend, parts[1], parts[2], parts[4], user, parts[3])) return std::nullopt;
  return refusal;
}

// --- the demo's presenter ----------------------------------------------------

// Who the demo presents a briefing as, and the presence it holds there.
struct DemoPresenter {
  // The staff member presented as. He also appears as presenter_id in the session, so stop and
  // presents accept him.
  QString user;
  QString topic;  // "realtime:briefing:..."
  // What trackPresence returned; untrackPresence needs it to remove this very presence.
  QString phxRef;
};

FakeRequest asUser(const QString& user, const QString& path, const QJsonObject& body) {
  // Made by hand with the user already filled in, so it needs no token. It goes straight to a
  // procedure and not through the server, so it is not recorded and cannot set off the demo again.
  FakeRequest r;
  r.method = "POST";
  r.path = path;
  r.userId = user;
  r.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
  return r;
}

// The demo's quick poll: what a staff member asks the team before the stage.
QJsonObject demoPoll(const Briefing& b) {
  // Built from the stage id, so "stage-0042" gives "demo-0042" each time, and a client that gets
  // the poll again can know it as the same one.
  return QJsonObject{{"id", QString(QStringLiteral("demo-") + b.stageId.right(4))},
                     {"q", QStringLiteral("Ready for tonight's stage?")},
                     {"o", QJsonArray{QStringLiteral("Ready"), QStringLiteral("Need a minute"),
                                      QStringLiteral("Not racing")}}};
}

// A rider opens his team's briefing: a staff member nobody is signed in as
// presents it with the poll open. A client that signs in as that staff
// member takes the briefing back: the demo stops presenting.
void demoOnContext(FakeBackend& backend, QHash<QString, DemoPresenter>& playing, const FakeRequest& request) {
  QJsonObject args = request.json().toObject();
  // Filled in because these arguments are used again for start and stop, which expect p_mode.
  if (!args.contains("p_mode")) args.insert("p_mode", QStringLiteral("briefing"));
  const std::optional<Briefing> b = briefingOf(backend, args, request);
  if (!b) return;
  const QString key = b->suffix();
  // The demo presents here already. While it may still act as that staff member, there is nothing
  // to do; otherwise it gives way and does not look for a replacement in this call.
  if (const auto it = playing.constFind(key); it != playing.constEnd()) {
    if (backend.auth().demoMayActAs(it->user)) return;
    // A copy, since removing the entry makes the iterator invalid and its user, topic and
    // reference are needed afterwards.
    const DemoPresenter was = *it;
    playing.remove(key);
    backend.realtime().untrackPresence(was.topic, b->keyOf(was.user), was.phxRef);
    stop(backend, args, asUser(was.user, QStringLiteral("/rest/v1/rpc/fn_briefing_stop"), args));
    return;
  }
  // Begins only for a rider who is not staff, in the "briefing" mode, and only while nobody
  // presents, so the demo does not push aside a real presenter.
  if (b->mode != u"briefing" || b->isStaff() || !b->isRider() || sessionOf(backend, *b).value("presenting").toBool()) return;
  QStringList staff(b->staff.constBegin(), b->staff.constEnd());
  // A set has no fixed order, so the ids are sorted to make the demo choose the same person on
  // every run.
  staff.sort();
  for (const QString& s : std::as_const(staff)) {
    if (!backend.auth().demoMayActAs(s)) continue;
    QJsonObject startArgs = args;
    startArgs.insert("p_remind_at", QJsonValue());
    // The demo presents without a post to the team and without a reminder.
    startArgs.insert("p_post", false);
    const FakeReply started =
        start(backend, startArgs, asUser(s, QStringLiteral("/rest/v1/rpc/fn_briefing_start"), startArgs));
    // If the start was refused, nothing is tracked or remembered: a presence without a
    // presentation would show a presenter who is not there.
    if (!fakeParseJson(started.body).toObject().value("ok").toBool()) return;
    Briefing as = *b;
    as.me = s;
    DemoPresenter presenter{s, QString(QStringLiteral("realtime:") + b->topic()), {}};
    // Joins under the key the session has as presenter_rk, so clients can match the presence with
    // the presenter.
    presenter.phxRef = backend.realtime().trackPresence(presenter.topic, as.keyOf(s), {{"k", as.keyOf(s)}});
    playing.insert(key, presenter);
    return;
  }
}

}  // namespace

void installFakeBriefingLive(FakeBackend& backend) {
  // The tables are closed on the REST side, while the procedures still reach them through
  // backend.table(), which keeps the membership checks in the way.
  for (const QString& table : {kSessions, kDrafts, kSnapshots}) backend.rest().closeToClients(table);
  // Each name is left alone if a test has programmed it already. The demo calls start and stop
  // directly, so it does not use such a replacement.
  backend.installProcedure("fn_briefing_context", &context);
  backend.installProcedure("fn_briefing_enter", &enter);
  backend.installProcedure("fn_briefing_leave", &leave);
  backend.installProcedure("fn_briefing_start", &start);
  backend.installProcedure("fn_briefing_stop", &stop);
  backend.installProcedure("fn_briefing_slide", &slide);
  backend.installProcedure("fn_briefing_hand", &hand);
  backend.installProcedure("fn_briefing_hand_ack", &handAck);
  backend.installProcedure("fn_briefing_ready", &ready);
  backend.installProcedure("fn_briefing_radio_back", &radioBack);
  backend.installProcedure("fn_briefing_draft", &draft);
  backend.installProcedure("fn_briefing_draft_save", &draftSave);
  backend.installProcedure("fn_briefing_save", &save);
  backend.installProcedure("fn_briefing_replay", &replay);
  // One function serves all three prefixes and tells them apart by the topic. It holds the backend
  // by reference, which works because realtime is a member of that backend.
  for (const QString& prefix : {kTopicPrefix, kFeedPrefix, kMePrefix})
    backend.realtime().setJoinAuthorizer(prefix, [&backend](const QString& topic, const QString& token) {
      return authorize(backend, topic, token);
    });
}

void pushFakeBriefingFeedEvent(FakeBackend& backend, const QString& stageId, const QString& teamId,
                               const QString& mode, const QString& event, const QJsonObject& payload) {
  // Must spell the same topic as Briefing::feed(), with "stage" as the fixed kind. Nothing is
  // looked up, so a test can send events for a briefing that has no board or session.
  backend.realtime().broadcast(QStringLiteral("realtime:") + kFeedPrefix + QStringLiteral("stage:") + stageId +
                                   QLatin1Char(':') + teamId + QLatin1Char(':') + mode,
                               event, payload);
}

void scheduleFakeBriefingPollDemo(FakeBackend& backend) {
  // The context of both connections. As a child of the backend it goes with it, and the
  // connections end there.
  auto* owner = new QObject(&backend);
  // Shared by the two slots, so that the poll slot sees the briefings the first one started; it
  // lives as long as a slot holds it.
  auto playing = std::make_shared<QHash<QString, DemoPresenter>>();
  FakeBackend* be = &backend;
  // The request is in the log before this signal, so lastRequest() is the one that caused it.
  // Other paths and signed-out callers are passed over.
  QObject::connect(&backend, &FakeBackend::requestReceived, owner, [be, playing] {
    const FakeRequest request = be->lastRequest();
    if (request.path != u"/rest/v1/rpc/fn_briefing_context" || request.userId.isEmpty()) return;
    demoOnContext(*be, *playing, request);
  });
  // Presenters send their open poll to whoever joins; the demo does the same.
  QObject::connect(&backend.realtime(), &FakeRealtime::frameReceived, owner, [be, playing] {
    const QList<FakeRealtime::Frame>& frames = be->realtime().frames();
    // Looks only at the newest frame, the one just received, and only when it is a join.
    if (frames.isEmpty() || frames.last().event != u"phx_join") return;
    const QString topic = frames.last().topic;
    for (auto it = playing->constBegin(); it != playing->constEnd(); ++it) {
      // The topics kept are those of the briefing channel, so joins to the feed or to a "me:"
      // topic find no match.
      if (it->topic != topic) continue;
      // The key is the suffix without a topic prefix, hence four parts here and five in authorize.
      const QStringList parts = it.key().split(QLatin1Char(':'));
      if (parts.size() != 4) return;
      std::optional<Briefing> b = briefingFor(*be, parts[0], parts[1], parts[3], it->user, parts[2]);
      // Presenting is checked again, since the session may have been stopped or taken over while
      // the entry was still there.
      if (!b || !presents(*be, *b)) return;
      // Goes to the whole channel, not just to the one who joined, so those already there receive
      // the poll again under the same id.
      be->realtime().broadcast(topic, QStringLiteral("poll"), demoPoll(*b));
      return;
    }
  });
}

}  // namespace qor::test
