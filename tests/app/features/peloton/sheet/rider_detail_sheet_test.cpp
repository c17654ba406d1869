// The rider sheet over the demo league: its views with and without a
// profile, the follow and block controls, and the contact row.
#include "app/core/errors/error_texts.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/rider/rider_rules.h"
#include "app/core/rider/views/rider_training_seams.h"
#include "app/core/theme/qor_palette_scope.h"
#include "app/core/theme/qor_theme_mode.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/core/widgets/people/person_menu.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/peloton/services/rider_social_service.h"
#include "app/features/peloton/v2/rider_contact_actions.h"
#include "app/features/peloton/v2/rider_detail_sheet.h"
#include "app/features/peloton/v2/rider_sheet_sections.h"
#include "app/features/peloton/v2/rider_social_bar.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/view_window_fixture.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QScopeGuard>

namespace qor {
// Declared by hand instead of through a header, so a changed parameter list here shows up when
// linking, not when compiling.
void installFormFeature(FeatureRegistry& registry);
void installIntervalsFeature(FeatureRegistry& registry);
}  // namespace qor

namespace qor::test {
namespace {

// These ids have to match rows of the demo league, because follows, blocks, club ownership and
// Zwift data are looked up by them. The names passed to open() are display text alone.
const QString kTomas = QStringLiteral("60000000-0000-4000-8000-000000000002");  // the rider account
const QString kMara = QStringLiteral("60000000-0000-4000-8000-000000000001");   // Harbour Flyers' manager
const QString kBen = QStringLiteral("50000000-0000-4000-8000-000000000001");    // Harbour Flyers
const QString kCleo = QStringLiteral("50000000-0000-4000-8000-000000000002");
const QString kFree = QStringLiteral("50000000-0000-4000-8000-000000000030");  // a free agent
const QString kWren = QStringLiteral("50000000-0000-4000-8000-000000000033");  // blocked by Tomas
const QString kHarbour = QStringLiteral("30000000-0000-4000-8000-000000000001");

// Builds a profile whose values are picked for the assertions. The 412.6 must be shown rounded as
// 413, places 12 and 22 need different ordinal endings, and no points place is set, so that jersey
// has to stay away. The tags in the bio show whether it is treated as markup. With inTeam false
// there is no team and the market value is 0, which hides the value figure.
PelotonRiderProfile profileOf(const QString& id, const QString& name, bool inTeam) {
  PelotonRiderProfile p;
  p.id = id;
  p.displayName = name;
  p.specialty = QStringLiteral("climber");
  p.location = QStringLiteral("NO");
  p.zrs = 412.6;
  p.marketValue = inTeam ? 12500 : 0;
  p.isFreeAgent = !inTeam;
  if (inTeam) {
    p.teamId = kHarbour;
    p.teamName = QStringLiteral("Harbour Flyers");
    p.teamTag = QStringLiteral("HFL");
    p.divisionName = QStringLiteral("Division 1");
  }
  p.yellowPosition = 12;
  p.redPosition = 22;
  p.bio = QStringLiteral("Climbs <b>everything</b>.");
  // The condition leaves one value empty on purpose: the form tab has to drop the morale line and
  // still show fitness.
  p.condition = RiderCondition{80, 20, std::nullopt, QStringLiteral("Injured"), QStringLiteral("Knee")};
  return p;
}

// Puts the sheet in a real window over a fake backend holding the demo league. A test signs in,
// calls open(), waits with loaded() until the social bar has its counts, then clicks by object
// name and reads back texts, bar facts or recorded requests. Time moves by hand: after something
// opens or closes, the test advances the clock past the animation and settles. A sheet must be
// closed before the next one opens, since the lookups below take the first match in the window.
class RiderDetailSheetTest : public ViewWindowTest {
 protected:
  // The league is loaded before the window opens, so whatever the window reads already finds the
  // demo data.
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    openWindow({1280, 900});
  }
  // Undoes SetUp in reverse. The window goes first, taking the sheet with it, because the sheet's
  // callbacks point into this fixture. The social service is one instance for the whole process,
  // so its state is cleared here or it would reach the next test.
  void TearDown() override {
    closeWindow();
    RiderSocialService::instance().clear();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  // Shows the sheet and returns once its opening animation is over. The backend reads may still be
  // running then, so a test that needs the counts calls loaded() next. A missing profile is passed
  // on as it is, which gives the empty sheet.
  void open(const QString& id, const QString& name, std::optional<PelotonRiderProfile> profile,
            std::optional<PelotonRiderView> view = std::nullopt) {
    RiderDetailSheetInputs in;
    in.profile = std::move(profile);
    in.view = std::move(view);
    in.displayName = name;
    in.riderId = id;
    in.onToggleCompare = [this] { ++compareToggles; };
    in.onClosed = [this] { ++closed; };
    RiderDetailSheet::show(window.get(), std::move(in));
    // The app's clock stands still unless advanced; 400 ms carries the opening animation to its
    // end before anything is clicked or measured.
    clock.advance(std::chrono::milliseconds(400));
    settle();
  }
  // Null while no sheet with a profile is open, so check it before use; loaded() does that check
  // for its caller.
  RiderSocialBar* bar() const { return window->findChild<RiderSocialBar*>(); }
  RiderContactActions* row() const { return window->findChild<RiderContactActions*>(); }
  // Waits until the bar exists, is idle and holds a follower count. The order of the conditions
  // matters, as the first guards the other two against a null bar. It also serves after a tap,
  // when it waits for the running write to end.
  bool loaded() {
    return waitFor([this] { return bar() && !bar()->busy() && bar()->facts().followers.has_value(); });
  }
  // Counts the recorded requests to one table by HTTP method. Requests pile up over the whole
  // test, so a test that opens several sheets calls backend.clearRequests() between them to count
  // per sheet.
  qsizetype writes(const char* method, const char* table) const {
    qsizetype n = 0;
    for (const FakeRequest& r : tableRequests(QString::fromLatin1(table)))
      if (r.method == method) ++n;
    return n;
  }

  // Both counters are raised by the callbacks open() hands to the sheet and add up over all sheets
  // a test opens.
  int compareToggles = 0;
  int closed = 0;
};

TEST_F(RiderDetailSheetTest, TheSheetFitsEachWindowInBothPalettesWithAndWithoutAProfile) {
  signInAs("rider@demo.qorvane.test");
  for (const QorThemeMode mode : {QorThemeMode::dark, QorThemeMode::light}) {
    setThemeMode(mode);
    QorPaletteScope scope;
    const QString palette = mode == QorThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light");
    for (const int width : {600, 1280}) {
      window->resize(width, 900);
      settle();
      open(kBen, QStringLiteral("Ben Ivanova"), profileOf(kBen, QStringLiteral("Ben Ivanova"), true));
      ASSERT_TRUE(loaded());
      EXPECT_EQ(textOf("rider-sheet-name"), "Ben Ivanova");
      // The location code comes first, then the team, then the role.
      EXPECT_EQ(textOf("rider-sheet-team-line"), "NO  Harbour Flyers · Rider");
      EXPECT_EQ(textOf("rider-sheet-stat-zrs-value"), "413");
      EXPECT_NE(shown("rider-sheet-stat-value"), nullptr);
      EXPECT_EQ(textOf("rider-jersey-gc-place"), "12th");
      EXPECT_EQ(textOf("rider-jersey-kom-place"), "22nd");
      EXPECT_EQ(shown("rider-jersey-points"), nullptr);
      EXPECT_EQ(textOf("rider-info-role"), "Rider");
      EXPECT_NE(shown("rider-follow-btn"), nullptr);
      // The label is compared with the bar's own fact instead of a fixed number, so the demo
      // league may gain follows without breaking this test.
      EXPECT_EQ(textOf("rider-social-followers"), QString::number(bar()->facts().followers.value()));
      // The compare control follows the window: a button from 480 px, always here.
      EXPECT_NE(shown<QAbstractButton>("rider-sheet-compare"), nullptr);
      expectLayerFits(QStringLiteral("rider_sheet_%1_%2").arg(width).arg(palette));
      // The closing animation has to run out before the next open(). Otherwise the old sheet could
      // still be found in the window and the check for a missing bar below would see it.
      topLayer()->close();
      settle();
      clock.advance(std::chrono::milliseconds(400));
      settle();

      // No profile means no social bar, so loaded() would time out here; the empty text is there
      // as soon as open() returns.
      open(kFree, QStringLiteral("Tove Berg"), std::nullopt);
      EXPECT_EQ(textOf("rider-sheet-empty-text"), "Profile not available");
      EXPECT_EQ(shown("rider-tab-overview"), nullptr);
      EXPECT_EQ(bar(), nullptr);
      expectLayerFits(QStringLiteral("rider_sheet_empty_%1_%2").arg(width).arg(palette));
      topLayer()->close();
      clock.advance(std::chrono::milliseconds(400));
      settle();
    }
  }
  // Two palettes, two widths and two sheets each make 2 x 2 x 2 = 8 closings, so each sheet
  // reported its closing exactly once.
  EXPECT_EQ(closed, 8);
  // Puts the theme back to following the system, so the light mode of the last round does not stay
  // set.
  setThemeMode(QorThemeMode::system);
}

// The key numbers and the Zwift line under them tell one figure from one
// source: the rider's Zwift data, the peloton view's only where it has none.
TEST_F(RiderDetailSheetTest, TheKeyNumbersReadTheZwiftDataTheLineUnderThemShows) {
  signInAs("rider@demo.qorvane.test");
  // The listed figures differ from Mara's Zwift data in category, number and label, so a value
  // taken from the wrong source shows up at once. The lower-case category also checks that it is
  // displayed as a capital.
  PelotonRiderView listed;
  listed.category = QStringLiteral("c");
  listed.velo = 1100;
  listed.veloCategory = QStringLiteral("Bronze");
  struct Case {
    QString id, name;
    std::optional<PelotonRiderView> view;
    QString summary, category, velo, veloLabel;
  };
  // The four rows cross Zwift data present or missing with a view present or missing. Mara's
  // figures stay the same with or without the view, Tove falls back to the view, and with neither
  // source the figures are dashes and the label loses its tier.
  const QList<Case> cases{
      {kMara, QStringLiteral("Mara Lind"), std::nullopt, QStringLiteral("Category A · vELO 1612 (Ruby)"),
       QStringLiteral("A"), QStringLiteral("1612"), QStringLiteral("vELO · Ruby")},
      {kMara, QStringLiteral("Mara Lind"), listed, QStringLiteral("Category A · vELO 1612 (Ruby)"), QStringLiteral("A"),
       QStringLiteral("1612"), QStringLiteral("vELO · Ruby")},
      {kFree, QStringLiteral("Tove Berg"), listed, QString(), QStringLiteral("C"), QStringLiteral("1100"),
       QStringLiteral("vELO · Bronze")},
      {kFree, QStringLiteral("Tove Berg"), std::nullopt, QString(), QStringLiteral("—"), QStringLiteral("—"),
       QStringLiteral("vELO")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString() + (c.view ? " listed" : " unlisted"));
    open(c.id, c.name, profileOf(c.id, c.name, c.id == kMara), c.view);
    // Either widget marks the end of the Zwift read, one for data found and one for none, so the
    // wait does not decide the outcome in advance.
    ASSERT_TRUE(waitFor([&] {
      return shown(QStringLiteral("zwift-summary")) != nullptr || shown(QStringLiteral("zwift-missing")) != nullptr;
    }));
    settle();
    // An empty summary in the table stands for a rider without Zwift data.
    if (c.summary.isEmpty())
      EXPECT_EQ(textOf("zwift-missing"), "No Zwift data");
    else
      EXPECT_EQ(textOf("zwift-summary"), c.summary);
    EXPECT_EQ(textOf("rider-sheet-stat-category-value"), c.category);
    EXPECT_EQ(textOf("rider-sheet-stat-velo-value"), c.velo);
    EXPECT_EQ(textOf("rider-sheet-stat-velo-label"), c.veloLabel);
    // This figure comes from the profile, not from the Zwift data or the view, so it is 413 in all
    // four cases.
    EXPECT_EQ(textOf("rider-sheet-stat-zrs-value"), "413");
    topLayer()->close();
    settle();
    clock.advance(std::chrono::milliseconds(400));
    settle();
  }
}

TEST_F(RiderDetailSheetTest, AFreeAgentHasNoTeamBlockAndTheTabsShowTheirOwnBlocks) {
  signInAs("rider@demo.qorvane.test");
  open(kFree, QStringLiteral("Tove Berg"), profileOf(kFree, QStringLiteral("Tove Berg"), false));
  ASSERT_TRUE(loaded());
  EXPECT_NE(shown("rider-sheet-free-agent"), nullptr);
  EXPECT_EQ(textOf("rider-sheet-team-line"), "NO  Free agent");
  EXPECT_EQ(shown("rider-team-block"), nullptr);
  EXPECT_EQ(shown("rider-view-contract-btn"), nullptr);
  EXPECT_EQ(shown("rider-sheet-stat-value"), nullptr);  // a market value of 0

  // The about section opens on its gallery and the bio, as plain text.
  auto* about = shown<QorCollapsibleSection>("rider-group-about");
  ASSERT_NE(about, nullptr);
  // The open state is remembered between sheets, so the section is toggled only when it is closed;
  // a blind toggle could shut it.
  if (!about->isOpen()) about->toggle();
  clock.advance(std::chrono::milliseconds(400));
  ASSERT_TRUE(waitFor([this] { return shown("rider-gallery-item") != nullptr; }));
  // The caption is cut to the picture's 96 px with an ellipsis.
  const QString caption = textOf("rider-gallery-caption");
  EXPECT_TRUE(caption.startsWith("Trial") && caption.endsWith(u'…')) << caption.toStdString();
  auto* bio = shown<QLabel>("rider-bio");
  ASSERT_NE(bio, nullptr);
  // A label on automatic format would read the tags as bold text. Plain text keeps what the rider
  // typed visible, character for character.
  EXPECT_EQ(bio->textFormat(), Qt::PlainText);
  EXPECT_EQ(bio->text(), "Climbs <b>everything</b>.");
  about->toggle();  // the device remembers the section closed again
  clock.advance(std::chrono::milliseconds(400));

  click("rider-tab-form");
  settle();
  EXPECT_EQ(textOf("rider-condition-availability"), "INJURED");
  EXPECT_EQ(shown("rider-condition-morale"), nullptr);
  EXPECT_NE(shown("rider-condition-fitness"), nullptr);
  // Switching tabs has to hide the body of the tab that was left, not just add the new one.
  EXPECT_EQ(shown("rider-tab-body-overview"), nullptr);

  click("rider-tab-career");
  // The career tab fills from the backend after the click, so history and palmares are each waited
  // for before they are read.
  ASSERT_TRUE(waitFor([this] { return shown("rider-team-history-row") != nullptr; }));
  EXPECT_EQ(textOf("rider-team-history-title"), "Lakeside Watts (LKW)");
  EXPECT_TRUE(textOf("rider-team-history-subtitle").endsWith(" · RELEASED"));
  ASSERT_TRUE(waitFor([this] { return !allShown("rider-palmares-chip").isEmpty(); }));
  EXPECT_EQ(textsOf("rider-palmares-label"), (QStringList{"Onboarded", "First race"}));
  grabAsShown(QStringLiteral("rider_sheet_career"));
  // The bar kept its state across the tabs: no second read of the counts.
  EXPECT_EQ(rpcRequests("fn_rider_follower_count").size(), 1);
}

// The current tab's fill fades from one tab to the next over 150 ms on the
// app's clock; with motion reduced it moves at once.
TEST_F(RiderDetailSheetTest, TheTabFillFadesFromTabToTabAndMovesAtOnceWithReducedMotion) {
  // Fixes the motion setting by hand, so the preference of the machine running the test cannot
  // decide the result.
  setPlatformReduceMotionForTesting(std::optional<bool>(false));
  // The guard gives the setting back to the platform even when an ASSERT leaves the test early.
  const auto restore = qScopeGuard([] { setPlatformReduceMotionForTesting(std::nullopt); });
  signInAs("rider@demo.qorvane.test");
  open(kFree, QStringLiteral("Tove Berg"), profileOf(kFree, QStringLiteral("Tove Berg"), false));
  ASSERT_TRUE(loaded());
  // How much of the fill a tab paints beside its label, over nothing.
  const auto fill = [this](const char* tab) {
    QWidget* cell = shown(QStringLiteral("rider-tab-") + QLatin1String(tab));
    if (!cell) return -1;
    QImage image(cell->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    cell->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image.pixelColor(4, cell->height() / 2).alpha();
  };
  // The settled fill is measured rather than written down as a number, so the test holds for
  // whatever opacity the palette gives it.
  const int full = fill("overview");
  ASSERT_GT(full, 0);
  EXPECT_EQ(fill("form"), 0);

  click("rider-tab-form");
  // 40 ms lies inside the 150 ms fade, so the old tab has lost part of its fill and the new one
  // has gained part.
  clock.advance(std::chrono::milliseconds(40));
  settle();
  for (const char* tab : {"overview", "form"}) {
    SCOPED_TRACE(tab);
    EXPECT_GT(fill(tab), 0) << "midway both tabs show some fill";
    EXPECT_LT(fill(tab), full);
  }
  // Together with the 40 ms before, this makes 160 ms, just past the end of the fade.
  clock.advance(std::chrono::milliseconds(120));
  settle();
  EXPECT_EQ(fill("overview"), 0);
  EXPECT_EQ(fill("form"), full);

  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  // The clock is not advanced after this click; any fade would still be at its start and fail the
  // two checks below.
  click("rider-tab-career");
  settle();
  EXPECT_EQ(fill("form"), 0);
  EXPECT_EQ(fill("career"), full);
}

// The form and Intervals areas install the rider's form and training
// sections once, and the sheet's Form tab shows what they installed.
TEST_F(RiderDetailSheetTest, TheFormTabShowsTheFormAndTrainingSectionsTheirAreasInstall) {
  // Starts from an empty registry, so the sections seen later come from the two installs that
  // follow.
  FeatureRegistry::instance().clear();
  installFormFeature(FeatureRegistry::instance());
  installIntervalsFeature(FeatureRegistry::instance());
  signInAs("rider@demo.qorvane.test");
  open(kBen, QStringLiteral("Ben Ivanova"), profileOf(kBen, QStringLiteral("Ben Ivanova"), true));
  ASSERT_TRUE(loaded());
  // The section belongs to the Form tab, so it must be absent while the overview is still the
  // current one.
  EXPECT_EQ(shown("form-section"), nullptr);
  click("rider-tab-form");
  ASSERT_TRUE(waitFor([this] { return shown("form-section") && shown("rider-training-section"); }));
  EXPECT_NE(shown("rider-condition-fitness"), nullptr);
  auto* form = shown("form-section");
  auto* training = shown("rider-training-section");
  // The two sections may have different parents, so both positions are mapped to the window before
  // comparing. Form has to stand above training.
  EXPECT_LT(form->mapTo(window.get(), QPoint()).y(), training->mapTo(window.get(), QPoint()).y());
  // Both the training pieces and the registry outlive this fixture, so they are emptied here to
  // keep later tests free of these sections.
  installRiderTrainingPieces({});
  FeatureRegistry::instance().clear();
}

TEST_F(RiderDetailSheetTest, FollowThenUnfollowWithDoubleTapsSendsOneWriteEach) {
  signInAs("rider@demo.qorvane.test");
  open(kCleo, QStringLiteral("Cleo Petit"), profileOf(kCleo, QStringLiteral("Cleo Petit"), true));
  ASSERT_TRUE(loaded());
  // Kept as the base for the later checks: the follow must give before + 1, the unfollow must
  // return to before.
  const qint64 before = bar()->facts().followers.value();
  ASSERT_FALSE(bar()->facts().isFollowing);

  click("rider-follow-btn");
  EXPECT_FALSE(enabled("rider-follow-btn"));
  // Called on the bar itself, because a click on the disabled button would be swallowed and prove
  // nothing. The bar has to ignore a toggle while the first write runs; otherwise the second tap
  // would undo the first.
  bar()->toggleFollow();  // the second tap of a double tap
  ASSERT_TRUE(loaded());
  EXPECT_EQ(writes("POST", "rider_follows"), 1);
  EXPECT_TRUE(bar()->facts().isFollowing);
  EXPECT_EQ(textOf("rider-social-followers"), QString::number(before + 1));
  EXPECT_EQ(shown<QAbstractButton>("rider-follow-btn")->text(), "Following");
  EXPECT_EQ(snackText(), "Following. Their results, transfers and milestones will show in your Home highlights.");

  // The same double tap in the other direction, now as a delete. A second toggle getting through
  // would follow the rider again.
  click("rider-follow-btn");
  bar()->toggleFollow();
  ASSERT_TRUE(loaded());
  EXPECT_EQ(writes("DELETE", "rider_follows"), 1);
  EXPECT_FALSE(bar()->facts().isFollowing);
  EXPECT_EQ(textOf("rider-social-followers"), QString::number(before));
  EXPECT_EQ(snackText(), "Unfollowed. Their news no longer shows in your Home highlights.");

  // A follow the backend refuses: the failure line, the controls back, nothing counted.
  backend.failWith("/rest/v1/rider_follows", 500, R"({"code":"XX000","message":"boom"})");
  click("rider-follow-btn");
  ASSERT_TRUE(waitFor([this] { return !bar()->busy(); }));
  EXPECT_TRUE(snackText().startsWith("Could not update the follow. "));
  EXPECT_FALSE(snackIsFailure()) << "the plain four-second bar";
  EXPECT_TRUE(enabled("rider-follow-btn"));
  // The count goes back to the value before the tap, so a refused follow leaves no trace in the
  // number.
  EXPECT_EQ(textOf("rider-social-followers"), QString::number(before));
}

TEST_F(RiderDetailSheetTest, CountsThatNeverLoadedShowADashAndTheControlsComeBack) {
  signInAs("rider@demo.qorvane.test");
  // Just the following count fails, yet both numbers are expected as dashes: the bar shows the
  // pair of counts together or not at all.
  backend.rpcError("fn_rider_following_count", 500, "XX000", "boom");
  open(kCleo, QStringLiteral("Cleo Petit"), profileOf(kCleo, QStringLiteral("Cleo Petit"), true));
  // Waits for idle alone, since loaded() also asks for a follower count and would time out here.
  ASSERT_TRUE(waitFor([this] { return bar() && !bar()->busy(); }));
  EXPECT_EQ(textOf("rider-social-followers"), "—");
  EXPECT_EQ(textOf("rider-social-following"), "—");
  EXPECT_TRUE(enabled("rider-follow-btn"));
}

TEST_F(RiderDetailSheetTest, ABlockedPairIsOfferedUnblockAndHasNoFollow) {
  signInAs("rider@demo.qorvane.test");
  // Ben blocked Tomas: Tomas is offered Unblock too, and cannot follow Ben.
  QJsonArray blocks = backend.table("rider_blocks");
  blocks.append(QJsonObject{{"blocker_id", kBen}, {"blocked_id", kTomas}});
  backend.setTable("rider_blocks", blocks);
  struct Case {
    QString rider;
    const char* name;
    bool viewerIsBlocker;
  };
  // The two cases look alike to the viewer but differ in who owns the block row, and that decides
  // whether unblocking works.
  for (const Case& c : {Case{kWren, "Wren Rossi", true}, Case{kBen, "Ben Ivanova", false}}) {
    SCOPED_TRACE(c.name);
    // Starts the request log afresh, so the delete counted below belongs to this rider alone.
    backend.clearRequests();
    open(c.rider, QString::fromLatin1(c.name), profileOf(c.rider, QString::fromLatin1(c.name), false));
    ASSERT_TRUE(loaded());
    EXPECT_TRUE(bar()->facts().isBlocked);
    EXPECT_EQ(shown("rider-follow-btn"), nullptr);
    // The menu gets its "Unblock" entry either way; report stays.
    ASSERT_NE(row(), nullptr);
    EXPECT_TRUE(static_cast<bool>(row()->social().onToggleBlock));
    EXPECT_TRUE(row()->social().isBlocked);
    EXPECT_TRUE(static_cast<bool>(row()->social().onReport));
    // The blocked flag is the backend's pair read alone.
    EXPECT_TRUE(tableRequests("rider_blocks").isEmpty());
    bar()->toggleBlock();
    settle();
    // Unblocking asks nothing and deletes the viewer's own block row.
    ASSERT_TRUE(waitFor([this] { return bar() && !bar()->busy(); }));
    // The delete is sent in both cases. What differs is the answer: with Wren a row goes and the
    // bar turns to unblocked, with Ben nothing matches and the bar reports failure.
    EXPECT_EQ(writes("DELETE", "rider_blocks"), 1);
    if (c.viewerIsBlocker) {
      EXPECT_FALSE(bar()->facts().isBlocked);
      EXPECT_NE(shown("rider-follow-btn"), nullptr);
    } else {
      // Ben's block is not Tomas's to lift: the delete finds no row.
      EXPECT_TRUE(bar()->facts().isBlocked);
      EXPECT_EQ(snackText(), "Could not update the block. " + errortext::generic());
      EXPECT_FALSE(snackIsFailure()) << "the plain four-second bar";
    }
    topLayer()->close();
    clock.advance(std::chrono::milliseconds(400));
    settle();
  }
}

TEST_F(RiderDetailSheetTest, BlockingAsksFirstAndCancelWritesNothing) {
  signInAs("rider@demo.qorvane.test");
  open(kCleo, QStringLiteral("Cleo Petit"), profileOf(kCleo, QStringLiteral("Cleo Petit"), true));
  ASSERT_TRUE(loaded());
  // Cancel goes first, while the rider is still unblocked, so the same dialog comes up again for
  // the second answer. The single POST counted after the loop therefore belongs to the confirmed
  // block.
  for (const char* answer : {"block-dialog-cancel", "block-dialog-block"}) {
    bar()->toggleBlock();
    clock.advance(std::chrono::milliseconds(400));
    settle();
    ASSERT_NE(shown("block-dialog"), nullptr);
    EXPECT_EQ(textOf("block-dialog-title"), "Block this rider?");
    click(QString::fromLatin1(answer));
    clock.advance(std::chrono::milliseconds(400));
    // After a cancel the bar must be idle again with its counts in place, ready for the next
    // toggle.
    ASSERT_TRUE(loaded());
  }
  EXPECT_EQ(writes("POST", "rider_blocks"), 1);
  EXPECT_TRUE(bar()->facts().isBlocked);
  EXPECT_EQ(shown("rider-follow-btn"), nullptr);
}

TEST_F(RiderDetailSheetTest, TheOfferButtonOpensTheOfferSheetForAFreeAgentWhenTheViewerManagesAClub) {
  struct Case {
    const char* email;
    QString rider;
    bool message;
    bool offer;
  };
  // Each row after the first takes away one condition for the offer: the rider is already in the
  // club, the viewer owns no club, or the viewer is the rider. The last of these removes Message
  // as well.
  const Case cases[] = {
      {"manager@demo.qorvane.test", kFree, true, true},   // a free agent
      {"manager@demo.qorvane.test", kBen, true, false},   // a rider of the own club
      {"rider@demo.qorvane.test", kFree, true, false},    // owns no club
      {"manager@demo.qorvane.test", kMara, false, false}, // the viewer's own rider
  };
  for (const Case& c : cases) {
    // The inner sum is bracketed so that it yields a std::string first; adding two plain character
    // pointers does not compile.
    SCOPED_TRACE(c.email + (" " + c.rider.toStdString()));
    signInAs(c.email);
    // The display name is the same for all four, as the buttons go by id and team. Mara is given
    // no team, so her missing offer button comes from being the viewer and not from club
    // membership.
    open(c.rider, QStringLiteral("Tove Berg"), profileOf(c.rider, QStringLiteral("Tove Berg"), c.rider == kBen));
    ASSERT_TRUE(loaded());
    // The owned club arrives once, shortly after the row is made (the manager owns one).
    if (std::string(c.email).starts_with("manager")) {
      EXPECT_TRUE(waitFor([this] { return row() && row()->ownedClubId().has_value(); }));
    }
    // A button that must stay away cannot be waited for. The extra rounds give a late one time to
    // appear before its absence is checked.
    for (int i = 0; i < 4; ++i) settle();
    EXPECT_EQ(shown("rider-sheet-message") != nullptr, c.message);
    EXPECT_EQ(shown("rider-sheet-make-offer") != nullptr, c.offer);
    EXPECT_NE(shown("rider-sheet-more"), nullptr);
    if (c.offer) {
      click("rider-sheet-make-offer");
      clock.advance(std::chrono::milliseconds(400));
      settle();
      EXPECT_NE(shown("make-offer-sheet"), nullptr);
      topLayer()->close();
      clock.advance(std::chrono::milliseconds(400));
      settle();
    }
    topLayer()->close();
    clock.advance(std::chrono::milliseconds(400));
    settle();
    // The next case signs in as someone else, so the session and the ties held by the social
    // service are dropped first.
    run(SupabaseService::client().auth().signOut());
    RiderSocialService::instance().clear();
  }
}

TEST_F(RiderDetailSheetTest, ASecondUserAfterSignOutSeesTheirOwnTiesNotTheFirstUsers) {
  signInAs("rider@demo.qorvane.test");  // Tomas follows Ben
  open(kBen, QStringLiteral("Ben Ivanova"), profileOf(kBen, QStringLiteral("Ben Ivanova"), true));
  ASSERT_TRUE(loaded());
  // Shows that the first user's tie really was loaded; without it the false expected for the
  // second user would say little.
  EXPECT_TRUE(bar()->facts().isFollowing);
  topLayer()->close();
  clock.advance(std::chrono::milliseconds(400));
  settle();
  run(SupabaseService::client().auth().signOut());
  // The service outlives the session, so the first user's follow has to be dropped here for the
  // second to read their own.
  RiderSocialService::instance().clear();

  signInAs("newcomer@demo.qorvane.test");
  open(kBen, QStringLiteral("Ben Ivanova"), profileOf(kBen, QStringLiteral("Ben Ivanova"), true));
  ASSERT_TRUE(loaded());
  EXPECT_FALSE(bar()->facts().isFollowing);
  EXPECT_EQ(shown<QAbstractButton>("rider-follow-btn")->text(), "Follow");
}

TEST_F(RiderDetailSheetTest, MessageOpensTheConversationOnceAndAFailureKeepsTheSheetOpen) {
  signInAs("rider@demo.qorvane.test");
  // A backend that cannot open conversations: the failure line, the sheet stays, Message comes back.
  backend.rpcError("fn_open_or_create_direct", 500, "XX000", "boom");
  open(kCleo, QStringLiteral("Cleo Petit"), profileOf(kCleo, QStringLiteral("Cleo Petit"), true));
  ASSERT_TRUE(loaded());
  click("rider-sheet-message");
  EXPECT_FALSE(enabled("rider-sheet-message"));
  // Goes straight to the row because the button is already disabled; the busy flag has to stop it,
  // which the single request below confirms.
  row()->message();  // a second tap while the first runs
  ASSERT_TRUE(waitFor([this] { return row() && !row()->messageBusy(); }));
  EXPECT_EQ(rpcRequests("fn_open_or_create_direct").size(), 1);
  EXPECT_EQ(snackText().toStdString(), "Could not open a conversation with " + formatRiderName("Cleo Petit").toStdString() + ".");
  EXPECT_FALSE(snackIsFailure()) << "the plain four-second bar";
  EXPECT_TRUE(enabled("rider-sheet-message"));
  EXPECT_EQ(closed, 0);

  // The viewer's own id and a missing rider ask nothing of the backend.
  int calls = 0;
  // Stands in for opening a conversation: it counts its calls and returns the thread id c. It is
  // kept in a named variable because the coroutine reaches its capture through the lambda, which
  // must outlive each run.
  OpenConversation count = [&calls](QString) -> QCoro::Task<QString> {
    ++calls;
    co_return QStringLiteral("c");
  };
  EXPECT_EQ(run(staffDmRoute(kTomas, count, kTomas)), std::nullopt);
  EXPECT_EQ(run(staffDmRoute(kTomas, count, std::nullopt)), std::nullopt);
  EXPECT_EQ(calls, 0);
  // A different rider passes the check, so the opener runs once and its id ends up in the mail
  // route as thread=c.
  EXPECT_EQ(run(staffDmRoute(kTomas, count, kCleo)), QStringLiteral("/mail?thread=c"));
  EXPECT_EQ(calls, 1);
}

TEST_F(RiderDetailSheetTest, TheCompareControlIsAButtonFrom480PxAndAnIconBelow) {
  // The two widths sit on either side of the limit: 479 must give the icon, 480 the button. No one
  // signs in, and the bar is still expected to load.
  for (const int width : {479, 480}) {
    SCOPED_TRACE(width);
    window->resize(width, 800);
    settle();
    open(kCleo, QStringLiteral("Cleo Petit"), profileOf(kCleo, QStringLiteral("Cleo Petit"), true));
    ASSERT_TRUE(loaded());
    // Both forms share one object name, so the widget type tells them apart and exactly one of the
    // two lookups finds something.
    auto* icon = shown<TapTarget>("rider-sheet-compare");
    auto* button = shown<QAbstractButton>("rider-sheet-compare");
    EXPECT_EQ(icon != nullptr, width < 480);
    EXPECT_EQ(button != nullptr, width >= 480);
    if (icon) {
      EXPECT_EQ(toolTipShownText(icon->toolTip()), "Compare");
      icon->press();
    }
    if (button) button->click();
    topLayer()->close();
    clock.advance(std::chrono::milliseconds(400));
    settle();
  }
  // One press of the icon and one click of the button, so both forms reach the same callback.
  EXPECT_EQ(compareToggles, 2);
}

TEST(RiderSheetRules, OrdinalsAvailabilityMilestonesAndHistoryLines) {
  // Endings follow the last digit except for 11 to 13, which take th. The exception goes by the
  // last two digits: 111 gives 111th, while 101 gives 101st.
  const std::pair<int, const char*> ordinals[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},    {4, "4th"},
                                                  {11, "11th"}, {12, "12th"}, {13, "13th"},  {21, "21st"},
                                                  {22, "22nd"}, {23, "23rd"}, {101, "101st"}, {111, "111th"},
                                                  {112, "112th"}};
  for (const auto& [n, text] : ordinals) EXPECT_EQ(jerseyOrdinal(n), text) << n;

  // Availability is matched without regard to case, as the mixed spellings show. A word it does
  // not know, such as resting, gets the neutral mark and the muted colour instead of an alarm.
  EXPECT_EQ(RiderDetailSheet::availabilityEmoji("Injured"), "🔴");
  EXPECT_EQ(RiderDetailSheet::availabilityColor("UNAVAILABLE"), QorColors::error());
  EXPECT_EQ(RiderDetailSheet::availabilityEmoji("resting"), "⚪");
  EXPECT_EQ(RiderDetailSheet::availabilityColor("resting"), QorColors::textMuted());

  // The labels read as the key with spaces for underscores and a capital first letter. An empty
  // key gives an empty label.
  EXPECT_EQ(RiderPalmaresSection::metaFor("first_podium").label, "First podium");
  EXPECT_EQ(RiderPalmaresSection::metaFor("first_breakaway_win").label, "First breakaway win");
  EXPECT_EQ(RiderPalmaresSection::metaFor("").label, "");

  struct Row {
    QJsonObject entry;
    const char* title;
    const char* subtitle;
  };
  // Without an end date the range runs to Present. The second row's end is 2025-01-01 19:00 in
  // UTC, so it reads Jan 2025 with or without the offset applied. A date that cannot be read
  // leaves out the range, a missing name becomes Unknown team, and the reason active adds no
  // suffix.
  const Row rows[] = {
      {{{"team_name", "Ridge Runners"}, {"team_tag", "RDG"}, {"joined_at", "2024-03-04T10:00:00Z"}},
       "Ridge Runners (RDG)", "Mar 2024 → Present"},
      {{{"team_name", "Ridge Runners"}, {"joined_at", "2024-03-04T10:00:00Z"}, {"left_at", "2025-01-02T00:00:00+05:00"},
        {"reason", "transferred"}},
       "Ridge Runners", "Mar 2024 → Jan 2025 · TRANSFERRED"},
      {{{"joined_at", "not a date"}, {"reason", "active"}}, "Unknown team", ""},
  };
  for (const Row& r : rows) {
    const TeamHistoryLine line = RiderTeamHistorySection::historyLine(r.entry);
    EXPECT_EQ(line.title, QString::fromUtf8(r.title));
    EXPECT_EQ(line.subtitle, QString::fromUtf8(r.subtitle));
  }

  // A picture needs both https and the public gallery path. The second address fails on the
  // scheme, the third on the path and the last on both.
  EXPECT_TRUE(RiderGalleryStrip::isLoadable("https://x.test/storage/v1/object/public/rider-gallery/a.jpg"));
  EXPECT_FALSE(RiderGalleryStrip::isLoadable("http://x.test/storage/v1/object/public/rider-gallery/a.jpg"));
  EXPECT_FALSE(RiderGalleryStrip::isLoadable("https://x.test/elsewhere/a.jpg"));
  EXPECT_FALSE(RiderGalleryStrip::isLoadable("javascript:alert(1)"));
}

TEST(RiderSheetRules, TheContactButtonsFollowTheViewerAndTheirClub) {
  const QString rider = QStringLiteral("r");
  struct Case {
    std::optional<QString> viewer;
    bool outside;
    std::optional<QString> club;
    std::optional<QString> team;
    RiderSheetActions expected;
  };
  // Expected pairs are message, then offer. Messaging needs a signed-in viewer who is not the
  // rider. An offer also needs a club of the viewer's that is not the rider's team, and the
  // outside flag takes the offer away while leaving the message.
  const Case cases[] = {
      {std::nullopt, false, QStringLiteral("c"), std::nullopt, {false, false}},
      {rider, false, QStringLiteral("c"), std::nullopt, {false, false}},
      {QStringLiteral("v"), false, std::nullopt, std::nullopt, {true, false}},
      {QStringLiteral("v"), false, QStringLiteral("c"), QStringLiteral("c"), {true, false}},
      {QStringLiteral("v"), false, QStringLiteral("c"), QStringLiteral("t"), {true, true}},
      {QStringLiteral("v"), false, QStringLiteral("c"), std::nullopt, {true, true}},
      {QStringLiteral("v"), true, QStringLiteral("c"), std::nullopt, {true, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(riderSheetActions(c.viewer, c.outside, c.club, rider, c.team), c.expected);

  TeamContext context;
  context.teamId = QStringLiteral("t");
  EXPECT_FALSE(riderSignOnMayInvite(std::nullopt));
  EXPECT_TRUE(riderSignOnMayInvite(context));  // keys not read: the server decides
  // Now the keys count as read and none grants the invite, so the answer turns from yes to no.
  context.capabilitiesLoaded = true;
  EXPECT_FALSE(riderSignOnMayInvite(context));
  context.viewAsTeamId = QStringLiteral("t");
  EXPECT_FALSE(riderSignOnMayInvite(context));
}

TEST(RiderSheetRules, TheRadarPutsRatingsOnTheirRings) {
  const QSizeF size(256, 256);
  // The centre is (128, 128) and the first axis points up, so a full value lands at 128 - 100 =
  // 28. Half a value goes half the way, to 128 - 50 = 78.
  EXPECT_EQ(CompareRadarPainter::at(size, 0, 1.0), QPointF(128, 28));  // straight up, radius 100
  EXPECT_NEAR(CompareRadarPainter::at(size, 0, 0.5).y(), 78, 1e-9);
  // The scale runs from 30 at the centre to 90 at the rim and is clamped at both ends: 45 gives
  // (45 - 30) / 60 = 0.25, while 10 stays at 0 and 99 at 1.
  const std::pair<int, double> ratings[] = {{10, 0}, {30, 0}, {45, 0.25}, {60, 0.5}, {75, 0.75}, {90, 1}, {99, 1}};
  for (const auto& [rating, t] : ratings) EXPECT_DOUBLE_EQ(CompareRadarPainter::fraction(rating), t) << rating;
}

}  // namespace
}  // namespace qor::test
