// The wardrobe answer as the client reads it: which items it keeps, how it
// names and dates them, the race line, the leader look of a won jersey and
// the profile kit.
#include "app/core/utils/record_format_error.h"
#include "app/features/wardrobe/models/wardrobe.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace qor {
namespace {

// Text that does not parse, or whose top level is not an object, comes out as an empty object
// without any error, so a typo in a test's JSON reads like "{}".
QJsonObject object(const char* json) { return QJsonDocument::fromJson(json).object(); }

Wardrobe read(const char* json) { return Wardrobe::fromJson(object(json)); }

// A rejected item fails the test but does not end it: the caller gets a default item, so its later
// checks may fail as well and the first message is the one to read.
WardrobeItem itemOf(const char* json) {
  std::optional<WardrobeItem> item = WardrobeItem::fromJson(object(json));
  EXPECT_TRUE(item.has_value()) << json;
  return item.value_or(WardrobeItem{});
}

// Six entries go in and three come out. "retro" is not a known kind, a key of two spaces is blank
// once trimmed, and 7 is not an object; each is dropped without disturbing its neighbours or their
// order.
TEST(WardrobeReadTest, KeepsTheReadableItemsInAnswerOrderAndSkipsTheOthers) {
  const Wardrobe w = read(R"({"items": [
      {"kind": "home", "key": "a", "team_name": "Harbour Flyers"},
      {"kind": "retro", "key": "b"},
      {"kind": "won", "key": "  "},
      7,
      {"kind": "special", "key": " c "},
      {"kind": "away", "key": "d", "team_name": "Harbour Flyers", "current": "true"}
    ], "profile_key": ""})");
  // Must stop the test on a wrong count, since the lines below index into the list.
  ASSERT_EQ(w.items.size(), 3);
  EXPECT_EQ(w.items[0].key, "a");
  EXPECT_EQ(w.items[1].key, "c") << "keys are trimmed";
  EXPECT_EQ(w.items[2].key, "d");
  EXPECT_FALSE(w.items[2].current) << "only the JSON value true is current";
  EXPECT_EQ(w.profileKey, std::nullopt) << "a blank profile key is none";
  // An absent answer and an answer without "items" both read as an empty wardrobe and do not
  // throw.
  EXPECT_TRUE(Wardrobe::fromJson(std::nullopt).items.isEmpty());
  EXPECT_TRUE(read("{}").items.isEmpty());
}

// Marks the border between skipping and failing: an unknown kind costs one item, but a number,
// boolean or object where text or a list belongs throws for the whole answer. The "retro" case
// shows that this holds even for an item that would have been skipped, as its "season" of false
// still throws.
TEST(WardrobeReadTest, AWrongTypeUnderATextKeyOrANonListOfItemsFailsTheWholeAnswer) {
  for (const char* json : {R"({"items": {"kind": "home"}})",
                           R"({"items": [], "profile_key": 4})",
                           R"({"items": [{"kind": "home", "key": "a", "team_name": 3}]})",
                           R"({"items": [{"kind": "retro", "key": "b", "season": false}]})",
                           R"({"items": [{"kind": "home", "key": "a", "identity": {"logo_url": 1}}]})"}) {
    SCOPED_TRACE(json);
    EXPECT_THROW(read(json), RecordFormatError);
  }
}

// A won jersey takes its own "title" first, then the name of its colour, then "Leader jersey" for
// a colour such as "polka" that has no name. A team kit without a team name falls back to "Team",
// and a special kit without a name to "Special kit".
TEST(WardrobeReadTest, NamesEachKindAsTheLeagueDoes) {
  const struct {
    const char* json;
    const char* title;
    const char* identityName;
  } cases[] = {
      {R"({"kind": "home", "key": "k"})", "Team — home kit", "Team"},
      {R"({"kind": "away", "key": "k", "team_name": " Harbour Flyers ", "team_tag": "HBF"})",
       "Harbour Flyers — away kit", "Harbour Flyers"},
      {R"({"kind": "won", "key": "k", "jersey": "red"})", "KOM jersey", "Qorvane Dizuro"},
      {R"({"kind": "won", "key": "k", "jersey": "yellow"})", "Yellow jersey · GC", "Qorvane Dizuro"},
      {R"({"kind": "won", "key": "k", "jersey": "green"})", "Green jersey · Sprint", "Qorvane Dizuro"},
      {R"({"kind": "won", "key": "k", "jersey": "polka"})", "Leader jersey", "Qorvane Dizuro"},
      {R"({"kind": "won", "key": "k", "title": "Mountains jersey", "jersey": "red"})", "Mountains jersey",
       "Qorvane Dizuro"},
      {R"({"kind": "special", "key": "k"})", "Special kit", "Special kit"},
      {R"({"kind": "special", "key": "k", "name": "Founders' Ride"})", "Founders' Ride", "Founders' Ride"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const WardrobeItem item = itemOf(c.json);
    // The titles hold dashes and middle dots, so the expected text has to be decoded as UTF-8.
    EXPECT_EQ(item.title, QString::fromUtf8(c.title));
    EXPECT_EQ(item.identity.name(), QString::fromUtf8(c.identityName));
  }
  const WardrobeItem kom = itemOf(R"({"kind": "won", "key": "k", "jersey": "red"})");
  EXPECT_EQ(kom.identity.primaryHex(), "#F8F8F6") << "the mountains look: a white body";
  EXPECT_EQ(kom.identity.secondaryHex(), "#C8102E") << "with red trim";
  const WardrobeItem none = itemOf(R"({"kind": "won", "key": "k"})");
  EXPECT_EQ(none.identity.primaryHex(), "#F7CB15") << "a jersey without a colour hangs yellow";
  EXPECT_EQ(itemOf(R"({"kind": "away", "key": "k", "team_tag": "HBF"})").identity.tag(), "HBF");
}

// Counts are read leniently where text keys are strict: 12.9 is cut to 12, not rounded to 13, and
// "3" in quotes gives no value instead of throwing.
TEST(WardrobeReadTest, ReadsTheNumbersAndDatesOfATeamKit) {
  const WardrobeItem item = itemOf(R"({"kind": "home", "key": "k", "races": 12.9, "wins": "3", "zrl_races": 1,
      "from": "2025-03-04T10:00:00Z", "to": null, "current": true, "as_of_backfill": true, "season": " Season 4 "})");
  EXPECT_EQ(item.races, 12);
  EXPECT_EQ(item.wins, std::nullopt) << "a number in a text is no number";
  EXPECT_EQ(item.zrlRaces, 1);
  ASSERT_TRUE(item.from.has_value());
  // Compared as a moment in UTC, so the check holds in whatever time zone the test runs.
  EXPECT_EQ(item.from->toUTC(), QDateTime(QDate(2025, 3, 4), QTime(10, 0), Qt::UTC));
  EXPECT_EQ(item.to, std::nullopt);
  EXPECT_TRUE(item.current);
  EXPECT_TRUE(item.asOfBackfill);
  EXPECT_EQ(item.season, "Season 4");
}

// Local time, as no zone is given; noon keeps the date well away from a midnight that could move
// it to another day or month.
QDateTime local(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(12, 0)); }

// A range names its year once when both ends share it, and its month once when both fall in the
// same one: 2 to 28 March 2025 is "Mar 2025". Across a new year both ends carry their year. A
// start without an end runs to "now", even when the item is not marked current; that mark decides
// only when there are no dates at all.
TEST(WardrobeItemTest, DateLines) {
  auto team = [](std::optional<QDateTime> from, std::optional<QDateTime> to, bool current) {
    WardrobeItem i;
    i.kind = WardrobeKind::home;
    i.from = from;
    i.to = to;
    i.current = current;
    return i.dateLine();
  };
  EXPECT_EQ(team(local(2025, 3, 2), local(2025, 5, 20), false), "Mar – May 2025");
  EXPECT_EQ(team(local(2025, 3, 2), std::nullopt, false), "Mar 2025 – now");
  EXPECT_EQ(team(local(2025, 3, 2), local(2025, 3, 28), false), "Mar 2025");
  EXPECT_EQ(team(local(2024, 11, 2), local(2025, 2, 1), false), "Nov 2024 – Feb 2025");
  EXPECT_EQ(team(std::nullopt, std::nullopt, true), "Now");
  EXPECT_EQ(team(std::nullopt, std::nullopt, false), "");
  // Won and special items use the single `date` instead of a range, and without one fall back to a
  // bare "Won" or "Special kit".
  WardrobeItem won;
  won.kind = WardrobeKind::won;
  EXPECT_EQ(won.dateLine(), "Won");
  won.date = local(2025, 3, 3);
  EXPECT_EQ(won.dateLine(), "Won Mar 3, 2025");
  WardrobeItem special;
  special.kind = WardrobeKind::special;
  EXPECT_EQ(special.dateLine(), "Special kit");
  special.date = local(2026, 12, 24);
  EXPECT_EQ(special.dateLine(), "Given Dec 24, 2026");
}

// An unknown race count differs from a count of zero. Without one, a home kit has no line and an
// away kit says that races are not recorded, even with 4 ZRL races known. With a count, zero parts
// are left out, so 0 races, 0 wins and 3 ZRL races show only the ZRL part, and "Not raced in yet"
// remains when nothing else does. Each part has its own singular, as the row of ones shows.
TEST(WardrobeItemTest, RaceLines) {
  const struct {
    WardrobeKind kind;
    std::optional<int> races, wins, zrl;
    std::optional<QString> line;
  } cases[] = {
      {WardrobeKind::home, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {WardrobeKind::away, std::nullopt, std::nullopt, 4, QStringLiteral("Races in the away kit are not recorded yet")},
      {WardrobeKind::home, 0, std::nullopt, std::nullopt, QStringLiteral("Not raced in yet")},
      {WardrobeKind::home, 0, 0, 3, QStringLiteral("3 ZRL races in this kit")},
      {WardrobeKind::home, 1, 1, 1, QStringLiteral("1 League race · 1 win · 1 ZRL race in this kit")},
      {WardrobeKind::away, 12, 3, 1, QStringLiteral("12 League races · 3 wins · 1 ZRL race in this kit")},
  };
  for (const auto& c : cases) {
    WardrobeItem i;
    i.kind = c.kind;
    i.races = c.races;
    i.wins = c.wins;
    i.zrlRaces = c.zrl;
    EXPECT_EQ(i.raceLine(), c.line) << c.line.value_or(QStringLiteral("none")).toStdString();
  }
}

// The caption adds the year of the date only when the season does not already name it: "Season 3"
// becomes "Season 3 · 2026", while "2026 Spring" stays as it is. A date in June gives the same
// year in every time zone.
TEST(WardrobeItemTest, AWonJerseyHangsInItsLeaderLookWithItsSeasonCaption) {
  const WardrobeItem s3 = itemOf(R"({"kind": "won", "key": "k", "jersey": "green", "season": "Season 3",
                                     "date": "2026-06-01T19:00:00Z"})");
  ASSERT_TRUE(s3.leader().has_value());
  EXPECT_EQ(s3.leader()->kind, LeaderKind::green);
  EXPECT_EQ(s3.leader()->caption, QStringLiteral("Season 3 · 2026"));
  const WardrobeItem spring = itemOf(R"({"kind": "won", "key": "k", "season": "2026 Spring",
                                         "date": "2026-06-01T19:00:00Z"})");
  EXPECT_EQ(spring.leader()->kind, LeaderKind::yellow) << "no colour: the yellow look";
  EXPECT_EQ(spring.leader()->caption, QStringLiteral("2026 Spring"));
  // With neither season nor date there is no caption, but the leader look itself is still there.
  EXPECT_EQ(itemOf(R"({"kind": "won", "key": "k", "jersey": "red"})").leader()->caption, std::nullopt);
  EXPECT_EQ(itemOf(R"({"kind": "home", "key": "k"})").leader(), std::nullopt);
}

// The away kit comes first and is current too, so a fallback that took the first current item of
// either kind would fail here.
TEST(WardrobeTest, TheProfileKitIsTheChosenItemElseTheCurrentHomeKit) {
  const char* items = R"([{"kind": "away", "key": "away", "current": true},
                          {"kind": "home", "key": "old"},
                          {"kind": "home", "key": "now", "current": true},
                          {"kind": "won", "key": "won"}])";
  // A null `profile` leaves "profile_key" out of the answer altogether, which is a different case
  // from a key that matches no item.
  auto with = [&](const char* profile) {
    QJsonObject o{{QStringLiteral("items"), QJsonDocument::fromJson(items).array()}};
    if (profile) o.insert(QStringLiteral("profile_key"), QString::fromLatin1(profile));
    return Wardrobe::fromJson(o);
  };
  EXPECT_EQ(with("won").profileItem()->key, "won");
  EXPECT_EQ(with("gone").profileItem()->key, "now") << "a key no item holds falls back to the current home kit";
  EXPECT_EQ(with(nullptr).profileItem()->key, "now");
  // A current away kit alone does not stand in for a home kit, so there is no profile item, and
  // callers must check before using the result.
  EXPECT_EQ(read(R"({"items": [{"kind": "away", "key": "a", "current": true}]})").profileItem(), std::nullopt);
  const Wardrobe w = with(nullptr);
  EXPECT_EQ(w.count(WardrobeFilter::all), 4);
  // The team filter takes home and away kits alike, current or not: "away", "old" and "now" make
  // 3, and the won jersey brings the total to 4.
  EXPECT_EQ(w.count(WardrobeFilter::team), 3);
  EXPECT_EQ(w.count(WardrobeFilter::won), 1);
  EXPECT_EQ(w.count(WardrobeFilter::special), 0);
  EXPECT_EQ(wardrobeJerseyCount(1), "1 jersey");
  EXPECT_EQ(wardrobeJerseyCount(4), "4 jerseys");
}

}  // namespace
}  // namespace qor
