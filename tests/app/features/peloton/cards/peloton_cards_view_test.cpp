/*
 * Runs a real PelotonCardsView over a FakeCardsHost in a test window. Riders go from the host's
 * list through v2Views, which applies filter and shortlist, into v2Body, or v2RefreshBody for a
 * body already shown. Clicks on the painted tiles come back as records in the host or as compare
 * picks in the view. The fake's repaint redraws nothing here, so a test that changes state calls
 * showBody or refreshes before it looks at the body again. The shortlist naming at the end uses
 * static functions and needs no window.
 */
#include "app/features/peloton/v2/peloton_cards_view.h"
#include "app/core/team_identity/team_badge_cache.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/people/person_ref.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/peloton/v2/compare_tray.h"
#include "app/features/peloton/v2/peloton_cards_grid.h"
#include "app/features/peloton/v2/rider_compare_sheet.h"
#include "lib/base/async.h"
#include "lib/base/prefs.h"
#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"
#include "lib/ui/motion/motion.h"
#include "tests/app/features/peloton/cards/fake_cards_host.h"
#include "tests/app/features/view_window_fixture.h"

#include <QJsonArray>
#include <QScrollBar>
#include <QTest>

namespace qor::test {
namespace {

// The ids rise in alphabetical order of the names, while the fixture lists the riders in reverse.
// A result sorted by id or name instead of kept in list order therefore fails.
const QString kAna = QStringLiteral("50000000-0000-0000-0000-000000000001");
const QString kBen = QStringLiteral("50000000-0000-0000-0000-000000000002");
const QString kCleo = QStringLiteral("50000000-0000-0000-0000-000000000003");
const QString kDan = QStringLiteral("50000000-0000-0000-0000-000000000004");
const QString kEve = QStringLiteral("50000000-0000-0000-0000-000000000005");
const QString kRapid = QStringLiteral("30000000-0000-0000-0000-000000000001");
const QString kVolta = QStringLiteral("30000000-0000-0000-0000-000000000002");

QCoro::Task<PelotonExtras> extrasReady(PelotonExtras extras);

// Starts each test with five riders: Eve and Ana in Rapid, Cleo in Volta, Dan and Ben without a
// team. Tests rely on this mix and on the order Eve, Dan, Cleo, Ben, Ana.
class PelotonCardsTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    // Both services are shared by the whole process, so badges or extras kept from another test
    // would show up in this one.
    TeamBadgeCache::instance().resetForTesting();
    PelotonExtrasService::instance().resetForTesting();
    openWindow({1280, 800});
    host.widget = window.get();
    host.riderList = {cardRider(kEve, QStringLiteral("Eve Sol"), kRapid, QStringLiteral("Rapid")),
                      cardRider(kDan, QStringLiteral("Dan Fox")),
                      cardRider(kCleo, QStringLiteral("Cleo Ray"), kVolta, QStringLiteral("Volta")),
                      cardRider(kBen, QStringLiteral("Ben Ode")),
                      cardRider(kAna, QStringLiteral("Ana Maria Lopez"), kRapid, QStringLiteral("Rapid"))};
    host.teamList = {PelotonTeamEntry{kRapid, QStringLiteral("Rapid")},
                     PelotonTeamEntry{kVolta, QStringLiteral("Volta")}};
    cards = std::make_unique<PelotonCardsView>(host);
    // Signed in as Ana, whose own card offers no follow.
    cards->setCurrentUserSource([] { return std::optional<QString>(kAna); });
  }
  void TearDown() override {
    // The body goes with the window, so the pointer is dropped first. The window closes while the
    // view still exists, because the widgets in it were built by that view.
    body = nullptr;
    closeWindow();
    cards.reset();
    TeamBadgeCache::instance().resetForTesting();
    ViewWindowTest::TearDown();
  }

  // Keeps the order of the views, so comparing the result checks order as well as membership.
  static QStringList idsOf(const QList<PelotonRiderView>& views) {
    QStringList ids;
    for (const PelotonRiderView& v : views) ids << v.entry.id;
    return ids;
  }
  // The cards body over the window, as the tab places it.
  void showBody(bool expanded = false) {
    // The old body is deleted at once rather than later, so a lookup by object name cannot find
    // its widgets. A grid pointer taken before this call is dead afterwards; ask cards->grid()
    // again.
    if (body) {
      layout->removeWidget(body);
      delete body;
    }
    // The body gets riders that are already narrowed by v2Views, so a filter change shows only
    // after another call.
    body = place(cards->v2Body(true, QStringLiteral("No riders match."), expanded, nullptr,
                               cards->v2Views(host.riderList), false, window.get()));
    settle();
  }
  // The whole tab's tools over the body: the switch, the saved views and chips.
  void showTab() {
    if (body) {
      layout->removeWidget(body);
      delete body;
    }
    // Parent of the switches, the chips and the body, so deleting it at the next call frees all
    // three.
    auto* tab = new QWidget(window.get());
    auto* column = new QVBoxLayout(tab);
    column->setContentsMargins(0, 8, 0, 0);
    column->addWidget(cards->v2Switches(false, tab));
    column->addWidget(cards->v2ViewsAndChips(tab));
    // The stretch of 1 gives the body the height that the switches and chips leave over.
    column->addWidget(cards->v2Body(true, QStringLiteral("No riders match."), false, nullptr,
                                    cards->v2Views(host.riderList), false, tab),
                      1);
    body = place(tab);
    settle();
  }
  // Tile parts are painted, not widgets, so the grid is asked for the area and the click goes to
  // the list's viewport at its centre. A failed ASSERT here leaves only this helper; the calling
  // test goes on.
  void clickPart(const QString& riderId, RiderTilePart part) {
    PelotonCardsGrid* grid = cards->grid();
    ASSERT_NE(grid, nullptr);
    const QRect rect = grid->partRect(riderId, part);
    ASSERT_FALSE(rect.isEmpty()) << riderId.toStdString();
    QTest::mouseClick(grid->list()->viewport(), Qt::LeftButton, {}, rect.center());
    settle();
  }
  // Null when no sheet is open, and also when the topmost sheet holds something other than the
  // compare view.
  CompareRidersView* compareSheetView() const {
    AdaptiveSheet* sheet = AdaptiveSheet::topmostIn(window.get());
    return sheet ? sheet->findChild<CompareRidersView*>() : nullptr;
  }

  // Declared before the view, which is built over it, so that it is destroyed after the view.
  FakeCardsHost host;
  std::unique_ptr<PelotonCardsView> cards;
  QWidget* body = nullptr;
};

// Empty filters or ids leave their key out of the spec instead of storing an empty value, so a
// view can carry a shortlist alone.
SavedRiderView savedView(const QString& id, QJsonObject filters, QStringList ids) {
  SavedRiderView view;
  view.id = id;
  view.name = id;
  if (!filters.isEmpty()) view.spec.insert(QStringLiteral("filters"), filters);
  if (!ids.isEmpty()) view.spec.insert(QStringLiteral("ids"), QJsonArray::fromStringList(ids));
  return view;
}

// The shown riders keep the given order through the filter and a shortlist;
// a shortlist names more riders than the search may list.
TEST_F(PelotonCardsTest, ViewsAreFilteredAndShortlistedInTheirOrder) {
  const QJsonObject free{{QStringLiteral("status"), QJsonArray{QStringLiteral("free")}}};
  struct Case {
    const char* what;
    std::function<void()> step;
    QStringList shown;
  };
  // The steps run in turn on one view, and each starts from what the step before left. Moving a
  // case changes what the later ones see.
  const QList<Case> cases{
      {"nothing narrows", [] {}, {kEve, kDan, kCleo, kBen, kAna}},
      {"free agents", [&] { cards->toggleFreeAgents(); }, {kDan, kBen}},
      {"free agents again: all", [&] { cards->toggleFreeAgents(); }, {kEve, kDan, kCleo, kBen, kAna}},
      {"a shortlist",
       [&] {
         // "gone" is not in the host's list and drops out. The rest appear in the list's order,
         // Cleo, Ben, Ana, not in the order of the shortlist.
         cards->applySavedView(savedView("s1", {}, {kBen, kCleo, kAna, QStringLiteral("gone")}));
       },
       {kCleo, kBen, kAna}},
      {"a shortlist with its filter",
       [&] {
         // Filter and shortlist both apply: Cleo is on the shortlist but has a team, so only Ben
         // is left.
         cards->applySavedView(savedView("s2", free, {kBen, kCleo}));
       },
       {kBen}},
      {"clear all", [&] { cards->clearAll(); }, {kEve, kDan, kCleo, kBen, kAna}},
  };
  for (const Case& c : cases) {
    c.step();
    EXPECT_EQ(idsOf(cards->v2Views(host.riderList)), c.shown) << c.what;
  }

  cards->applySavedView(savedView("s3", {}, {kBen, kCleo, kDan}));
  EXPECT_EQ(cards->activeSavedViewId(), QStringLiteral("s3"));
  place(cards->v2ViewsAndChips(window.get()));
  ASSERT_NE(shown<QAbstractButton>(QStringLiteral("peloton-chip-shortlist")), nullptr);
  EXPECT_EQ(qobject_cast<PelotonPill*>(shown(QStringLiteral("peloton-chip-shortlist")))->spec().label,
            QStringLiteral("Shortlist · 3"));
  click(QStringLiteral("peloton-chip-shortlist"));  // removing the pill ends the shortlist
  EXPECT_EQ(cards->shortlistIds(), std::nullopt);
  // The saved view stops being the active one together with its shortlist.
  EXPECT_EQ(cards->activeSavedViewId(), std::nullopt);

  // "Clear all" keeps the rider type; "All riders" clears it and searches again.
  host.riderType = QStringLiteral("climber");
  cards->clearAll();
  EXPECT_EQ(host.riderType, QStringLiteral("climber"));
  // A rider type counts as narrowing too, even with filters and shortlist gone.
  EXPECT_FALSE(cards->allRidersSelected());
  cards->selectAllRiders();
  EXPECT_EQ(host.riderType, std::nullopt);
  // Exactly one search shows that clearAll started none: the direct write to riderType above is
  // not counted, only calls to v2SetSpecialty are.
  EXPECT_EQ(host.searches, 1);
  EXPECT_TRUE(cards->allRidersSelected());
}

// Stays suspended until the test completes its own copy of the completer, which shares its state
// with this one. That lets the test choose the order in which loads end.
QCoro::Task<PelotonExtras> extrasFrom(Completer<PelotonExtras> done) {
  co_return co_await done;
}
// Finishes without waiting. The extras are taken by value, so the coroutine keeps its own copy.
QCoro::Task<PelotonExtras> extrasReady(PelotonExtras extras) {
  co_return extras;
}

// Extras that differ only in the jersey number of Eve, the host's first rider, so the number on
// her card tells which load was kept.
PelotonExtras numbered(qint64 number) {
  return PelotonExtras({}, {{kEve, JerseyNumber{number, kRapid}}}, {});
}

// Two loads in flight: the newer one's extras stay, whichever ends last.
TEST_F(PelotonCardsTest, AnOlderExtrasLoadIsDropped) {
  QList<Completer<PelotonExtras>> pending;
  // Each load adds one completer to the list, so index 0 belongs to the older load and index 1 to
  // the newer.
  cards->setExtrasLoader([&pending](QStringList) {
    Completer<PelotonExtras> done;
    pending.append(done);
    return extrasFrom(done);
  });
  for (const bool olderLast : {true, false}) {
    QCoro::Task<> older = cards->v2LoadExtras(host.riderList);
    QCoro::Task<> newer = cards->v2LoadExtras(host.riderList);
    ASSERT_EQ(pending.size(), 2);
    // With the older load last, 11 arrives after 22 and must not replace it. With the older first,
    // 22 must still arrive.
    if (olderLast) {
      pending[1].complete(numbered(22));
      pending[0].complete(numbered(11));
    } else {
      pending[0].complete(numbered(11));
      pending[1].complete(numbered(22));
    }
    // Both tasks are run to their end before the check: the dropped load has to finish as well.
    run(std::move(older));
    run(std::move(newer));
    EXPECT_EQ(cards->viewOf(host.riderList.first()).jerseyNumber, 22) << olderLast;
    // Without this the next pass would find four completers, and indexes 0 and 1 would be the
    // finished ones.
    pending.clear();
  }
  // Two loads in each of two passes make four: a load raises the generation even when its result
  // is dropped.
  EXPECT_EQ(cards->extrasGeneration(), 4u);
}

// At most four riders in picking order; colours follow the list's places.
TEST_F(PelotonCardsTest, ComparePicksAtMostFourAndColoursFollowPlaces) {
  for (const QString& id : {kAna, kBen, kCleo, kDan, kEve}) cards->toggleCompare(id);
  // The fifth pick, Eve, is refused with a message and leaves the four as they were.
  EXPECT_EQ(cards->compareIds(), (QStringList{kAna, kBen, kCleo, kDan}));
  EXPECT_EQ(snackText(), QStringLiteral("Compare holds four riders. Remove one first."));
  cards->toggleCompare(kBen);
  EXPECT_EQ(cards->compareIds(), (QStringList{kAna, kCleo, kDan}));
  cards->toggleCompare(kBen);
  // Ben was second and comes back last, because a rider picked again counts as a new pick.
  EXPECT_EQ(cards->compareIds(), (QStringList{kAna, kCleo, kDan, kBen}));

  cards->openCompare();
  settle();
  CompareRidersView* view = compareSheetView();
  ASSERT_NE(view, nullptr);
  const std::array<QColor, 4> colors = compareColors();
  // Gives an invalid colour for a head that is missing or hidden, so the comparison fails instead
  // of the test crashing on null.
  auto colourOf = [&](const QString& id) {
    auto* head = view->findChild<CompareRiderHead*>(QStringLiteral("compare-head-") + id);
    return head && head->isVisible() ? head->color() : QColor();
  };
  // The picks are now Ana, Cleo, Dan, Ben, at places 0 to 3. Once Cleo is removed, Dan moves from
  // 2 to 1 and Ben from 3 to 2, and their colours move with them.
  EXPECT_EQ(colourOf(kCleo), colors[1]);
  EXPECT_EQ(colourOf(kDan), colors[2]);
  view->findChild<TapTarget*>(QStringLiteral("compare-remove-") + kCleo)->press();
  settle();
  EXPECT_EQ(cards->compareIds(), (QStringList{kAna, kDan, kBen}));
  EXPECT_EQ(colourOf(kDan), colors[1]);
  EXPECT_EQ(colourOf(kBen), colors[2]);
}

// With nothing remembered, compact windows start in cards and wider ones in
// the table; a switch is remembered for the next start.
TEST_F(PelotonCardsTest, TheSwitchRemembersItsChoice) {
  // The limit lies between 599 and 600. The passes rely on init remembering nothing: a choice
  // stored at 500 would decide for the widths after it.
  for (const auto& [width, startsInCards] : {std::pair{500, true}, {599, true}, {600, false}, {1280, false}}) {
    window->resize(width, 800);
    settle();
    PelotonCardsView fresh(host);
    fresh.init();
    settle();
    EXPECT_EQ(fresh.isCards(), startsInCards) << width;
  }
  window->resize(1280, 800);
  place(cards->v2Switches(false, window.get()));
  click(QStringLiteral("peloton-view-cards"));
  EXPECT_TRUE(cards->isCards());
  EXPECT_EQ(prefs.getBool(QStringLiteral("peloton.riders.cards")), true);
  {
    // A second view over the same host plays the next start, with only the preferences carried
    // over. At 1280 the width alone would give the table, so cards must come from the stored
    // choice.
    PelotonCardsView restarted(host);
    restarted.init();
    settle();
    EXPECT_TRUE(restarted.isCards());
  }
  click(QStringLiteral("peloton-view-table"));
  EXPECT_EQ(prefs.getBool(QStringLiteral("peloton.riders.cards")), false);
  window->resize(500, 800);
  settle();
  EXPECT_FALSE(cards->isCards());  // chosen once, the window's class no longer decides
}

// The grid at two widths in both palettes: tiles no wider than 248 px, all
// within the grid; pictures under QOR_TEST_OUTPUT.
TEST_F(PelotonCardsTest, CardsRenderAtTwoWidthsInBothPalettes) {
  host.followed = {kCleo};
  const char* specialties[] = {"climber", "sprinter", "time_trialist", "puncher", "gc"};
  const char* places[] = {"Spain", "France", "Belgium", "", "Netherlands"};
  // Walks the riders in list order, Eve, Dan, Cleo, Ben, Ana. The two arrays above need an entry
  // for each of them.
  for (int i = 0; i < host.riderList.size(); ++i) {
    PelotonRiderEntry& entry = host.riderList[i];
    entry.specialty = QString::fromLatin1(specialties[i]);
    entry.location = QString::fromLatin1(places[i]);
    // Ben, at index 3, is left without a score, so the pictures show that case as well.
    if (i != 3) entry.zrs = 380.4 + 17 * i;
    PelotonRiderStats stats;
    stats.age = 21 + 3 * i;
    // SPR rises from 60 to 80 along the list while CLM falls from 82 to 58, which brings several
    // colour bands into one picture.
    stats.attrs = {
        {QStringLiteral("SPR"), 60 + 5 * i}, {QStringLiteral("CLM"), 82 - 6 * i}, {QStringLiteral("TT"), 66}};
    host.statsMap.insert(entry.id, stats);
  }
  RiderZwiftMap zwift;
  zwift.insert(kEve, RiderZwiftData{QStringLiteral("A"), 1820.4, QStringLiteral("Diamond")});
  zwift.insert(kCleo, RiderZwiftData{QStringLiteral("C"), 1210.0, std::nullopt});
  zwift.insert(kBen, RiderZwiftData{QStringLiteral("B"), 1490.6, std::nullopt});
  const PelotonExtras extras(zwift, {{kEve, JerseyNumber{7, kRapid}}, {kCleo, JerseyNumber{112, kVolta}}}, {});
  cards->setExtrasLoader([extras](QStringList) { return extrasReady(extras); });
  run(cards->v2LoadExtras(host.riderList));
  cards->setCards(true);
  // The ages run 21, 24, 27, 30, 33, all inside 18 to 40. The filter is active, so its chip and
  // the clear button show, yet it hides nobody and the loop below can expect all five tiles.
  cards->filter().setValue(RiderFilter::empty().withRange(RiderRange::age, RiderRangeBounds{18, 40}));
  cards->toggleCompare(kBen);
  cards->toggleCompare(kEve);
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*palette);
    for (const int width : {600, 1280}) {
      // Resized before the tab is built, so the grid is laid out for this width from the start.
      window->resize(width, 900);
      showTab();
      PelotonCardsGrid* grid = cards->grid();
      ASSERT_NE(grid, nullptr);
      EXPECT_LE(grid->tileWidth(), 248) << width;
      EXPECT_EQ(grid->columns(), width == 1280 ? 5 : 3) << width;
      for (const QString& id : {kEve, kDan, kCleo, kBen, kAna}) {
        const QRect tile = grid->partRect(id, RiderTilePart::tile);
        EXPECT_TRUE(grid->list()->viewport()->rect().contains(tile)) << width << " " << id.toStdString();
      }
      ASSERT_NE(cards->tray(), nullptr);
      EXPECT_TRUE(cards->tray()->isVisible());
      // The tray slides in from below its place, on the app's clock.
      EXPECT_TRUE(cards->tray()->isSliding() || !qorAnimate(cards->tray())) << width;
      // Advancing the test's clock by 300 ms ends the slide without a real wait. The tray's place
      // is measured only after that.
      clock.advance(std::chrono::milliseconds(300));
      settle();
      EXPECT_FALSE(cards->tray()->isSliding());
      EXPECT_TRUE(window->rect().contains(cards->tray()->geometry())) << width;
      // Both lower edges are mapped to the window so they can be compared whatever their parents
      // are: the tray ends 8 px above the bottom of the grid.
      EXPECT_EQ(cards->tray()->mapTo(window.get(), QPoint(0, cards->tray()->height())).y(),
                cards->grid()->mapTo(window.get(), QPoint(0, cards->grid()->height())).y() - 8)
          << width;
      EXPECT_NE(shown(QStringLiteral("peloton-filters-clear")), nullptr);
      grabAsShown(
          QStringLiteral("peloton_cards_%1_%2").arg(width).arg(palette == &QorPalette::dark() ? "dark" : "light"));
    }
  }
  // The loop leaves the light palette active for the whole process.
  QorColors::activate(QorPalette::dark());
}

// The card's buttons hand their action to the screen; the signed-in
// rider's own card has no follow, and a follow on its way ignores a tap.
TEST_F(PelotonCardsTest, CardButtonsCallTheHost) {
  showBody();
  PelotonCardsGrid* grid = cards->grid();
  ASSERT_NE(grid, nullptr);
  // Ana is the signed-in rider in this fixture.
  EXPECT_TRUE(grid->partRect(kAna, RiderTilePart::follow).isEmpty());

  clickPart(kBen, RiderTilePart::follow);
  // The first click put Ben among the busy ids and the fake does not clear them, so this click
  // must add no second entry.
  clickPart(kBen, RiderTilePart::follow);
  EXPECT_EQ(host.follows, QStringList{kBen});

  clickPart(kCleo, RiderTilePart::compare);
  EXPECT_EQ(cards->compareIds(), QStringList{kCleo});
  clickPart(kDan, RiderTilePart::tile);
  EXPECT_EQ(host.opened, QStringList{kDan});
  clickPart(kEve, RiderTilePart::more);
  EXPECT_EQ(host.menus, QStringList{kEve});
  // A free agent's card shows its "Invite" without hovering; it opens the profile.
  clickPart(kDan, RiderTilePart::offer);
  // Dan is there twice: once from the click on his tile, once from the offer.
  EXPECT_EQ(host.opened, (QStringList{kDan, kDan}));

  // Signed out: no follow and no offer.
  cards->setCurrentUserSource([] { return std::optional<QString>(); });
  // The new source is seen in a freshly built body, and that replaces the grid, so the checks
  // below ask for it anew.
  showBody();
  EXPECT_TRUE(cards->grid()->partRect(kBen, RiderTilePart::follow).isEmpty());
  EXPECT_TRUE(cards->grid()->partRect(kDan, RiderTilePart::offer).isEmpty());
  EXPECT_FALSE(cards->grid()->partRect(kDan, RiderTilePart::compare).isEmpty());
}

// Three picked riders: the tray opens the sheet with their heads, the
// figures table and the add slot of the wide layout.
TEST_F(PelotonCardsTest, CompareOfThreeOpensTheSheetWithTheirRows) {
  // Picked before the body is built, so the tray has a rider from the start.
  cards->toggleCompare(kCleo);
  showBody();
  EXPECT_FALSE(enabled(QStringLiteral("compare-tray-open")));  // one rider: nothing to compare yet
  cards->toggleCompare(kAna);
  cards->toggleCompare(kDan);
  showBody();
  EXPECT_EQ(textOf(QStringLiteral("compare-tray-count")), QStringLiteral("3 of 4"));
  click(QStringLiteral("compare-tray-open"));
  settle();
  CompareRidersView* view = compareSheetView();
  ASSERT_NE(view, nullptr);
  // The sheet follows the order of picking; the list's order would put Dan first.
  EXPECT_EQ(idsOf(view->riders()), (QStringList{kCleo, kAna, kDan}));
  EXPECT_EQ(textOf(QStringLiteral("compare-count")), QStringLiteral("3 of 4"));
  for (const QString& id : {kCleo, kAna, kDan})
    EXPECT_NE(shown(QStringLiteral("compare-head-") + id), nullptr) << id.toStdString();
  EXPECT_NE(shown(QStringLiteral("compare-rows")), nullptr);
  EXPECT_NE(shown(QStringLiteral("compare-add-slot")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("compare-save-shortlist")), nullptr);  // no saved views yet
  // Dan is the one rider without a team: he can be invited, and the summary says so.
  ASSERT_NE(shown<QAbstractButton>(QStringLiteral("compare-invite")), nullptr);
  // The button uses the first name alone, while the summary below has the full name.
  EXPECT_EQ(shown(QStringLiteral("compare-invite"))->accessibleName(), QStringLiteral("Invite Dan"));
  EXPECT_TRUE(textsOf(QStringLiteral("compare-in-short")).contains(QStringLiteral("Free to sign now: Dan Fox")));
  click(QStringLiteral("compare-invite"));
  // Inviting from the sheet opens the rider's profile, as the offer on a tile does.
  EXPECT_EQ(host.opened, QStringList{kDan});
  expectLayerFits(QStringLiteral("peloton_compare_three_1280"));
}

// A repaint refreshes the body in place: the grid keeps its scroll position
// and the tray stays, with the new selection.
TEST_F(PelotonCardsTest, ARefreshKeepsTheGridsPlace) {
  // Sixty more riders make the list much taller than the window, so a scroll value of 900 is in
  // range and not clamped. The counter is padded to 12 digits to complete the id: 7 becomes
  // 000000000007.
  for (int i = 0; i < 60; ++i)
    host.riderList << cardRider(QStringLiteral("60000000-0000-0000-0000-%1").arg(i, 12, 10, QLatin1Char('0')),
                                QStringLiteral("Rider %1").arg(i));
  showBody();
  PelotonCardsGrid* grid = cards->grid();
  ASSERT_NE(grid, nullptr);
  QScrollBar* bar = grid->list()->verticalScrollBar();
  bar->setValue(900);
  // Taken before the first pick, so the tray exists with no riders in it. Comparing the pointers
  // afterwards proves that grid and tray were updated and not rebuilt.
  const CompareTray* tray = cards->tray();
  cards->toggleCompare(kBen);
  ASSERT_TRUE(
      cards->v2RefreshBody(true, QStringLiteral("No riders match."), nullptr, cards->v2Views(host.riderList), false));
  settle();
  EXPECT_EQ(cards->grid(), grid);
  EXPECT_EQ(bar->value(), 900);
  EXPECT_EQ(cards->tray(), tray);
  EXPECT_EQ(cards->tray()->riders().size(), 1);
  // Nothing shown any more: the empty text in place of the grid.
  cards->filter().setValue(RiderFilter::empty().toggle(RiderFacet::category, QStringLiteral("E")));
  // No rider here has category E, so v2Views gives an empty list and the refresh has to swap the
  // grid for the text.
  cards->v2RefreshBody(true, QStringLiteral("No riders match."), nullptr, cards->v2Views(host.riderList), false);
  settle();
  EXPECT_EQ(textOf(QStringLiteral("peloton-cards-empty")), QStringLiteral("No riders match."));
}

// Names from the backend stay the characters they are in the tray's chips
// and the compare heads: no mark-up is read from them.
TEST_F(PelotonCardsTest, OutsideNamesArePlainText) {
  // Holds a tag pair and an image tag, which a widget that reads mark-up would swallow or try to
  // draw.
  const QString odd = QStringLiteral("A <b>B</b><img src=x>");
  host.riderList[1].displayName = odd;  // Dan
  cards->toggleCompare(kDan);
  cards->toggleCompare(kBen);
  showBody();
  QWidget* chip = shown(QStringLiteral("compare-tray-chip-") + kDan);
  ASSERT_NE(chip, nullptr);
  // The tool tip is compared by the text it shows, since Qt may read a tool tip as rich text. The
  // accessible name is compared as it stands.
  EXPECT_EQ(toolTipShownText(chip->toolTip()), QStringLiteral("Remove ") + odd);
  EXPECT_EQ(chip->accessibleName(), QStringLiteral("Remove ") + odd + QStringLiteral(" from compare"));
  cards->openCompare();
  settle();
  auto* remove = shown(QStringLiteral("compare-remove-") + kDan);
  ASSERT_NE(remove, nullptr);
  EXPECT_EQ(toolTipShownText(remove->toolTip()), QStringLiteral("Remove ") + odd);
  // Goes through all labels under the window, whatever their name. A QLabel left on its default
  // format guesses from the text, so one that holds a "<" must be set to plain text.
  for (QLabel* label : window->findChildren<QLabel*>())
    if (label->text().contains(u'<')) {
      EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
    }
}

TEST(PelotonShortlistTest, NamesTheLastWordOfEachRiderAndCutsByGraphemes) {
  // Sets the display name only, the one field the expected names are made from.
  auto rider = [](const QString& name) {
    PelotonRiderView view;
    view.entry.displayName = name;
    return view;
  };
  const QString long70 = QString(70 - 12, u'x');  // "Shortlist · " is 12 characters
  struct Case {
    QList<PelotonRiderView> riders;
    QString name;
  };
  // The prefix counts towards the length: 12 + 48 is 60 and stays whole, while 12 + 58 is 70 and
  // is cut to 12 + 45 and an ellipsis. The 50 flags count as 50, not as their code points, so 62
  // is too long and 45 flags remain.
  const QList<Case> cases{
      {{rider("Ana Maria Lopez"), rider("Ben")}, QStringLiteral("Shortlist · Lopez, Ben")},
      {{rider(long70)}, QStringLiteral("Shortlist · ") + long70.left(45) + QStringLiteral("…")},
      {{rider(QString(48, u'y'))}, QStringLiteral("Shortlist · ") + QString(48, u'y')},
      // 50 flags of two code points each: cut after 45 flags, never inside one.
      {{rider(QString::fromUtf8("🇫🇷").repeated(50))},
       QStringLiteral("Shortlist · ") + QString::fromUtf8("🇫🇷").repeated(45) + QStringLiteral("…")},
  };
  for (const Case& c : cases) EXPECT_EQ(PelotonCardsView::shortlistName(c.riders), c.name);
  const QJsonObject spec = PelotonCardsView::shortlistSpec({rider("A"), rider("B")});
  EXPECT_EQ(spec.value(QStringLiteral("sortKey")).toString(), QStringLiteral("zrs"));
  EXPECT_TRUE(spec.value(QStringLiteral("sortDesc")).toBool());
  // The key is absent rather than empty, so a saved shortlist brings no filter of its own, as with
  // savedView given no filters.
  EXPECT_FALSE(spec.contains(QStringLiteral("filters")));
}

}  // namespace
}  // namespace qor::test
