// The briefing extras' small rules: places as ordinals, the debrief podium,
// an outcome's lines, the opponents on the start list and the route names
// a ZRL round is matched by.
#include "app/features/briefing_room/models/briefing_data.h"
#include "app/features/briefing_room/models/briefing_extras.h"
#include "app/features/briefing_room/services/briefing_reads.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

// Endings 11 to 13 take "th" before the last digit is looked at: 111 ends in 11 and gives "111th",
// while 101 ends in 01 and gives "101st".
TEST(BriefingOrdinal, SuffixFollowsTheLastTwoDigits) {
  const std::pair<qint64, const char*> cases[] = {
      {0, "0th"},     {1, "1st"},     {2, "2nd"},     {3, "3rd"},     {4, "4th"},     {11, "11th"},
      {12, "12th"},   {13, "13th"},   {21, "21st"},   {22, "22nd"},   {23, "23rd"},   {101, "101st"},
      {111, "111th"}, {112, "112th"}, {1013, "1013th"}, {1021, "1021st"},
  };
  for (const auto& [n, text] : cases) EXPECT_EQ(ordinal(n), QString::fromLatin1(text)) << n;
}

// Riders are listed and looked up by magnet name, not by full name. Without a place number,
// place() gives a dash.
TEST(BriefingOutcome, PlaceLinesAndARidersResult) {
  RaceOutcome outcome;
  outcome.title = QStringLiteral("Stage 4");
  EXPECT_EQ(outcome.place(), "—");
  EXPECT_EQ(outcome.resultOf(QStringLiteral("Ada Lind")), std::nullopt) << "no riders";
  outcome.placeNumber = 3;
  // The doubled and trailing spaces vanish in the magnet name, so this rider still appears as "Bo
  // B.".
  outcome.riders = {{QStringLiteral("Ada Lind"), QStringLiteral("3rd")}, {QStringLiteral("Bo  Berg "), QStringLiteral("9th")}};
  outcome.extraLines = {QStringLiteral("Pro: Cy D. (Harbour Flyers)")};
  EXPECT_EQ(outcome.place(), "3rd");
  // Rider lines come first and the extra lines follow word for word; neither the title nor the
  // team's place is among them.
  EXPECT_EQ(outcome.lines(), QStringList({"Ada L. — 3rd", "Bo B. — 9th", "Pro: Cy D. (Harbour Flyers)"}));
  EXPECT_EQ(outcome.resultOf(QStringLiteral("ada lind")), std::nullopt) << "magnet names compare exactly";
  // "Bo Bellamy Berg" shortens to "Bo B." just as "Bo Berg" does, so two riders sharing a magnet
  // name can't be told apart here. "Ada" stays "Ada", which differs from "Ada L.".
  EXPECT_EQ(outcome.resultOf(QStringLiteral("Bo Bellamy Berg")), "9th") << "the same magnet name";
  EXPECT_EQ(outcome.resultOf(QStringLiteral("Ada")), std::nullopt);
}

// The podium holds at most three riders, sorted by the number in their place text. Texts without a
// number go last but are not dropped.
TEST(BriefingOutcome, PodiumSortsByTheNumberInThePlace) {
  const auto names = [](const QList<OutcomeRider>& riders) {
    QStringList out;
    for (const OutcomeRider& r : riders) out << r.name;
    return out;
  };
  RaceOutcome outcome;
  outcome.riders = {{"Five", "5th"}, {"Out", "DNF"}, {"Two", "2nd"}};
  EXPECT_EQ(names(debriefPodium(outcome)), QStringList({"Two", "Five", "Out"}));
  // Sorted, this is E (1), B (7), D (7), then A and C without a number; the cut after three
  // removes those two. B before D needs a stable sort.
  outcome.riders = {{"A", "DNF"}, {"B", "7th"}, {"C", "DSQ"}, {"D", "7th"}, {"E", "1st"}};
  EXPECT_EQ(names(debriefPodium(outcome)), QStringList({"E", "B", "D"})) << "equal places keep their order";
  outcome.riders = {{"A", "—"}, {"B", "—"}};
  EXPECT_EQ(names(debriefPodium(outcome)), QStringList({"A", "B"}));
  // The digits overflow a 64-bit integer, so this place ranks like "DNF" and falls behind "10th"
  // despite being listed first.
  outcome.riders = {{"Huge", "99999999999999999999999th"}, {"Ten", "10th"}};
  EXPECT_EQ(names(debriefPodium(outcome)), QStringList({"Ten", "Huge"})) << "a number too long to read is none";
}

// The team name is built from the id, so the group "Team a" below stands for team id "a".
StartlistEntry entry(const char* division, const char* team, const char* rider, bool reserve = false) {
  StartlistEntry e;
  e.divisionId = QString::fromLatin1(division);
  e.teamId = QString::fromLatin1(team);
  e.teamName = QStringLiteral("Team ") + QString::fromLatin1(team);
  e.riderId = QString::fromLatin1(rider);
  e.reserve = reserve;
  return e;
}

// The user's team id picks the division; its other teams are grouped and sorted by the mean velo
// of their starters, highest first. Teams with no known velo stay in the list, after the others.
TEST(BriefingOpponents, GroupsOfTheDivisionStrongestFirst) {
  BriefingExtras extras;
  extras.startlist = {entry("d1", "me", "m1"),      entry("d1", "a", "a1"), entry("d2", "x", "x1"),
                      entry("d1", "b", "b1"),       entry("d1", "a", "a2"), entry("d1", "a", "a3", true),
                      entry("d1", "c", "c1")};
  extras.zwift.insert("a1", BriefingZwiftData{std::nullopt, 1400.0});
  extras.zwift.insert("a2", BriefingZwiftData{std::nullopt, 1500.0});
  // This reserve would lift team a's mean from 1450 to about 1967 if it were counted.
  extras.zwift.insert("a3", BriefingZwiftData{std::nullopt, 3000.0});
  extras.zwift.insert("b1", BriefingZwiftData{QStringLiteral("A"), std::nullopt});
  // Differs from b1, which has data but no velo: here the entry itself is empty. Both leave their
  // team without a mean.
  extras.zwift.insert("c1", std::nullopt);
  // The highest value sits in the other division, so it would come first at once if the division
  // filter let it through.
  extras.zwift.insert("x1", BriefingZwiftData{std::nullopt, 9000.0});
  const QList<OpponentGroup> groups = extras.opponents(QStringLiteral("me"));
  ASSERT_EQ(groups.size(), 3) << "another division and the user's own team are left out";
  EXPECT_EQ(groups[0].team, "Team a");
  EXPECT_EQ(groups[0].riders.size(), 2) << "reserves never count";
  // The mean of the two starters: (1400 + 1500) / 2.
  EXPECT_EQ(groups[0].velo, 1450.0);
  EXPECT_EQ(groups[1].team, "Team b");
  EXPECT_EQ(groups[1].velo, std::nullopt);
  EXPECT_EQ(groups[2].team, "Team c");

  // A team not on the start list faces every division.
  const QList<OpponentGroup> all = extras.opponents(QStringLiteral("nobody"));
  // With no division to filter by, all five teams appear, "me" included, and x leads with 9000.
  ASSERT_EQ(all.size(), 5);
  EXPECT_EQ(all[0].team, "Team x");
  BriefingExtras empty;
  EXPECT_TRUE(empty.opponents(QStringLiteral("me")).isEmpty());
}

// Route names are compared in lower case with only plain letters and digits kept; worlds match by
// slug or by name, ignoring case and outer spaces. Several candidates give no match rather than
// the first one.
TEST(BriefingRouteNames, OneMatchOrNone) {
  EXPECT_EQ(normaliseRouteName(QStringLiteral("Tempus Fugit")), "tempusfugit");
  EXPECT_EQ(normaliseRouteName(QStringLiteral("Café-Loop #2")), "cafloop2") << "accented letters go too";
  const QMap<QString, QString> worlds{{"watopia", "Watopia"}, {"new-york", "New York"}, {"ny", "New York"}};
  EXPECT_EQ(matchWorldSlug(QStringLiteral("Watopia"), worlds), "watopia");
  EXPECT_EQ(matchWorldSlug(QStringLiteral(" WATOPIA "), worlds), "watopia");
  EXPECT_EQ(matchWorldSlug(QStringLiteral("New York"), worlds), std::nullopt) << "two slugs: ambiguous";
  // The slug itself settles what the shared name "New York" could not.
  EXPECT_EQ(matchWorldSlug(QStringLiteral("ny"), worlds), "ny");
  EXPECT_EQ(matchWorldSlug(QStringLiteral("  "), worlds), std::nullopt);
  EXPECT_EQ(matchWorldSlug(QStringLiteral("Richmond"), worlds), std::nullopt);

  // Rows may lack a name or a slug, or hold a number as name; either field can make the match.
  const QList<QJsonObject> rows{
      QJsonObject{{"id", 1}, {"slug", "tempus-fugit"}, {"name", "Tempus-Fugit"}},
      QJsonObject{{"id", 2}, {"slug", "volcano-circuit"}, {"name", "Volcano Circuit"}},
      QJsonObject{{"id", 3}, {"slug", "volcano_circuit"}},
      QJsonObject{{"id", 4}, {"name", 42}},
  };
  // Both the name and the slug of row 1 normalise to "tempusfugit", yet that counts as one match
  // because rows are counted, not fields.
  EXPECT_EQ(matchRouteRow(QStringLiteral("Tempus Fugit"), rows)->value("id").toInt(), 1);
  // Row 3 has no name and collides through its slug alone: "volcano_circuit" and "Volcano Circuit"
  // both become "volcanocircuit".
  EXPECT_EQ(matchRouteRow(QStringLiteral("Volcano Circuit"), rows), std::nullopt) << "two rows normalise alike";
  EXPECT_EQ(matchRouteRow(QStringLiteral("42"), rows)->value("id").toInt(), 4) << "a name that is no text as text";
  EXPECT_EQ(matchRouteRow(QStringLiteral(""), rows), std::nullopt);
}

}  // namespace
}  // namespace qor
