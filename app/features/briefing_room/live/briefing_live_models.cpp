/*
 * Converts the JSON that the live briefing exchanges into value types and builds the outgoing
 * messages from them. Reading has two grades of tolerance: a list entry that is malformed is
 * dropped by itself, while a RecordFormatError raised by a stricter field reader makes the
 * enclosing fromJson answer none. The helpers in the unnamed namespace let that error pass, so
 * whoever calls them has to catch it. On the way out, a line-up draft becomes numbered riders for
 * a state message, and raceWithLineup puts received riders back into race data. Nothing here keeps
 * state between calls.
 */
#include "app/features/briefing_room/live/briefing_live_models.h"

#include <algorithm>

#include "app/core/utils/graphemes.h"
#include "app/core/utils/json_readers.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/utils/strict_fields.h"
#include "app/features/lineup_board/lineup_board_api.h"
#include "app/features/race_day/race_day_api.h"

#include <QJsonDocument>
#include <QTextBoundaryFinder>

namespace qor {

namespace {

// Any other kind, a missing value included, becomes an empty object, so callers can look up fields
// without checking first and find each of them undefined.
QJsonObject mapOf(const QJsonValue& value) {
  return value.isObject() ? value.toObject() : QJsonObject();
}

// The elements of a list that are objects, in order.
QList<QJsonObject> objectsOf(const QJsonValue& value) {
  QList<QJsonObject> out;
  if (!value.isArray()) return out;
  const QJsonArray list = value.toArray();
  out.reserve(list.size());
  for (const QJsonValue& v : list)
    if (v.isObject()) out.append(v.toObject());
  return out;
}

// Lenient: a value of another kind reads as none and never throws, so a bad optional text costs
// only itself. An empty string still counts as text.
std::optional<QString> textOrNone(const QJsonValue& value) {
  return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

// The entries whose value is a boolean.
BriefingChecklist checklistOf(const QJsonObject& map) {
  BriefingChecklist out;
  for (auto it = map.constBegin(); it != map.constEnd(); ++it)
    if (it.value().isBool()) out.insert(it.key(), it.value().toBool());
  return out;
}

// A strict object field: absent or null reads as none, another kind throws.
std::optional<QJsonObject> strictObject(const QJsonObject& row, QStringView key) {
  const QJsonValue v = row.value(key);
  if (v.isUndefined() || v.isNull()) return std::nullopt;
  if (!v.isObject()) throw RecordFormatError(key.toString() + QStringLiteral(": expected an object"));
  return v.toObject();
}

// Same rule as strictObject, for lists. BriefingContext::fromJson relies on the throw to turn down
// a context whose people field is neither a list nor null.
std::optional<QJsonArray> strictArray(const QJsonObject& row, QStringView key) {
  const QJsonValue v = row.value(key);
  if (v.isUndefined() || v.isNull()) return std::nullopt;
  if (!v.isArray()) throw RecordFormatError(key.toString() + QStringLiteral(": expected a list"));
  return v.toArray();
}

// The longest start of `text` of at most `units` UTF-16 code units that ends
// between two characters a reader sees.
QString cutAtBoundary(const QString& text, qsizetype units) {
  if (text.size() <= units) return text;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  // The finder answers -1 past the end, which the test on next > 0 catches. With 3 units and "ab"
  // followed by an emoji of two units, the boundaries are 1, 2 and 4, so the cut stays at 2 and
  // gives "ab". If the very first character is longer than the limit, the cut stays 0 and the
  // result is empty.
  qsizetype cut = 0;
  for (qsizetype next = finder.toNextBoundary(); next > 0 && next <= units; next = finder.toNextBoundary())
    cut = next;
  return text.left(cut);
}

// A poll text: trimmed, cut to `count` characters a reader sees.
QString pollText(const QString& text, int count) {
  // Trimming comes first so that leading spaces do not use up the count, and a text of nothing but
  // spaces ends up empty, which BriefingPoll::fromJson treats as missing.
  return firstGraphemes(text.trimmed(), count);
}

// Hands, ready entries and seats that lack a text rk or name are skipped one by one. A
// RecordFormatError is not caught here: LiveBoard::fromJson then gives no board, and
// BriefingContext::fromJson gives no context at all.
LiveBoard readBoard(const QJsonValue& value) {
  const QJsonObject o = mapOf(value);
  LiveBoard board;
  for (const QJsonObject& h : objectsOf(o.value(QStringLiteral("hands"))))
    if (std::optional<HandEntry> e = HandEntry::fromJson(h)) board.hands.append(std::move(*e));
  for (const QJsonObject& r : objectsOf(o.value(QStringLiteral("ready"))))
    if (std::optional<ReadyEntry> e = ReadyEntry::fromJson(r)) board.ready.append(std::move(*e));
  board.present = strict::integer(o, u"present", 0);
  for (const QJsonObject& s : objectsOf(o.value(QStringLiteral("in")))) {
    const QJsonValue rk = s.value(QStringLiteral("rk"));
    const QJsonValue name = s.value(QStringLiteral("name"));
    if (rk.isString() && name.isString()) board.inBus.append(BusSeat{rk.toString(), name.toString()});
  }
  board.of = strict::integer(o, u"of", 0);
  return board;
}

}  // namespace

std::optional<HandEntry> HandEntry::fromJson(const QJsonValue& value) {
  const QJsonObject o = mapOf(value);
  const QJsonValue rk = o.value(QStringLiteral("rk"));
  const QJsonValue name = o.value(QStringLiteral("name"));
  // Only rk and name are required, and both may be empty strings. The remaining fields never cause
  // a refusal at this point.
  if (!rk.isString() || !name.isString()) return std::nullopt;
  HandEntry e;
  e.rk = rk.toString();
  e.name = name.toString();
  e.at = readDateTime(o.value(QStringLiteral("at")));
  e.acked = readStrictBool(o.value(QStringLiteral("acked")));
  e.word = readStrictBool(o.value(QStringLiteral("word")));
  return e;
}

std::optional<ReadyEntry> ReadyEntry::fromJson(const QJsonValue& value) {
  const QJsonObject o = mapOf(value);
  const QJsonValue rk = o.value(QStringLiteral("rk"));
  const QJsonValue name = o.value(QStringLiteral("name"));
  if (!rk.isString() || !name.isString()) return std::nullopt;
  // A checklist that is missing or no object gives an empty one; the rider still counts as ready.
  return ReadyEntry{rk.toString(), name.toString(), checklistOf(mapOf(o.value(QStringLiteral("checklist"))))};
}

// A value that is no object is not refused for that: readBoard sees it as an empty map. None comes
// back only when a reader throws RecordFormatError.
std::optional<LiveBoard> LiveBoard::fromJson(const QJsonValue& value) {
  try {
    return readBoard(value);
  } catch (const RecordFormatError&) {
    return std::nullopt;
  }
}

std::optional<LiveWord> LiveWord::fromJson(const QJsonValue& value) {
  const QJsonObject o = mapOf(value);
  const QJsonValue rk = o.value(QStringLiteral("rk"));
  const QJsonValue name = o.value(QStringLiteral("name"));
  if (!rk.isString() || !name.isString()) return std::nullopt;
  return LiveWord{rk.toString(), name.toString(), readStrictBool(o.value(QStringLiteral("pull")))};
}

std::optional<LiveLineupRider> LiveLineupRider::fromJson(const QJsonValue& value) {
  const QJsonObject o = mapOf(value);
  const QJsonValue n = o.value(QStringLiteral("n"));
  // The name is the one required field here, and unlike the rk and name of a HandEntry it may not
  // be empty.
  if (!n.isString() || n.toString().isEmpty()) return std::nullopt;
  try {
    LiveLineupRider r;
    r.n = n.toString();
    // Slot and reserve number are read independently, and a rider with both or neither is
    // accepted. raceWithLineup settles such cases by looking at the slot alone.
    r.slot = strict::optInteger(o, u"slot");
    r.res = strict::optInteger(o, u"res");
    r.role = raceRoleTryParse(o.value(QStringLiteral("role")));
    // A note that is too long is shortened rather than refused, counted in UTF-16 units and never
    // splitting a visible character. A note that is no text is dropped and the rider kept.
    if (const std::optional<QString> note = textOrNone(o.value(QStringLiteral("note"))))
      r.note = cutAtBoundary(*note, kMaxNote);
    return r;
  } catch (const RecordFormatError&) {
    return std::nullopt;
  }
}

// Unset fields are left out instead of written as null: a starter in slot 3 without role or note
// becomes just n and slot.
QJsonObject LiveLineupRider::toJson() const {
  QJsonObject o{{QStringLiteral("n"), n}};
  if (slot) o.insert(QStringLiteral("slot"), *slot);
  if (res) o.insert(QStringLiteral("res"), *res);
  if (role) o.insert(QStringLiteral("role"), raceRoleKey(*role));
  if (note) o.insert(QStringLiteral("note"), *note);
  return o;
}

std::optional<BriefingPoll> BriefingPoll::fromJson(const QJsonValue& value) {
  const QJsonObject o = mapOf(value);
  const QJsonValue id = o.value(QStringLiteral("id"));
  const QJsonValue q = o.value(QStringLiteral("q"));
  const QJsonValue options = o.value(QStringLiteral("o"));
  if (!id.isString() || !q.isString() || !options.isArray()) return std::nullopt;
  BriefingPoll poll;
  poll.id = id.toString();
  poll.q = pollText(q.toString(), kMaxQuestion);
  // Checked after trimming, so a question made only of spaces refuses the poll.
  if (poll.q.isEmpty()) return std::nullopt;
  // Options that are no text or are blank are dropped and do not count towards the limits. Later
  // ones move up: "Yes", "", "No" is kept as "Yes" at index 0 and "No" at index 1. Too many usable
  // options refuse the whole poll rather than cutting the list.
  for (const QJsonValue& v : options.toArray()) {
    if (!v.isString()) continue;
    const QString option = pollText(v.toString(), kMaxOption);
    if (!option.isEmpty()) poll.o.append(option);
    if (poll.o.size() > kMaxOptions) return std::nullopt;
  }
  if (poll.o.size() < kMinOptions) return std::nullopt;
  poll.closed = readStrictBool(o.value(QStringLiteral("closed")));
  return poll;
}

QJsonObject BriefingPoll::toJson() const {
  QJsonObject out{{QStringLiteral("id"), id}, {QStringLiteral("q"), q}, {QStringLiteral("o"), QJsonArray::fromStringList(o)}};
  // An open poll goes out without this key.
  if (closed) out.insert(QStringLiteral("closed"), true);
  return out;
}

// Equal polls must hash alike, so a field may be hashed here only if the equality of BriefingPoll
// compares it too. Since closed is included, closing a poll changes its hash input, and a hash
// container must not hold it as a key while that happens.
size_t qHash(const BriefingPoll& poll, size_t seed) {
  return qHashMulti(seed, poll.id, poll.q, poll.closed, poll.o);
}

std::optional<BriefingContext> BriefingContext::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  const QJsonValue topic = o.value(QStringLiteral("topic"));
  // Without a text topic there is no context; here, unlike for a board, a value that is no object
  // is refused as well.
  if (!topic.isString()) return std::nullopt;
  try {
    BriefingContext c;
    c.topic = topic.toString();
    c.serverTopic = textOrNone(o.value(QStringLiteral("server_topic")));
    c.presenter = readStrictBool(o.value(QStringLiteral("presenter")));
    c.presenterLabel = strict::optText(o, u"presenter_label");
    // The result is not stored: the call matters only for its check, and a RecordFormatError from
    // it discards the whole context.
    strict::expectText(o, u"presenter_reason");

    // An absent or null object reads as empty, leaving rk unset, so selfKey falls back to the user
    // id. An object field of another kind throws and the context is lost.
    const QJsonObject me = strictObject(o, u"me").value_or(QJsonObject());
    c.rk = strict::optText(me, u"rk");
    c.name = strict::optText(me, u"name");
    c.hand = readStrictBool(me.value(QStringLiteral("hand")));
    c.ready = readStrictBool(me.value(QStringLiteral("ready")));
    if (const std::optional<QJsonObject> list = strictObject(me, u"checklist")) c.checklist = checklistOf(*list);

    const QJsonObject session = strictObject(o, u"session").value_or(QJsonObject());
    c.presenting = readStrictBool(session.value(QStringLiteral("presenting")));
    c.presentingMe = readStrictBool(session.value(QStringLiteral("presenting_me")));
    c.presenterName = strict::optText(session, u"presenter_name");
    // Two labels share one JSON key: this one comes from the session object, while presenterLabel
    // comes from the top level. Neither stands in for the other here.
    c.sessionPresenterLabel = strict::optText(session, u"presenter_label");
    c.savedAt = readDateTime(session.value(QStringLiteral("saved_at")));

    c.board = readBoard(o.value(QStringLiteral("board")));
    c.discord = readStrictBool(o.value(QStringLiteral("discord")));
    c.radio = readStrictBool(o.value(QStringLiteral("radio")));
    // The list as a whole is strict, its entries are not: a person without text rk and name is
    // passed over, and an avatar that is no text just leaves that person without one.
    if (const std::optional<QJsonArray> people = strictArray(o, u"people")) {
      for (const QJsonValue& v : *people) {
        if (!v.isObject()) continue;
        const QJsonObject p = v.toObject();
        const QJsonValue rk = p.value(QStringLiteral("rk"));
        const QJsonValue name = p.value(QStringLiteral("name"));
        if (!rk.isString() || !name.isString()) continue;
        c.people.append(BriefingPerson{rk.toString(), name.toString(), textOrNone(p.value(QStringLiteral("avatar")))});
      }
    }
    return c;
  } catch (const RecordFormatError&) {
    return std::nullopt;
  }
}

// The rk takes precedence over the name. Once a person with that rk is found their avatar is the
// answer even when it is none, so a namesake's picture is not borrowed. The name is tried only if
// no rk was given or nobody has it, and among namesakes the first in the list wins.
std::optional<QString> BriefingContext::avatarOf(const QString& name, const std::optional<QString>& rk) const {
  if (rk) {
    for (const BriefingPerson& p : people)
      if (p.rk == *rk) return p.avatar;
  }
  for (const BriefingPerson& p : people)
    if (p.name == name) return p.avatar;
  return std::nullopt;
}

QString BriefingContext::selfKey(const QString& userId) const {
  // An empty rk counts as no rk, since several users could otherwise share the empty key. User
  // "u1" without one gets "me:u1".
  if (rk && !rk->isEmpty()) return *rk;
  return QStringLiteral("me:") + userId;
}

std::optional<BriefingDraft> BriefingDraft::fromJson(const QJsonValue& value) {
  // No object means an empty draft, not a failure. Callers can therefore take none as a draft that
  // was there but could not be read.
  if (!value.isObject()) return BriefingDraft();
  const QJsonObject o = value.toObject();
  try {
    BriefingDraft d;
    // The outer deck field wraps both the slides and the lights, the same nesting that
    // briefingDraftArguments writes. If it is no object, both keep their defaults while ink and
    // the other fields are still read.
    const QJsonValue deck = o.value(QStringLiteral("deck"));
    if (deck.isObject()) {
      d.deck = SlideDeck::fromJson(deck.toObject().value(QStringLiteral("deck")));
      d.lights = LightState::fromJson(deck.toObject().value(QStringLiteral("lights")));
    }
    d.ink = DeckInk::fromJson(o.value(QStringLiteral("ink")));
    d.savedAt = readDateTime(o.value(QStringLiteral("saved_at")));
    d.savedBy = strict::optText(o, u"saved_by");
    d.lockedBy = strict::optText(o, u"locked_by");
    return d;
  } catch (const RecordFormatError&) {
    return std::nullopt;
  }
}

BriefingDraftSaved BriefingDraftSaved::fromAnswer(const QJsonObject& answer) {
  BriefingDraftSaved out;
  const QJsonObject at = mapOf(answer.value(QStringLiteral("at")));
  // Parsing serves only as a check: the time stamp is kept as the text received, and entries that
  // do not parse are left out.
  for (auto it = at.constBegin(); it != at.constEnd(); ++it)
    if (readDateTime(it.value())) out.at.insert(it.key(), it.value().toString());
  const QJsonValue conflicts = answer.value(QStringLiteral("conflicts"));
  // A value that is no list gives an empty array and so no conflicts. Ids that came as numbers or
  // booleans are turned into text, 12 into "12"; null, lists and objects are ignored.
  for (const QJsonValue& id : conflicts.toArray()) {
    if (id.isString())
      out.conflicts.append(id.toString());
    else if (id.isDouble() || id.isBool())
      out.conflicts.append(id.toVariant().toString());
  }
  // Unreadable ink is replaced by empty ink, so the time stamps and conflicts already gathered
  // still reach the caller.
  try {
    out.ink = DeckInk::fromJson(answer.value(QStringLiteral("ink")));
  } catch (const RecordFormatError&) {
    out.ink = DeckInk();
  }
  return out;
}

QJsonObject briefingDraftArguments(const SlideDeck& deck, const LightState& lights, const DeckInk& ink,
                                   const QSet<QString>& slides) {
  // Holds the known time stamp of each slide being saved. A slide in the set without one is simply
  // absent: for slides a and b where only a has a time, p_base has a alone, though both are passed
  // on for p_ink. Deck and lights go in full whatever the set holds.
  QJsonObject base;
  for (const QString& slide : slides) {
    const auto at = ink.times().constFind(slide);
    if (at != ink.times().constEnd()) base.insert(slide, at.value());
  }
  return QJsonObject{{QStringLiteral("p_deck"),
                      QJsonObject{{QStringLiteral("deck"), deck.toJson()}, {QStringLiteral("lights"), lights.toJson()}}},
                     {QStringLiteral("p_ink"), ink.toJson(slides)},
                     {QStringLiteral("p_base"), base}};
}

std::optional<BriefingSnapshot> BriefingSnapshot::fromJson(const QJsonValue& value) {
  const QJsonObject o = mapOf(value);
  std::optional<SlideDeck> deck = SlideDeck::fromJson(o.value(QStringLiteral("deck")));
  // The deck is the only part a snapshot cannot do without; unreadable riders are skipped one by
  // one further down.
  if (!deck) return std::nullopt;
  try {
    BriefingSnapshot s;
    s.deck = std::move(*deck);
    for (const QJsonObject& r : objectsOf(o.value(QStringLiteral("lineup"))))
      if (std::optional<LiveLineupRider> rider = LiveLineupRider::fromJson(r)) s.lineup.append(std::move(*rider));
    // Only an explicit false means unsaved. A missing key, null or a value of another kind all
    // differ from false and read as saved.
    s.saved = o.value(QStringLiteral("saved")) != QJsonValue(false);
    s.ink = DeckInk::fromJson(o.value(QStringLiteral("ink")));
    s.lights = LightState::fromJson(o.value(QStringLiteral("lights")));
    return s;
  } catch (const RecordFormatError&) {
    return std::nullopt;
  }
}

QJsonObject BriefingSnapshot::toJson() const {
  QJsonArray riders;
  for (const LiveLineupRider& r : lineup) riders.append(r.toJson());
  QJsonObject out{{QStringLiteral("v"), 1},
                  {QStringLiteral("deck"), deck.toJson()},
                  {QStringLiteral("lineup"), riders},
                  {QStringLiteral("saved"), saved},
                  {QStringLiteral("lights"), lights.toJson()}};
  // Empty ink is left out here, whereas stateMessage writes its ink field in every case.
  if (!ink.isEmpty()) out.insert(QStringLiteral("ink"), ink.toJson());
  return out;
}

QByteArray BriefingSnapshot::text() const {
  return QJsonDocument(toJson()).toJson(QJsonDocument::Compact);
}

// Counts UTF-8 bytes of the compact text, not characters, so "é" adds two. Each call serialises
// the whole snapshot again; a caller that needs the text as well can take its size directly.
qsizetype BriefingSnapshot::bytes() const {
  return text().size();
}

// Carries the complete state rather than a change, with the sequence number supplied by the
// caller. Focus is the one field that may be absent.
QJsonObject stateMessage(const SlideDeck& deck, const LineupDraft& lineup, const std::optional<QString>& focus,
                         const DeckInk& ink, const LightState& lights, bool saved, qint64 seq) {
  QJsonArray riders;
  for (const LiveLineupRider& r : liveLineupOf(lineup)) riders.append(r.toJson());
  QJsonObject out{{QStringLiteral("v"), 1},
                  {QStringLiteral("seq"), seq},
                  {QStringLiteral("deck"), deck.toJson()},
                  {QStringLiteral("lineup"), riders},
                  {QStringLiteral("saved"), saved},
                  {QStringLiteral("ink"), ink.toJson()},
                  {QStringLiteral("lights"), lights.toJson()}};
  if (focus) out.insert(QStringLiteral("focus"), *focus);
  return out;
}

QList<LiveLineupRider> liveLineupOf(const LineupDraft& draft) {
  QList<LiveLineupRider> out;
  out.reserve(draft.starters.size() + draft.reserves.size());
  // Numbers come from the order in the draft, starting at 1 and restarting for the reserves: two
  // starters and one reserve get slot 1, slot 2 and res 1. Each rider thus has exactly one of the
  // two. Instructions are copied at full length; the cut to kMaxNote happens in
  // LiveLineupRider::fromJson.
  qint64 position = 0;
  for (const LineupPick& pick : draft.starters)
    out.append(LiveLineupRider{pick.rider.name, ++position, std::nullopt, pick.role, pick.instructions});
  position = 0;
  for (const LineupPick& pick : draft.reserves)
    out.append(LiveLineupRider{pick.rider.name, std::nullopt, ++position, pick.role, pick.instructions});
  return out;
}

// Works on a copy and replaces both rider lists, leaving the other race data as it was. Riders
// keep the order of the given list and are not sorted by slot. Whoever has no slot lands among the
// reserves, even without a reserve number; whoever has both counts as a starter.
RaceDayData raceWithLineup(const RaceDayData& race, const QList<LiveLineupRider>& lineup) {
  RaceDayData out = race;
  out.starters.clear();
  out.reserves.clear();
  for (const LiveLineupRider& r : lineup) {
    RaceDayRider rider{r.n, r.slot, r.res, r.role, r.note, false};
    if (r.slot)
      out.starters.append(std::move(rider));
    else
      out.reserves.append(std::move(rider));
  }
  return out;
}

QJsonObject briefingSlideReport(const QString& id, const QString& title, int index, int count) {
  return QJsonObject{{QStringLiteral("id"), id},
                     {QStringLiteral("title"), title},
                     {QStringLiteral("index"), index},
                     {QStringLiteral("count"), count}};
}

QJsonObject briefingPresencePayload(const QString& key, const std::optional<QString>& pollId,
                                    std::optional<int> answer) {
  QJsonObject out{{QStringLiteral("k"), key}};
  // Each part is tested for presence, not for its value, so answer 0, the first option, is still
  // sent.
  if (pollId) out.insert(QStringLiteral("poll"), *pollId);
  if (answer) out.insert(QStringLiteral("a"), *answer);
  return out;
}

QString LiveBoard::readyLabel() const {
  // The total is raised to the number of ready riders when it lags behind: 3 ready of 8 reads "3 /
  // 8 ready", but 5 ready of 4 reads "5 / 5 ready".
  const qint64 n = ready.size();
  return QString::number(n) + QStringLiteral(" / ") + QString::number(std::max(of, n)) + QStringLiteral(" ready");
}

}  // namespace qor
