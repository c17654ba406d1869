// The teams directory's division stepper: arrows within the eight choices,
// the slide side of each change, the drop-down list, and the owner's reset.
#include "app/features/peloton/v2/division_filter_group.h"
#include "tests/app/features/peloton/filter_panel/filter_panel_fixture.h"

namespace qor::test {
namespace {

// Opens the stepper in a small window and collects what it reports. `reported` belongs to the
// test, not to the group, so it keeps its entries when a second group is opened in the same test.
class DivisionFilterGroupTest : public FilterPanelWindowTest {
 protected:
  // The window owns the group through the layout, so `group` is valid until closeWindow. The
  // stretch takes the spare height, and settle lets the first layout finish before a test measures
  // or taps.
  DivisionFilterGroup* openGroup(std::optional<QString> value) {
    openWindow(QSize(240, 400));
    group = new DivisionFilterGroup(std::move(value), [this](std::optional<QString> v) { reported << v; });
    layout->addWidget(group);
    layout->addStretch(1);
    settle();
    return group;
  }
  // Reads the middle part of the open group, so a group must be shown when this is called.
  QString label() const { return shown<DivisionFilterMiddle>(QStringLiteral("division-filter-menu"))->label(); }
  // False for a disabled button and also for a key that is not shown.
  bool enabledKey(const char* key) const {
    auto* b = shown<QAbstractButton>(QString::fromLatin1(key));
    return b && b->isEnabled();
  }

  DivisionFilterGroup* group = nullptr;
  // An entry of std::nullopt is a report of "All"; no report at all leaves the list without an
  // entry.
  QList<std::optional<QString>> reported;
};

TEST(DivisionLabelTest, NamesEachTierAndKeepsAnythingElse) {
  // No value means "All". Text outside the known tiers, such as "9", is its own label, so an
  // unknown saved division stays readable.
  const std::pair<std::optional<QString>, const char*> cases[] = {
      {std::nullopt, "All"}, {"1", "World Tour"}, {"2", "Pro Tour"}, {"3", "Continental"}, {"4", "A"},
      {"7", "D"},            {"9", "9"},          {"", ""},
  };
  for (const auto& [value, name] : cases) EXPECT_EQ(divLabel(value), QLatin1String(name)) << name;
  // Index 0 is "All", and an unknown value shares it; the tiers "1" to "7" take their own number,
  // which makes eight choices.
  EXPECT_EQ(divisionFilterIndex(QStringLiteral("9")), 0);
  EXPECT_EQ(divisionFilterIndex(QStringLiteral("7")), 7);
}

TEST_F(DivisionFilterGroupTest, ArrowsStepWithinTheChoicesAndTellTheSide) {
  struct Case {
    std::optional<QString> start;
    const char* arrow;
    std::optional<QString> reports;
    const char* shows;
    int direction;
  };
  // From "9" the step starts at index 0, so next reaches "1" and not a tenth choice. Going back
  // from "1" reaches index 0, which is reported as std::nullopt.
  const Case cases[] = {
      {std::nullopt, "division-filter-next", QStringLiteral("1"), "World Tour", +1},
      {QStringLiteral("7"), "division-filter-prev", QStringLiteral("6"), "C", -1},
      {QStringLiteral("9"), "division-filter-next", QStringLiteral("1"), "World Tour", +1},
      {QStringLiteral("1"), "division-filter-prev", std::nullopt, "All", -1},
  };
  for (const Case& c : cases) {
    reported.clear();
    openGroup(c.start);
    tap(QString::fromLatin1(c.arrow));
    ASSERT_EQ(reported.size(), 1) << c.shows;
    EXPECT_EQ(reported.first(), c.reports) << c.shows;
    EXPECT_EQ(label(), QLatin1String(c.shows));
    EXPECT_EQ(group->direction(), c.direction) << c.shows;
    closeWindow();
  }
}

TEST_F(DivisionFilterGroupTest, TheEndsDimTheirArrowAndTheArrowsCarryNoTooltip) {
  // The two flags tell whether prev and next are enabled. One arrow is off in each row, which lets
  // the code below pick the dimmed one from `prev` alone.
  const std::tuple<std::optional<QString>, bool, bool, const char*> cases[] = {
      {std::nullopt, false, true, "All"},
      {QStringLiteral("7"), true, false, "D"},
      {QStringLiteral("9"), false, true, "9"},  // an unknown value counts as "All" for the arrows
  };
  for (const auto& [value, prev, next, name] : cases) {
    openGroup(value);
    EXPECT_EQ(label(), QLatin1String(name));
    EXPECT_EQ(enabledKey("division-filter-prev"), prev) << name;
    EXPECT_EQ(enabledKey("division-filter-next"), next) << name;
    for (const char* key : {"division-filter-prev", "division-filter-next"}) {
      EXPECT_TRUE(shown<QAbstractButton>(QString::fromLatin1(key))->toolTip().isEmpty()) << key;
      EXPECT_EQ(shown<QAbstractButton>(QString::fromLatin1(key))->size(), QSize(32, 38)) << key;
    }
    EXPECT_EQ(shown(QStringLiteral("division-filter-bar"))->height(), 38) << "the bar is 38 px high";
    // A dimmed arrow ignores a tap.
    auto* dimmed = shown<QAbstractButton>(prev ? QStringLiteral("division-filter-next")
                                               : QStringLiteral("division-filter-prev"));
    // Clicked directly because tap asserts that a button is enabled.
    QTest::mouseClick(dimmed, Qt::LeftButton);
    settle();
    EXPECT_TRUE(reported.isEmpty()) << name;
    closeWindow();
  }
}

TEST_F(DivisionFilterGroupTest, TheListPicksAChoiceAndADismissalChangesNothing) {
  openGroup(QStringLiteral("2"));
  tap(QStringLiteral("division-filter-menu"));
  ASSERT_TRUE(isShown(QStringLiteral("division-filter-list")));
  EXPECT_EQ(shown(QStringLiteral("division-filter-item-2"))->accessibleName(), QStringLiteral("Pro Tour, selected"));
  tap(QStringLiteral("division-filter-item-2"));
  EXPECT_TRUE(reported.isEmpty()) << "the shown choice again tells nothing";
  EXPECT_FALSE(isShown(QStringLiteral("division-filter-list")));

  tap(QStringLiteral("division-filter-menu"));
  tap(QStringLiteral("division-filter-item-all"));
  // Comparing the whole list also shows that picking "2" again above left no entry.
  ASSERT_EQ(reported, (QList<std::optional<QString>>{std::nullopt}));
  EXPECT_EQ(label(), QStringLiteral("All"));
  EXPECT_EQ(group->direction(), -1) << "All lies before Pro Tour";

  tap(QStringLiteral("division-filter-menu"));
  tap(QStringLiteral("division-filter-item-5"));
  EXPECT_EQ(reported.last(), QStringLiteral("5"));
  EXPECT_EQ(label(), QStringLiteral("B"));
  // The direction is measured from the choice shown before the pick: "All" is at index 0 and "5"
  // comes after it.
  EXPECT_EQ(group->direction(), +1);

  tap(QStringLiteral("division-filter-menu"));
  QorModal::topmost(window.get())->dismiss(QorModal::DismissBy::escape);
  settle();
  EXPECT_EQ(reported.size(), 2) << "a dismissed list picks nothing";
  EXPECT_EQ(label(), QStringLiteral("B"));
}

TEST_F(DivisionFilterGroupTest, TheOwnersClearResetsTheShownChoiceWithoutACallback) {
  openGroup(std::nullopt);
  // select reports like a tap does, and takes the slide side from its caller.
  group->select(QStringLiteral("5"), +1);
  ASSERT_EQ(reported.size(), 1);
  // This call matters for the next one. setValue acts when the value differs from the one the
  // owner gave last; the group was built with std::nullopt, so without "5" in between the clear
  // would look like no change and "B" would stay.
  group->setValue(QStringLiteral("5"));  // the owner rebuilt with the choice it was told
  group->setValue(std::nullopt);          // "Clear filters"
  settle();
  EXPECT_EQ(label(), QStringLiteral("All"));
  EXPECT_EQ(reported.size(), 1) << "no second report from the stepper";
  EXPECT_FALSE(enabledKey("division-filter-prev"));
  // The same configuration again leaves a later step alone.
  tap(QStringLiteral("division-filter-next"));
  // The owner's last value was already std::nullopt, so the step to "1" survives this call.
  group->setValue(std::nullopt);
  EXPECT_EQ(label(), QStringLiteral("World Tour"));
}

TEST_F(DivisionFilterGroupTest, TheNewNameSlidesInOverTwoHundredTwentyMilliseconds) {
  // The fixture reduces motion for its tests, and a slide would then be over at once.
  setPlatformReduceMotionForTesting(std::optional<bool>(false));
  openGroup(std::nullopt);
  auto* middle = shown<DivisionFilterMiddle>(QStringLiteral("division-filter-menu"));
  // Called directly because tap ends with settle, which moves the clock by 400 ms and past the
  // whole slide.
  group->go(+1);
  EXPECT_TRUE(middle->isSliding());
  clock.advance(std::chrono::milliseconds(100));
  pumpEvents();
  EXPECT_TRUE(middle->isSliding());
  // Now 300 ms in total, past the 220 ms of the slide.
  clock.advance(std::chrono::milliseconds(200));
  pumpEvents();
  EXPECT_FALSE(middle->isSliding());
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  group->go(+1);
  EXPECT_FALSE(middle->isSliding()) << "reduced motion shows the new name at once";
}

TEST_F(DivisionFilterGroupTest, RendersChosenAndNotInBothPalettes) {
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    for (const std::optional<QString>& value : {std::optional<QString>(), std::optional<QString>("3")}) {
      // The palette is set before the group is built, so the group is created in the colours it is
      // grabbed in. Two palettes and two values give four pictures, with the value and the palette
      // in their names.
      QorColors::activate(*palette);
      openGroup(value);
      const bool dark = palette == &QorPalette::dark();
      grabIn(*palette, QStringLiteral("peloton_division_filter_%1_%2")
                           .arg(value.value_or(QStringLiteral("all")))
                           .arg(dark ? "dark" : "light"));
      closeWindow();
    }
  }
}

}  // namespace
}  // namespace qor::test
