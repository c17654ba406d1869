#pragma once

#include "app/core/discord/radio_member.h"
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// The room a member is in: the team radio or the private "Radio 1:1" room;
// "radio" and "one_to_one" on the wire.
enum class RadioSlot { radio, oneToOne };

// Where the current presence comes from: nothing yet, the read failed, the
// team's Discord is not linked, the server's periodic poll, the bot.
enum class RadioPresenceSource { loading, unavailable, notLinked, polled, live };

// The state of the team's realtime radio topic.
enum class RadioFeedStatus { connecting, live, unavailable };

// One person in a voice room.
struct RadioPresenceMember {
  QString name;              // trimmed, never empty
  std::optional<QString> k;  // the member's key in the feed, which "speaking" events name
  std::optional<RadioSlot> slot;
  bool muted = false;
  bool deafened = false;
  bool streaming = false;
  // Never read from the wire: only "speaking" events set it.
  bool speaking = false;
  bool me = false;

  // None for an entry that is not an object or has no name; the member is
  // also the user when its key is `myK`. A broadcast reaches every listener
  // alike, so its "me" says nothing about this one: `readMe` false ignores it.
  static std::optional<RadioPresenceMember> fromJson(const QJsonValue& json,
                                                     const std::optional<QString>& myK = std::nullopt,
                                                     bool readMe = true);
  bool operator==(const RadioPresenceMember&) const = default;
};

// The answer of "fn_radio_presence".
struct RadioPresenceSnapshot {
  bool linked = false;
  std::optional<QString> topic;  // only a well-formed "radio:<uuid>"
  bool hasBot = false;
  std::optional<QDateTime> botAt;
  bool botSpeaking = false;
  QList<RadioPresenceMember> botMembers;
  std::optional<QDateTime> pollAt;
  QList<RadioPresenceMember> pollMembers;

  // The key of the first bot member who is the user and has one.
  std::optional<QString> myK() const;

  // None when the answer is not an object.
  static std::optional<RadioPresenceSnapshot> fromJson(const QJsonValue& json);
};


struct RadioPresenceState {
  RadioPresenceSource source = RadioPresenceSource::loading;
  QList<RadioPresenceMember> members;  // in answer order
  std::optional<QDateTime> at;
  bool tracksSpeaking = false;  // speaking flags are kept up to date

  static RadioPresenceState loading() { return {}; }
  static RadioPresenceState unavailable() { return {RadioPresenceSource::unavailable, {}, std::nullopt, false}; }
  static RadioPresenceState notLinked() { return {RadioPresenceSource::notLinked, {}, std::nullopt, false}; }

  static RadioPresenceState fromSnapshot(const RadioPresenceSnapshot& snapshot);
  static RadioPresenceState pollOf(const RadioPresenceSnapshot& snapshot);

  // After a "presence" event: live, the payload's members (keeping a known
  // member's speaking flag only while the payload says speaking is tracked).
  RadioPresenceState withPresence(const QJsonObject& payload, const std::optional<QString>& myK) const;
  // After a "speaking" event; unchanged unless live, tracking and someone with `k` changes.
  RadioPresenceState withSpeaking(const QString& k, bool on) const;

  // Whether members count at all: the source is live or polled.
  bool counts() const { return source == RadioPresenceSource::live || source == RadioPresenceSource::polled; }
  QList<RadioPresenceMember> speaking() const;
  std::optional<RadioPresenceMember> byName(const QString& name) const;
  QList<RadioMember> asRadioMembers() const;
  // "Live", "Updated every 2 minutes from Discord", "Updated just now",
  // "Updated 5 min ago", "Updated over an hour ago".
  QString freshness(const QDateTime& now) const;

  bool operator==(const RadioPresenceState&) const = default;
};

// Who is on the team radio now, the one answer every page that names them
// gives (race day's radio card, the team's Discord panel on My Team): the
// team's presence when it counts (live or polled), else the members the
// team's Discord panel read with it.
QList<RadioMember> radioMembersNow(const std::optional<RadioPresenceState>& presence,
                                   const QList<RadioMember>& panelMembers);

// The backend's pool of speaking listeners for one race.
enum class RadioPoolState { off, listening, starting, full };
// The answer of "fn_radio_speaking_want" read as a pool state.
RadioPoolState parseRadioPoolState(const QJsonValue& answer);

}  // namespace qor
