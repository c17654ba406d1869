/*
 * Checks how the people present on the team's radio become the cockpit's radio state, and how that
 * state reads to the directeur sportif. presence() builds the input and mapped() sends it with the
 * fixed roster() through TeamRadioLiveSource::map. The first tests look at the mapped state
 * itself: matched riders, the directeur sportif, senders and on-air flags. The later ones pass it
 * on to DsRadioStatus::of together with an on-air state, or ask it for its age. Each test builds
 * its own input, so their order does not matter.
 */
#include "app/features/ds_live/radio/ds_radio_status.h"
#include "app/features/ds_live/radio/live_radio_source.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

LiveRoster roster() {
  LiveRoster r;
  // Mara's name is padded with spaces and Ben has no role; the matching test relies on the padding
  // to show that names are trimmed before they are compared.
  r.riders = {{.rk = "r-cleo", .name = "Cleo Petit", .role = RaceRole::leader},
              {.rk = "r-mara", .name = " Mara Lind ", .role = RaceRole::roadCaptain},
              {.rk = "r-elin", .name = "Elin Novak", .role = RaceRole::rouleur},
              {.rk = "r-ben", .name = "Ben Ivanova"}};
  return r;
}

// The defaults describe a live source that reports who is speaking. Tests of missing or polled
// data pass other values.
RadioPresenceState presence(QList<RadioPresenceMember> members, bool tracks = true,
                            RadioPresenceSource source = RadioPresenceSource::live) {
  RadioPresenceState s;
  s.source = source;
  s.tracksSpeaking = tracks;
  s.members = std::move(members);
  return s;
}

LiveRadioState mapped(const RadioPresenceState& state, DeckTalkTest deck = {}) {
  return TeamRadioLiveSource::map(roster(), state, deck);
}

TEST(LiveRadioState, RidersAreMatchedByName) {
  const LiveRadioState s = mapped(presence({{.name = "cleo petit"},
                                            {.name = "Mara Lind", .muted = true},
                                            {.name = "Elin Novack"},
                                            {.name = "Ben Ivanova", .slot = RadioSlot::oneToOne, .deafened = true}}));
  EXPECT_TRUE(s.available);
  EXPECT_EQ(s.of("r-cleo")->state, RadioState::onRadio) << "case does not matter";
  EXPECT_EQ(s.of("r-mara")->state, RadioState::muted) << "nor surrounding spaces";
  EXPECT_EQ(s.of("r-elin")->state, RadioState::offRadio) << "another spelling is someone else";
  EXPECT_EQ(*s.of("r-ben"), (RadioMemberState{RadioState::deafened, false, true}));
  EXPECT_FALSE(s.of("r-nobody"));
  // Nobody in this presence is speaking, yet the count is 3, so it does not count voices.
  EXPECT_EQ(s.onAirCount(), 3);
}

// The order of preference is the user first, then the room, then the state: Jo muted on Team Radio
// beats Ana on radio in 1:1. Equal candidates are settled by their place in the list, and roster
// riders are never considered.
TEST(LiveRadioState, TheDirecteurSportifIsTheBestPlacedNonRider) {
  const struct {
    const char* why;
    QList<RadioPresenceMember> members;
    RadioMemberState ds;
    bool me;
  } cases[] = {
      {"muted in Team Radio before on radio in 1:1",
       {{.name = "Ana", .slot = RadioSlot::oneToOne}, {.name = "Jo", .slot = RadioSlot::radio, .muted = true}},
       {RadioState::muted, false, false},
       false},
      {"the user, however placed",
       {{.name = "Ana"}, {.name = "Jo", .deafened = true, .me = true}},
       {RadioState::deafened, false, false},
       true},
      {"the earliest on a tie",
       {{.name = "Ana", .muted = true}, {.name = "Jo", .muted = true}},
       {RadioState::muted},
       false},
      {"nobody but riders", {{.name = "Cleo Petit"}}, RadioMemberState::offRadioState(), false},
  };
  for (const auto& c : cases) {
    const LiveRadioState s = mapped(presence(c.members));
    EXPECT_EQ(s.ds, c.ds) << c.why;
    EXPECT_EQ(s.dsIsMe, c.me) << c.why;
  }
}

// Five people speak but only two become senders. Being on air on a rider's own row and being a
// sender are separate: Cleo and Elin have the first without the second.
TEST(LiveRadioState, SendersAndOnAir) {
  const LiveRadioState s = mapped(presence({{.name = "Cleo Petit", .speaking = true},
                                            {.name = "Mara Lind", .speaking = true},
                                            {.name = "Elin Novak", .muted = true, .speaking = true},
                                            {.name = "Ana", .speaking = true, .me = true},
                                            {.name = "Jo", .deafened = true, .speaking = true}}));
  ASSERT_EQ(s.senders.size(), 2);
  EXPECT_EQ(s.senders.at(0), (RadioSender{"Mara Lind", RadioSenderRole::roadCaptain, false}))
      << "the road captain speaks for the band; the leader does not";
  EXPECT_EQ(s.senders.at(1), (RadioSender{"Ana", RadioSenderRole::ds, true}));
  EXPECT_TRUE(s.of("r-cleo")->onAir) << "a speaking leader is on air on their own row";
  EXPECT_TRUE(s.of("r-elin")->onAir) << "a muted speaker too, without a sender";
  EXPECT_TRUE(s.speakingLive);
  // The key joins the role and the name, so the same person in another role would have a different
  // key.
  EXPECT_EQ(s.senders.at(1).key(), "ds:Ana");
  EXPECT_EQ(s.senders.at(0).onAirLine(), "Road captain on air");
  EXPECT_EQ(s.senders.at(1).onAirLine(), "You are on air");
}

TEST(LiveRadioState, DeckTalkPutsAnAudibleRiderOnAir) {
  // Answers yes for both riders, so the mute is the only thing that can keep Mara off air.
  const DeckTalkTest deck = [](const QString& rk, const QString&) { return rk == u"r-ben" || rk == u"r-mara"; };
  const LiveRadioState s = mapped(presence({{.name = "Ben Ivanova"}, {.name = "Mara Lind", .muted = true}}), deck);
  EXPECT_TRUE(s.of("r-ben")->onAir);
  EXPECT_FALSE(s.of("r-mara")->onAir) << "a muted rider's deck talk is not heard";
}

TEST(LiveRadioState, WithoutPresenceTheCockpitKnowsNothing) {
  // Loading, unavailable and not linked must all collapse to the same empty state, whose status
  // has blank texts and not a wrong claim about the directeur sportif.
  for (const RadioPresenceState& state :
       {RadioPresenceState::loading(), RadioPresenceState::unavailable(), RadioPresenceState::notLinked()}) {
    const LiveRadioState s = mapped(state);
    EXPECT_EQ(s, LiveRadioState::empty());
    const DsRadioStatus status = DsRadioStatus::of(s, OnAirState::none());
    EXPECT_EQ(status, DsRadioStatus::unknownStatus());
    EXPECT_EQ(status.label(), "");
    EXPECT_EQ(status.hint(), "");
  }
}

// The user is addressed as "You", anyone else as "DS". A sender on air replaces the line about the
// directeur sportif's own state, but the channel still follows his room: he stays in 1:1 while the
// road captain talks on Team Radio.
TEST(LiveRadioState, TheDirecteurSportifsStatusLine) {
  const RadioSender rc{"Mara Lind", RadioSenderRole::roadCaptain, false};
  const struct {
    const char* why;
    QList<RadioPresenceMember> members;
    bool tracks;
    std::optional<RadioSender> onAir;
    const char* label;
    const char* hint;
    DsRadioChannel channel;
  } cases[] = {
      {"muted, the user",
       {{.name = "Ana", .muted = true, .me = true}},
       true,
       std::nullopt,
       "You are muted",
       "Riders cannot hear you on Team Radio",
       DsRadioChannel::team},
      {"deafened",
       {{.name = "Ana", .deafened = true}},
       true,
       std::nullopt,
       "DS deafened",
       "Riders cannot hear the DS on Team Radio",
       DsRadioChannel::team},
      {"in the 1:1 room",
       {{.name = "Ana", .slot = RadioSlot::oneToOne}},
       true,
       std::nullopt,
       "DS in Radio 1:1",
       "Riders cannot hear the DS on Team Radio",
       DsRadioChannel::oneToOne},
      {"on radio", {{.name = "Ana"}}, true, std::nullopt, "DS on radio", "Standby on Team Radio", DsRadioChannel::team},
      {"on air",
       {{.name = "Ana", .slot = RadioSlot::oneToOne}},
       true,
       rc,
       "Road captain on air",
       "Team Radio",
       DsRadioChannel::oneToOne},
      {"on air, but speaking is not live",
       {{.name = "Ana"}},
       false,
       rc,
       "DS on radio",
       "Standby on Team Radio",
       DsRadioChannel::team},
  };
  for (const auto& c : cases) {
    const LiveRadioState s = mapped(presence(c.members, c.tracks));
    // When the presence does not track speaking, the sender passed here is ignored and the line
    // falls back to the standby text.
    const DsRadioStatus status = DsRadioStatus::of(s, OnAirState{c.onAir, Micros(0)});
    EXPECT_EQ(status.label(), c.label) << c.why;
    EXPECT_EQ(status.hint(), c.hint) << c.why;
    EXPECT_EQ(status.channel, c.channel) << c.why;
  }
}

TEST(LiveRadioState, Freshness) {
  const QDateTime now = QDateTime::fromString(QStringLiteral("2026-01-01T12:00:00Z"), Qt::ISODate);
  // The mapped state has no update time yet, which is what gives "No radio data".
  LiveRadioState s = mapped(presence({}, false, RadioPresenceSource::polled));
  EXPECT_EQ(s.freshness(now), "No radio data");
  s.updatedAt = now.addSecs(120);
  EXPECT_EQ(s.freshness(now), "updated just now") << "a time ahead";
  // Three hours are 180 minutes; the text stays in minutes however old the data is.
  s.updatedAt = now.addSecs(-3 * 3600);
  EXPECT_EQ(s.freshness(now), "updated 180 min ago") << "no upper bound";
  // updatedAt is still three hours back here, so live wins over the age.
  s.live = true;
  EXPECT_EQ(s.freshness(now), "Live");
}

}  // namespace
}  // namespace qor
