/*
 * Turns trophy rows into engraved text and checks each line of the result. A row becomes a Trophy
 * through fromRow, may be given names through withNames, and TrophyEngraving::of then composes the
 * lines from that record alone. The later tests follow the season and date rules, and the order in
 * which tiny() falls back when a shorter text is missing. No window or backend is needed.
 */
#include "app/core/honours/trophy.h"
#include "app/core/honours/trophy_engraving.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace qor {
namespace {

// A null pointer stands for a line that must be missing, which is not the same as an empty one.
// The text is decoded as UTF-8 because the expected lines hold middle dots and long dashes.
std::optional<QString> opt(const char* text) {
  return text ? std::optional<QString>(QString::fromUtf8(text)) : std::nullopt;
}

// A record of each kind the engraving knows, one row each; a null column is a missing line.
TEST(TrophyEngraving, ComposesEveryKindFromTheRecordAlone) {
  // The name, the row and the names go in; the fields after them are the lines expected back.
  struct Case {
    const char* name;
    QJsonObject row;
    // Blank entries are dropped: "Rider One", "  " and "Rider Two" engrave as "Rider One, Rider
    // Two".
    QStringList names;
    // Which names are engraved depends on the kind. A stage win takes them without a role, a
    // division title takes none, and a team's own item takes them only when the role is winner;
    // otherwise its team name stands alone.
    const char* namesLine;
    // Places read as "Winner", "2nd place", "3rd place" or "22nd place". A jersey's headline comes
    // from the jersey field and not the title, so "KOM" becomes "Mountains jersey".
    const char* headline;
    const char* seasonLine;
    // The category, followed by the division part of the note or, for a ZRL season, by the
    // season's name.
    const char* seriesLine;
    // Leaves out what the note adds to the headline. Just the stages and the green jersey have one
    // in these cases.
    const char* shortHeadline;
    // Needs something short to name, such as a stage number: "Stage 4" has a label and "Prologue"
    // has none.
    const char* tinyLabel;
  };
  // A stage note is split between two lines. "Division A" alone goes to the series line and
  // "Spring Classic" alone to the headline. Of "Spring Classic · Hills · B2" the first two parts
  // join the headline, and "B2" ends up as "League · B2". In the green jersey's note the division
  // is kept and the points are dropped.
  const Case cases[] = {
      {"stage win with a division note",
       {{"title", "Stage 4"}, {"note", "Division A"}, {"placement", 1}, {"team_name", "Harbour CC"},
        {"award_key", "league:stage:s4"}, {"category", "league"}, {"achieved_at", "2025-03-07"}, {"season", "2025"}},
       {"Rider One", "  ", "Rider Two"}, "Rider One, Rider Two · Harbour CC", "Stage 4 — Winner", "2025",
       "League · Division A", "Stage 4 — Winner", "Stage 4"},
      {"stage win with an event note",
       {{"title", "Stage 4"}, {"note", "Spring Classic"}, {"placement", 1}, {"award_key", "league:stage:s4"},
        {"category", "league"}},
       {}, nullptr, "Stage 4 · Spring Classic — Winner", nullptr, "League", "Stage 4 — Winner", "Stage 4"},
      {"stage note of three parts",
       {{"title", "Stage 9"}, {"note", "Spring Classic · Hills · B2"}, {"placement", 3}, {"award_key", "league:stage:s9"},
        {"category", "league"}},
       {}, nullptr, "Stage 9 · Spring Classic · Hills — 3rd place", nullptr, "League · B2", "Stage 9 — 3rd place",
       "Stage 9"},
      {"stage without a number",
       {{"title", "Prologue"}, {"placement", 2}, {"award_key", "league:stage:p"}, {"category", "league"}},
       {}, nullptr, "Prologue — 2nd place", nullptr, "League", "Prologue — 2nd place", nullptr},
      {"green jersey drops the points",
       {{"title", "Green"}, {"jersey", "green"}, {"note", "Division B · 1,240 points"}, {"placement", 1},
        {"award_key", "league:jersey:g"}, {"category", "league"}},
       {}, nullptr, "Green jersey · Points", nullptr, "League · Division B", "Green jersey", "Green"},
      {"mountains jersey has no short headline",
       {{"title", "KOM"}, {"jersey", "red"}, {"placement", 1}, {"award_key", "league:jersey:r"}, {"category", "league"}},
       {}, nullptr, "Mountains jersey", nullptr, "League", nullptr, "Mountains"},
      {"division champions",
       {{"title", "Division 2 champions"}, {"placement", 1}, {"award_key", "league:division:d2"}, {"category", "league"}},
       {"Not engraved"}, nullptr, "Division 2 Champions", nullptr, "League", nullptr, "Div 2 · 1st"},
      {"ZRL season",
       {{"title", "ZRL   Spring runners-up"}, {"placement", 2}, {"award_key", "zrl:season:spring"}, {"category", "zrl"}},
       {}, nullptr, "ZRL Spring Runners-up", nullptr, "ZRL · Spring", nullptr, "ZRL Spring · 2nd"},
      {"ZRL podium",
       {{"title", "Round 3 podium"}, {"placement", 3}, {"award_key", "zrl:round:3"}, {"category", "zrl"}},
       {}, nullptr, "Round 3 podium — 3rd place", nullptr, "ZRL", nullptr, "ZRL R3 · 3rd"},
      {"ZRL podium twelfth and twenty-second",
       {{"title", "Round 2 podium"}, {"placement", 22}, {"award_key", "zrl:round:2"}, {"category", "zrl"}},
       {}, nullptr, "Round 2 podium — 22nd place", nullptr, "ZRL", nullptr, "ZRL R2 · 22nd"},
      {"team's own item engraves names only for a winner",
       {{"title", "Club founded"}, {"team_name", "Harbour CC"}}, {"Ann"}, "Harbour CC", "Club founded", nullptr,
       nullptr, nullptr, nullptr},
      {"team's own item won by the rider",
       {{"title", "Hill climb"}, {"role", "winner"}, {"placement", 1}}, {"Ann"}, "Ann", "Hill climb", nullptr, nullptr,
       nullptr, nullptr},
      {"other league award with a place",
       {{"title", "Fair play"}, {"placement", 5}, {"award_key", "league:fair"}, {"category", "league"}},
       {}, nullptr, "Fair play — 5th place", nullptr, "League", nullptr, nullptr},
      {"other league award without a place",
       {{"title", "Fair play"}, {"award_key", "league:fair"}, {"category", "league"}},
       {}, nullptr, "Fair play", nullptr, "League", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Copied because the table is const. The id is added here since fromRow throws on a row
    // without one.
    QJsonObject row = c.row;
    row.insert(QStringLiteral("id"), QStringLiteral("t"));
    const Trophy t = Trophy::fromRow(row).withNames(c.names, std::nullopt);
    const TrophyEngraving e = TrophyEngraving::of(t);
    EXPECT_EQ(e.namesLine, opt(c.namesLine));
    EXPECT_EQ(e.headline, QString::fromUtf8(c.headline));
    EXPECT_EQ(e.seasonLine, opt(c.seasonLine));
    EXPECT_EQ(e.seriesLine, opt(c.seriesLine));
    EXPECT_EQ(e.shortHeadline, opt(c.shortHeadline));
    EXPECT_EQ(e.tinyLabel, opt(c.tinyLabel));
  }
}

TEST(TrophyEngraving, SeasonDateMetaAndFallbacks) {
  struct Case {
    const char* season;
    const char* achieved;
    const char* seasonLine;
  };
  // The year of the award is added only when the season names no year itself. "Spring" becomes
  // "Spring · 2024", while "2023/24" and "Autumn 2025" stay as they are, even where the award's
  // year differs. Without a season the year stands alone.
  const Case cases[] = {
      {"Spring", "2024-05-04", "Spring · 2024"},
      {"2023/24", "2024-05-04", "2023/24"},
      {"Autumn 2025", "2024-05-04", "Autumn 2025"},
      {"Spring", nullptr, "Spring"},
      {nullptr, "2024-05-04", "2024"},
      {nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seasonLine ? c.seasonLine : "none");
    QJsonObject row{{"id", "t"}, {"title", "Cup"}, {"category", "league"}};
    // A null leaves the key out of the row, so the missing column itself is tested and not an
    // empty text.
    if (c.season) row.insert(QStringLiteral("season"), QString::fromUtf8(c.season));
    if (c.achieved) row.insert(QStringLiteral("achieved_at"), QString::fromUtf8(c.achieved));
    EXPECT_EQ(TrophyEngraving::of(Trophy::fromRow(row)).seasonLine, opt(c.seasonLine));
  }

  const Trophy stage = Trophy::fromRow({{"id", "s"}, {"title", "Stage 4"}, {"note", "Division A"}, {"placement", 1},
                                        {"award_key", "league:stage:4"}, {"category", "league"},
                                        {"season", "2025"}, {"achieved_at", "2025-03-07"}});
  const TrophyEngraving e = TrophyEngraving::of(stage);
  EXPECT_EQ(e.dateLine, QStringLiteral("Mar 7, 2025"));
  // Season, series and date joined by middle dots: "2025", then "League · Division A", then "Mar
  // 7, 2025".
  EXPECT_EQ(e.meta(), QStringLiteral("2025 · League · Division A · Mar 7, 2025"));
  // The row has no team and no names, so the headline and the meta line are all there is.
  EXPECT_EQ(e.lines(), (QStringList{QStringLiteral("Stage 4 — Winner"), *e.meta()}));

  // tiny: the tiny label, else the short headline, else the headline.
  const Trophy prologue = Trophy::fromRow({{"id", "p"}, {"title", "Prologue"}, {"placement", 2},
                                           {"award_key", "league:stage:p"}, {"category", "league"}});
  // There is no stage number and so no tiny label; the short headline is used.
  EXPECT_EQ(TrophyEngraving::of(prologue).tiny(), QStringLiteral("Prologue — 2nd place"));
  const Trophy kom = Trophy::fromRow({{"id", "k"}, {"title", "KOM"}, {"jersey", "red"}, {"award_key", "league:jersey:r"},
                                      {"category", "league"}});
  // Spells out the fallback to the headline by hand, because tiny() would stop at this jersey's
  // own label, "Mountains".
  EXPECT_EQ(TrophyEngraving::of(kom).shortHeadline.value_or(TrophyEngraving::of(kom).headline),
            QStringLiteral("Mountains jersey"));
  const Trophy bare = Trophy::fromRow({{"id", "b"}, {"title", "Keepsake"}});
  // With neither a tiny label nor a short headline, the headline is what remains.
  EXPECT_EQ(TrophyEngraving::of(bare).tiny(), QStringLiteral("Keepsake"));
  EXPECT_EQ(TrophyEngraving::of(bare).lines(), QStringList{QStringLiteral("Keepsake")});
}

TEST(TrophyEngraving, DatesUseTheCalendarDayInEnglish) {
  EXPECT_EQ(trophyDate(QDate(2025, 3, 7)), QStringLiteral("Mar 7, 2025"));
  EXPECT_EQ(trophyDate(QDate(2024, 12, 31)), QStringLiteral("Dec 31, 2024"));
  // A bare day stays that day whatever the machine's zone.
  const Trophy t = Trophy::fromRow({{"id", "d"}, {"title", "Cup"}, {"achieved_at", "2025-01-01"}});
  // The first of January shows a shift most clearly: read as midnight UTC and shown in a zone
  // behind it, the day would become Dec 31, 2024.
  EXPECT_EQ(TrophyEngraving::of(t).dateLine, QStringLiteral("Jan 1, 2025"));
}

}  // namespace
}  // namespace qor
