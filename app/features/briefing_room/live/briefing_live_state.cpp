/*
 * Turns the briefing's context and each incoming event into the next state of a client. Control
 * enters through apply(), which drops presenter events while nobody presents, then passes the rest
 * to applyOrThrow(). That method copies the current value, changes the copy and returns it, or
 * returns the unchanged value when the payload cannot be used. The current object is never
 * modified, so an event that fails halfway leaves no partial state behind. "live" and "end" reset
 * the sequence number that later "state" events are checked against.
 */
#include "app/features/briefing_room/live/briefing_live_state.h"

#include "app/core/utils/json_readers.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/utils/strict_fields.h"

#include <QJsonArray>
#include <QSet>

namespace qor {

namespace {

// A value of another kind becomes none instead of an error; an empty text still counts as a text.
std::optional<QString> textOrNone(const QJsonValue& value) {
  return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

// Events only the presenter sends: without a presentation they are noise
// from whoever is on the channel.
bool presenterEvent(const QString& event) {
  static const QSet<QString> names{QStringLiteral("state"), QStringLiteral("word"), QStringLiteral("ink"),
                                   QStringLiteral("lights"), QStringLiteral("laser")};
  return names.contains(event);
}

}  // namespace

const BriefingLive& BriefingLive::initial() {
  static const BriefingLive value;
  return value;
}

BriefingLive BriefingLive::fromContext(const BriefingContext& context) {
  BriefingLive out;
  out.presenting_ = context.presenting;
  if (context.presenting) {
    // The names are taken only while somebody presents, so a context that still carries them
    // cannot show a presenter who is gone.
    out.presenterName_ = context.presenterName;
    out.presenterLabel_ = context.sessionPresenterLabel;
  }
  out.board_ = context.board;
  out.savedAt_ = context.savedAt;
  return out;
}

bool BriefingLive::asksForState(const QString& event) {
  return event == QStringLiteral("live");
}

// A field left at none keeps its old value, so the presenter fields cannot be emptied this way.
// clearWord and clearFocus are tested after the fields they override, which is what makes them
// win.
BriefingLive BriefingLive::copyWith(const Changes& c) const {
  BriefingLive out = *this;
  if (c.presenting) out.presenting_ = *c.presenting;
  if (c.presenterName) out.presenterName_ = c.presenterName;
  if (c.presenterLabel) out.presenterLabel_ = c.presenterLabel;
  if (c.presenterRk) out.presenterRk_ = c.presenterRk;
  if (c.board) out.board_ = *c.board;
  if (c.word) out.word_ = c.word;
  if (c.clearWord) out.word_.reset();
  if (c.strokes) out.strokes_ = *c.strokes;
  if (c.deck) out.deck_ = c.deck;
  if (c.lineup) out.lineup_ = c.lineup;
  if (c.lineupSaved) out.lineupSaved_ = *c.lineupSaved;
  if (c.seq) out.seq_ = *c.seq;
  if (c.savedAt) out.savedAt_ = c.savedAt;
  if (c.ink) out.ink_ = *c.ink;
  if (c.lights) out.lights_ = c.lights;
  if (c.focusName) out.focusName_ = c.focusName;
  if (c.clearFocus) out.focusName_.reset();
  return out;
}

QList<PenStroke> BriefingLive::visibleStrokes(Micros now) const {
  QList<PenStroke> out;
  // Only filters: faded segments stay in strokes_ until a later event replaces the list.
  for (const PenStroke& s : strokes_)
    if (s.opacity(now) > 0) out.append(s);
  return out;
}

bool BriefingLive::takesSeq(qint64 seq) const {
  // 0 is a state outside the numbering, 1 the first of a presenter who
  // (re)opened the session: both always apply.
  if (seq == 0 || seq == 1) return true;
  // With 5 as the last number taken, 6 and 1000005 pass, while 5, 4 and 1000006 are refused.
  if (seq < 0 || seq >= kSeqLimit) return false;
  return seq > seq_ && seq - seq_ <= kMaxSeqJump;
}

BriefingLive BriefingLive::apply(const QString& event, const QJsonObject& payload, Micros now,
                                 const QDateTime& wallNow) const {
  // A "state" that arrives after "end" stops here, so a "live" event or a presenting context has
  // to come first.
  if (presenterEvent(event) && !presenting_) return *this;
  // The strict readers report a field of the wrong kind by throwing; the half-built copy is then
  // discarded and the old state stays.
  try {
    return applyOrThrow(event, payload, now, wallNow);
  } catch (const RecordFormatError&) {
    return *this;
  }
}

BriefingLive BriefingLive::applyOrThrow(const QString& event, const QJsonObject& p, Micros now,
                                        const QDateTime& wallNow) const {
  if (event == QStringLiteral("live")) {
    // Starts from a default value, so deck, line-up, ink, lights, word, laser and sequence number
    // of the previous presentation are gone. Only the board and the time of the last save carry
    // over.
    BriefingLive out;
    out.presenting_ = true;
    out.presenterName_ = textOrNone(p.value(QStringLiteral("presenter")));
    out.presenterLabel_ = textOrNone(p.value(QStringLiteral("label")));
    out.presenterRk_ = textOrNone(p.value(QStringLiteral("rk")));
    out.board_ = board_;
    out.savedAt_ = savedAt_;
    return out;
  }
  if (event == QStringLiteral("end")) {
    // Deck, line-up, ink, board and save time survive the end of the presentation; what belongs to
    // the presenter's live control is cleared.
    BriefingLive out = *this;
    out.presenting_ = false;
    out.presenterName_.reset();
    out.presenterLabel_.reset();
    out.presenterRk_.reset();
    out.word_.reset();
    out.lights_.reset();
    out.focusName_.reset();
    out.strokes_.clear();
    out.seq_ = 0;
    return out;
  }
  if (event == QStringLiteral("hand") || event == QStringLiteral("ready") || event == QStringLiteral("bus")) {
    BriefingLive out = *this;
    if (p.contains(QStringLiteral("board"))) {
      std::optional<LiveBoard> board = LiveBoard::fromJson(p.value(QStringLiteral("board")));
      // An unreadable board rejects the whole event, including the release of the word below; a
      // missing board does not.
      if (!board) return *this;
      out.board_ = std::move(*board);
    }
    if (event == QStringLiteral("hand") && out.word_) {
      // Lowering a hand also ends the word, but only if the hand belongs to the rider who has it.
      const bool lowered = p.value(QStringLiteral("action")) == QJsonValue(QStringLiteral("lower")) ||
                           p.value(QStringLiteral("up")) == QJsonValue(false);
      if (lowered && p.value(QStringLiteral("rk")) == QJsonValue(out.word_->rk)) out.word_.reset();
    }
    return out;
  }
  if (event == QStringLiteral("word")) {
    std::optional<LiveWord> word = LiveWord::fromJson(p);
    if (!word) return *this;
    BriefingLive out = *this;
    out.word_ = std::move(word);
    return out;
  }
  if (event == QStringLiteral("saved")) {
    BriefingLive out = *this;
    out.savedAt_ = readDateTime(p.value(QStringLiteral("saved_at"))).value_or(wallNow);
    return out;
  }
  if (event == QStringLiteral("state")) {
    const qint64 seq = strict::integer(p, u"seq", 0);
    if (!takesSeq(seq)) return *this;
    BriefingLive out = *this;
    out.presenting_ = true;
    // An unreadable deck keeps the previous one while the rest of the event still applies and its
    // number is recorded.
    if (std::optional<SlideDeck> deck = SlideDeck::fromJson(p.value(QStringLiteral("deck"))))
      out.deck_ = std::move(deck);
    const QJsonValue lineup = p.value(QStringLiteral("lineup"));
    // Anything but an array keeps the old line-up. Unreadable riders are skipped, and an empty
    // array gives an empty line-up, not none.
    if (lineup.isArray()) {
      QList<LiveLineupRider> riders;
      for (const QJsonValue& v : lineup.toArray())
        if (std::optional<LiveLineupRider> r = LiveLineupRider::fromJson(v)) riders.append(std::move(*r));
      out.lineup_ = std::move(riders);
    }
    // Only an explicit false means unsaved; a missing field counts as saved.
    out.lineupSaved_ = p.value(QStringLiteral("saved")) != QJsonValue(false);
    out.seq_ = seq;
    // Missing ink or lights keep their old value, whereas a missing focus clears the shown rider.
    if (p.contains(QStringLiteral("ink"))) out.ink_ = DeckInk::fromJson(p.value(QStringLiteral("ink")));
    if (p.contains(QStringLiteral("lights"))) out.lights_ = LightState::fromJson(p.value(QStringLiteral("lights")));
    out.focusName_ = textOrNone(p.value(QStringLiteral("focus")));
    return out;
  }
  if (event == QStringLiteral("ink")) {
    const QJsonValue slideValue = p.value(QStringLiteral("slide"));
    if (!slideValue.isString()) return *this;
    const QString slide = slideValue.toString();
    const QJsonValue op = p.value(QStringLiteral("op"));
    BriefingLive out = *this;
    if (op == QJsonValue(QStringLiteral("add"))) {
      std::optional<InkStroke> stroke = InkStroke::fromJson(p.value(QStringLiteral("stroke")));
      if (!stroke) return *this;
      out.ink_ = ink_.add(slide, *stroke);
    } else if (op == QJsonValue(QStringLiteral("remove"))) {
      const QJsonValue ids = p.value(QStringLiteral("ids"));
      if (!ids.isArray()) return *this;
      QSet<QString> set;
      for (const QJsonValue& id : ids.toArray()) {
        if (id.isString())
          set.insert(id.toString());
        else if (id.isDouble())
          set.insert(QString::number(id.toDouble(), 'g', 17));
        else
          set.insert(id.toVariant().toString());
      }
      out.ink_ = ink_.remove(slide, set);
    } else if (op == QJsonValue(QStringLiteral("clear"))) {
      out.ink_ = ink_.clear(slide);
    } else {
      return *this;
    }
    return out;
  }
  if (event == QStringLiteral("lights")) {
    const QJsonValue lights = p.value(QStringLiteral("lights"));
    if (!lights.isObject()) return *this;
    BriefingLive out = *this;
    out.lights_ = LightState::fromJson(lights);
    return out;
  }
  if (event == QStringLiteral("laser")) {
    std::optional<PenStroke> stroke = PenStroke::fromJson(p.value(QStringLiteral("stroke")), now);
    if (!stroke) return *this;
    QList<PenStroke> list;
    // A segment with the new one's id is left out, so a resent segment replaces its earlier form.
    // Segments already faded at `now` are dropped here too.
    for (const PenStroke& s : visibleStrokes(now))
      if (s.id != stroke->id) list.append(s);
    list.append(*stroke);
    if (list.size() > kMaxStrokes) list.resize(kMaxStrokes);
    BriefingLive out = *this;
    out.strokes_ = std::move(list);
    return out;
  }
  return *this;
}

}  // namespace qor
