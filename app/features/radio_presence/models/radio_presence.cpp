/*
 * Turns the backend's JSON and the topic's payloads into plain values. Parsing is lenient: an
 * unusable member is skipped and a flag of the wrong type reads as false. A snapshot carries the
 * bot's members and the polled ones side by side, and fromSnapshot() picks between them.
 * withPresence() and withSpeaking() leave the state untouched and return a new one, which the
 * caller compares or installs.
 */
#include "app/features/radio_presence/models/radio_presence.h"

#include "app/core/utils/json_readers.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace qor {

namespace {

// Only a JSON true counts; 1, "true" and a missing key are all false.
bool isTrue(const QJsonObject& o, const char* key) {
  const QJsonValue v = o.value(QLatin1StringView(key));
  return v.isBool() && v.toBool();
}

// `readMe` says whether the entries' own "me" flag is believed. Snapshots pass true; topic
// payloads pass false and are matched by `myK` instead.
QList<RadioPresenceMember> membersOf(const QJsonValue& list, const std::optional<QString>& myK, bool readMe) {
  QList<RadioPresenceMember> members;
  if (!list.isArray()) return members;
  for (const QJsonValue& entry : list.toArray())
    if (std::optional<RadioPresenceMember> m = RadioPresenceMember::fromJson(entry, myK, readMe))
      members.push_back(std::move(*m));
  return members;
}

}  // namespace

std::optional<RadioPresenceMember> RadioPresenceMember::fromJson(const QJsonValue& json,
                                                                 const std::optional<QString>& myK, bool readMe) {
  if (!json.isObject()) return std::nullopt;
  const QJsonObject o = json.toObject();
  const QJsonValue name = o.value(QStringLiteral("name"));
  // A name is the one thing a member must have; without it the entry is left out of the list.
  if (!name.isString() || name.toString().trimmed().isEmpty()) return std::nullopt;
  RadioPresenceMember m;
  m.name = name.toString().trimmed();
  const QJsonValue k = o.value(QStringLiteral("k"));
  if (k.isString()) m.k = k.toString();
  const QJsonValue slot = o.value(QStringLiteral("slot"));
  if (slot == QJsonValue(QStringLiteral("radio")))
    m.slot = RadioSlot::radio;
  else if (slot == QJsonValue(QStringLiteral("one_to_one")))
    m.slot = RadioSlot::oneToOne;
  m.muted = isTrue(o, "muted");
  m.deafened = isTrue(o, "deafened");
  m.streaming = isTrue(o, "streaming");
  // With `myK` "a1", the entry whose k is "a1" is me, whatever its "me" flag says. Without `myK`
  // and `readMe` nobody is.
  m.me = (readMe && isTrue(o, "me")) || (myK && m.k && *m.k == *myK);
  return m;
}

std::optional<QString> RadioPresenceSnapshot::myK() const {
  // Only the bot's members are searched, and an own entry without a k gives none.
  for (const RadioPresenceMember& m : botMembers)
    if (m.me && m.k) return m.k;
  return std::nullopt;
}

std::optional<RadioPresenceSnapshot> RadioPresenceSnapshot::fromJson(const QJsonValue& json) {
  if (!json.isObject()) return std::nullopt;
  const QJsonObject o = json.toObject();
  RadioPresenceSnapshot s;
  // An answer that is not linked is still a snapshot, so the state becomes "not linked" and not
  // "unavailable".
  if (!isTrue(o, "linked")) return s;
  s.linked = true;
  // The whole text must match: "radio:" and 36 characters from 0-9, a-f and the dash. Otherwise
  // the topic stays empty and load() joins nothing.
  static const QRegularExpression topic(QRegularExpression::anchoredPattern(QStringLiteral("radio:[0-9a-f-]{36}")));
  const QJsonValue t = o.value(QStringLiteral("topic"));
  if (t.isString() && topic.match(t.toString()).hasMatch()) s.topic = t.toString();
  const QJsonValue bot = o.value(QStringLiteral("bot"));
  if (bot.isObject()) {
    const QJsonObject b = bot.toObject();
    s.hasBot = true;
    s.botAt = readDateTime(b.value(QStringLiteral("at")));
    s.botSpeaking = isTrue(b, "speaking");
    s.botMembers = membersOf(b.value(QStringLiteral("members")), std::nullopt, true);
  }
  // A missing or malformed "poll" reads as an empty object, giving no members and no time.
  const QJsonObject poll = o.value(QStringLiteral("poll")).toObject();
  s.pollAt = readDateTime(poll.value(QStringLiteral("at")));
  s.pollMembers = membersOf(poll.value(QStringLiteral("members")), std::nullopt, true);
  return s;
}

RadioPresenceState RadioPresenceState::fromSnapshot(const RadioPresenceSnapshot& snapshot) {
  if (!snapshot.linked) return notLinked();
  // A bot with an empty member list still counts as live, with nobody on the radio.
  if (!snapshot.hasBot) return pollOf(snapshot);
  return {RadioPresenceSource::live, snapshot.botMembers, snapshot.botAt, snapshot.botSpeaking};
}

RadioPresenceState RadioPresenceState::pollOf(const RadioPresenceSnapshot& snapshot) {
  // Polled states do not track speaking, so withSpeaking() returns them unchanged.
  return {RadioPresenceSource::polled, snapshot.pollMembers, snapshot.pollAt, false};
}

RadioPresenceState RadioPresenceState::withPresence(const QJsonObject& payload,
                                                    const std::optional<QString>& myK) const {
  const bool tracks = isTrue(payload, "speaking");
  // Points into this state's own members, which stay unchanged throughout. Of two members with the
  // same k the first is used.
  QHash<QString, const RadioPresenceMember*> byK;
  for (const RadioPresenceMember& m : members)
    if (m.k && !byK.contains(*m.k)) byK.insert(*m.k, &m);
  RadioPresenceState next;
  next.source = RadioPresenceSource::live;
  next.tracksSpeaking = tracks;
  for (RadioPresenceMember m : membersOf(payload.value(QStringLiteral("members")), myK, false)) {
    const RadioPresenceMember* prev = m.k ? byK.value(*m.k, nullptr) : nullptr;
    // The payload's members carry no speaking flag that is read, so it is taken over from the
    // former entry with the same k. Someone new or without a k starts silent, and without tracking
    // everybody does.
    m.speaking = tracks && prev && prev->speaking;
    m.me = m.me || (prev && prev->me);
    next.members.push_back(std::move(m));
  }
  const std::optional<QDateTime> when = readDateTime(payload.value(QStringLiteral("at")));
  // A payload without a readable time keeps the former one.
  next.at = when ? when : at;
  return next;
}

RadioPresenceState RadioPresenceState::withSpeaking(const QString& k, bool on) const {
  if (source != RadioPresenceSource::live || !tracksSpeaking) return *this;
  bool differs = false;
  for (const RadioPresenceMember& m : members)
    if (m.k == k && m.speaking != on) differs = true;
  // An unknown k or an unchanged flag gives back an equal state, which the controller uses to skip
  // the notification.
  if (!differs) return *this;
  RadioPresenceState next = *this;
  for (RadioPresenceMember& m : next.members)
    if (m.k == k) m.speaking = on;
  return next;
}

QList<RadioPresenceMember> RadioPresenceState::speaking() const {
  QList<RadioPresenceMember> out;
  for (const RadioPresenceMember& m : members)
    if (m.speaking) out.push_back(m);
  return out;
}

std::optional<RadioPresenceMember> RadioPresenceState::byName(const QString& name) const {
  // Only the wanted name needs trimming; fromJson() has trimmed the members' names already.
  const QString wanted = name.trimmed().toLower();
  for (const RadioPresenceMember& m : members)
    if (m.name.toLower() == wanted) return m;
  return std::nullopt;
}

QList<RadioMember> RadioPresenceState::asRadioMembers() const {
  QList<RadioMember> out;
  // A deafened member is shown as muted too.
  for (const RadioPresenceMember& m : members) out.push_back({m.name, m.muted || m.deafened, m.me});
  return out;
}

QList<RadioMember> radioMembersNow(const std::optional<RadioPresenceState>& presence,
                                   const QList<RadioMember>& panelMembers) {
  if (presence && presence->counts()) return presence->asRadioMembers();
  return panelMembers;
}

QString RadioPresenceState::freshness(const QDateTime& now) const {
  if (source == RadioPresenceSource::live) return QStringLiteral("Live");
  if (!at) return QStringLiteral("Updated every 2 minutes from Discord");
  // Whole minutes, truncated towards zero: a time ahead of us is "just now".
  const qint64 minutes = at->msecsTo(now) / 60000;
  // 59 seconds gives 0 minutes and "just now", 90 seconds gives 1, and exactly 60 minutes is
  // already "over an hour".
  if (minutes < 1) return QStringLiteral("Updated just now");
  if (minutes < 60) return QStringLiteral("Updated ") + QString::number(minutes) + QStringLiteral(" min ago");
  return QStringLiteral("Updated over an hour ago");
}

RadioPoolState parseRadioPoolState(const QJsonValue& answer) {
  if (!answer.isObject()) return RadioPoolState::off;
  const QJsonObject o = answer.toObject();
  if (!isTrue(o, "ok")) return RadioPoolState::off;
  const QJsonValue pool = o.value(QStringLiteral("pool"));
  if (pool == QJsonValue(QStringLiteral("listening"))) return RadioPoolState::listening;
  if (pool == QJsonValue(QStringLiteral("starting"))) return RadioPoolState::starting;
  if (pool == QJsonValue(QStringLiteral("full"))) return RadioPoolState::full;
  // Reached when "pool" is missing or unknown; a plain "listening": true then decides. With a
  // known "pool" that flag is not looked at.
  return isTrue(o, "listening") ? RadioPoolState::listening : RadioPoolState::off;
}

}  // namespace qor
