#pragma once

#include "app/core/lineups/race_role.h"
#include "app/features/briefing_room/live/briefing_ink.h"
#include "app/features/briefing_room/live/briefing_lights.h"
#include "app/features/briefing_room/models/briefing_slides.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// What travels for the live briefing of one race: the answers of its
// procedures, the events of its server feed and channel, the presence
// payloads, the saved draft and the snapshot late riders replay. Every
// reader is lenient about missing keys and strict where a field says so: a
// strict field of another JSON kind makes the whole record unreadable
// (none), never a half-read record.

namespace qor {

struct LineupDraft;
struct RaceDayData;

// A rider's checklist: item key -> ticked.
using BriefingChecklist = QMap<QString, bool>;

// One raised hand.
struct HandEntry {
  QString rk;
  QString name;
  std::optional<QDateTime> at;
  bool acked = false;  // the presenter acknowledged it
  bool word = false;   // the rider has the word

  // None unless "rk" and "name" are texts (or when a field has the wrong kind).
  static std::optional<HandEntry> fromJson(const QJsonValue& value);
  bool operator==(const HandEntry&) const = default;
};

// One rider marked ready, with the items of the checklist that are booleans.
struct ReadyEntry {
  QString rk;
  QString name;
  BriefingChecklist checklist;

  static std::optional<ReadyEntry> fromJson(const QJsonValue& value);
  bool operator==(const ReadyEntry&) const = default;
};

// One person seated in the bus.
struct BusSeat {
  QString rk;
  QString name;
  bool operator==(const BusSeat&) const = default;
};

// The shared board of the briefing.
struct LiveBoard {
  QList<HandEntry> hands;
  QList<ReadyEntry> ready;
  qint64 present = 0;  // people present
  QList<BusSeat> inBus;
  qint64 of = 0;  // riders expected

  // "3 / 5 ready": the ready count over the larger of the riders expected and it.
  QString readyLabel() const;

  // Anything that is not an object is the empty board; none when "present"
  // or "of" is there but no number.
  static std::optional<LiveBoard> fromJson(const QJsonValue& value);
  bool operator==(const LiveBoard&) const = default;
};

// Who has the word; pull: the rider was taken into Radio 1:1 with the presenter.
struct LiveWord {
  QString rk;
  QString name;
  bool pull = false;

  // From the payload of the "word" event: none unless "rk" and "name" are texts.
  static std::optional<LiveWord> fromJson(const QJsonValue& value);
  bool operator==(const LiveWord&) const = default;
};

// One rider of the line-up as it travels.
struct LiveLineupRider {
  // Longer notes are cut to this many UTF-16 code units, never inside a character.
  static constexpr int kMaxNote = 400;

  QString n;                   // display name, never empty
  std::optional<qint64> slot;  // starter position, from 1
  std::optional<qint64> res;   // reserve position, from 1
  std::optional<RaceRole> role;
  std::optional<QString> note;

  static std::optional<LiveLineupRider> fromJson(const QJsonValue& value);
  // "n", then "slot", "res", "role" (its stored key) and "note" when set.
  QJsonObject toJson() const;
  bool operator==(const LiveLineupRider&) const = default;
};

// One quick poll.
struct BriefingPoll {
  static constexpr int kMaxQuestion = 80;  // characters a reader sees
  static constexpr int kMaxOption = 24;
  static constexpr int kMinOptions = 2;
  static constexpr int kMaxOptions = 4;

  QString id;
  QString q;
  QStringList o;
  bool closed = false;

  // None without a text id, without a question that is not blank, or with
  // other than 2 to 4 options that are texts and not blank; the texts are
  // trimmed and cut at the limits above (by grapheme, never inside a character).
  static std::optional<BriefingPoll> fromJson(const QJsonValue& value);
  // "id", "q", "o"; "closed": true only when closed.
  QJsonObject toJson() const;
  bool operator==(const BriefingPoll&) const = default;
};
size_t qHash(const BriefingPoll& poll, size_t seed = 0);

// One person of the briefing.
struct BriefingPerson {
  QString rk;
  QString name;
  std::optional<QString> avatar;
  bool operator==(const BriefingPerson&) const = default;
};

// The user's view of one briefing: the answer of "fn_briefing_context".
struct BriefingContext {
  QString topic;                       // the briefing channel
  std::optional<QString> serverTopic;  // the server feed
  bool presenter = false;              // the user may present and prepare the deck
  std::optional<QString> presenterLabel;
  // "me"
  std::optional<QString> rk;
  std::optional<QString> name;
  bool hand = false;
  bool ready = false;
  BriefingChecklist checklist;
  // "session"
  bool presenting = false;
  bool presentingMe = false;
  std::optional<QString> presenterName;
  std::optional<QString> sessionPresenterLabel;
  std::optional<QDateTime> savedAt;

  LiveBoard board;
  bool discord = false;
  bool radio = false;
  QList<BriefingPerson> people;

  // None unless the answer is an object with a text "topic" whose strict fields have their kinds.
  static std::optional<BriefingContext> fromJson(const QJsonValue& value);

  // With rk: the avatar of the first person with that rider key; otherwise,
  // or when nobody has it, of the first person with that name.
  std::optional<QString> avatarOf(const QString& name, const std::optional<QString>& rk = std::nullopt) const;

  // The key under which the user is present on the briefing channel and
  // presents: the rider key, or "me:" and the user's id for a user without
  // one (staff who do not ride), so that two such users never share a key.
  QString selfKey(const QString& userId) const;
};

// The presenter's unpublished preparation: the answer of "fn_briefing_draft".
struct BriefingDraft {
  std::optional<SlideDeck> deck;  // none when the stored deck cannot be read
  LightState lights = LightState::defaults();
  DeckInk ink;  // with each slide's server time stamp
  std::optional<QDateTime> savedAt;
  std::optional<QString> savedBy;
  std::optional<QString> lockedBy;

  // An answer that is not an object is the empty draft; none when a strict
  // field ("saved_by", "locked_by", the lights' level, a stroke) has the wrong kind.
  static std::optional<BriefingDraft> fromJson(const QJsonValue& value);
};

// What the backend answered to a draft save besides "ok" and "reason".
struct BriefingDraftSaved {
  QHash<QString, QString> at;  // slide id -> the new server time stamp, as sent
  QStringList conflicts;       // slides someone else changed meanwhile
  DeckInk ink;                 // the server's ink; empty when it cannot be read

  static BriefingDraftSaved fromAnswer(const QJsonObject& answer);
};

// The arguments of "fn_briefing_draft_save" for the slides whose own ink
// changed: "p_deck" {deck, lights}, "p_ink" (exactly those slides, an empty
// list for a wiped one) and "p_base" (each of them that has a server time
// stamp, as the server sent it, so that the server can tell a stale save).
QJsonObject briefingDraftArguments(const SlideDeck& deck, const LightState& lights, const DeckInk& ink,
                                   const QSet<QString>& slides);

// The saved briefing that late riders replay.
struct BriefingSnapshot {
  // The most a snapshot may hold, in bytes of its compact UTF-8 JSON text.
  static constexpr qsizetype kMaxBytes = 131072;

  SlideDeck deck;
  QList<LiveLineupRider> lineup;
  bool saved = true;  // the line-up board was saved when the snapshot was taken
  DeckInk ink;
  LightState lights = LightState::defaults();

  // None when "deck" is no readable deck or a strict field has the wrong kind.
  static std::optional<BriefingSnapshot> fromJson(const QJsonValue& value);
  // "v": 1, "deck", "lineup", "saved", "ink" (only when there is ink), "lights".
  QJsonObject toJson() const;
  // The compact UTF-8 text that is sent; bytes() is its length.
  QByteArray text() const;
  qsizetype bytes() const;
  bool fits() const { return bytes() <= kMaxBytes; }
};

// The presenter's full state as broadcast under "state": "v", "seq", "deck",
// "lineup" (the live line-up of the working line-up), "saved", "ink" (an
// empty object without ink), "lights", and "focus" only with a shown rider card.
QJsonObject stateMessage(const SlideDeck& deck, const LineupDraft& lineup, const std::optional<QString>& focus,
                         const DeckInk& ink, const LightState& lights, bool saved, qint64 seq);

// The live line-up of a working line-up: starters with slot 1, 2, ... then
// reserves with res 1, 2, ...; the override reasons do not travel.
QList<LiveLineupRider> liveLineupOf(const LineupDraft& draft);

// The race-day data with its riders replaced by the live line-up: riders
// with a slot are the starters, the others the reserves.
RaceDayData raceWithLineup(const RaceDayData& race, const QList<LiveLineupRider>& lineup);

// The slide report of "fn_briefing_slide".
QJsonObject briefingSlideReport(const QString& id, const QString& title, int index, int count);

// The presence payload a client tracks on the briefing channel: {"k"}, with
// "poll" and "a" once it answered a poll.
QJsonObject briefingPresencePayload(const QString& key, const std::optional<QString>& pollId = std::nullopt,
                                    std::optional<int> answer = std::nullopt);

}  // namespace qor
