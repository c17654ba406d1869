// The peloton directory keeps its saved views as saved rider searches: the
// demo manager saves the current view from the directory, finds it among the
// saved views and applies it again, through the real screen, sheet and the
// local backend.
#include "app/core/feature/feature_registry.h"
#include "app/core/league/league_cache.h"
#include "app/core/shell/app_shell_tab.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/features/peloton/screens/peloton_screen.h"
#include "app/features/peloton/v2/peloton_cards_view.h"
#include "app/features/scouting/scouting_api.h"
#include "tests/app/features/view_window_fixture.h"

#include <QAbstractButton>
#include <QJsonArray>

#include <gtest/gtest.h>

namespace qor {
// Declared by hand so that SetUp can register this one feature itself; the signature must match
// the definition.
void installPelotonFeature(FeatureRegistry& registry);
}

namespace qor::test {
namespace {

const QString kTable = QStringLiteral("scout_saved_searches");

// Places the real directory screen in a test window with only the peloton feature registered, and
// moves time by hand with step() after each action.
class SavedSearchPelotonFlowTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    // The registry is shared by the process, so it is emptied before the feature is installed and
    // again in TearDown. Neither this test nor the next then meets another's features.
    FeatureRegistry::instance().clear();
    installPelotonFeature(FeatureRegistry::instance());
    appShellTab().setValue({QStringLiteral("/peloton"), 1});
  }
  void TearDown() override {
    // Layers can be stacked, so they are closed from the top, one after another, before the window
    // goes. The loop is bounded: 200 rounds of 50 ms give 10 seconds of test time, after which a
    // layer that will not close no longer holds up the run.
    for (int i = 0; i < 200 && window && !window->findChildren<QorModal*>().isEmpty(); ++i) {
      // A layer already on its way out is not closed twice; it only gets more time from the clock
      // below.
      if (QorModal* layer = QorModal::topmost(window.get()); layer && !layer->isClosing()) layer->close();
      clock.advance(std::chrono::milliseconds(50));
      pumpEvents();
    }
    closeWindow();
    FeatureRegistry::instance().clear();
    appShellTab().setValue({});
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  // Moves the test clock on by 400 ms and lets the resulting work finish, so that the next click
  // meets the view in its new state.
  void step() {
    clock.advance(std::chrono::milliseconds(400));
    settle();
  }
  // Keeps the order of the cards view, which the tests rely on when they expect the newest search
  // first.
  QStringList savedNames(PelotonScreen* screen) const {
    QStringList out;
    for (const SavedRiderView& v : screen->cards().savedViews()) out << v.name;
    return out;
  }
};

TEST_F(SavedSearchPelotonFlowTest, TheManagerSavesTheViewFindsItAndAppliesIt) {
  signInAs("manager@demo.qorvane.test");
  openWindow({1280, 900});
  auto* screen = place(new PelotonScreen({}));
  // Riders and saved views are both awaited. Waiting for the riders alone could let the test go on
  // before the three saved names are there.
  ASSERT_TRUE(waitFor([&] { return !screen->ridersLoading() && savedNames(screen).size() == 3; }));
  settle();
  EXPECT_EQ(savedNames(screen), (QStringList{"Bargain climbers", "Stage 5 shortlist", "Old TT search"}));

  screen->v2SetSpecialty(QStringLiteral("sprinter"));
  step();
  click(QStringLiteral("peloton-save-view"));
  step();
  ASSERT_NE(shown(QStringLiteral("saved-searches-sheet")), nullptr);
  EXPECT_EQ(textOf(QStringLiteral("saved-searches-current")), QStringLiteral("Sprinters \u00b7 ZRS \u2193"));
  click(QStringLiteral("saved-searches-save"));
  step();
  type(QStringLiteral("saved-search-name"), QStringLiteral("Sprint watch"));
  click(QStringLiteral("saved-search-name-save"));
  step();
  // The table starts with the manager's three rows, so four means that the insert has arrived.
  ASSERT_TRUE(waitFor([&] { return backend.table(kTable).size() == 4; }));
  // Stays an empty object if no row has the name; the checks below then fail on empty strings
  // instead of crashing.
  QJsonObject stored;
  for (const QJsonValue& v : backend.table(kTable))
    if (v.toObject().value(u"name").toString() == u"Sprint watch") stored = v.toObject();
  EXPECT_EQ(stored.value(u"spec").toObject().value(u"specialty").toString(), QStringLiteral("sprinter"));
  // The row carries the id of the signed-in manager.
  EXPECT_EQ(stored.value(u"user_id").toString(), QStringLiteral("60000000-0000-4000-8000-000000000001"));

  // Closing the sheet brings the new search into the directory's saved views.
  topLayer()->close();
  ASSERT_TRUE(waitFor([&] { return savedNames(screen).contains(QStringLiteral("Sprint watch")); }));
  step();
  EXPECT_EQ(savedNames(screen).first(), QStringLiteral("Sprint watch"));

  // The filter is cleared first. It would otherwise still be "sprinter" from before the save, and
  // the check after the tap would pass even if nothing had been applied.
  screen->v2SetSpecialty(std::nullopt);
  step();
  // The button of a saved view is named after its row id, which is known only from the stored row.
  const QString id = stored.value(u"id").toString();
  click(QStringLiteral("peloton-saved-") + id);
  step();
  EXPECT_EQ(screen->specialty(), QStringLiteral("sprinter"));
  EXPECT_EQ(screen->cards().activeSavedViewId(), id);
}

// A rider with no saved search yet: the row rules show none of the manager's,
// the table still gives the new row its id, and the search is found again
// the next time the directory opens.
TEST_F(SavedSearchPelotonFlowTest, ARiderWithNoneYetSavesASearchAndFindsItAgain) {
  signInAs("rider@demo.qorvane.test");
  openWindow({1280, 900});
  auto* screen = place(new PelotonScreen({}));
  // There is no saved name to wait for here, so the test waits for the riders and then takes one
  // more step before it checks that the list is empty.
  ASSERT_TRUE(waitFor([&] { return !screen->ridersLoading(); }));
  step();
  EXPECT_TRUE(savedNames(screen).isEmpty()) << "the manager's searches are hers alone";

  screen->v2SetSpecialty(QStringLiteral("climber"));
  step();
  click(QStringLiteral("peloton-save-view"));
  step();
  click(QStringLiteral("saved-searches-save"));
  step();
  type(QStringLiteral("saved-search-name"), QStringLiteral("Alpe helpers"));
  click(QStringLiteral("saved-search-name-save"));
  step();
  // The backend's table counts the rows of all users: the manager's three and this new one make
  // four, although the rider's own list has one. A failure prints the snack, which may tell why
  // the save was refused.
  ASSERT_TRUE(waitFor([&] { return backend.table(kTable).size() == 4; })) << snackText().toStdString();
  QJsonObject stored;
  for (const QJsonValue& v : backend.table(kTable))
    if (v.toObject().value(u"name").toString() == u"Alpe helpers") stored = v.toObject();
  EXPECT_EQ(stored.value(u"user_id").toString(), QStringLiteral("60000000-0000-4000-8000-000000000002"));
  EXPECT_FALSE(stored.value(u"id").toString().isEmpty());
  // Closed before the window goes, so the second visit starts with no sheet open.
  topLayer()->close();
  step();

  // The next visit reads it back.
  closeWindow();
  openWindow({1280, 900});
  auto* again = place(new PelotonScreen({}));
  // The whole list is compared, so a manager's search that slipped in would fail the wait as well.
  ASSERT_TRUE(waitFor([&] { return savedNames(again) == QStringList{QStringLiteral("Alpe helpers")}; }));
  step();
  // Cleared so that "climber" at the end can come only from the tap on the saved view.
  again->v2SetSpecialty(std::nullopt);
  step();
  click(QStringLiteral("peloton-saved-") + stored.value(u"id").toString());
  step();
  EXPECT_EQ(again->specialty(), QStringLiteral("climber"));
}

}  // namespace
}  // namespace qor::test
