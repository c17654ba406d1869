/*
 * Checks the plain rules behind the honours code without opening a window: how a JSON row turns
 * into a Trophy, how metal and placement label are derived from it, how names and a team name are
 * joined on, how the cabinet is sorted and which awards count as new. Trophies are built as JSON
 * through row(), so the cases pass through Trophy::fromRow just as stored rows would. Results that
 * are lists are compared by title through titles(), which keeps the expected order readable.
 */
#include "app/core/honours/trophy.h"
#include "app/core/honours/trophy_api.h"
#include "app/core/honours/trophy_moments.h"
#include "app/core/honours/trophy_plinth.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace qor {
namespace {

// The title doubles as the id when a case gives none, so a trophy titled "B" can be looked up
// under "B" in the winners map further down.
Trophy row(QJsonObject fields) {
  if (!fields.contains(u"id")) fields.insert(QStringLiteral("id"), fields.value(u"title"));
  return Trophy::fromRow(fields);
}

QStringList titles(const QList<Trophy>& trophies) {
  QStringList out;
  for (const Trophy& t : trophies) out << t.title;
  return out;
}

TEST(TrophyRow, ReadsLeniently) {
  // A title of spaces counts as missing and falls back to "Trophy". A missing form falls back to a
  // cup, and the custom category is what makes the metal a keepsake and gives the label without a
  // placement.
  const Trophy blank = row({{"title", "   "}, {"category", "League"}});
  EXPECT_EQ(blank.title, QStringLiteral("Trophy"));
  EXPECT_EQ(blank.category, QStringLiteral("custom"));  // enum names match exactly
  EXPECT_EQ(blank.form, QStringLiteral("cup"));
  EXPECT_EQ(blank.metal(), Trophy::Metal::keepsake);
  EXPECT_EQ(blank.placementLabel(), QStringLiteral("Keepsake"));

  struct Case {
    const char* category;
    QJsonValue placement;
    Trophy::Metal metal;
    const char* label;
  };
  // The placement may be null, fractional or too large: 3.7 reads as 3 and earns bronze, while
  // 1e20 fits no integer and is treated like no placement at all. A 12th place keeps its label but
  // gets pewter, and a custom item stays a keepsake even at placement 1. 12 and 22 differ in
  // suffix, so the last digit alone cannot decide it.
  const Case cases[] = {
      {"league", 1, Trophy::Metal::gold, "Winner"},
      {"zrl", 2, Trophy::Metal::silver, "2nd place"},
      {"league", 3.7, Trophy::Metal::bronze, "3rd place"},
      {"league", QJsonValue::Null, Trophy::Metal::pewter, "Commemorative"},
      {"league", 12, Trophy::Metal::pewter, "12th place"},
      {"league", 1e20, Trophy::Metal::pewter, "Commemorative"},
      {"custom", 1, Trophy::Metal::keepsake, "1st place"},
      {"custom", 22, Trophy::Metal::keepsake, "22nd place"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const Trophy t = row({{"title", "T"}, {"category", c.category}, {"placement", c.placement}});
    EXPECT_EQ(t.metal(), c.metal);
    EXPECT_EQ(t.placementLabel(), QString::fromLatin1(c.label));
  }
}

TEST(TrophyRow, NamesAndTeamNameAreAddedOnce) {
  // A team name in the row wins over the one passed in; a passed name of spaces leaves the field
  // unset instead of storing an empty text.
  const Trophy own = row({{"title", "A"}, {"team_name", "Ridge Runners"}});
  EXPECT_EQ(own.withNames(std::nullopt, QStringLiteral("Harbour")).teamName, QStringLiteral("Ridge Runners"));
  const Trophy bare = row({{"title", "B"}});
  EXPECT_FALSE(bare.withNames(std::nullopt, QStringLiteral("  ")).teamName.has_value());
  // The map is keyed by trophy id. "A" has no entry, so its names stay empty; "B" gets Mara, and
  // also the team name with its outer spaces trimmed.
  const QList<Trophy> named =
      withTrophyNames({own, bare}, QStringLiteral(" Harbour "), {{QStringLiteral("B"), {QStringLiteral("Mara")}}});
  EXPECT_TRUE(named[0].names.isEmpty());
  EXPECT_EQ(named[1].names, QStringList{QStringLiteral("Mara")});
  EXPECT_EQ(named[1].teamName, QStringLiteral("Harbour"));
}

TEST(TrophyApi, WinnersKeepOrderAndDuplicatesAndDropBlanks) {
  // For trophy 1, " Mara " is trimmed, the blank name is dropped and the second "Mara" is kept,
  // which leaves two entries. The row without a trophy_id belongs to no trophy, so the map ends
  // with two keys.
  const QJsonArray answer{QJsonObject{{"trophy_id", "1"}, {"name", " Mara "}},
                          QJsonObject{{"trophy_id", "1"}, {"name", "   "}},
                          QJsonObject{{"trophy_id", "1"}, {"name", "Mara"}},
                          QJsonObject{{"name", "Nobody"}},
                          QJsonObject{{"trophy_id", "2"}, {"name", "Tomas"}}};
  const auto winners = SupabaseTrophyApi::winnersFrom(answer);
  EXPECT_EQ(winners.value(QStringLiteral("1")), (QStringList{QStringLiteral("Mara"), QStringLiteral("Mara")}));
  EXPECT_EQ(winners.value(QStringLiteral("2")), QStringList{QStringLiteral("Tomas")});
  EXPECT_EQ(winners.size(), 2);
  EXPECT_TRUE(SupabaseTrophyApi::winnersFrom(QJsonValue::Null).isEmpty());
}

TEST(CabinetOrder, AwardsFirstThenFormMetalDateAndTitle) {
  // The input is shuffled on purpose. Among the gold cups the newest date leads and undated ones
  // follow, sorted by title without regard to case: "another" comes before "Undated", although a
  // capital U sorts first by character code. League and ZRL awards mix freely, the team's own cup
  // goes last despite its form and date, and the withdrawn gold cup is left out.
  const QList<Trophy> trophies{
      row({{"title", "own cup"}, {"form", "cup"}, {"achieved_at", "2025-01-01"}}),
      row({{"title", "bronze medal"}, {"category", "league"}, {"form", "medal"}, {"placement", 3}}),
      row({{"title", "old gold cup"}, {"category", "league"}, {"placement", 1}, {"achieved_at", "2020-05-01"}}),
      row({{"title", "new gold cup"}, {"category", "league"}, {"placement", 1}, {"achieved_at", "2024-05-01"}}),
      row({{"title", "Undated gold cup"}, {"category", "zrl"}, {"placement", 1}}),
      row({{"title", "another undated gold cup"}, {"category", "league"}, {"placement", 1}}),
      row({{"title", "silver jersey"}, {"category", "league"}, {"form", "jersey"}, {"placement", 2}}),
      row({{"title", "withdrawn"}, {"category", "league"}, {"placement", 1}, {"retracted_at", "2025-06-01T09:00:00Z"}}),
  };
  EXPECT_EQ(titles(cabinetOrder(trophies)),
            (QStringList{"new gold cup", "old gold cup", "another undated gold cup", "Undated gold cup", "silver jersey",
                         "bronze medal", "own cup"}));
}

TEST(TrophyAutoLine, NamesWhatArrivesByItself) {
  // The argument has three states: unset gives the general line, true lists league awards along
  // with ZRL podiums, and false names the podiums alone.
  EXPECT_EQ(trophyAutoLine(std::nullopt), QStringLiteral("Awards the team wins are added here automatically."));
  EXPECT_EQ(trophyAutoLine(true),
            QStringLiteral("League titles, jerseys, stage wins and ZRL podiums are added here automatically."));
  EXPECT_EQ(trophyAutoLine(false), QStringLiteral("ZRL podiums are added here automatically."));
}

TEST(TrophyMoments, OnlyNewAwardsOldestFirst) {
  const QDateTime lastOpen = QDateTime::fromString(QStringLiteral("2025-06-01T00:00:00Z"), Qt::ISODate);
  // "earlier" has no created_at, so its achieved date stands in. "own item" and "retracted" both
  // carry a late enough time, but the first has no award key and the second was withdrawn.
  // "timeless" has no time to compare and is left out.
  const QList<Trophy> trophies{
      row({{"title", "later"}, {"category", "league"}, {"award_key", "league:a"}, {"created_at", "2025-07-02T10:00:00Z"}}),
      row({{"title", "earlier"}, {"category", "league"}, {"award_key", "zrl:b"}, {"achieved_at", "2025-06-10"}}),
      row({{"title", "before last open"}, {"award_key", "league:c"}, {"created_at", "2025-05-01T10:00:00Z"}}),
      // Created after the last open wins over an old achieved date.
      row({{"title", "entered late"}, {"award_key", "league:d"}, {"achieved_at", "2024-01-01"},
           {"created_at", "2025-06-05T10:00:00Z"}}),
      row({{"title", "own item"}, {"created_at", "2025-07-01T10:00:00Z"}}),
      row({{"title", "retracted"}, {"award_key", "league:e"}, {"created_at", "2025-07-01T10:00:00Z"},
           {"retracted_at", "2025-07-03T10:00:00Z"}}),
      row({{"title", "timeless"}, {"award_key", "league:f"}}),
  };
  const QList<Trophy> fresh = newAwardedTrophies(trophies, [&](const QDateTime& t) { return t > lastOpen; });
  // The effective times are 5 June, 10 June and 2 July, so the order follows time and not the
  // input.
  EXPECT_EQ(titles(fresh), (QStringList{"entered late", "earlier", "later"}));

  // The once key comes from the trophy id, not from its title or award key. The subtitle joins the
  // placement label, the season and the team name passed in, as this row has none of its own.
  const QorBigMomentRequest moment = trophyMoment(Qt::red, QStringLiteral("Harbour Flyers"),
                                                  row({{"id", "t1"}, {"title", "Autumn Series champions"},
                                                       {"category", "league"}, {"placement", 1},
                                                       {"season", "Autumn 2025"}, {"award_key", "league:x"}}));
  EXPECT_EQ(moment.onceKey, QStringLiteral("trophy_won:t1"));
  EXPECT_EQ(moment.title, QStringLiteral("Autumn Series champions"));
  EXPECT_EQ(moment.subtitle, QStringLiteral("Winner · Autumn 2025 · Harbour Flyers"));
  EXPECT_EQ(moment.eyebrow, QStringLiteral("Trophy won"));
  EXPECT_EQ(moment.taskLabel, QStringLiteral("See the cabinet"));
  EXPECT_EQ(moment.taskRoute, QStringLiteral("/team-site"));
  EXPECT_EQ(moment.awayLabel, QStringLiteral("Trophy won: Autumn Series champions"));
  EXPECT_EQ(moment.awayRoute, QStringLiteral("/team-site"));
}

}  // namespace
}  // namespace qor
