// The season cards' status lines against the local backend as the demo
// league's admin meets them: what each loads and shows, when it loads again,
// and a movement that cannot be read.
#include "app/features/season_admin/views/season_status_line_views.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/season_admin/season_admin_api.h"
#include "tests/app/features/season_admin/season_view_kit.h"
#include "tests/app/features/view_window_fixture.h"

namespace qor::test {
namespace {

using namespace seasonkit;

// Places the three status lines in a window and compares what they show with the local backend's
// answers. Each line reads for a pair of season and revision, and setSeason() makes it read again
// only when that pair changes; calls() counts the requests to prove it. Actions are callbacks that
// raise the fixture's counters, so a test sees which one a click reached. Failures are ordered
// from the backend for a single reply, which lets the next read succeed.
const QString kSeason3 = QStringLiteral("10000000-0000-4000-8000-000000000001");  // completed, movement pending
const QString kSeason5 = QStringLiteral("10000000-0000-4000-8000-000000000005");  // pre-season, set up
const QString kSeason6 = QStringLiteral("10000000-0000-4000-8000-000000000006");  // registration, nothing built
const QString kArchived = QStringLiteral("10000000-0000-4000-8000-0000000000a1");  // movement applied

// Holds the backend, the cache and the counters that the lines' callbacks raise; the window is
// closed in TearDown before these go.
class SeasonStatusLineViewsTest : public ViewWindowTest {
 protected:
  // The request log is emptied last, after the sign-in, so that calls() counts only what the lines
  // under test ask for.
  void SetUp() override {
    ViewWindowTest::SetUp();
    LeagueCache::setInstanceForTesting(&cache);
    const FakeSeedResult seeded = loadFakeDemoLeague(backend);
    ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
    openWindow({900, 800});
    pumpEvents();
    signInAs("admin@demo.qorvane.test");
    backend.clearRequests();
  }
  // Held replies go out before the window closes, so no line is left waiting for one. The cache
  // pointer is cleared before its member is destroyed.
  void TearDown() override {
    backend.releaseStalled();
    settle();
    closeWindow();
    clock.advance(std::chrono::seconds(1));
    settle();
    LeagueCache::setInstanceForTesting(nullptr);
    ViewWindowTest::TearDown();
  }
  // Requests sent to one procedure since SetUp; the tests expect exact totals, not increases.
  int calls(const char* procedure) const { return int(rpcRequests(QString::fromLatin1(procedure)).size()); }

  LeagueCache cache;
  // How often each action was reached: the readiness line's opening, then Apply and Skip of the
  // movement.
  int opened = 0;
  int applies = 0;
  int skips = 0;
};

// Follows one widget through first show, an equal pair, a new revision, another season and a
// failed read.
TEST_F(SeasonStatusLineViewsTest, TheSetUpCountsLoadOnFirstShowAndAgainOnlyForANewRevision) {
  // Built without being placed, to show that the constructor alone sends no request.
  auto* line = new SeasonSetupStatus(kSeason5, 0);
  EXPECT_EQ(calls("fn_season_setup_status"), 0) << "nothing before it is shown";
  place(line);
  ASSERT_TRUE(waitFor([&] { return !textOf("season-setup-status-text").isEmpty(); }));
  EXPECT_EQ(textOf("season-setup-status-text"), QStringLiteral("Setup \u00b7 2 divisions \u00b7 8 teams \u00b7 8 slates"));
  EXPECT_EQ(calls("fn_season_setup_status"), 1);
  line->setSeason(kSeason5, 0);
  settle();
  EXPECT_EQ(calls("fn_season_setup_status"), 1) << "the same season and revision load nothing";
  // Same season, higher revision: this is how a card tells the line that its counts may be out of
  // date.
  line->setSeason(kSeason5, 1);
  settle();
  EXPECT_EQ(calls("fn_season_setup_status"), 2);
  // Another season: its own counts, in the warning colour while any is 0.
  line->setSeason(kSeason6, 1);
  // Waits for the new season's own figure, since the line already had a text and a check for any
  // text would pass too early.
  ASSERT_TRUE(waitFor([&] { return textOf("season-setup-status-text").contains(u"0 divisions"); }));
  EXPECT_EQ(textOf("season-setup-status-text"), QStringLiteral("Setup \u00b7 0 divisions \u00b7 0 teams \u00b7 0 slates"));
  // A failed read drops the line: it takes no space.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_season_setup_status"), 500, R"({"message":"down"})", 1);
  line->setSeason(kSeason6, 2);
  // The failed read clears the answer of revision 1 instead of leaving old counts on screen.
  ASSERT_TRUE(waitFor([&] { return !line->answer().has_value(); }));
  settle();
  EXPECT_FALSE(shown("season-setup-status-text"));
  // Hidden text alone could still leave a gap in the card, so the height is checked as well.
  EXPECT_EQ(line->height(), 0);
}

// The text and the accessible name are compared with what SeasonReadinessLineText makes of the
// line's own answer, so the test holds as the demo data changes; only the ending is spelled out.
TEST_F(SeasonStatusLineViewsTest, TheReadinessLineOpensTheBuilderAndTellsReadiness) {
  auto* line = place(new SeasonReadinessLine(kSeason6, 0, [this] { ++opened; }));
  ASSERT_TRUE(waitFor([&] { return line->readiness().has_value(); }));
  settle();
  const SeasonReadinessLineText expected = SeasonReadinessLineText::of(*line->readiness());
  EXPECT_EQ(textOf("season-readiness-text"), expected.text);
  EXPECT_TRUE(expected.text.endsWith(QStringLiteral(" \u2014 continue building")));
  // The name ends in the season's id, so the lines of several cards can be told apart.
  auto* tap = shown<TapTarget>(QStringLiteral("season-readiness-") + kSeason6);
  ASSERT_NE(tap, nullptr);
  EXPECT_EQ(tap->accessibleName(), expected.accessible);
  EXPECT_EQ(shown<QorIconGlyph>("season-readiness-icon")->icon(), char16_t(0xe001));
  tap->press();
  EXPECT_EQ(opened, 1);
  // The same pair again: the total below must stay at 1.
  line->setSeason(kSeason6, 0);
  settle();
  EXPECT_EQ(calls("fn_season_readiness"), 1);
  // The revision jumps from 0 to 3; it only has to differ from the last one.
  line->setSeason(kSeason6, 3);
  settle();
  EXPECT_EQ(calls("fn_season_readiness"), 2);
}

// Goes from a good read to a failed one and back, and checks that each state removes what the one
// before it showed.
TEST_F(SeasonStatusLineViewsTest, AFailedMovementReadShowsOnlyTheBarePromoRelAction) {
  auto* status = place(new SeasonMovementStatus(kSeason3, 0, [this] { ++applies; }, [this] { ++skips; }));
  ASSERT_TRUE(waitFor([&] { return status->movement().has_value(); }));
  settle();
  EXPECT_EQ(textOf("season-movement-summary"),
            QStringLiteral("Promotion / relegation: 1 up \u00b7 1 down \u2014 apply or skip it before archiving"));
  // Each button must reach its own callback, so both counters are checked after the two clicks.
  click("season-movement-apply");
  click("season-movement-skip");
  EXPECT_EQ(applies, 1);
  EXPECT_EQ(skips, 1);

  // A later read fails: not the earlier line, but the bare "Promo / Rel".
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_season_movement"), 400,
                   R"({"code":"P0001","message":"The movement table is being rebuilt"})", 1);
  status->setSeason(kSeason3, 1);
  // Waiting for failed() matters: until the reply is in, the first read's line could still be on
  // screen.
  ASSERT_TRUE(waitFor([&] { return status->failed(); }));
  settle();
  EXPECT_FALSE(shown("season-movement-summary"));
  EXPECT_FALSE(shown("season-movement-apply"));
  EXPECT_FALSE(shown("season-movement-skip"));
  EXPECT_FALSE(shown(QStringLiteral("season-movement-error-") + kSeason3)) << "no error text";
  EXPECT_FALSE(shown(QStringLiteral("season-movement-retry-") + kSeason3));
  auto* promoRel = shown<QAbstractButton>(QStringLiteral("season-promo-rel-") + kSeason3);
  ASSERT_NE(promoRel, nullptr);
  EXPECT_EQ(promoRel->text(), QStringLiteral("Promo / Rel"));
  click(QStringLiteral("season-promo-rel-") + kSeason3);
  // The bare button shares the callback of Apply, so that counter goes from 1 to 2 while the skips
  // stay at 1.
  EXPECT_EQ(applies, 2) << "it opens the ceremony";
  EXPECT_EQ(skips, 1);
  // The next revision reads it again.
  status->setSeason(kSeason3, 2);
  ASSERT_TRUE(waitFor([&] { return !status->failed(); }));
  settle();
  EXPECT_TRUE(shown("season-movement-apply"));
  EXPECT_FALSE(shown(QStringLiteral("season-promo-rel-") + kSeason3));
  // The first read, the failed one and the one for revision 2; the failure was not retried by
  // itself.
  EXPECT_EQ(calls("fn_season_movement"), 3);
}

// Both callbacks are given, yet a movement that is already applied offers nothing to click.
TEST_F(SeasonStatusLineViewsTest, ADecidedMovementShowsItsSummaryWithoutActions) {
  auto* status = place(new SeasonMovementStatus(kArchived, 0, [this] { ++applies; }, [this] { ++skips; }));
  ASSERT_TRUE(waitFor([&] { return status->movement().has_value(); }));
  settle();
  EXPECT_EQ(textOf("season-movement-summary"), QStringLiteral("Promotion / relegation applied"));
  EXPECT_EQ(shown<QorIconGlyph>("season-movement-icon")->icon(), char16_t(0xe86c));
  EXPECT_FALSE(shown("season-movement-apply"));
}

// Puts the lines in one column as whole, half-empty, pending and decided cases, and resizes that
// column instead of building it anew for each width.
TEST_F(SeasonStatusLineViewsTest, TheLinesFitEveryWidthInBothPalettes) {
  auto* column = place(new QWidget);
  auto* layout = new QVBoxLayout(column);
  layout->addWidget(new SeasonSetupStatus(kSeason5, 0));
  layout->addWidget(new SeasonSetupStatus(kSeason6, 0));
  layout->addWidget(new SeasonReadinessLine(kSeason6, 0, [] {}));
  // Kept in a variable because the wait below asks it for its movement.
  auto* pending = new SeasonMovementStatus(kSeason3, 0, [] {}, [] {});
  layout->addWidget(pending);
  layout->addWidget(new SeasonMovementStatus(kArchived, 0, [] {}, [] {}));
  layout->addStretch();
  // Pictures taken before the answers arrive would show empty lines, so both set-up texts and the
  // pending movement must be there first.
  ASSERT_TRUE(waitFor([&] { return pending->movement().has_value() && textsOf("season-setup-status-text").size() == 2; }));
  inBothPalettes([&](bool dark) {
    for (const int width : kWidths) {
      window->resize(width, 500);
      settle();
      grabAsShown(QStringLiteral("season_status_lines_%1_%2").arg(width).arg(dark ? "dark" : "light"));
    }
  });
}

}  // namespace
}  // namespace qor::test
