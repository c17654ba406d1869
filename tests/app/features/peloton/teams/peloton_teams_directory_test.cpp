/*
 * Tests the rules that decide which teams the directory lists and in what order, without any
 * window. Small hand-made leagues go through shownTeams with one settings object per case, and the
 * resulting ids are compared in order, so each case checks the filtering and the sorting together.
 * The menu labels and the star rating used by the evaluation sort are checked at the end.
 */
#include "app/features/peloton/v2/peloton_teams_directory.h"

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// The defaults describe a plain tier 1 team of eight with no tag, commitment or points, so a test
// spells out just the fields its case depends on.
PelotonTeamEntry team(QString id, QString name, std::optional<QString> tag = std::nullopt, std::optional<int> tier = 1,
                      bool recruiting = false, std::optional<QString> commitment = std::nullopt, int roster = 8,
                      qint64 points = 0, double zrs = 0) {
  PelotonTeamEntry t;
  t.id = std::move(id);
  t.name = std::move(name);
  t.tag = std::move(tag);
  t.tier = tier;
  t.isRecruiting = recruiting;
  t.commitment = std::move(commitment);
  t.rosterSize = roster;
  t.totalPoints = points;
  t.zrsTotal = zrs;
  return t;
}

QStringList idsOf(const QList<PelotonTeamEntry>& teams) {
  QStringList ids;
  for (const PelotonTeamEntry& t : teams) ids << t.id;
  return ids;
}

TEST(PelotonTeamsDirectoryTest, EachFilterAndTheSearchNarrowTheTeams) {
  // The values sit on the edges the cases probe. Rosters of 5, 6, 12 and 13 surround both size
  // limits, and the tag "RID" on Coastline makes the search "rid" hit one team by tag and another
  // by name. Each optional field is missing on some team.
  const QList<PelotonTeamEntry> teams = {
      team("harbour", "Harbour Lights", "HBL", 1, true, "Hardcore", 5),
      team("ridge", "Ridge Runners", std::nullopt, 2, false, "Casual", 12),
      team("coast", "Coastline CC", "RID", std::nullopt, true, std::nullopt, 13),
      team("vale", "Vale Velo", "VV", 1, false, "regular", 6),
  };
  struct Case {
    const char* what;
    PelotonTeamsSettings settings;
    QStringList ids;  // in the list's order (sorted by name)
  };
  auto with = [](auto edit) {
    PelotonTeamsSettings s;
    edit(s);
    return s;
  };
  // The search "vv" finds Vale Velo through its tag, since the name does not contain those letters
  // side by side. Ridge Runners, which has no tag, must simply not match.
  const Case cases[] = {
      {"nothing set shows all", {}, {"coast", "harbour", "ridge", "vale"}},
      {"search by name, trimmed and any case", with([](auto& s) { s.query = "  rIDGE "; }), {"ridge"}},
      {"a search matches a name or a tag", with([](auto& s) { s.query = "rid"; }), {"coast", "ridge"}},
      {"a tag finds a team whose name does not hold it", with([](auto& s) { s.query = "hbl"; }), {"harbour"}},
      {"a team without a tag is matched by name only", with([](auto& s) { s.query = "vv"; }), {"vale"}},
      {"search that matches nothing", with([](auto& s) { s.query = "zzz"; }), {}},
      {"division 1", with([](auto& s) { s.divisionFilter = "1"; }), {"harbour", "vale"}},
      {"a team without a tier never matches a division", with([](auto& s) { s.divisionFilter = "2"; }), {"ridge"}},
      {"recruiting", with([](auto& s) { s.statusFilter = "recruiting"; }), {"coast", "harbour"}},
      {"not recruiting", with([](auto& s) { s.statusFilter = "full"; }), {"ridge", "vale"}},
      {"commitment in any case", with([](auto& s) { s.commitmentFilter = "Regular"; }), {"vale"}},
      {"a team without a commitment never matches one", with([](auto& s) { s.commitmentFilter = "Casual"; }), {"ridge"}},
      {"small is below 6", with([](auto& s) { s.sizeFilter = "small"; }), {"harbour"}},
      {"medium is 6 to 12 inclusive", with([](auto& s) { s.sizeFilter = "medium"; }), {"ridge", "vale"}},
      {"large is above 12", with([](auto& s) { s.sizeFilter = "large"; }), {"coast"}},
      {"filters combine", with([](auto& s) {
         // Division 1 alone leaves harbour and vale, recruiting alone leaves coast and harbour; a
         // team has to pass both, so harbour remains.
         s.divisionFilter = "1";
         s.statusFilter = "recruiting";
       }),
       {"harbour"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(idsOf(shownTeams(teams, c.settings)), c.ids);
  }
}

TEST(PelotonTeamsDirectoryTest, ClearingTheFiltersKeepsTheSearchSortAndView) {
  PelotonTeamsSettings s;
  s.query = "ridge";
  s.sort = TeamSort::points;
  s.viewMode = TeamsViewMode::list;
  s.divisionFilter = "1";
  s.statusFilter = "full";
  s.commitmentFilter = "Casual";
  s.sizeFilter = "large";
  ASSERT_TRUE(s.hasFilters());
  s.clearFilters();
  // The search text is still set here, so this also shows that search, sort and view do not count
  // as filters.
  EXPECT_FALSE(s.hasFilters());
  EXPECT_EQ(s.query, "ridge");
  EXPECT_EQ(s.sort, TeamSort::points);
  EXPECT_EQ(s.viewMode, TeamsViewMode::list);
}

TEST(PelotonTeamsDirectoryTest, EverySortOrdersByItsKeyAndKeepsTheListOrderForEqualKeys) {
  // Listed in an order no sort gives, with ties on every key.
  const QList<PelotonTeamEntry> teams = {
      team("d", "delta", std::nullopt, 1, false, std::nullopt, 8, 100, 8 * 300.0),   // 3 stars, avg 300
      team("b", "Bravo", std::nullopt, 1, true, std::nullopt, 10, 250, 10 * 460.0),  // 5 stars
      team("a2", "alpha", std::nullopt, 1, false, std::nullopt, 8, 100, 8 * 360.0),  // 4 stars, avg 360
      team("c", "Charlie", std::nullopt, 1, true, std::nullopt, 10, 250, 10 * 420.0),  // 4 stars, avg 420
      team("a1", "Alpha", std::nullopt, 1, false, std::nullopt, 8, 100, 8 * 300.0),  // same rating as delta
  };
  struct Case {
    TeamSort sort;
    QStringList ids;
  };
  // Comparing names without lower-casing would put "Alpha", "Bravo" and "Charlie" ahead of
  // "alpha". For points, b and c lead with 250 each, and the three teams with 100 follow as
  // listed: d, a2, a1.
  const Case cases[] = {
      // Lower-cased names: "alpha" twice keeps a2 before a1 (list order).
      {TeamSort::name, {"a2", "a1", "b", "c", "d"}},
      // 10, 10 then 8, 8, 8: each group in list order.
      {TeamSort::members, {"b", "c", "d", "a2", "a1"}},
      // Recruiting first, each group by name; the equal names keep their order.
      {TeamSort::recruiting, {"b", "c", "a2", "a1", "d"}},
      {TeamSort::points, {"b", "c", "d", "a2", "a1"}},
      // Five stars, then four (420 above 360), then the two equal threes in list order.
      {TeamSort::evaluation, {"b", "c", "a2", "d", "a1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(teamSortLabel(c.sort).toStdString());
    EXPECT_EQ(idsOf(shownTeams(teams, PelotonTeamsSettings{.sort = c.sort})), c.ids);
    // Equal keys compare equal both ways: no hidden tie-break.
    EXPECT_EQ(compareTeams(c.sort, teams[0], teams[0]), 0);
  }
  // A second sort of a sorted list changes nothing (no reshuffle on rebuild).
  for (const Case& c : cases) {
    PelotonTeamsSettings s{.sort = c.sort};
    EXPECT_EQ(idsOf(shownTeams(shownTeams(teams, s), s)), c.ids);
  }
}

TEST(PelotonTeamsDirectoryTest, MenuLabelsAndRatingStars) {
  QStringList labels;
  // The order of kTeamSorts is checked too: code that picks a sort by its position in a menu
  // depends on it.
  for (TeamSort s : kTeamSorts) labels << teamSortLabel(s);
  EXPECT_EQ(labels, QStringList({"Name A-Z", "Most Members", "Recruiting First", "Highest Points", "Best Evaluation"}));
  EXPECT_EQ(teamsViewModeLabel(TeamsViewMode::list), "List view");
  EXPECT_EQ(teamsViewModeLabel(TeamsViewMode::directory), "Card view");
  struct Case {
    double total;
    int roster;
    int stars;
  };
  // The rating goes by the average per rider: 1000 / 4 = 250 gives three stars, 4500 / 10 = 450
  // gives five and 1499.9 / 10 = 149.99 gives one. An empty roster gives zero stars even with a
  // total of 500, so the average must not be taken over zero riders.
  for (const Case& c : {Case{1000, 4, 3}, Case{4500, 10, 5}, Case{500, 0, 0}, Case{0, 7, 0}, Case{1499.9, 10, 1}}) {
    EXPECT_EQ(teamRatingStars(team("t", "T", std::nullopt, 1, false, std::nullopt, c.roster, 0, c.total)), c.stars)
        << c.total << " over " << c.roster;
  }
}

}  // namespace
}  // namespace qor::test
