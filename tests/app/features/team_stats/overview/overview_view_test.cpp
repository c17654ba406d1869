// The loaded overview on its own, for shapes the demo league does not hold:
// a squad whose shape is not known yet, and staff without riders who fit.
#include "app/features/team_stats/overview/overview_view.h"

#include "app/features/team_stats/views/ta_radar.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/home/home_card_host.h"
#include "tests/app/features/view_window_fixture.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// Builds the overview's view directly from hand-made data and looks at which labels, cards and
// badges it shows, with no backend or sign-in. A host window takes a function that creates the
// view and offers lookups by key, where null means not shown. One case has riders but no known
// shape, the other is the default data with nothing filled in. This builder uses the name as the
// id too.
CoverageRider rider(const char* name, const char* specialty) {
  CoverageRider r;
  r.riderId = QString::fromLatin1(name);
  r.name = QString::fromLatin1(name);
  r.specialty = QString::fromLatin1(specialty);
  return r;
}

QString labelText(const HomeCardHost& host, const char* key) {
  auto* label = host.shown<QLabel>(QString::fromLatin1(key));
  return label ? label->text() : QStringLiteral("<none>");
}

TEST(TeamStatsOverviewViewTest, AnUnknownShapeNamesTheRidersAndDrawsNoRadar) {
  setPlatformReduceMotionForTesting(true);  // the cards stand still for the picture
  OverviewData data;
  data.overview.caps.staff = true;
  data.overview.rosterCount = 2;
  data.overview.radar = RiderAttributes{};  // values, but nobody rated behind them
  // The markup in the name is deliberate: the label must show the tags as typed, which is why its
  // text format is checked as well.
  data.overview.riders = {rider("Ada <b>Kerr</b>", "climber"), rider("Ben Ode", "sprinter")};
  RecruitIdeas ideas;
  RecruitIdea idea;
  idea.role = SquadRole::timeTrial;
  // The idea's match count stays at its default, so there is an idea but nobody to see: the card
  // stays and the fit action goes.
  ideas.ideas = {idea};  // no rider fits
  data.ideas = ideas;
  // The function captures `data` by reference. `data` is declared before the host and therefore
  // outlives it. The empty scope means no squad, hence no standings card and no badge.
  HomeCardHost host([&] { return new TeamStatsOverviewView(TeamStatsScope{}, data, QDateTime()); }, 1000, 900);
  EXPECT_EQ(labelText(host, "team-stats-no-shape"), QStringLiteral("Shape appears after 3 raced stages or ZRL races"));
  EXPECT_EQ(labelText(host, "team-stats-shape-riders"), QStringLiteral("Ada <b>Kerr</b> · Ben Ode"));
  EXPECT_EQ(host.shown<QLabel>(QStringLiteral("team-stats-shape-riders"))->textFormat(), Qt::PlainText);
  EXPECT_EQ(host.shown<TaRadar>(), nullptr);
  EXPECT_EQ(host.shown(QStringLiteral("team-stats-verdict")), nullptr);
  EXPECT_EQ(host.shown(QStringLiteral("team-stats-see-fit")), nullptr) << "no rider fits";
  EXPECT_NE(host.shown(QStringLiteral("team-stats-card-recruiting")), nullptr);
  EXPECT_EQ(host.shown(QStringLiteral("team-stats-card-standings")), nullptr) << "the whole team";
  EXPECT_EQ(host.shown(QStringLiteral("team-stats-squad-badge")), nullptr);
  grabAsShownToPng(host.window.get(), QStringLiteral("overview_no_shape"));
  // The override is global to the process, so it is lifted again for the tests that follow.
  setPlatformReduceMotionForTesting(std::nullopt);
}

// Default data means no riders, no radar and no staff rights, so the shape area falls back to its
// sentence and the recruiting card is absent.
TEST(TeamStatsOverviewViewTest, ANewSquadWithoutRidersSaysSo) {
  OverviewData data;
  HomeCardHost host([&] { return new TeamStatsOverviewView(TeamStatsScope{}, data, QDateTime()); }, 1000, 900);
  EXPECT_EQ(labelText(host, "team-stats-shape-riders"), QStringLiteral("No riders on this squad yet."));
  EXPECT_EQ(host.shown(QStringLiteral("team-stats-card-recruiting")), nullptr) << "not staff";
}

}  // namespace
}  // namespace qor::test
