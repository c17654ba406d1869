// The filter panel as the user meets it: each group toggles its facet in the
// directory's filter by a tap on its keys, every option shows how many
// loaded riders it would select, Reset, the rider type group, the range
// sliders, the facet search field and the rail beside the cards.
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_range_slider.h"
#include "app/features/peloton/v2/peloton_cards_host.h"
#include "app/features/peloton/v2/rider_filter_notifier.h"
#include "app/features/peloton/v2/rider_filter_panel.h"
#include "tests/app/features/peloton/filter_panel/filter_panel_fixture.h"
#include "tests/app/features/peloton/filter_panel/filter_panel_riders.h"

#include <QLineEdit>

namespace qor::test {
namespace {

// Keeps the filter and the rider type outside the panel, as its owner would, so a test can check
// both what the panel reported and what it shows after the value came back.
class RiderFilterPanelTest : public FilterPanelWindowTest {
 protected:
  // The panel as its owner holds it: every edit goes into the notifier and
  // comes back to the panel, as the cards view does.
  RiderFilterPanel* openPanel(QList<PelotonRiderView> views = demoFilterRiders(), int width = 300,
                              RiderFilter start = RiderFilter::empty()) {
    openWindow(QSize(width, 2400));
    // Set before the panel exists, so the start value arrives through the config and is not
    // counted as an edit.
    filter.setValue(start);
    RiderFilterPanelConfig config;
    config.filter = filter.value();
    config.views = std::move(views);
    config.onChanged = [this](RiderFilter next) {
      ++edits;
      filter.setValue(std::move(next));
    };
    config.specialty = specialty;
    config.onSpecialty = [this](std::optional<QString> next) {
      typeCalls << next;
      specialty = next;
      // `panel` is null until the first constructor has returned, so a call from inside it would
      // have nothing to update yet.
      if (panel) panel->setSpecialty(next);
    };
    config.teamNames = demoFilterTeamNames();
    panel = new RiderFilterPanel(std::move(config));
    // The panel is the context of the connection, so deleting it with the window ends the
    // connection. The notifier lives on, and a test can open a second panel on it.
    QObject::connect(&filter, &RiderFilterNotifier::changed, panel, [this] { panel->setFilter(filter.value()); });
    layout->addWidget(panel);
    settle();
    return panel;
  }

  RiderFilterNotifier filter;
  RiderFilterPanel* panel = nullptr;
  std::optional<QString> specialty;
  QList<std::optional<QString>> typeCalls;
  // Counts the edits that come from the panel; a test's own filter.setValue does not pass through
  // onChanged.
  int edits = 0;
};

// The second tap leaves the filter empty again, so a row does not narrow the options or counts of
// the next one.
TEST_F(RiderFilterPanelTest, EachFacetGroupTogglesItsValueByKey) {
  openPanel();
  struct Case {
    QString group;
    QString option;
    RiderFacet facet;
    QString value;
  };
  // An option's key is its group's key followed by the value, and the value is the one stored in
  // the filter: the code DK, not the country's name.
  const Case cases[] = {
      {"status", "peloton-facet-status-free", RiderFacet::status, "free"},
      {"category", "peloton-facet-category-B", RiderFacet::category, "B"},
      {"league", "peloton-facet-league-women", RiderFacet::league, "women"},
      {"region", "peloton-facet-region-blue", RiderFacet::region, "blue"},
      {"division", "peloton-facet-division-A1", RiderFacet::division, "A1"},
      {"nation", "peloton-facet-nation-DK", RiderFacet::nation, "DK"},
      {"team", QStringLiteral("peloton-facet-team-") + kSummitTeam, RiderFacet::team, kSummitTeam},
  };
  for (const Case& c : cases) {
    const QString head = QStringLiteral("peloton-facet-") + c.group;
    const QString& option = c.option;
    const std::string what = c.group.toStdString();
    EXPECT_FALSE(isShown(option)) << what << " starts folded";
    tap(head);
    tap(option);
    EXPECT_EQ(filter.value().of(c.facet), QStringList{c.value}) << what;
    EXPECT_TRUE(isSelected(option)) << what;
    tap(option);
    EXPECT_TRUE(filter.value().isEmpty()) << what << ": a second tap takes the value out";
    EXPECT_FALSE(isSelected(option)) << what;
  }
}

TEST_F(RiderFilterPanelTest, OptionsCountTheRidersTheyWouldSelect) {
  openPanel();
  // The groups are opened first because countOf reads shown rows and gives an empty text for a
  // folded one.
  for (const char* group : {"peloton-facet-status", "peloton-facet-category", "peloton-facet-region",
                            "peloton-facet-nation"})
    tap(QString::fromLatin1(group));
  struct Count {
    const char* option;
    const char* before;
    const char* afterPickingA;
  };
  // The A riders are Ana in Harbour and Cato in Summit. Picking A therefore takes the free agents
  // from 2 to 0, the team riders from 4 to 2, and red, blue and Denmark from 2 to 1. B keeps its
  // 2, as the choice in category is skipped for its own counts. D has no riders and is listed with
  // 0.
  const Count counts[] = {
      {"peloton-facet-status-free", "2", "0"},       {"peloton-facet-status-team", "4", "2"},
      {"peloton-facet-category-A", "2", "2"},        {"peloton-facet-category-B", "2", "2"},
      {"peloton-facet-category-C", "1", "1"},        {"peloton-facet-category-D", "0", "0"},
      {"peloton-facet-region-red", "2", "1"},        {"peloton-facet-region-yellow", "0", "0"},
      {"peloton-facet-region-blue", "2", "1"},       {"peloton-facet-nation-DK", "2", "1"},
  };
  for (const Count& c : counts) EXPECT_EQ(countOf(QString::fromLatin1(c.option)), QLatin1String(c.before)) << c.option;
  tap(QStringLiteral("peloton-facet-category-A"));
  // Category never counts against itself; every other group shrinks to A riders.
  for (const Count& c : counts)
    EXPECT_EQ(countOf(QString::fromLatin1(c.option)), QLatin1String(c.afterPickingA)) << c.option;
  EXPECT_EQ(lineText(QStringLiteral("group-count")), QStringLiteral("1")) << "the head counts its picked values";
  // The region rows lead with their notes.
  auto* blue = shown(QStringLiteral("peloton-facet-region-blue"));
  ASSERT_NE(blue, nullptr);
  EXPECT_EQ(blue->findChild<QorTextLine*>(QStringLiteral("option-suffix"))->text(), QStringLiteral(" \u00b7 was EMEA"));
  // After the pick Ana is the one rider left in blue, so the spoken name uses the singular. It
  // leaves the note about the old region out.
  EXPECT_EQ(blue->accessibleName(), QStringLiteral("Blue, 1 rider"));
}

// Two rules keep a choice reversible: a picked value stays in the list when no rider has it, and
// its group cannot be folded over it.
TEST_F(RiderFilterPanelTest, APickedValueStaysListedAndAGroupWithASelectionStaysOpen) {
  openPanel();
  tap(QStringLiteral("peloton-facet-division"));
  tap(QStringLiteral("peloton-facet-division-B2"));
  tap(QStringLiteral("peloton-facet-status"));
  tap(QStringLiteral("peloton-facet-status-free"));
  // No free agent rides in B2: the picked division stays, counted 0, and can be unpicked.
  EXPECT_EQ(countOf(QStringLiteral("peloton-facet-division-B2")), QStringLiteral("0"));
  // The tap does not fold the group yet, but it is remembered: once the last value is taken out
  // below, nothing holds the group open and it folds.
  tap(QStringLiteral("peloton-facet-division"));
  EXPECT_TRUE(isShown(QStringLiteral("peloton-facet-division-B2"))) << "a head tap does not fold a picked group";
  tap(QStringLiteral("peloton-facet-division-B2"));
  EXPECT_EQ(filter.value().of(RiderFacet::division), QStringList());
  EXPECT_FALSE(isShown(QStringLiteral("peloton-facet-division-B2")))
      << "its selection gone, the group folds as its head said";
}

// The rider type is not part of RiderFilter. It has its own callback, so Reset has two things to
// clear and must be offered when either is set.
TEST_F(RiderFilterPanelTest, ResetClearsTheFilterAndThenTheRiderType) {
  openPanel();
  EXPECT_FALSE(isShown(QStringLiteral("peloton-filters-reset")));
  tap(QStringLiteral("peloton-facet-type"));
  // Ana and Cato are the two climbers. The test leaves the views as they are after the pick, so
  // the chosen type still counts 2.
  EXPECT_EQ(countOf(QStringLiteral("peloton-facet-type-climber")), QStringLiteral("2"));
  tap(QStringLiteral("peloton-facet-type-climber"));
  ASSERT_EQ(typeCalls, (QList<std::optional<QString>>{QStringLiteral("climber")}));
  EXPECT_TRUE(isShown(QStringLiteral("peloton-filters-reset"))) << "a rider type alone is something to reset";
  EXPECT_TRUE(isSelected(QStringLiteral("peloton-facet-type-climber")));
  EXPECT_EQ(countOf(QStringLiteral("peloton-facet-type-climber")), QStringLiteral("2"));
  EXPECT_EQ(countOf(QStringLiteral("peloton-facet-type-sprinter")), QString()) << "only the chosen type counts";

  tap(QStringLiteral("peloton-facet-status"));
  tap(QStringLiteral("peloton-facet-status-team"));
  // Reset has to clear the filter in a single edit, not in one edit per group.
  const int before = edits;
  tap(QStringLiteral("peloton-filters-reset"));
  EXPECT_EQ(edits, before + 1);
  EXPECT_TRUE(filter.value().isEmpty());
  EXPECT_EQ(typeCalls.last(), std::nullopt) << "the type is cleared after the filter";
  EXPECT_FALSE(isShown(QStringLiteral("peloton-filters-reset")));

  // The type group was opened by a tap and is still open after the reset, so its rows can be
  // tapped straight away.
  tap(QStringLiteral("peloton-facet-type-sprinter"));
  tap(QStringLiteral("peloton-facet-type-sprinter"));
  EXPECT_EQ(typeCalls.last(), std::nullopt) << "tapping the chosen type again clears it";
}

TEST_F(RiderFilterPanelTest, SlidersSetRangesAndDropThemAtTheFullSpan) {
  openPanel();
  EXPECT_FALSE(isShown(QStringLiteral("peloton-range-age")));
  tap(QStringLiteral("peloton-facet-ranges"));
  for (const char* key : {"peloton-range-age", "peloton-range-zrs", "peloton-range-velo"})
    EXPECT_TRUE(isShown(QString::fromLatin1(key))) << key;
  // The span comes from the riders who have an age: Eli with 22 and Dirk with 35. Finn has none
  // and does not widen it.
  EXPECT_EQ(lineText(QStringLiteral("peloton-range-value-age")), QStringLiteral("22\u201335"));

  // A drag of the lower thumb as the user makes it.
  auto* age = shown<QorRangeSlider>(QStringLiteral("peloton-range-age"));
  ASSERT_NE(age, nullptr);
  // The press has to land on the thumb, so its place is asked from the slider rather than worked
  // out from the width.
  const QPoint from = age->thumbCentre(QorRangeSlider::Thumb::start).toPoint();
  QTest::mousePress(age, Qt::LeftButton, {}, from);
  QTest::mouseMove(age, QPoint(age->width() / 2, from.y()));
  QTest::mouseRelease(age, Qt::LeftButton, {}, QPoint(age->width() / 2, from.y()));
  settle();
  const std::optional<RiderRangeBounds> dragged = filter.value().range(RiderRange::age);
  ASSERT_TRUE(dragged.has_value());
  // The exact lower bound depends on the slider's width, so the test asks that it moved and that
  // the upper one did not.
  EXPECT_GT(dragged->min, 22);
  EXPECT_EQ(dragged->max, 35);
  // Replacing the slider on a change would end the user's drag, because a new widget does not take
  // over the mouse grab of the old one.
  EXPECT_EQ(shown<QorRangeSlider>(QStringLiteral("peloton-range-age")), age) << "the slider is moved in place";
  EXPECT_EQ(lineText(QStringLiteral("peloton-range-value-age")),
            QString::number(dragged->min) + QStringLiteral("\u201335"));

  // Storing 22 to 35 would not be the same as no range: a range leaves out riders without an age,
  // such as Finn. At the full span the range must therefore be removed.
  age->moveThumbs(22, 35);
  settle();
  EXPECT_TRUE(filter.value().isEmpty()) << "back at the data's ends the range is gone";
  EXPECT_TRUE(isShown(QStringLiteral("peloton-range-age"))) << "the group stays open: the user opened it";
}

// The highest ZRS in the data is 410.4, shown as 410, so a saved 900 to 1000 lies wholly above it
// and both thumbs rest at 410. The slider's own labels still tell the saved bounds.
TEST_F(RiderFilterPanelTest, ASavedRangeOutsideTheDataShowsClampedWithItsOwnLabels) {
  openPanel(demoFilterRiders(), 300, RiderFilter::empty().withRange(RiderRange::zrs, RiderRangeBounds{900, 1000}));
  // Open through its range, without a tap.
  auto* zrs = shown<QorRangeSlider>(QStringLiteral("peloton-range-zrs"));
  ASSERT_NE(zrs, nullptr);
  EXPECT_EQ(lineText(QStringLiteral("peloton-range-value-zrs")), QStringLiteral("410\u2013410"));
  EXPECT_EQ(zrs->start(), 410);
  EXPECT_EQ(zrs->end(), 410);
  EXPECT_EQ(zrs->startLabel(), QStringLiteral("900"));
  EXPECT_EQ(zrs->endLabel(), QStringLiteral("1000"));
}

TEST_F(RiderFilterPanelTest, WithoutNumbersTheOpenRangesGroupSaysSo) {
  QList<PelotonRiderView> riders = demoFilterRiders();
  for (PelotonRiderView& r : riders) {
    // One shared age gives a span of no width, which a slider cannot offer, so it counts as not
    // enough just like the missing ZRS and vELO.
    r.stats.age = 30;  // all alike: no slider either
    r.entry.zrs.reset();
    r.velo.reset();
  }
  openPanel(riders);
  tap(QStringLiteral("peloton-facet-ranges"));
  EXPECT_EQ(lineText(QStringLiteral("peloton-ranges-empty")), QStringLiteral("Not enough riders with these numbers yet."));
  EXPECT_FALSE(isShown(QStringLiteral("peloton-range-age")));
}

// Options come from two sources: league lists a fixed set, while division and team list what the
// loaded riders have. The latter can be empty, and the text then differs, since only the division
// depends on a ZRL round.
TEST_F(RiderFilterPanelTest, EmptyGroupsTellWhyThereIsNothingToPick) {
  QList<PelotonRiderView> freeAgents;
  for (const PelotonRiderView& r : demoFilterRiders())
    if (!r.entry.teamId) freeAgents << r;
  openPanel(freeAgents);
  // League keeps its two fixed options, counted 0; division has none to list.
  tap(QStringLiteral("peloton-facet-league"));
  EXPECT_EQ(countOf(QStringLiteral("peloton-facet-league-open")), QStringLiteral("0"));
  tap(QStringLiteral("peloton-facet-division"));
  EXPECT_EQ(lineText(QStringLiteral("peloton-facet-empty-division")),
            QStringLiteral("No team has a ZRL round with this yet."));
  tap(QStringLiteral("peloton-facet-team"));
  EXPECT_EQ(lineText(QStringLiteral("peloton-facet-empty-team")), QStringLiteral("Nothing to pick in this list."));
}

// One rider per country, without team or numbers, so the nation list has twelve values that count
// 1 each.
QList<PelotonRiderView> twelveCountries() {
  QList<PelotonRiderView> riders;
  // Sweden is seventh here and still not among the first eight rows in the search test, so the
  // panel does not list nations in the riders' order.
  const QStringList countries = {"Denmark", "France", "Germany", "Spain",  "Italy",     "Norway",
                                 "Sweden",  "Belgium", "Austria", "Poland", "Australia", "Japan"};
  // Ids start at 101, clear of the demo riders 1 to 6, as the team search test puts both lists
  // together.
  int n = 100;
  for (const QString& country : countries) {
    FilterRider r;
    r.id = riderId(++n);
    r.name = country + QStringLiteral(" rider");
    r.location = country;
    riders << filterRiderView(r);
  }
  return riders;
}

// The search field of a facet stays while its text is not empty, however few
// values the text (or a smaller rider list) leaves, and keeps its focus and
// text across every rebuild while the user types.
TEST_F(RiderFilterPanelTest, AFacetSearchFieldStaysWhileItHoldsText) {
  openPanel(twelveCountries());
  const QString field = QStringLiteral("peloton-facet-search-nation");
  tap(QStringLiteral("peloton-facet-nation"));
  auto* search = shown<QLineEdit>(field);
  ASSERT_NE(search, nullptr) << "twelve countries: eight rows and a search field";
  EXPECT_EQ(search->placeholderText(), QStringLiteral("Find a country\u2026"));
  EXPECT_TRUE(isShown(QStringLiteral("peloton-facet-nation-IT")));
  EXPECT_FALSE(isShown(QStringLiteral("peloton-facet-nation-SE"))) << "the ninth country waits for a search";

  search->setFocus();
  QTest::keyClicks(search, QStringLiteral("fr"));
  settle();
  // The same widget is asked for, not just one with the same key: a new field would lose the focus
  // and cursor in the middle of typing.
  EXPECT_EQ(shown<QLineEdit>(field), search) << "one match left: the field stays";
  EXPECT_TRUE(search->hasFocus());
  EXPECT_EQ(search->text(), QStringLiteral("fr"));
  EXPECT_TRUE(isShown(QStringLiteral("peloton-facet-nation-FR")));
  EXPECT_FALSE(isShown(QStringLiteral("peloton-facet-nation-DK")));

  tap(QStringLiteral("peloton-facet-nation-FR"));
  EXPECT_EQ(filter.value().of(RiderFacet::nation), QStringList{"FR"});
  EXPECT_EQ(shown<QLineEdit>(field), search) << "a pick rebuilds the rows, never the field";
  EXPECT_EQ(search->text(), QStringLiteral("fr"));

  // A new search behind leaves three countries: the field stays with its text.
  panel->setViews(twelveCountries().mid(0, 3));
  settle();
  ASSERT_NE(shown<QLineEdit>(field), nullptr);
  EXPECT_EQ(shown<QLineEdit>(field)->text(), QStringLiteral("fr"));

  search->clear();
  settle();
  // The field goes as soon as its text is empty, so `search` must not be used from here on.
  EXPECT_EQ(shown<QLineEdit>(field), nullptr) << "empty again with three countries: no field";
  EXPECT_TRUE(isShown(QStringLiteral("peloton-facet-nation-DK")));
}

TEST_F(RiderFilterPanelTest, TeamSearchMatchesNamesAndSaysWhenNothingIsLeft) {
  QList<PelotonRiderView> riders = twelveCountries();
  riders.append(demoFilterRiders());
  // Nine teams so that the team group gets its field.
  for (int i = 0; i < riders.size() && i < 9; ++i) riders[i].entry.teamId = QStringLiteral("30000000-0000-0000-0000-00000000010%1").arg(i);
  // With Harbour and Summit this makes eleven teams. The nine added ids have no entry in the demo
  // names, so a search by name cannot find them.
  openPanel(riders);
  tap(QStringLiteral("peloton-facet-team"));
  auto* search = shown<QLineEdit>(QStringLiteral("peloton-facet-search-team"));
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(search->placeholderText(), QStringLiteral("Find a team\u2026"));
  EXPECT_FALSE(search->isClearButtonEnabled()) << "a hint and a search icon, no clear button";
  // "wheel" finds "Harbour Wheelers" inside the name and whatever the case; "Summit Collective"
  // does not hold it.
  search->setText(QStringLiteral("wheel"));
  settle();
  EXPECT_TRUE(isShown(QStringLiteral("peloton-facet-team-") + kHarbourTeam));
  EXPECT_FALSE(isShown(QStringLiteral("peloton-facet-team-") + kSummitTeam));
  search->setText(QStringLiteral("zzz"));
  settle();
  EXPECT_EQ(lineText(QStringLiteral("peloton-facet-empty-team")), QStringLiteral("Nothing to pick in this list."));
  // The field must outlast a search without a match, or the user could not take the text back.
  EXPECT_NE(shown<QLineEdit>(QStringLiteral("peloton-facet-search-team")), nullptr);
}

// A keyboard user keeps their place: the rebuilt row of the same key takes
// the focus after Space toggled it.
TEST_F(RiderFilterPanelTest, TheKeyboardToggleKeepsTheFocusOnItsRow) {
  openPanel();
  tap(QStringLiteral("peloton-facet-category"));
  QWidget* row = shown(QStringLiteral("peloton-facet-category-B"));
  ASSERT_NE(row, nullptr);
  // The focus is given with the Tab reason, as it would arrive from the keyboard.
  row->setFocus(Qt::TabFocusReason);
  QTest::keyClick(row, Qt::Key_Space);
  settle();
  EXPECT_EQ(filter.value().of(RiderFacet::category), QStringList{"B"});
  // The row is looked up again through the focus and told by its key, because the toggle rebuilt
  // it. The old pointer is compared below but no longer followed.
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  EXPECT_EQ(focus->objectName(), QStringLiteral("peloton-facet-category-B"));
  EXPECT_NE(focus, row) << "the row was rebuilt";
  QTest::keyClick(focus, Qt::Key_Space);
  settle();
  EXPECT_TRUE(filter.value().isEmpty());
}

// A value read back from a saved view is outside text: it shows as the
// characters it is, in its label and its mark's tooltip.
TEST_F(RiderFilterPanelTest, ASavedValueShowsAsPlainText) {
  // No demo rider has this category; it is in the list because the start filter has it picked.
  const QString odd = QStringLiteral("A <b>B</b><img src=x>");
  openPanel(demoFilterRiders(), 300, RiderFilter::empty().toggle(RiderFacet::category, odd));
  QWidget* row = shown(QStringLiteral("peloton-facet-category-") + odd);
  ASSERT_NE(row, nullptr) << "a picked value stays listed";
  EXPECT_EQ(row->findChild<QorTextLine*>(QStringLiteral("option-label"))->text(), odd);
  auto* mark = row->findChild<QWidget*>(QStringLiteral("option-category-mark"));
  ASSERT_NE(mark, nullptr);
  // Qt shows a tooltip as rich text when it looks like HTML, so the raw value would lose its tags.
  // toolTipShownText gives what the user would read, and there the tags must still stand.
  EXPECT_EQ(toolTipShownText(mark->toolTip()), QStringLiteral("ZwiftPower category ") + odd);
}

TEST_F(RiderFilterPanelTest, OpenGroupsSurviveNewFiltersAndRiders) {
  openPanel();
  tap(QStringLiteral("peloton-facet-nation"));
  // This change does not come from the panel: it arrives through the notifier, like a chip removed
  // above the cards.
  filter.setValue(RiderFilter::empty().toggle(RiderFacet::status, QStringLiteral("team")));
  // The first four riders are the ones on teams, which fits the new filter as a new search result
  // would.
  panel->setViews(demoFilterRiders().mid(0, 4));
  settle();
  EXPECT_TRUE(isShown(QStringLiteral("peloton-facet-nation-DK")));
  EXPECT_TRUE(isShown(QStringLiteral("peloton-facet-status-team"))) << "opened by its new selection";
  EXPECT_TRUE(isSelected(QStringLiteral("peloton-facet-status-team")));
}

// The rail at the narrow widths it takes, in both palettes, with every group
// open and long team names cut inside it.
TEST_F(RiderFilterPanelTest, RendersInTheRailInBothPalettes) {
  QHash<QString, QString> names = demoFilterTeamNames();
  names[kSummitTeam] = QStringLiteral("Summit Collective of the Very Long Name Cycling Club");
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    for (int width : {280, 320}) {
      QorColors::activate(*palette);
      // Category and ranges open through their selections in this filter, so the tap loop below
      // opens just the other seven groups.
      openPanel(demoFilterRiders(), width,
                RiderFilter::empty().toggle(RiderFacet::category, QStringLiteral("A")).withRange(
                    RiderRange::age, RiderRangeBounds{23, 30}));
      // The names change on a panel that is already built, so its rows have to take the long name
      // without a new panel.
      panel->setTeamNames(names);
      settle();
      for (const char* group : {"status", "league", "region", "division", "nation", "team", "type"})
        tap(QStringLiteral("peloton-facet-") + QLatin1String(group));
      expectFitsWidth(panel, std::to_string(width));
      const bool dark = palette == &QorPalette::dark();
      grabIn(*palette, QStringLiteral("peloton_filter_panel_%1_%2").arg(width).arg(dark ? "dark" : "light"));
      closeWindow();
    }
  }
}

// A host with just enough behind it for the rail: a test fills the public lists directly, and the
// members for profiles, follows and menus do nothing.
class FakeCardsHost : public PelotonCardsHost {
 public:
  const QList<PelotonRiderEntry>& riders() const override { return riders_; }
  const PelotonStatsMap& stats() const override { return stats_; }
  const QSet<QString>& followedIds() const override { return followed_; }
  const QList<PelotonTeamEntry>& teams() const override { return teams_; }
  std::optional<QString> specialty() const override { return specialty_; }
  // Stores the type and counts a search, but does not tell the rail. A test has to call refresh
  // itself, as the real host's repaint would.
  void v2SetSpecialty(std::optional<QString> specialty) override {
    specialty_ = std::move(specialty);
    ++searches;
  }
  void openRiderProfile(const QString&, const QString&, const std::optional<QString>&) override {}
  void toggleFollow(const QString&) override {}
  bool followBusy(const QString&) const override { return false; }
  void openRiderMenu(const PelotonRiderView&) override {}
  QWidget* hostWidget() override { return nullptr; }
  void repaint() override {}

  QList<PelotonRiderEntry> riders_;
  PelotonStatsMap stats_;
  QSet<QString> followed_;
  QList<PelotonTeamEntry> teams_;
  std::optional<QString> specialty_;
  int searches = 0;
};

TEST_F(RiderFilterPanelTest, TheRailEditsTheFilterAndTheHostsRiderType) {
  openWindow(QSize(900, 1200));
  FakeCardsHost host;
  PelotonTeamEntry harbour;
  harbour.id = kHarbourTeam;
  harbour.name = QStringLiteral("Harbour Wheelers");
  // Summit is left out of the host's teams, although the riders below include its members, so one
  // team has a name and the other falls back to "Team".
  host.teams_ << harbour;
  // The rail gets its riders through a function it can call again, so a refresh can read the
  // current list instead of a copy from the start.
  auto* rail = new RiderFilterRail(host, filter, [] { return demoFilterRiders(); });
  layout->addWidget(rail, 0, Qt::AlignLeft);
  settle();
  EXPECT_EQ(shown(QStringLiteral("peloton-filter-rail"))->width(), RiderFilterRail::kWidth);

  tap(QStringLiteral("peloton-facet-team"));
  auto* harbourRow = shown(QStringLiteral("peloton-facet-team-") + kHarbourTeam);
  ASSERT_NE(harbourRow, nullptr);
  EXPECT_EQ(harbourRow->findChild<QorTextLine*>(QStringLiteral("option-label"))->text(),
            QStringLiteral("Harbour Wheelers"));
  EXPECT_EQ(shown(QStringLiteral("peloton-facet-team-") + kSummitTeam)
                ->findChild<QorTextLine*>(QStringLiteral("option-label"))
                ->text(),
            QStringLiteral("Team")) << "a team the host does not list";
  tap(QStringLiteral("peloton-facet-team-") + kHarbourTeam);
  EXPECT_EQ(filter.value().of(RiderFacet::team), QStringList{kHarbourTeam});

  // A chip removed elsewhere reaches the rail.
  filter.setValue(RiderFilter::empty());
  settle();
  EXPECT_FALSE(isSelected(QStringLiteral("peloton-facet-team-") + kHarbourTeam));

  tap(QStringLiteral("peloton-facet-type"));
  tap(QStringLiteral("peloton-facet-type-puncher"));
  // The type goes to the host, where it starts a new search, and not into the filter, which works
  // on riders already loaded.
  EXPECT_EQ(host.specialty_, QStringLiteral("puncher"));
  EXPECT_EQ(host.searches, 1);
  // The rail reads the type from the host, so the new choice shows after this call.
  rail->refresh();  // the host's repaint after its new search
  settle();
  EXPECT_TRUE(isSelected(QStringLiteral("peloton-facet-type-puncher")));
}

}  // namespace
}  // namespace qor::test
