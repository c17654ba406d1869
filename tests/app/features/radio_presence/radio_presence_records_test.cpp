/*
 * Checks the radio presence values on their own, with no feed, timer or server: JSON text goes in,
 * and the parsed member, snapshot, state or pool answer is compared. A snapshot is read first, and
 * fromSnapshot or pollOf turns it into a state. From there withPresence and withSpeaking return a
 * changed copy and leave the state they are called on as it was. The rule behind most cases is
 * that a field of the wrong JSON type counts as absent and does not spoil the rest.
 */
#include "app/features/radio_presence/radio_presence_api.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace qor {
namespace {

// The value under test sits under "v", so a case can hand over a JSON value of any kind, an array
// as well as an object.
QJsonValue json(const char* text) {
  return QJsonDocument::fromJson(QByteArray(text)).object().value(QStringLiteral("v"));
}

// Text that does not parse gives an empty object, not an error: a typo in a case shows up as
// missing fields.
QJsonObject object(const char* text) {
  return QJsonDocument::fromJson(QByteArray(text)).object();
}

const QString kTopic = QStringLiteral("radio:30000000-0000-4000-8000-000000000001");

// Only the name decides whether an entry is kept: it must be a string with something left after
// trimming. The other fields fall back one by one. Cy's unknown slot becomes none, and "yes" and 1
// are not the boolean true, so both flags stay false. Di has no "me" but carries the key passed to
// fromJson as the user's own, which marks her just as well.
TEST(RadioPresenceRecords, MembersAreReadOneByOne) {
  const struct {
    const char* entry;
    bool kept;
    const char* name;
    std::optional<RadioSlot> slot;
    bool muted;
    bool me;
  } cases[] = {
      {R"({"v": {"name": "  Ada ", "slot": "radio", "muted": true}})", true, "Ada", RadioSlot::radio, true, false},
      {R"({"v": {"name": "Bo", "slot": "one_to_one", "me": true}})", true, "Bo", RadioSlot::oneToOne, false, true},
      {R"({"v": {"name": "Cy", "slot": "lobby", "muted": "yes", "me": 1}})", true, "Cy", std::nullopt, false, false},
      {R"({"v": {"name": "Di", "k": "k-me"}})", true, "Di", std::nullopt, false, true},
      {R"({"v": {"name": "   "}})", false, "", std::nullopt, false, false},
      {R"({"v": {"name": 7}})", false, "", std::nullopt, false, false},
      {R"({"v": ["Ada"]})", false, "", std::nullopt, false, false},
  };
  for (const auto& c : cases) {
    const std::optional<RadioPresenceMember> m = RadioPresenceMember::fromJson(json(c.entry), QStringLiteral("k-me"));
    ASSERT_EQ(m.has_value(), c.kept) << c.entry;
    // A refused entry has no value, so the checks below must not look into it.
    if (!m) continue;
    EXPECT_EQ(m->name, QString::fromUtf8(c.name)) << c.entry;
    EXPECT_EQ(m->slot, c.slot) << c.entry;
    EXPECT_EQ(m->muted, c.muted) << c.entry;
    EXPECT_EQ(m->me, c.me) << c.entry;
    EXPECT_FALSE(m->speaking) << "never read from the wire";
  }
}

TEST(RadioPresenceRecords, SnapshotsAndTheStatesTheyGive) {
  EXPECT_FALSE(RadioPresenceSnapshot::fromJson(QJsonArray{}));
  // "yes" is not the boolean true, so the team counts as not linked, and then the topic and the
  // bot part are ignored even though both are present.
  const auto unlinked = RadioPresenceSnapshot::fromJson(
      object(R"({"linked": "yes", "topic": "radio:30000000-0000-4000-8000-000000000001", "bot": {}})"));
  ASSERT_TRUE(unlinked);
  EXPECT_FALSE(unlinked->linked);
  EXPECT_FALSE(unlinked->topic);
  EXPECT_FALSE(unlinked->hasBot);
  EXPECT_EQ(RadioPresenceState::fromSnapshot(*unlinked).source, RadioPresenceSource::notLinked);

  // Carries both sources at once. "bot" lists Ada, Me and a blank name, which leaves two members,
  // and the one marked "me" supplies myK. "poll" has an object where a list belongs.
  const auto live = RadioPresenceSnapshot::fromJson(object(R"({"linked": true,
      "topic": "radio:30000000-0000-4000-8000-000000000001",
      "bot": {"at": "2026-01-01T00:00:00Z", "speaking": true,
              "members": [{"name": "Ada", "k": "a"}, {"name": "Me", "k": "m", "me": true}, {"name": ""}]},
      "poll": {"at": "2025-12-31T23:58:00Z", "members": {"name": "not a list"}}})"));
  ASSERT_TRUE(live);
  EXPECT_EQ(live->topic, kTopic);
  EXPECT_EQ(live->myK(), QStringLiteral("m"));
  // With both parts present the bot's members win; pollOf further down asks for the poll part of
  // the same snapshot regardless.
  const RadioPresenceState state = RadioPresenceState::fromSnapshot(*live);
  EXPECT_EQ(state.source, RadioPresenceSource::live);
  EXPECT_EQ(state.members.size(), 2) << "the blank name is dropped";
  EXPECT_TRUE(state.tracksSpeaking);
  const RadioPresenceState poll = RadioPresenceState::pollOf(*live);
  EXPECT_EQ(poll.source, RadioPresenceSource::polled);
  EXPECT_TRUE(poll.members.isEmpty()) << "members that are no list are none";
  EXPECT_FALSE(poll.tracksSpeaking);

  // The topic differs from a valid one only by the upper-case A at its end. The snapshot itself is
  // still accepted, with no topic to join.
  const auto polled =
      RadioPresenceSnapshot::fromJson(object(R"({"linked": true, "topic": "radio:30000000-0000-4000-8000-00000000000A",
                                                 "poll": {"members": [{"name": "Ada"}]}})"));
  ASSERT_TRUE(polled);
  EXPECT_FALSE(polled->topic) << "an upper-case topic is refused: the team is polled only";
  EXPECT_EQ(RadioPresenceState::fromSnapshot(*polled).source, RadioPresenceSource::polled);
  EXPECT_FALSE(RadioPresenceSnapshot::fromJson(object(R"({"linked": true, "topic": "radio:1234"})"))->topic);
  // The raw literal keeps the backslash, so it is the JSON parser that turns \n into a real line
  // break at the end of the topic. A regular expression ending in $ would let that one through.
  EXPECT_FALSE(RadioPresenceSnapshot::fromJson(
                   object(R"({"linked": true, "topic": "radio:30000000-0000-4000-8000-000000000001\n"})"))
                   ->topic)
      << "the whole text must match";
}

// Three members for three situations: Ada has a key and is speaking, Bo has a key and is the user,
// Cy has no key. Ada speaks even when tracks is false, so a test can tell an ignored event from an
// applied one. The fixed time lets a test see whether an event replaced it.
RadioPresenceState liveState(bool tracks) {
  RadioPresenceState s;
  s.source = RadioPresenceSource::live;
  s.tracksSpeaking = tracks;
  s.at = QDateTime::fromString(QStringLiteral("2026-01-01T00:00:00Z"), Qt::ISODate);
  s.members = {{.name = "Ada", .k = QStringLiteral("a"), .speaking = true},
               {.name = "Bo", .k = QStringLiteral("b"), .me = true},
               {.name = "Cy"}};
  return s;
}

// An event's member list replaces the old one, but what the payload leaves out is carried over by
// key: Ada goes on speaking and Bo stays the user, although no own key is passed here.
TEST(RadioPresenceRecords, PresenceEvents) {
  const RadioPresenceState kept = liveState(true).withPresence(
      object(R"({"speaking": true, "members": [{"name": "Ada", "k": "a"}, {"name": "Bo", "k": "b"}]})"), std::nullopt);
  EXPECT_TRUE(kept.members[0].speaking) << "a known speaker stays speaking";
  EXPECT_TRUE(kept.members[1].me) << "the user stays the user";
  EXPECT_EQ(kept.at, liveState(true).at) << "no \"at\": the time is kept";

  // "speaking": false means that nobody's speech is followed any more, so Ada's mark goes, while
  // the event's own time is taken over.
  const RadioPresenceState cleared =
      liveState(true).withPresence(object(R"({"speaking": false, "at": "2026-01-01T00:05:00Z",
                                              "members": [{"name": "Ada", "k": "a"}]})"),
                                   std::nullopt);
  EXPECT_FALSE(cleared.members[0].speaking);
  EXPECT_FALSE(cleared.tracksSpeaking);
  EXPECT_EQ(cleared.at, QDateTime::fromString(QStringLiteral("2026-01-01T00:05:00Z"), Qt::ISODate));

  // A presence event can come only from the topic, so it lifts a polled state to live, even with
  // an empty list.
  RadioPresenceState polled = liveState(false);
  polled.source = RadioPresenceSource::polled;
  const RadioPresenceState empty = polled.withPresence(object(R"({"speaking": true})"), std::nullopt);
  EXPECT_EQ(empty.source, RadioPresenceSource::live);
  EXPECT_TRUE(empty.members.isEmpty()) << "no \"members\": nobody";
}

// A broadcast goes to every listener alike: its "me" must not make each of
// them see that member as themself. Only their own read (or their own key) says so.
TEST(RadioPresenceRecords, ABroadcastMeIsNobodysMe) {
  // Starts without members, so no earlier mark can be carried over: Bo can become the user only
  // through the key passed in.
  RadioPresenceState before;
  before.source = RadioPresenceSource::live;
  const RadioPresenceState after = before.withPresence(
      object(R"({"speaking": true, "members": [{"name": "Ada", "k": "a", "me": true}, {"name": "Bo", "k": "b"}]})"),
      QStringLiteral("b"));
  ASSERT_EQ(after.members.size(), 2);
  EXPECT_FALSE(after.members[0].me) << "the payload's own \"me\"";
  EXPECT_TRUE(after.members[1].me) << "the user's own key from their snapshot";
}

// Ada (a) already speaks and Bo (b) does not, so "a" switched on again changes nothing while "b"
// does. The last two cases repeat the working "b" case with one condition taken away each.
TEST(RadioPresenceRecords, SpeakingChangesOnlyALiveTrackedMember) {
  const struct {
    const char* why;
    RadioPresenceSource source;
    bool tracks;
    const char* k;
    bool on;
    bool changes;
  } cases[] = {
      {"a member starts", RadioPresenceSource::live, true, "b", true, true},
      {"a member stops", RadioPresenceSource::live, true, "a", false, true},
      {"no change", RadioPresenceSource::live, true, "a", true, false},
      {"nobody has the key", RadioPresenceSource::live, true, "zz", true, false},
      {"polled", RadioPresenceSource::polled, true, "b", true, false},
      {"speaking not tracked", RadioPresenceSource::live, false, "b", true, false},
  };
  for (const auto& c : cases) {
    RadioPresenceState s = liveState(c.tracks);
    s.source = c.source;
    const RadioPresenceState next = s.withSpeaking(QString::fromLatin1(c.k), c.on);
    EXPECT_EQ(!(next == s), c.changes) << c.why;
  }
  EXPECT_EQ(liveState(true).speaking().size(), 1);
  // Cy has no key and the call passes an empty one; the two must not be matched with each other.
  EXPECT_EQ(liveState(true).withSpeaking(QString(), true), liveState(true)) << "a member without key never speaks";
  // The lookup by name ignores case and outer spaces.
  EXPECT_EQ(liveState(true).byName(QStringLiteral(" ADA ")).value().name, "Ada");
  EXPECT_EQ(liveState(true).asRadioMembers().at(1), (RadioMember{"Bo", false, true}));
}

TEST(RadioPresenceRecords, Freshness) {
  const QDateTime at = QDateTime::fromString(QStringLiteral("2026-01-01T12:00:00Z"), Qt::ISODate);
  RadioPresenceState s;
  s.source = RadioPresenceSource::polled;
  EXPECT_EQ(s.freshness(at), "Updated every 2 minutes from Discord");
  s.at = at;
  // Seconds from the read to now, at the edges of each text. -600 is a clock running behind the
  // read's time and still reads as just now. 59 * 60 + 59 = 3599 seconds are cut down to 59 whole
  // minutes; one second more and the minutes are no longer counted.
  const struct {
    qint64 secs;
    const char* text;
  } cases[] = {{-600, "Updated just now"},
               {59, "Updated just now"},
               {60, "Updated 1 min ago"},
               {59 * 60 + 59, "Updated 59 min ago"},
               {60 * 60, "Updated over an hour ago"}};
  for (const auto& c : cases) EXPECT_EQ(s.freshness(at.addSecs(c.secs)), c.text) << c.secs;
  // A live state ignores its age: two hours after "at" it still reads "Live".
  s.source = RadioPresenceSource::live;
  EXPECT_EQ(s.freshness(at.addSecs(7200)), "Live");
}

// "ok" comes first: without it even "pool": "listening" is off. A known "pool" word then names the
// state, and where there is none, "listening": true is enough. An answer that is no object is off
// as well.
TEST(RadioPresenceRecords, PoolAnswers) {
  const struct {
    const char* answer;
    RadioPoolState pool;
  } cases[] = {
      {R"({"v": {"ok": true, "pool": "full"}})", RadioPoolState::full},
      {R"({"v": {"ok": true, "pool": "starting"}})", RadioPoolState::starting},
      {R"({"v": {"ok": true, "listening": true}})", RadioPoolState::listening},
      {R"({"v": {"ok": true, "pool": "odd", "listening": false}})", RadioPoolState::off},
      {R"({"v": {"ok": false, "pool": "listening"}})", RadioPoolState::off},
      {R"({"v": ["ok"]})", RadioPoolState::off},
  };
  for (const auto& c : cases) EXPECT_EQ(parseRadioPoolState(json(c.answer)), c.pool) << c.answer;
}

}  // namespace
}  // namespace qor
