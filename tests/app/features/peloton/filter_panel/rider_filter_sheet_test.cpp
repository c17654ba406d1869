// The "Filters" sheet of narrower windows: its edits reach the directory's
// filter at once, its button counts what the filter keeps and closes it, it
// keeps its own rider type and follows filter changes made elsewhere.
#include "app/features/peloton/v2/rider_filter_notifier.h"
#include "app/features/peloton/v2/rider_filter_sheet.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "lib/base/unhandled.h"
#include "tests/app/features/peloton/filter_panel/filter_panel_fixture.h"
#include "tests/app/features/peloton/filter_panel/filter_panel_riders.h"

#include <QPushButton>

namespace qor::test {
namespace {

// Sets the flag only after the awaited task has finished, so the flag shows that the sheet's wait
// ended. The task is taken by value and lives in the coroutine frame; the flag is only pointed to
// and must outlive it.
QCoro::Task<> markDone(QCoro::Task<> task, bool* done) {
  co_await std::move(task);
  *done = true;
}

class RiderFilterSheetTest : public FilterPanelWindowTest {
 protected:
  // Opens the window first, since the sheet is shown inside it, and starts the wait detached so
  // that the test can go on tapping while the sheet is open. Settling lets the sheet appear before
  // the first lookup.
  void openSheet(QSize size, std::optional<QString> type = std::nullopt) {
    openWindow(size);
    auto onSpecialty = [this](std::optional<QString> next) { screenTypes << next; };
    startDetached(markDone(showRiderFilterSheet(window.get(), filter, onSpecialty, demoFilterRiders(), type,
                                                demoFilterTeamNames()),
                           &closed));
    settle();
  }
  // A missing button gives an empty text, so a comparison fails with a readable message instead of
  // crashing on null.
  QString showText() const {
    auto* button = shown<QPushButton>(QStringLiteral("peloton-filters-show"));
    return button ? button->text() : QString();
  }

  RiderFilterNotifier filter;
  // Each type the sheet reports, in order; nullopt stands for a cleared type.
  QList<std::optional<QString>> screenTypes;
  bool closed = false;
};

TEST_F(RiderFilterSheetTest, EditsReachTheFilterAndTheButtonCountsWhatItKeeps) {
  openSheet(QSize(420, 900));
  ASSERT_NE(AdaptiveSheet::topmostIn(window.get()), nullptr);
  EXPECT_TRUE(AdaptiveSheet::topmostIn(window.get())->isBottomSheet()) << "a compact window's sheet";
  EXPECT_EQ(showText(), QStringLiteral("Show 6 riders"));
  struct Step {
    const char* tap;
    const char* show;
  };
  // The steps build on each other. A group's first tap only unfolds it and leaves the count alone;
  // its options can be tapped after that. Status free keeps 2 of 6, adding B keeps 1, tapping B
  // again removes it and gives 2, and A keeps 0 because both category A riders are on teams.
  const Step steps[] = {
      {"peloton-facet-status", "Show 6 riders"},       // opens the group
      {"peloton-facet-status-free", "Show 2 riders"},  // the two free agents
      {"peloton-facet-category", "Show 2 riders"},
      {"peloton-facet-category-B", "Show 1 rider"},  // one, in the singular
      {"peloton-facet-category-B", "Show 2 riders"},
      {"peloton-facet-category-A", "Show 0 riders"},
  };
  for (const Step& step : steps) {
    tap(QString::fromLatin1(step.tap));
    EXPECT_EQ(showText(), QLatin1String(step.show)) << step.tap;
  }
  EXPECT_EQ(filter.value().of(RiderFacet::status), QStringList{"free"}) << "each tap reached the filter at once";
  EXPECT_EQ(filter.value().of(RiderFacet::category), QStringList{"A"});

  // A chip removed behind the sheet: the sheet follows.
  filter.setValue(RiderFilter::empty());
  settle();
  EXPECT_EQ(showText(), QStringLiteral("Show 6 riders"));
  EXPECT_FALSE(isSelected(QStringLiteral("peloton-facet-category-A")));

  tap(QStringLiteral("peloton-filters-show"));
  EXPECT_TRUE(closed);
  EXPECT_EQ(AdaptiveSheet::topmostIn(window.get()), nullptr);
}

TEST_F(RiderFilterSheetTest, TheRiderTypeGoesToTheScreenAndStaysShownInTheSheet) {
  openSheet(QSize(1280, 900), QStringLiteral("climber"));
  EXPECT_FALSE(AdaptiveSheet::topmostIn(window.get())->isBottomSheet()) << "a panel on a wide window";
  EXPECT_TRUE(isSelected(QStringLiteral("peloton-facet-type-climber"))) << "opened by the chosen type";
  EXPECT_EQ(showText(), QStringLiteral("Show 6 riders")) << "the rider type does not enter the count";
  tap(QStringLiteral("peloton-facet-type-sprinter"));
  // Exactly one entry: opening with climber reports nothing back, only the tap does.
  EXPECT_EQ(screenTypes, (QList<std::optional<QString>>{QStringLiteral("sprinter")}));
  EXPECT_TRUE(isSelected(QStringLiteral("peloton-facet-type-sprinter")));
  EXPECT_FALSE(isSelected(QStringLiteral("peloton-facet-type-climber")));

  tap(QStringLiteral("peloton-filters-reset"));
  EXPECT_EQ(screenTypes.last(), std::nullopt);
  // With the type cleared and no other filter set there is nothing left to reset, so the button
  // goes too.
  EXPECT_FALSE(isShown(QStringLiteral("peloton-filters-reset")));

  AdaptiveSheet::topmostIn(window.get())->dismiss(QorModal::DismissBy::escape);
  settle();
  EXPECT_TRUE(closed);
}

TEST_F(RiderFilterSheetTest, FitsAtSixHundredAndTwelveEightyInBothPalettes) {
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    for (int width : {600, 1280}) {
      QorColors::activate(*palette);
      filter.setValue(RiderFilter::empty().toggle(RiderFacet::region, QStringLiteral("blue")));
      // The previous round left this true; without clearing it the check at the end of the round
      // would pass even if this sheet's wait never ended.
      closed = false;
      openSheet(QSize(width, 1000));
      // Unfolds two more groups so that the width check and the picture cover their rows and
      // sliders as well.
      tap(QStringLiteral("peloton-facet-category"));
      tap(QStringLiteral("peloton-facet-ranges"));
      QorModal* layer = QorModal::topmost(window.get());
      ASSERT_NE(layer, nullptr);
      EXPECT_TRUE(window->rect().contains(layer->panel()->geometry())) << width;
      expectFitsWidth(layer->panel(), std::to_string(width));
      const bool dark = palette == &QorPalette::dark();
      grabIn(*palette, QStringLiteral("peloton_filter_sheet_%1_%2").arg(width).arg(dark ? "dark" : "light"));
      closeWindow();
      EXPECT_TRUE(closed) << "closing the sheet ends its wait";
    }
  }
}

TEST_F(RiderFilterSheetTest, AWindowThatGoesFirstStillEndsTheWait) {
  openSheet(QSize(800, 900));
  window.reset();  // the sheet goes with its window, unanswered
  // The wait ends through the event loop and not within the reset itself, so a few rounds of
  // events run before the check.
  for (int i = 0; i < 4; ++i) pumpEvents();
  EXPECT_TRUE(closed);
}

}  // namespace
}  // namespace qor::test
