// The briefing's loaded value: the names on magnets, the read-only briefing
// made from the race day's own line-up, and the board model's copies.
#include "app/features/briefing_room/models/briefing_data.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

// A magnet shows the first word as typed plus the capital initial of the last word, and words
// between are dropped: "Jan van Dijk" gives "Jan D." and "JD". Only the initials are raised to
// capitals, so "ada" stays lower case on the magnet but counts as "A". A single word stands alone,
// and a name of nothing but white space falls back to "Rider" and "?".
TEST(BriefingMagnetNames, ShortNamesAndInitials) {
  struct Case {
    const char* name;
    const char* magnet;
    const char* initials;
  };
  const Case cases[] = {
      {"Ada Lovelace", "Ada L.", "AL"},
      {"  ada   lovelace ", "ada L.", "AL"},
      {"Jan van Dijk", "Jan D.", "JD"},
      {"Cher", "Cher", "C"},
      {"", "Rider", "?"},
      {"   \t ", "Rider", "?"},
      {"Émile Örn", "Émile Ö.", "ÉÖ"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(magnetName(QString::fromUtf8(c.name)), QString::fromUtf8(c.magnet)) << c.name;
    EXPECT_EQ(magnetInitials(QString::fromUtf8(c.name)), QString::fromUtf8(c.initials)) << c.name;
  }
  // An initial made of a letter and a combining accent stays whole.
  const QString combining = QStringLiteral("Ada e") + QChar(0x0301) + QStringLiteral("clair");
  // The last word starts with two QChars, "e" and U+0301, so taking one QChar would lose the
  // accent. The expected text is three QChars long for two initials.
  EXPECT_EQ(magnetInitials(combining), QStringLiteral("AE") + QChar(0x0301));
}

// Starters pass a slot, reserves pass no slot and perhaps a rank; readOnly() builds the
// placeholder ids from these numbers.
RaceDayRider dayRider(const char* name, std::optional<qint64> slot, std::optional<qint64> rank = std::nullopt) {
  RaceDayRider r;
  r.name = QString::fromUtf8(name);
  r.slot = slot;
  r.reserveRank = rank;
  return r;
}

// Riders get ids made from their place: "s" plus the slot for starters, "r" plus the reserve rank
// for reserves. Without a number, the position in the sorted list is used, moved on if that id is
// taken.
TEST(BriefingReadOnly, PlaceholderRidersComeFromTheRaceDayLineup) {
  RaceDayData day;
  day.kind = RaceDayKind::stage;
  day.id = QStringLiteral("s1");
  // Slot 4 among three starters leaves a gap, so the id "s4" can only come from the slot and not
  // from the rider's second position.
  RaceDayRider lead = dayRider("Ada Lind", 4);
  lead.role = RaceRole::leader;
  lead.note = QStringLiteral("Wait for the climb");
  lead.isMe = true;
  // Listed out of order on purpose: sorting by slot gives 1, 4 and then the rider without one, who
  // is third and so becomes "s3".
  day.starters = {dayRider("No Slot", std::nullopt), lead, dayRider("Bo Berg", 1)};
  day.reserves = {dayRider("Cy Reserve", std::nullopt, 2), dayRider("Di Unranked", std::nullopt)};

  const BriefingData data = BriefingData::readOnly(day, std::nullopt, std::nullopt, 3, QStringLiteral("Closed"));
  ASSERT_EQ(data.starters.size(), 3);
  EXPECT_EQ(data.starters[0].rider.riderId, "s1");
  EXPECT_EQ(data.starters[1].rider.riderId, "s4");
  EXPECT_EQ(data.starters[2].rider.riderId, "s3") << "no slot: the running count, after those with one";
  EXPECT_EQ(data.starters[1].role, RaceRole::leader);
  EXPECT_EQ(data.starters[1].instructions, "Wait for the climb");
  EXPECT_TRUE(data.starters[1].rider.me);
  EXPECT_EQ(data.starters[1].rider.riderValue, 0);
  ASSERT_EQ(data.reserves.size(), 2);
  EXPECT_EQ(data.reserves[0].rider.riderId, "r2");
  EXPECT_EQ(data.reserves[1].rider.riderId, "r3") << "counted as r2, which the first reserve holds";
  // Three starters and two reserves together: the rider list covers both groups.
  EXPECT_EQ(data.riders.size(), 5);
  EXPECT_EQ(data.kind, BoardKind::stage);
  EXPECT_FALSE(data.editable);
  EXPECT_EQ(data.reason, "Closed");
  EXPECT_EQ(data.laps, 3);
  // The place counts exceed or equal the riders present: three starters still get six places on a
  // stage.
  EXPECT_EQ(data.starterSlots, 6);
  EXPECT_EQ(data.reserveSlots, 2);
  EXPECT_EQ(data.nameOf(QStringLiteral("s4")), "Ada Lind");
  EXPECT_EQ(data.nameOf(QStringLiteral("nobody")), "Rider");
}

// The number of places is the larger of the rider count and a minimum: five starters for ZRL, six
// for a stage, two reserves for both. Seven stage starters thus get seven places, while three get
// six.
TEST(BriefingReadOnly, PlaceCountsHaveTheirFloors) {
  struct Case {
    RaceDayKind kind;
    int starters;
    int reserves;
    qint64 starterSlots;
    qint64 reserveSlots;
  };
  const Case cases[] = {
      {RaceDayKind::zrl, 3, 0, 5, 2},
      {RaceDayKind::stage, 3, 1, 6, 2},
      {RaceDayKind::stage, 7, 3, 7, 3},
      {RaceDayKind::zrl, 6, 0, 6, 2},
  };
  for (const Case& c : cases) {
    RaceDayData day;
    day.kind = c.kind;
    // Slots and ranks count from 1 and differ, which keeps the placeholder ids apart although the
    // names repeat.
    for (int i = 1; i <= c.starters; ++i) day.starters.append(dayRider("A B", i));
    for (int i = 1; i <= c.reserves; ++i) day.reserves.append(dayRider("C D", std::nullopt, i));
    const BriefingData data = BriefingData::readOnly(day, std::nullopt, std::nullopt);
    EXPECT_EQ(data.starterSlots, c.starterSlots) << c.starters;
    EXPECT_EQ(data.reserveSlots, c.reserveSlots) << c.reserves;
    EXPECT_EQ(data.kind, c.kind == RaceDayKind::zrl ? BoardKind::zrl : BoardKind::stage);
  }
  RaceDayData empty;
  EXPECT_EQ(BriefingData::readOnly(empty, std::nullopt, std::nullopt, 0).laps, 1) << "at least one lap";
  EXPECT_TRUE(empty.starters.isEmpty());
  EXPECT_EQ(BriefingData::readOnly(empty, std::nullopt, std::nullopt).reason, std::nullopt);
}

// model() hands out a board with its own draft, so moves and notes made there must leave the
// loaded lists as they were.
TEST(BriefingModel, EditsOnTheModelNeverTouchTheBriefing) {
  RaceDayData day;
  day.starters = {dayRider("Ada Lind", 1), dayRider("Bo Berg", 2)};
  day.reserves = {dayRider("Cy Dahl", std::nullopt, 1)};
  const BriefingData data = BriefingData::readOnly(day, std::nullopt, std::nullopt);
  LineupBoardModel model = data.model();
  EXPECT_EQ(model.draft().starterPlaces, 6);
  EXPECT_EQ(model.draft().reservePlaces, 2);
  EXPECT_TRUE(model.setInstructions(QStringLiteral("s1"), QStringLiteral("Go early")).ok);
  // "r1" is the reserve of rank 1, and place 3 is free since the starters hold 1 and 2. The drop
  // therefore takes the draft from two starters to three.
  EXPECT_TRUE(model.dropOnStarter(QStringLiteral("r1"), 3).ok);
  EXPECT_EQ(model.draft().starters.size(), 3);
  EXPECT_EQ(data.starters.size(), 2);
  EXPECT_EQ(data.reserves.size(), 1);
  EXPECT_EQ(data.starters[0].instructions, std::nullopt);
  // A second model starts from the loaded picks again.
  EXPECT_EQ(data.model().draft().fingerprint(), BriefingData::readOnly(day, std::nullopt, std::nullopt).model().draft().fingerprint());
  // Shows that the fingerprint does react to edits; without this, the equality above would also
  // hold for one that ignored the picks.
  EXPECT_NE(model.draft().fingerprint(), data.model().draft().fingerprint());
}

}  // namespace
}  // namespace qor
