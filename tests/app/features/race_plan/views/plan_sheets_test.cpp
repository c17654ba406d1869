/*
 * Drives the moment and phase sheets as a user would, and checks the list of segments that can
 * trigger a phase. A test starts a sheet through a detached coroutine, waits until it is on
 * screen, fills its fields and clicks or dismisses it. The coroutine then stores the result in the
 * fixture and sets answered, which the test waits for before it reads moment or phase. A sheet
 * must be answered before the fixture goes away, because the coroutine writes into it.
 */
#include "tests/app/features/race_plan/views/race_plan_screen_fixture.h"

#include "app/core/widgets/qor_sheet.h"
#include "lib/base/unhandled.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTest>

namespace qor::test {
namespace {

// The segments are listed out of order on purpose. Ord 1 ends at km 1.5, inside the 2 km lead-in,
// so it is ridden once, while the other two lie on the lap and recur.
RouteFacts lapRoute() {
  RouteFacts facts;
  facts.leadInKm = 2;
  facts.segments = {RouteSegment{.ord = 3, .fromKm = 8.0, .toKm = 9.0, .name = QStringLiteral("Climb")},
                    RouteSegment{.ord = 1, .fromKm = 0.5, .toKm = 1.5, .name = QStringLiteral("Banner")},
                    RouteSegment{.ord = 2, .fromKm = 4.0, .toKm = 5.0, .name = QStringLiteral("Sprint")}};
  return facts;
}

TEST(SegmentTriggerOptionsTest, ListsTheLeadInOnceAndEveryOtherSegmentPerLap) {
  // Three laps give 1 + 2 × 3 = 7 options. A value is the segment's ord, followed by "@" and the
  // lap where the segment is repeated.
  const QList<SegmentOption> three = segmentTriggerOptions(lapRoute(), 3);
  QStringList values;
  for (const SegmentOption& o : three) values << o.value;
  EXPECT_EQ(values, (QStringList{"1", "2@1", "3@1", "2@2", "3@2", "2@3", "3@3"}));
  EXPECT_EQ(three[1].label, "Sprint · lap 1");
  EXPECT_EQ(three[0].label, "Banner");
  // With a single lap there is nothing to tell apart, so the lap disappears from both label and
  // value.
  const QList<SegmentOption> one = segmentTriggerOptions(lapRoute(), 1);
  ASSERT_EQ(one.size(), 3);
  EXPECT_EQ(one[1], (SegmentOption{"Sprint", "2"}));
  // Zero laps give no options at all, not even the lead-in segment.
  EXPECT_TRUE(segmentTriggerOptions(lapRoute(), 0).isEmpty());
}

class PlanSheetsTest : public RacePlanScreenTest {
 protected:
  // A failed ASSERT leaves a test early with its sheet still open and its coroutine waiting.
  // Closing the sheet and waiting for the answer lets the coroutine finish its writes before the
  // window and the fixture are destroyed.
  void TearDown() override {
    if (QorModal* layer = QorModal::topmost(window.get())) {
      layer->close();
      waitFor([this] { return answered; });
    }
    RacePlanScreenTest::TearDown();
  }
  void click(const char* key) {
    QWidget* w = shown(QString::fromLatin1(key));
    ASSERT_TRUE(w) << key;
    // A click lands where the control is on screen: scroll it into the sheet's view first.
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
      if (auto* scroll = qobject_cast<QScrollArea*>(p)) {
        // The nearest enclosing scroll area is the one moved, and the events are pumped so that
        // the control has its new place before the click.
        scroll->ensureWidgetVisible(w);
        settle();
        break;
      }
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    settle();
  }
  // The moment and the profile are taken by value, so the coroutine keeps its own copies after the
  // starting statement ends. The result is stored before answered is set, so whoever sees answered
  // can read it.
  static QCoro::Task<> askMoment(PlanSheetsTest* self, bool existing, KeyMoment moment, std::optional<StageProfile> p) {
    self->moment = co_await showMomentSheet(self->window.get(), existing, moment, p, std::nullopt);
    self->answered = true;
  }
  // The last argument is the stage length, which the refusal of a too long distance quotes as 40.0
  // km.
  static QCoro::Task<> askPhase(PlanSheetsTest* self, int laps, std::optional<PlanPhase> phase) {
    self->phase = co_await showPhaseSheet(self->window.get(), 3, laps, phase, {}, std::nullopt, 40.0);
    self->answered = true;
  }
  bool answered = false;
  // Still empty once answered is true means that the sheet was dismissed.
  std::optional<MomentEdit> moment;
  std::optional<PhaseEdit> phase;
};

TEST_F(PlanSheetsTest, ACustomMomentNeedsAKmOnTheStageAndNamesItselfByIt) {
  StageProfile profile;
  profile.totalKm = 30;
  KeyMoment fresh;
  startDetached(askMoment(this, false, fresh, profile));
  ASSERT_TRUE(waitFor([this] { return shown("moment-sheet"); }));
  EXPECT_FALSE(shown("moment-delete"));
  shown<QPlainTextEdit>("moment-description")->setPlainText("Move up");
  QLineEdit* km = shown<QLineEdit>("moment-km");
  // The keys arrive one at a time: the minus is refused and the 1 after it is accepted.
  QTest::keyClicks(km, "-1");
  EXPECT_EQ(km->text(), "1");  // a minus cannot be typed
  // Beyond the profile's 30 km, so "Done" must show the range and leave the sheet open for another
  // try.
  km->setText("31");
  click("moment-done");
  EXPECT_EQ(shown<QLabel>("moment-error")->text(), "Give a km between 0 and 30.0.");
  // A decimal comma is accepted. The stored km keeps the full 12.25, and only the mark is rounded.
  km->setText("12,25");
  click("moment-done");
  ASSERT_TRUE(waitFor([this] { return answered; }));
  ASSERT_TRUE(moment && moment->moment);
  EXPECT_EQ(moment->moment->kmMark, "km 12.3");  // one decimal of 12.25
  EXPECT_EQ(moment->moment->km, 12.25);
  EXPECT_EQ(moment->moment->description, "Move up");
}

TEST_F(PlanSheetsTest, EditingASprintKeepsItsPlaceAndDismissingChangesNothing) {
  KeyMoment sprint;
  sprint.kind = KeyMomentKind::sprint;
  sprint.segmentOrd = 4;
  sprint.lap = 2;
  startDetached(askMoment(this, true, sprint, std::nullopt));
  ASSERT_TRUE(waitFor([this] { return shown("moment-sheet"); }));
  EXPECT_TRUE(shown("moment-delete"));
  // A sprint takes its place from the route through segmentOrd and lap, so there is no km to edit.
  EXPECT_FALSE(shown("moment-km"));
  EXPECT_EQ(shown("moment-description")->window()->focusWidget(), shown("moment-description")) << "a moment of the route opens in what the team does";
  click("moment-done");
  EXPECT_EQ(shown<QLabel>("moment-error")->text(), "Say what the team does there.");
  // Outer spaces are trimmed from the description.
  shown<QPlainTextEdit>("moment-description")->setPlainText("  Take the points ");
  click("moment-done");
  ASSERT_TRUE(waitFor([this] { return answered; }));
  ASSERT_TRUE(moment && moment->moment);
  EXPECT_EQ(moment->moment->segmentOrd, 4);
  EXPECT_EQ(moment->moment->lap, 2);
  EXPECT_EQ(moment->moment->description, "Take the points");

  // The first sheet left this true; without the reset the next wait for an answer would return at
  // once.
  answered = false;
  startDetached(askPhase(this, 1, std::nullopt));
  ASSERT_TRUE(waitFor([this] { return shown("phase-sheet"); }));
  EXPECT_FALSE(shown("phase-trigger-lap"));  // one lap: no lap trigger
  EXPECT_FALSE(shown("phase-trigger-segment"));  // no route facts: no segment trigger
  EXPECT_FALSE(shown("phase-delete"));
  QorModal::topmost(window.get())->dismiss(QorModal::DismissBy::escape);
  ASSERT_TRUE(waitFor([this] { return answered; }));
  EXPECT_FALSE(phase);
}

TEST_F(PlanSheetsTest, TextLimitsCountCharactersAReaderSeesAndNeverCutInsideOne) {
  startDetached(askPhase(this, 1, std::nullopt));
  ASSERT_TRUE(waitFor([this] { return shown("phase-sheet"); }));
  const QString thumb = QStringLiteral("\U0001F44D\U0001F3FD");  // one character, four UTF-16 units
  const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");  // one, eight units
  const struct {
    const char* key;
    int limit;
  } fields[] = {{"phase-name", 60}, {"phase-note", 1000}};
  for (const auto& f : fields) {
    SCOPED_TRACE(f.key);
    // One of the two keys names a line edit and the other a plain text edit. The lookup by type
    // gives null for the wrong kind, and the helper then falls through to the other.
    const auto set = [&](const QString& text) {
      if (auto* line = shown<QLineEdit>(f.key)) return line->setText(text);
      shown<QPlainTextEdit>(f.key)->setPlainText(text);
    };
    const auto get = [&] {
      if (auto* line = shown<QLineEdit>(f.key)) return line->text();
      return shown<QPlainTextEdit>(f.key)->toPlainText();
    };
    // For the name, 58 letters and two emoji make 60 visible characters but 58 + 4 + 8 = 70 UTF-16
    // units, so a limit counted in units would cut this text.
    const QString full = QString(f.limit - 2, QLatin1Char('a')) + thumb + family;
    set(full);
    EXPECT_EQ(get(), full) << "exactly the limit, however many units";
    set(full + thumb);
    EXPECT_EQ(get(), full) << "the excess goes whole";
    set(QString(f.limit - 1, QLatin1Char('a')) + family + thumb);
    // For the name, 59 letters and the family reach 60, so the thumb after them is dropped.
    EXPECT_EQ(get(), QString(f.limit - 1, QLatin1Char('a')) + family) << "never a part of the family";
  }
  QorModal::topmost(window.get())->dismiss(QorModal::DismissBy::escape);
  ASSERT_TRUE(waitFor([this] { return answered; }));
}

TEST_F(PlanSheetsTest, APhaseDistanceBeyondTheStageIsRefusedWithItsLength) {
  startDetached(askPhase(this, 3, PlanPhase{QStringLiteral("Final"), PhaseTrigger::km(10), std::nullopt, {}}));
  ASSERT_TRUE(waitFor([this] { return shown("phase-sheet"); }));
  // Three laps bring the lap trigger that a one-lap stage lacks, and passing an existing phase
  // brings the delete button.
  EXPECT_TRUE(shown("phase-trigger-lap"));
  EXPECT_TRUE(shown("phase-delete"));
  EXPECT_EQ(shown<QLineEdit>("phase-km")->text(), "10");
  shown<QLineEdit>("phase-km")->setText("41");
  click("phase-done");
  EXPECT_EQ(shown<QLabel>("phase-error")->text(), "This stage is 40.0 km long.");
  shown<QLineEdit>("phase-km")->setText("12.0");
  click("phase-dial-aggression-5");
  click("phase-done");
  ASSERT_TRUE(waitFor([this] { return answered; })) << shown<QLabel>("phase-error")->text().toStdString();
  ASSERT_TRUE(phase) << "dismissed";
  ASSERT_TRUE(phase->phase) << "remove=" << phase->remove;
  // The distance is normalised: "12.0" is stored as "12".
  EXPECT_EQ(phase->phase->trigger.value, "12");
  // Dials that were not touched stay out of the map.
  EXPECT_EQ(phase->phase->dials, (DialMap{{PlanDial::aggression, 5}}));
}

}  // namespace
}  // namespace qor::test
