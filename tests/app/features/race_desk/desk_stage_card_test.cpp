// The race desk's stage card: the countdown and its urgency as built on virtual time,
// the four tiles' texts and chips, the two ways into the stage page, the
// tile columns by window class, and pictures in both palettes.
#include "app/features/race_desk/views/desk_stage_card.h"

#include "app/core/theme/qor_accent_theme.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/race_plan/race_plan_api.h"
#include "app/features/stage_lineups/stage_lineups_api.h"
#include "tests/support/harness/test_helpers.h"

#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>

#include <limits>
#include <memory>

namespace qor {
namespace {

using namespace std::chrono_literals;

// SetUp puts the virtual clock on this same instant, so offsets made with at() and the time a card
// reads when it is built agree to the second.
const QDateTime kNow(QDate(2026, 12, 27), QTime(12, 0), Qt::UTC);

// A negative offset gives a moment already past: at(-1h) is 11:00 on the same day.
QDateTime at(std::chrono::seconds fromNow) {
  return kNow.addSecs(fromNow.count());
}

// An open stage whose line-up deadline comes a day before the race. Line-up, plan, objective and
// availability keep their defaults, so each test sets just the fields it is about.
DeskStage baseStage() {
  DeskStage s;
  s.stageId = QStringLiteral("s-1");
  s.stageNumber = 3;
  s.name = QStringLiteral("Harbour Loop");
  s.raceDate = at(48h);
  s.lineupDeadline = at(24h);
  return s;
}

class DeskStageCardTest : public test::VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    clock.setNow(fromDateTime(kNow));
  }
  // The window goes first, so no card is alive when the palette changes. Dark is put back because
  // the picture test switches palettes, and the colours are shared by whatever runs next in the
  // process.
  void TearDown() override {
    window.reset();
    QorColors::activate(QorPalette::dark());
  }
  // Replaces the window on each call, which destroys the card shown before: a card, tile or label
  // pointer kept from an earlier show() must not be used again. Events are pumped before
  // returning, so the layout has run and geometry can be read.
  DeskStageCard* show(const DeskStage& stage, int width = 900) {
    window = std::make_unique<QWidget>();
    window->resize(width, 900);
    auto* column = new QVBoxLayout(window.get());
    column->setContentsMargins(16, 16, 16, 16);
    // Instead of opening a page, the card's callback notes the tab it was asked for.
    auto* card = new DeskStageCard(stage, [this](const QString& tab) { opened << tab; });
    column->addWidget(card);
    // The stretch takes the spare height of the window, so the card is not pulled taller than it
    // needs to be.
    column->addStretch();
    window->show();
    test::pumpEvents();
    return card;
  }
  QWidget* tile(const QString& key) const { return test::findShown(window.get(), key); }
  // Gives an empty string for a null tile or a missing label, so it cannot tell a missing line
  // from an empty one. Where that matters, tests assert the tile first or ask hasDetail().
  static QString textIn(const QWidget* tile, const QString& key) {
    const auto* label = tile ? tile->findChild<QLabel*>(key) : nullptr;
    return label ? label->text() : QString();
  }
  // Dereferences the tile, unlike textIn(), so callers assert that it was found first.
  static bool hasDetail(const QWidget* tile) { return tile->findChild<QLabel*>(QStringLiteral("desk-tile-detail")); }
  QorTextLine* countdownLine() const { return test::findShown<QorTextLine>(window.get(), "desk-countdown"); }

  // Owns the card on show and everything in it.
  std::unique_ptr<QWidget> window;
  // Tabs in click order. It is not cleared by show(), so it gathers over the cards of one test.
  QStringList opened;
};

TEST_F(DeskStageCardTest, CountdownSaysWhatTheLineupsOrTheRaceWaitForAndWarnsInTheLastSixHours) {
  // Deadline and race are offsets from kNow, with nullopt for a date that is not set.
  struct Case {
    const char* name;
    bool locked;
    LineupState state;
    std::optional<std::chrono::seconds> deadline;
    std::optional<std::chrono::seconds> race;
    const char* text;
    bool urgent;
  };
  // The warning begins strictly below six hours: 5 h 59 min warns, 6 h does not. A deadline at 0 s
  // counts as passed, so the text moves on to the race. Parts that are zero drop out, as in 50 h =
  // "2 d 2 h" and 3 h 5 min without days. When the line-ups are locked, the race half of the text
  // is shown while the race is still ahead.
  const Case cases[] = {
      {"no deadline", false, LineupState::draft, std::nullopt, 50h, "Race starts in 2 d 2 h", false},
      {"5 h 59 min left", false, LineupState::draft, 5h + 59min, 30h, "Line-ups lock in 5 h 59 min", true},
      {"6 h left", false, LineupState::none, 6h, 30h, "Line-ups lock in 6 h", false},
      {"under a minute left", false, LineupState::submitted, 30s, 2h, "Line-ups lock now", true},
      {"deadline is now", false, LineupState::submitted, 0s, 2h, "Race starts in 2 h", false},
      {"deadline passed", false, LineupState::submitted, -1h, 3h + 5min, "Race starts in 3 h 5 min", false},
      {"both passed", false, LineupState::submitted, -3h, -1h, "Dizuro", false},
      {"locked, race passed", true, LineupState::locked, -3h, -1h, "Line-ups locked", false},
      {"locked stage, race coming", true, LineupState::submitted, -1h, 26h, "Line-ups locked · race starts in 1 d 2 h",
       false},
      // Urgency reads the stage's locked flag alone: a line-up locked early
      // on a stage still open is urgent near its deadline.
      {"line-up locked before the deadline", false, LineupState::locked, 2h, 5h, "Line-ups locked · race starts in 5 h",
       true},
      {"locked stage before the deadline", true, LineupState::submitted, 2h, 5h, "Line-ups locked · race starts in 5 h",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeskStage s = baseStage();
    s.locked = c.locked;
    s.lineup.state = c.state;
    // The offsets become dates here; an empty offset must stay an empty date rather than turn into
    // kNow.
    s.lineupDeadline = c.deadline ? std::optional(at(*c.deadline)) : std::nullopt;
    s.raceDate = c.race ? std::optional(at(*c.race)) : std::nullopt;
    DeskStageCard* card = show(s);
    // Asks the card's own functions with kNow first, then the line on screen. The two must match
    // because the clock has stood at kNow since SetUp.
    EXPECT_EQ(card->countdown(kNow), QString::fromUtf8(c.text));
    EXPECT_EQ(card->isUrgent(kNow), c.urgent);
    ASSERT_TRUE(countdownLine());
    EXPECT_EQ(countdownLine()->text(), QString::fromUtf8(c.text));
    // The expected warning colour goes through legible(), so comparing with the plain warning
    // colour could fail.
    EXPECT_EQ(countdownLine()->color(), c.urgent ? QorColors::legible(QorColors::warning()) : QorColors::textPrimary());
  }
}

TEST_F(DeskStageCardTest, CountdownIsWorkedOutWhenTheCardIsBuilt) {
  DeskStage s = baseStage();
  // Ten minutes above the six-hour limit, so that the 11 minutes below cross it: 6 h 10 min - 11
  // min = 5 h 59 min.
  s.lineupDeadline = at(6h + 10min);
  s.raceDate = at(8h);
  show(s);
  EXPECT_EQ(countdownLine()->text(), "Line-ups lock in 6 h 10 min");
  EXPECT_EQ(countdownLine()->color(), QorColors::textPrimary());

  // Time passing leaves the built card as it was.
  clock.advance(11min);
  EXPECT_EQ(countdownLine()->text(), "Line-ups lock in 6 h 10 min");
  EXPECT_EQ(countdownLine()->color(), QorColors::textPrimary());

  // A card built again (the desk's Refresh) reads the time anew.
  show(s);
  EXPECT_EQ(countdownLine()->text(), "Line-ups lock in 5 h 59 min");
  EXPECT_EQ(countdownLine()->color(), QorColors::legible(QorColors::warning()));

  clock.advance(6h);  // 1 h 49 min before the race, past the deadline
  DeskStageCard* card = show(s);
  // 6 h 11 min have passed in all. The deadline at 6 h 10 min is one minute gone and the race at 8
  // h is 1 h 49 min away, so the text changes over to the race.
  EXPECT_EQ(countdownLine()->text(), "Race starts in 1 h 49 min");
  // A race less than six hours away does not warn; the colour is about the line-up deadline.
  EXPECT_EQ(countdownLine()->color(), QorColors::textPrimary());
  EXPECT_FALSE(card->isUrgent(clock.nowDateTime()));
}

TEST_F(DeskStageCardTest, LineupTileTellsTheStateAndWhatTheDeadlineDoes) {
  // autoLineup decides the detail while no line-up exists, and autoSet tells a line-up filled in
  // at the deadline from one the team submitted.
  struct Case {
    LineupState state;
    bool autoLineup;
    bool autoSet;
    const char* value;
    const char* detail;
    const char* chip;
  };
  // The loop gives each case 5 starters and 1 reserve, even those with no line-up, whose value
  // must still read "Not started" and not "5 of 8".
  const Case cases[] = {
      {LineupState::none, true, false, "Not started", "at the deadline the best available riders start", "NOT STARTED"},
      {LineupState::none, false, false, "Not started", "without a line-up nobody starts", "NOT STARTED"},
      {LineupState::draft, true, false, "5 of 8 · 1 of 2 reserves", "Draft — not submitted", "DRAFT"},
      {LineupState::submitted, true, false, "5 of 8 · 1 of 2 reserves", "Submitted — it can change until the deadline",
       "SUBMITTED"},
      {LineupState::locked, true, false, "5 of 8 · 1 of 2 reserves", "Locked as submitted", "LOCKED"},
      {LineupState::locked, true, true, "5 of 8 · 1 of 2 reserves",
       "Set automatically at the deadline: nothing was saved, so the best available riders by value start.",
       "LOCKED · AUTO"},
  };
  for (const Case& c : cases) {
    // Traced by the detail text, as the value repeats over several cases and would not say which
    // one failed.
    SCOPED_TRACE(c.detail);
    DeskStage s = baseStage();
    s.lineup.state = c.state;
    s.lineup.autoLineup = c.autoLineup;
    s.lineup.autoSet = c.autoSet;
    s.lineup.starters = 5;
    s.lineup.reserves = 1;
    show(s);
    QWidget* t = tile("desk-lineup");
    ASSERT_TRUE(t);
    EXPECT_EQ(textIn(t, "desk-tile-value"), QString::fromUtf8(c.value));
    EXPECT_EQ(textIn(t, "desk-tile-detail"), QString::fromUtf8(c.detail));
    // Looked up by type inside this tile, so a chip elsewhere on the card cannot answer for it.
    auto* chip = t->findChild<LineupStateChip*>();
    ASSERT_TRUE(chip);
    EXPECT_EQ(chip->text(), QString::fromUtf8(c.chip));
  }
}

TEST_F(DeskStageCardTest, PlanTileTellsWhatTheRidersSeeAndCountsThePlan) {
  // The value is what the tile says in words and the chip is the short status beside it; the two
  // are worked out separately and can stress different things.
  struct Case {
    PlanStatus status;
    bool announced;
    bool dirty;
    const char* value;
    const char* chip;  // none: no chip
  };
  // Unshared changes are told just for a published plan: "ready" with dirty set reads like a clean
  // draft. For a published plan nobody was told about, that fact wins in the value, while the chip
  // still shows the changes.
  const Case cases[] = {
      {PlanStatus::none, true, false, "No plan yet", nullptr},
      {PlanStatus::draft, true, false, "Draft — the riders don't see it", "DRAFT"},
      {PlanStatus::ready, true, true, "Draft — the riders don't see it", "READY FOR REVIEW"},
      {PlanStatus::published, true, true, "Published · changes not shared", "PUBLISHED · CHANGES"},
      {PlanStatus::published, true, false, "Published", "PUBLISHED"},
      {PlanStatus::published, false, true, "Published · nobody told yet", "PUBLISHED · CHANGES"},
      {PlanStatus::published, false, false, "Published · nobody told yet", "PUBLISHED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    DeskStage s = baseStage();
    s.plan.status = c.status;
    s.plan.announced = c.announced;
    s.plan.dirty = c.dirty;
    show(s);
    QWidget* t = tile("desk-plan");
    ASSERT_TRUE(t);
    EXPECT_EQ(textIn(t, "desk-tile-value"), QString::fromUtf8(c.value));
    EXPECT_FALSE(hasDetail(t));  // nothing planned yet
    auto* chip = t->findChild<PlanStatusChip*>();
    // A missing chip and a null expectation both become an empty string, so one comparison covers
    // "no chip" and "this chip".
    EXPECT_EQ(chip ? chip->text() : QString(), c.chip ? QString::fromUtf8(c.chip) : QString());
  }

  // A plan with content now gets the detail line. Its parts are joined in a fixed order, and
  // phaseCount, left at its default, must not appear as "0 phases".
  DeskStage s = baseStage();
  s.plan.status = PlanStatus::draft;
  s.plan.hasBriefing = true;
  s.plan.dialCount = 4;
  s.plan.momentCount = 2;  // no phases: left out
  show(s);
  EXPECT_EQ(textIn(tile("desk-plan"), "desk-tile-detail"), "briefing · 4 dials · 2 key moments");
}

TEST_F(DeskStageCardTest, ObjectiveTileShowsTheTargetOrAsksForAnObjective) {
  // The value is always given, while the detail depends on both fields.
  struct Case {
    std::optional<QString> objective;
    std::optional<QString> target;
    const char* value;
    std::optional<QString> detail;  // none: no detail line at all
  };
  // The hint to set an objective fills the detail line when neither field is set. A target without
  // an objective takes that place, so "Top 10" shows and the hint does not. An objective without a
  // target leaves no detail line.
  const Case cases[] = {
      {QStringLiteral("Win the sprint"), QStringLiteral("Top 3"), "Win the sprint", QStringLiteral("Top 3")},
      {QStringLiteral("Win the sprint"), std::nullopt, "Win the sprint", std::nullopt},
      {std::nullopt, std::nullopt, "Not set", QStringLiteral("Set it on the Briefing tab")},
      {std::nullopt, QStringLiteral("Top 10"), "Not set", QStringLiteral("Top 10")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    DeskStage s = baseStage();
    s.objective = c.objective;
    s.target = c.target;
    show(s);
    QWidget* t = tile("desk-objective");
    ASSERT_TRUE(t);
    EXPECT_EQ(textIn(t, "desk-tile-value"), QString::fromUtf8(c.value));
    // Checked apart from the text, since textIn() would return the same empty string for a label
    // that is there but blank.
    EXPECT_EQ(hasDetail(t), c.detail.has_value());
    if (c.detail) {
      EXPECT_EQ(textIn(t, "desk-tile-detail"), *c.detail);
    }
  }
}

TEST_F(DeskStageCardTest, AvailabilityTileAddsUpTheOutsAndAlwaysNamesTheSquad) {
  // The counts are given in the order of the texts below: riders, in, maybe, out, injured,
  // unavailable, no answer.
  struct Case {
    DeskAvailability counts;
    const char* value;
    const char* detail;
  };
  constexpr qint64 kMax = std::numeric_limits<qint64>::max();
  // The third figure of the value adds out, injured and unavailable: in the first case 1 + 2 + 1 =
  // 4. The detail names the parts that are not zero and ends with the squad size even when that is
  // zero. Riders without an answer are told in the detail and not counted as out.
  const Case cases[] = {
      {{12, 6, 2, 1, 2, 1, 0}, "6 in · 2 maybe · 4 out", "2 injured · 1 unavailable · of 12 riders"},
      {{9, 3, 1, 2, 0, 0, 3}, "3 in · 1 maybe · 2 out", "3 no answer · of 9 riders"},
      {{0, 0, 0, 0, 0, 0, 0}, "0 in · 0 maybe · 0 out", "of 0 riders"},
      // Counts are the backend's: their sum stops at the largest number rather than wrap.
      {{5, 0, 0, kMax, 1, 1, 0}, "0 in · 0 maybe · 9223372036854775807 out", "1 injured · 1 unavailable · of 5 riders"},
      {{1, 1, 0, 0, 0, 0, 0}, "1 in · 0 maybe · 0 out", "of 1 riders"},  // the card's words, whatever the count
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    DeskStage s = baseStage();
    // In the largest case kMax + 1 + 1 does not fit a signed 64-bit number, and overflowing one is
    // undefined in C++, so the sum has to be capped before it is added, not corrected afterwards.
    s.availability = c.counts;
    show(s);
    QWidget* t = tile("desk-availability");
    ASSERT_TRUE(t);
    EXPECT_EQ(textIn(t, "desk-tile-value"), QString::fromUtf8(c.value));
    EXPECT_EQ(textIn(t, "desk-tile-detail"), QString::fromUtf8(c.detail));
  }
}

TEST_F(DeskStageCardTest, HeaderNamesTheStageInPlainTextAndDropsWhatIsUnknown) {
  DeskStage s = baseStage();
  // The raw type is shown with spaces for underscores and in capitals. The capitals cover the
  // whole kicker, which is why the tag in the division name comes out as <B>.
  s.stageType = QStringLiteral("team_time_trial");
  s.divisionName = QStringLiteral("Division <b>A</b>");
  s.name = QStringLiteral("The Long Harbour <i>Loop</i> and the Climb to the Old Lighthouse");
  s.raceDate = QDateTime(QDate(2026, 12, 31), QTime(19, 30), Qt::UTC);
  s.world = QStringLiteral("Watopia");
  s.routeName = QStringLiteral("Two <img src=x> Bridges");
  DeskStageCard* card = show(s);
  // The object name is built from the stage id, so cards of several stages can be told apart in
  // one window.
  EXPECT_EQ(card->objectName(), "desk-stage-s-1");
  EXPECT_EQ(test::findShown<QorTextLine>(window.get(), "desk-kicker")->text(),
            "STAGE 3 · TEAM TIME TRIAL · DIVISION <B>A</B>");
  auto* name = test::findShown<QLabel>(window.get(), "desk-stage-name");
  ASSERT_TRUE(name);
  EXPECT_EQ(name->text(), "The Long Harbour <i>Loop</i> and the Climb to the Old Lighthouse");
  // QLabel guesses the format by default and would render these tags as markup. Plain text keeps
  // them visible as typed, whatever a team or route is called.
  EXPECT_EQ(name->textFormat(), Qt::PlainText);
  // Wrapped lines take the height of their lines at the width they get, no more.
  EXPECT_EQ(name->height(), name->heightForWidth(name->width()));
  auto* place = test::findShown<QLabel>(window.get(), "desk-stage-place");
  ASSERT_TRUE(place);
  EXPECT_EQ(place->text(), "Thu 31 Dec, 19:30 · Watopia · Two <img src=x> Bridges");
  EXPECT_EQ(place->textFormat(), Qt::PlainText);

  // With no type or division the kicker has no stray separators, and number 0 is still printed.
  // With no date, world or route the place label is left out altogether rather than shown empty.
  DeskStage bare = baseStage();
  bare.stageNumber = 0;
  bare.raceDate = std::nullopt;
  show(bare);
  EXPECT_EQ(test::findShown<QorTextLine>(window.get(), "desk-kicker")->text(), "STAGE 0");
  EXPECT_FALSE(test::findShown<QLabel>(window.get(), "desk-stage-place"));
}

TEST_F(DeskStageCardTest, TheButtonsOpenTheBriefingAndTheTacticsTab) {
  show(baseStage());
  for (const auto& [key, label] :
       {std::pair("desk-open-briefing", "Briefing"), std::pair("desk-open-tactics", "Line-up & plan")}) {
    auto* button = test::findShown<QPushButton>(window.get(), key);
    ASSERT_TRUE(button) << key;
    // A button text treats a single "&" as the mark of a shortcut, so it has to be escaped there,
    // while the accessible name carries the label as it is read.
    EXPECT_EQ(button->accessibleName(), label);
    EXPECT_TRUE(QKeySequence::mnemonic(button->text()).isEmpty()) << key;  // the "&" is shown, not a shortcut
    // 44 is the smallest width and height the test accepts for a button that must be easy to tap.
    EXPECT_GE(button->width(), 44) << key;
    EXPECT_GE(button->height(), 44) << key;
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // One entry for each click, in the order of the loop above.
  EXPECT_EQ(opened, (QStringList{"briefing", "tactics"}));
}

TEST_F(DeskStageCardTest, TilesStandInTwoColumnsAndStackOnACompactWindow) {
  const QStringList keys{"desk-lineup", "desk-plan", "desk-objective", "desk-availability"};
  DeskStageCard* card = show(baseStage(), 900);
  EXPECT_EQ(card->columns(), 2);
  QList<QRect> r;
  for (const QString& key : keys) r << tile(key)->geometry();
  EXPECT_EQ(r[0].y(), r[1].y());
  // QRect::right() is x + width - 1, hence the extra 1. A tile at 0 that is 400 wide has right()
  // 399, and with a gap of 8 the next begins at 408: 408 - 399 - 1 = 8.
  EXPECT_EQ(r[1].x() - r[0].right() - 1, 8);
  EXPECT_EQ(r[0].width(), r[1].width());
  EXPECT_EQ(r[2].x(), r[0].x());
  // At least, not exactly: the second row begins below the taller tile of the first row, which may
  // be the right one.
  EXPECT_GE(r[2].y(), r[0].bottom() + 1 + 8);

  // Resizes the window under the same card, so this also shows that the columns follow a later
  // change of width.
  window->resize(500, 900);  // compact: below 600
  test::pumpEvents();
  EXPECT_EQ(card->columns(), 1);
  r.clear();
  for (const QString& key : keys) r << tile(key)->geometry();
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(r[i].x(), r[0].x());
    EXPECT_EQ(r[i].width(), r[0].width());
    // In a single column nothing shares a row, so here the gap of 8 must be exact.
    EXPECT_EQ(r[i].y(), r[i - 1].bottom() + 1 + 8);
  }
  EXPECT_EQ(r[0].width(), tile(keys[0])->parentWidget()->width());
}

// Pictures to look at (under QOR_TEST_OUTPUT): a full card at three widths in both palettes.
TEST_F(DeskStageCardTest, RendersAtThreeWidthsInBothPalettes) {
  DeskStage s = baseStage();
  s.stageType = QStringLiteral("road_race");
  s.divisionName = QStringLiteral("Division A");
  s.name = QStringLiteral("The Long Harbour Loop and the Climb to the Old Lighthouse");
  s.world = QStringLiteral("Watopia");
  s.routeName = QStringLiteral("Two Bridges Loop");
  // Less than six hours ahead, so the pictures show the countdown in its warning colour.
  s.lineupDeadline = at(4h + 20min);
  s.lineup.state = LineupState::draft;
  s.lineup.starters = 6;
  s.plan.status = PlanStatus::published;
  s.plan.dirty = true;
  s.plan.hasBriefing = true;
  s.plan.dialCount = 4;
  s.plan.phaseCount = 3;
  s.plan.momentCount = 2;
  s.objective = QStringLiteral("Put our sprinter in the front group");
  s.availability = {12, 7, 2, 1, 1, 0, 1};
  // Style, palette and font belong to the whole application and are put back at the end. The style
  // is kept by name because Qt deletes the old style object when another is set.
  const QString style = QApplication::style()->name();
  const QPalette palette = QApplication::palette();
  const QFont font = QApplication::font();
  for (const QorPalette* p : {&QorPalette::light(), &QorPalette::dark()}) {
    // Colours and theme are switched before show(), so each card is built under the palette it is
    // pictured in.
    QorColors::activate(*p);
    QorTheme::apply(QorTheme::forPalette(*p, qorAccentThemes().front()));
    for (int width : {600, 900, 1400}) {
      show(s, width);
      window->resize(width, window->layout()->heightForWidth(width));  // the card's own height
      test::pumpEvents();
      const auto* tactics = test::findShown<QPushButton>(window.get(), "desk-open-tactics");
      ASSERT_TRUE(tactics);
      // The button's right edge in window coordinates has to stay inside the 16-pixel margin set
      // in show(); beyond it the row of buttons would be too wide for the card.
      EXPECT_LE(tactics->mapTo(window.get(), QPoint(tactics->width(), 0)).x(), width - 16);
      test::grabToPng(window.get(),
                      QStringLiteral("desk_stage_card_%1_%2").arg(width).arg(QorColors::isDark() ? "dark" : "light"));
    }
  }
  // The style goes back first, since changing a style can bring its own palette with it; the saved
  // palette and font then have the last word.
  QApplication::setStyle(style);
  QApplication::setPalette(palette);
  QApplication::setFont(font);
}

}  // namespace
}  // namespace qor
