/*
 * Checks the trophy record and what is worked out from it: kinds, stacks, tallies, plinth colours,
 * shelf sizes, filter chips and spoken labels. Rows go through Trophy::fromRow, and the resulting
 * records are handed straight to the code under test, without a backend. Withdrawn trophies turn
 * up in several tests, because they must drop out of stacks, tallies and chips alike. The cabinet
 * is driven through its chips, which are found by object name.
 */
#include "app/core/honours/trophy.h"
#include "app/core/honours/trophy_cabinet.h"
#include "app/core/honours/trophy_plinth.h"
#include "app/core/honours/trophy_stacks.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/widgets/qor_choice_chip.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace qor {
namespace {

// Takes the fields by value so that it can add the id, without which fromRow would throw.
Trophy award(const QString& id, QJsonObject fields) {
  fields.insert(QStringLiteral("id"), id);
  return Trophy::fromRow(fields);
}

TEST(TrophyRecord, ReadsTheRiderFieldsAndRefusesWrongTypes) {
  // The padded title and team name check the trimming, and 2.0 checks that a whole number written
  // as a decimal still reads as place 2.
  const Trophy t = Trophy::fromRow({{"id", "t1"},
                                    {"title", " Stage 2 "},
                                    {"placement", 2.0},
                                    {"jersey", "green"},
                                    {"role", "winner"},
                                    {"team_name", " Coastline Velo "},
                                    {"team_tag", "CLV"},
                                    {"card_design", QJsonObject{{"colors", QJsonObject{{"primary", "#00838F"}}}}},
                                    {"retracted_at", "2025-01-25T10:00:00+00:00"}});
  EXPECT_EQ(t.title, QStringLiteral("Stage 2"));
  EXPECT_EQ(t.placement, 2);
  EXPECT_EQ(t.jersey, TrophyJersey::green);
  EXPECT_EQ(t.role, TrophyRole::winner);
  EXPECT_EQ(t.teamName, QStringLiteral("Coastline Velo"));
  EXPECT_EQ(t.teamTag, QStringLiteral("CLV"));
  ASSERT_TRUE(t.cardDesign.has_value());
  // Both the flag and the time come from the one retracted_at column.
  EXPECT_TRUE(t.retracted);
  EXPECT_TRUE(t.retractedAt.has_value());

  // Exact names only; anything else is none.
  const Trophy odd = Trophy::fromRow({{"id", "t2"}, {"jersey", "Yellow"}, {"role", "captain"}, {"card_design", "x"}});
  EXPECT_FALSE(odd.jersey.has_value());
  // An unknown role stays empty in a trophy, unlike the rider list, where it is read as member.
  EXPECT_FALSE(odd.role.has_value());
  EXPECT_FALSE(odd.cardDesign.has_value());

  // A placement that is not a number is no placement, not a lost cabinet.
  EXPECT_FALSE(Trophy::fromRow({{"id", "t3"}, {"placement", "3"}}).placement.has_value());

  // A missing id or a text field of another JSON type makes the row unreadable.
  EXPECT_THROW(Trophy::fromRow({{"title", "No id"}}), RecordFormatError);
  // A numeric id is not turned into text; the row is refused.
  EXPECT_THROW(Trophy::fromRow({{"id", 7}}), RecordFormatError);
  EXPECT_THROW(Trophy::fromRow({{"id", "t4"}, {"title", 12}}), RecordFormatError);
  EXPECT_THROW(Trophy::fromRow({{"id", "t5"}, {"season", true}}), RecordFormatError);
}

TEST(TrophyRecord, KindFollowsTheFirstMatchingPrefix) {
  // The prefix has to match as a whole. A season counts only under zrl, so "league:season:x" falls
  // through to "other", just as the unknown "cup:x" does.
  const std::pair<const char*, const char*> cases[] = {
      {"league:stage:s1", "stage"},        {"league:jersey:y", "jersey"},   {"league:division:d1", "division"},
      {"zrl:season:autumn", "zrl-season"}, {"zrl:round:3", "zrl-podium"},   {"league:season:x", "other"},
      {"cup:x", "other"},
  };
  for (const auto& [key, kind] : cases)
    EXPECT_EQ(award(QStringLiteral("k"), {{"award_key", key}}).kind(), QString::fromLatin1(kind)) << key;
  // Without an award key there is no kind at all, which is different from "other": this is how a
  // team's own item is told apart.
  EXPECT_FALSE(award(QStringLiteral("own"), {{"title", "Club founded"}}).kind().has_value());
}

TEST(TrophyStacks, GroupsLikeAwardsAndLeavesOwnItemsAlone) {
  // Makes stage wins that differ in nothing but id, title, season and date, so that the season
  // alone decides which of them share a stack.
  auto stage = [](const char* id, const char* season, const char* achieved) {
    const QString n = QString::fromLatin1(id);
    return award(n, QJsonObject{{"title", QString(QStringLiteral("Stage ") + n)},
                                {"award_key", QString(QStringLiteral("league:stage:") + n)},
                                {"category", "league"},
                                {"form", "medal"},
                                {"placement", 1},
                                {"team_id", "team"},
                                {"season", QString::fromLatin1(season)},
                                {"achieved_at", QString::fromLatin1(achieved)}});
  };
  // The own items are placed between the stages on purpose, so that grouping cannot rely on like
  // awards being neighbours.
  const QList<Trophy> trophies{stage("1", "Season 3", "2025-03-01"),
                               stage("2", "Season 3", "2025-03-08"),
                               award(QStringLiteral("own-a"), {{"title", "Club ride"}}),
                               stage("3", "Season 3", "2025-03-15"),
                               stage("4", "Season 2", "2024-10-01"),
                               award(QStringLiteral("own-b"), {{"title", "Club ride"}}),
                               award(QStringLiteral("gone"), {{"title", "Stage 9"},
                                                              {"award_key", "league:stage:9"},
                                                              {"category", "league"},
                                                              {"form", "medal"},
                                                              {"placement", 1},
                                                              {"team_id", "team"},
                                                              {"season", "Season 3"},
                                                              {"retracted_at", "2025-04-01T00:00:00Z"}})};
  const QList<TrophyStack> stacks = cabinetStacks(trophies);
  // Stages 1 to 3 make one stack, stage 4 stands alone for its other season, and the two own items
  // make one each. The withdrawn Stage 9 matches the first stack in every grouping field, so
  // counting it would give ×4.
  ASSERT_EQ(stacks.size(), 4);
  EXPECT_EQ(stacks[0].label(), QStringLiteral("Stage wins ×3"));
  EXPECT_EQ(stacks[0].id(), QStringLiteral("stack-3"));  // the newest stands for the stack
  // A stack of one keeps the trophy's own title and its bare id, without the "stack-" prefix.
  EXPECT_EQ(stacks[1].label(), QStringLiteral("Stage 4"));
  EXPECT_EQ(stacks[1].id(), QStringLiteral("4"));
  // Both are titled "Club ride" but have no award key, so they are not merged. They follow stage 4
  // although the first of them came before it in the input: the result is in cabinet order.
  EXPECT_EQ(stacks[2].label(), QStringLiteral("Club ride"));
  EXPECT_EQ(stacks[3].label(), QStringLiteral("Club ride"));

  const TrophyTally tally = TrophyTally::of(trophies);
  // The four live stage wins are gold. The two own items have no place and count in the total
  // only, which makes 6, and the withdrawn stage counts nowhere.
  EXPECT_EQ(tally, (TrophyTally{.gold = 4, .silver = 0, .bronze = 0, .total = 6}));
}

TEST(TrophyPlinth, RiderTrophiesStandOnTheirOwnTeamsColour) {
  const Trophy grey = award(QStringLiteral("g"), {{"card_design", QJsonObject{{"colors", QJsonObject{{"primary", "#000000"},
                                                                                                     {"secondary", "#BDBDBD"}}}}}});
  // The black primary is passed over and the secondary colour is used.
  EXPECT_EQ(riderTrophyPlinth(grey), QColor(0xBD, 0xBD, 0xBD));
  const Trophy black = award(QStringLiteral("b"), {{"card_design", QJsonObject{{"colors", QJsonObject{{"primary", "#000000"},
                                                                                                      {"secondary", "#000000"}}}}}});
  // With both colours black there is nothing left to pick from the design, so the accent colour
  // stands in.
  EXPECT_EQ(riderTrophyPlinth(black), QorColors::accent());
  // No design at all still gives an identity, so a plinth always exists.
  EXPECT_TRUE(riderTrophyPlinth(award(QStringLiteral("n"), {})).isValid());
}

TEST(TrophyCabinetLayout, ColumnsAndSlotsFollowTheWidth) {
  struct Case {
    int width;
    int columns;
    double slotWidth;
    double slotHeight;
  };
  // The slots share out the full width: 600 over 4 columns is 150 each. In these cases the height
  // is 1.12 times the slot's width, up to 132, so 75 gives 84 and 100 gives 112, while 140 would
  // give 156.8 and is held at 132. The columns do not simply grow with the width: 400 has four but
  // 420 has three, and 1500 has no more than the nine of 1200.
  const Case cases[] = {{400, 4, 100, 112}, {1200, 9, 1200.0 / 9, 132}, {1500, 9, 1500.0 / 9, 132},
                        {150, 2, 75, 84},    {420, 3, 140, 132},          {600, 4, 150, 132}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(TrophyShelves::columnsFor(c.width), c.columns);
    EXPECT_DOUBLE_EQ(TrophyShelves::slotSizeFor(c.width).width(), c.slotWidth);
    EXPECT_DOUBLE_EQ(TrophyShelves::slotSizeFor(c.width).height(), c.slotHeight);
  }
}

TEST(TrophyCabinetFilter, ChipsOnlyForCategoriesPresentAndTheTallyCountsAll) {
  TrophyCabinetInputs in;
  // One gold, one silver and one bronze over two categories, and a withdrawn item that is alone in
  // a third.
  in.trophies = {award(QStringLiteral("l1"), {{"title", "League cup"}, {"category", "league"}, {"placement", 1},
                                              {"award_key", "league:division:1"}}),
                 award(QStringLiteral("l2"), {{"title", "League medal"}, {"category", "league"}, {"placement", 2},
                                              {"form", "medal"}, {"award_key", "league:other:2"}}),
                 award(QStringLiteral("z1"), {{"title", "Round 1 podium"}, {"category", "zrl"}, {"placement", 3},
                                              {"form", "medal"}, {"award_key", "zrl:round:1"}}),
                 award(QStringLiteral("gone"), {{"title", "Withdrawn"}, {"category", "custom"},
                                                {"retracted_at", "2025-01-01T00:00:00Z"}})};
  in.plinth = QColor(Qt::blue);
  TrophyCabinet cabinet(in);
  EXPECT_NE(cabinet.findChild<QorChoiceChip*>(QStringLiteral("trophy-filter-all")), nullptr);
  EXPECT_NE(cabinet.findChild<QorChoiceChip*>(QStringLiteral("trophy-filter-league")), nullptr);
  EXPECT_NE(cabinet.findChild<QorChoiceChip*>(QStringLiteral("trophy-filter-zrl")), nullptr);
  // The retracted own item makes no "Team's own" chip.
  EXPECT_EQ(cabinet.findChild<QorChoiceChip*>(QStringLiteral("trophy-filter-custom")), nullptr);
  // Three and not four: shown() has already left out the withdrawn trophy, and the labels count
  // from that list.
  EXPECT_EQ(TrophyCabinet::filterLabel(TrophyFilter::all, cabinet.shown()), QStringLiteral("All 3"));
  EXPECT_EQ(TrophyCabinet::filterLabel(TrophyFilter::zrl, cabinet.shown()), QStringLiteral("ZRL 1"));

  // A real click on the chip, so that its connection to the filter is tested together with the
  // filter itself.
  cabinet.findChild<QorChoiceChip*>(QStringLiteral("trophy-filter-zrl"))->click();
  EXPECT_EQ(cabinet.filter(), TrophyFilter::zrl);
  // Asserted first, because the next line reads the first stack.
  ASSERT_EQ(cabinet.stacks().size(), 1);
  EXPECT_EQ(cabinet.stacks().first().label(), QStringLiteral("Round 1 podium"));
  // Choosing one chip has to release the other, so both are checked.
  EXPECT_TRUE(cabinet.findChild<QorChoiceChip*>(QStringLiteral("trophy-filter-zrl"))->isSelected());
  EXPECT_FALSE(cabinet.findChild<QorChoiceChip*>(QStringLiteral("trophy-filter-all"))->isSelected());
  // The tally still counts the whole cabinet.
  EXPECT_EQ(cabinet.findChild<QWidget*>(QStringLiteral("trophy-tally"))->accessibleName(),
            QStringLiteral("1 gold · 1 silver · 1 bronze · 3 trophies"));

  TrophyCabinetInputs leagueOnly;
  leagueOnly.trophies = {in.trophies[0], in.trophies[1]};
  TrophyCabinet plain(leagueOnly);
  // With a single category there is nothing to choose between, so even the "All" chip is left out.
  EXPECT_EQ(plain.findChild<QorChoiceChip*>(QStringLiteral("trophy-filter-all")), nullptr);
}

TEST(TrophyCabinetTips, NameTheStackAndTheTeamAsPlainText) {
  // The tags in the title and team name show whether text from a record is changed on its way to a
  // tip or a spoken label.
  const QList<TrophyStack> stacks = cabinetStacks(
      {award(QStringLiteral("own"), {{"title", "A <b>B</b><img src=x>"}, {"team_name", "Ridge <i>Runners</i>"}})});
  TrophyShelves shelves(stacks, {}, true);
  // The team's own item: no season, and no placement on a keepsake.
  EXPECT_EQ(shelves.tipOf(0), QStringLiteral("A <b>B</b><img src=x>"));
  // For a rider the label also names the team. The item has no season and no place, and these are
  // skipped without leaving an empty part between the commas.
  EXPECT_EQ(TrophySlot::spokenLabel(stacks[0], TrophyShelfContext{.riderView = true}),
            QStringLiteral("A <b>B</b><img src=x>, Team's own, Ridge <i>Runners</i>"));
}

}  // namespace
}  // namespace qor
