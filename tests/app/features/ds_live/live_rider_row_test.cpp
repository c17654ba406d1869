// The cockpit's riders: the compact row and the desktop tile over the demo
// race, their texts, taps, focus dimming and the last call's swap.
#include "app/features/ds_live/views/live_rider_row.h"

#include "app/core/moments/qor_feel_settings.h"
#include "app/core/widgets/people/person_tap.h"
#include "app/features/ds_live/services/live_radio_sounds.h"
#include "app/features/ds_live/views/rider_takeover.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QHBoxLayout>
#include <QTest>
#include <QVBoxLayout>

namespace qor::test {
namespace {

using std::chrono::milliseconds;

// Builds a state with only a key and a name, then lets the caller fill in the roster part. It has
// no sample, so tests of live numbers must add one.
LiveRiderState withRider(const std::function<void(LiveRosterRider&)>& edit) {
  LiveRiderState s;
  s.rider.rk = QStringLiteral("rk1");
  s.rider.name = QStringLiteral("Mira Solberg");
  edit(s.rider);
  return s;
}

TEST(LiveRiderTexts, PreRaceLineWkgAnswersPlaceAndDraft) {
  // Form is ctl minus atl, rounded for display: 60 − 52.4 = 7.6 reads +8. The sign comes from the
  // difference before rounding, so −0.4 reads −0 while an exact 0 reads +0. With one of the two
  // loads missing the form is left out, and parts that are present are joined by dots.
  const struct {
    std::optional<QString> cat;
    std::optional<double> velo, ctl, atl;
    const char* line;
  } lines[] = {
      {std::nullopt, std::nullopt, std::nullopt, std::nullopt, ""},
      {QStringLiteral("B"), std::nullopt, std::nullopt, std::nullopt, "Cat B"},
      {std::nullopt, 1234.5, std::nullopt, std::nullopt, "vELO 1235"},
      {std::nullopt, std::nullopt, 60, 52.4, "Form +8"},
      {std::nullopt, std::nullopt, 50, 50, "Form +0"},
      {std::nullopt, std::nullopt, 50, 50.4, "Form \u22120"},
      {std::nullopt, std::nullopt, 40, 52.6, "Form \u221213"},
      {std::nullopt, std::nullopt, 40, std::nullopt, ""},
      {QStringLiteral("A+"), 1810.2, 70, 61, "Cat A+ · vELO 1810 · Form +9"},
  };
  for (const auto& c : lines) {
    const LiveRiderState s = withRider([&](LiveRosterRider& r) {
      r.zpCategory = c.cat;
      r.velo = c.velo;
      r.ctl = c.ctl;
      r.atl = c.atl;
    });
    EXPECT_EQ(livePreRaceLine(s), QString::fromUtf8(c.line)) << c.line;
  }

  // The sample's own W/kg wins over the computed one. Without it the power is divided by the
  // roster weight, 350 / 70 = 5.0, and a missing or zero weight gives no value instead of a
  // division by zero.
  const struct {
    std::optional<int> w;
    std::optional<double> wkg, weight;
    std::optional<double> shown;
  } wkgs[] = {{350, std::nullopt, 70.0, 5.0},
              {350, 4.2, 70.0, 4.2},
              {350, std::nullopt, std::nullopt, std::nullopt},
              {350, std::nullopt, 0.0, std::nullopt},
              {std::nullopt, std::nullopt, 70.0, std::nullopt}};
  for (const auto& c : wkgs) {
    LiveRiderState s = withRider([&](LiveRosterRider& r) { r.weightKg = c.weight; });
    // The sample is optional, so it has to be created before its fields can be set.
    s.sample = LiveRiderSample{};
    s.sample->w = c.w;
    s.sample->wkg = c.wkg;
    EXPECT_EQ(liveShownWkg(s), c.shown);
  }
  EXPECT_EQ(liveShownWkg(withRider([](LiveRosterRider& r) { r.weightKg = 70; })), std::nullopt) << "no sample";

  // No answer yet is a state of its own, with its own text and the warning colour.
  EXPECT_EQ(liveAnswerLabel(std::nullopt), "waiting");
  EXPECT_EQ(liveAnswerLabel(RaceCallAnswer::roger), "ROGER");
  EXPECT_EQ(liveAnswerLabel(RaceCallAnswer::negative), "NEGATIVE");
  EXPECT_EQ(liveAnswerColor(std::nullopt), QorColors::warning());
  EXPECT_EQ(liveAnswerColor(RaceCallAnswer::roger), QorColors::success());
  EXPECT_EQ(liveAnswerColor(RaceCallAnswer::negative), QorColors::error());

  EXPECT_EQ(liveTilePlace(std::nullopt, 40), "");
  // Without a field size the place stands alone; without a place nothing is shown, even when the
  // field size is known.
  EXPECT_EQ(liveTilePlace(3, std::nullopt), "P3");
  EXPECT_EQ(liveTilePlace(3, 40), "P3/40");

  // The share of power saved by drafting is dw / (w + dw): 100 / (300 + 100) = 25 %. Both at 0
  // would divide by zero and give no value, while 0 W with 40 W saved is a full 100 %.
  const struct {
    std::optional<int> w, dw;
    std::optional<double> percent;
  } drafts[] = {{300, 100, 25.0},
                {std::nullopt, 100, std::nullopt},
                {300, std::nullopt, std::nullopt},
                {0, 0, std::nullopt},
                {0, 40, 100.0}};
  for (const auto& c : drafts) {
    LiveRiderSample sample;
    sample.w = c.w;
    sample.dw = c.dw;
    EXPECT_EQ(liveDraftPercent(sample), c.percent);
  }
}

// Runs a practice race on virtual time. Every test starts from the same moment, 4 s into the race,
// with motion reduced and sounds off, and moves on only through runFor or the clock.
class LiveRiderViewTest : public VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    // Reduced motion makes animations jump to their end, so states can be checked at once. Tests
    // of a fade turn it off themselves.
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
    LiveRadioSounds::instance().resetForTesting();
    LiveRadioSounds::instance().setForegroundForTesting([] { return true; });
    QorFeelSettings::instance().sounds().setValue(false);
    live = LiveRaceController::practiceDs();
    run(live->start());
    runFor(milliseconds(4000));
  }
  // The controller goes first, while the settings it ran with are still in place. The motion
  // override, sounds and feel settings are global and would otherwise leak into the next test.
  void TearDown() override {
    live.reset();
    setPlatformReduceMotionForTesting(std::nullopt);
    LiveRadioSounds::instance().resetForTesting();
    QorFeelSettings::instance().resetForTesting();
  }
  // Moves the clock and the race together in small steps, so timers and ticks interleave: 4000 ms
  // in steps of 50 makes 80 ticks. A span that is not a multiple of the step runs over to the next
  // full step.
  void runFor(milliseconds span, milliseconds step = milliseconds(50)) {
    for (milliseconds t{0}; t < span; t += step) {
      clock.advance(step);
      elapsed += step;
      live->tick(elapsed);
    }
  }
  // The cockpit's tap: the selected rider again clears the selection.
  LiveRiderRow::Tap tapFor(const QString& rk) {
    // The selection is read when the tap happens, not when the row is built, so the same callback
    // can both select and clear.
    return [this, rk] {
      live->select(live->selectedRk() == std::optional<QString>(rk) ? std::nullopt : std::optional<QString>(rk));
    };
  }
  // Returns a copy: tests can change it and hand it to a view without touching the race.
  LiveRiderState rider(int index) const { return live->snapshot().riders.at(index); }

  std::unique_ptr<LiveRaceController> live;
  // Total race time passed to tick. It adds up over all runFor calls and must not restart between
  // them.
  Micros elapsed{0};
};

TEST_F(LiveRiderViewTest, ARowShowsTheRiderAndATapSelectsHim) {
  QWidget page;
  auto* column = new QVBoxLayout(&page);
  QList<LiveRiderRow*> rows;
  for (const LiveRiderState& s : live->snapshot().riders) {
    rows << new LiveRiderRow(*live, s, tapFor(s.rider.rk), true);
    // The layout already belongs to page, so adding a row makes page its owner.
    column->addWidget(rows.back());
  }
  page.resize(900, 400);
  page.show();
  ASSERT_EQ(rows.size(), 5);

  const LiveRiderState& s = rows[1]->state();
  // The lines below dereference the group and slot, and a rider who does not share would show no
  // energy.
  ASSERT_TRUE(s.groupId && s.gapS && s.rider.sharesLive);
  EXPECT_EQ(rows[1]->objectName(), "ds-live-row-" + QString::number(*s.rider.slot));
  EXPECT_EQ(rows[1]->nameText(), s.rider.name) << "the wide form shows the full name";
  EXPECT_EQ(rows[1]->groupText(), live->snapshot().group(*s.groupId)->label);
  EXPECT_EQ(rows[1]->gapText(), liveGapLabel(s.gapS));
  EXPECT_EQ(rows[1]->energyText(), "W′ " + QString::number(std::lround(*s.wBalPct() * 100)) + "%");
  EXPECT_EQ(rows[1]->callText(), "—") << "no call reached him yet";
  // Without the wide form the name is cut at the first space. The last argument is also on here,
  // and the row is 52 px high against 64 for the others.
  LiveRiderRow narrow(*live, s, {}, false, true);
  EXPECT_EQ(narrow.nameText(), s.rider.name.section(' ', 0, 0));
  EXPECT_EQ(narrow.height(), 52);
  EXPECT_EQ(rows[1]->height(), 64);

  // A tap anywhere on the row selects the rider; a second tap clears it.
  QTest::mouseClick(rows[1], Qt::LeftButton, {}, QPoint(rows[1]->width() / 2, 20));
  EXPECT_EQ(live->selectedRk(), s.rider.rk);
  EXPECT_TRUE(rows[1]->selected());
  EXPECT_FALSE(rows[0]->selected());
  // A press that leaves the row before its release is no tap.
  QTest::mousePress(rows[2], Qt::LeftButton, {}, QPoint(20, 20));
  // The position is relative to the row, so its height plus 30 lies below its lower edge. The
  // earlier selection must survive.
  QTest::mouseRelease(rows[2], Qt::LeftButton, {}, QPoint(20, rows[2]->height() + 30));
  EXPECT_EQ(live->selectedRk(), s.rider.rk);
  QTest::mouseClick(rows[1], Qt::LeftButton);
  EXPECT_EQ(live->selectedRk(), std::nullopt);
  QTest::mouseClick(rows[3], Qt::LeftButton);
  EXPECT_EQ(live->selectedRk(), rows[3]->state().rider.rk);

  // A call to the selected rider waits for his answer, then reads ROGER.
  const RaceCallSendOutcome sent = run(live->sendWord("attack"));
  ASSERT_TRUE(sent.sent());
  // The row shows the headline derived from the call's text, not the full text.
  const QString headline = takeoverHeadline(live->callById(*sent.callId)->text);
  EXPECT_EQ(rows[3]->callText(), headline);
  EXPECT_EQ(rows[3]->answerText(), "waiting");
  // The call went to the selected rider only, so another row keeps its dash.
  EXPECT_EQ(rows[1]->callText(), "—");
  // The answer comes from the simulated rider and needs race time to pass; until then the row says
  // waiting.
  runFor(milliseconds(1500));
  EXPECT_EQ(rows[3]->answerText(), "ROGER");
}

TEST_F(LiveRiderViewTest, TheAvatarOpensThePersonNotTheSelection) {
  LiveRiderState s = rider(0);
  // The rider id is what makes the avatar active; the demo rider used further down has none.
  s.rider.riderId = QStringLiteral("user-7");
  QWidget page;
  auto* row = new LiveRiderRow(*live, s, tapFor(s.rider.rk), true, false, &page);
  page.resize(900, 80);
  page.show();
  auto* person = row->findChild<PersonTap*>();
  ASSERT_TRUE(person && person->isActive());
  EXPECT_EQ(person->person().name, s.rider.name);
  EXPECT_EQ(person->person().subtitle(), raceRoleLabel(*s.rider.role));
  QTest::mousePress(person, Qt::LeftButton);
  EXPECT_EQ(live->selectedRk(), std::nullopt) << "the press belongs to the avatar";

  // Without a rider id the avatar opens nothing and the tap selects.
  LiveRiderRow plain(*live, rider(0), tapFor(rider(0).rider.rk), true, false, &page);
  // plain is on the stack with page as its parent. It is declared after page and so destroyed
  // before it, which takes it off the parent's list of children and avoids a double delete.
  auto* bare = plain.findChild<PersonTap*>();
  ASSERT_TRUE(bare && !bare->isActive());
  // A child created after its parent was shown stays hidden until it is shown itself.
  plain.show();
  // The click is aimed at the avatar, yet it reaches the row behind and selects the rider.
  QTest::mouseClick(bare, Qt::LeftButton);
  EXPECT_EQ(live->selectedRk(), rider(0).rider.rk);
}

TEST_F(LiveRiderViewTest, ARiderWhoDoesNotShareShowsPositionOnly) {
  const RaceCallSendOutcome sent = run(live->sendWord("tempo"));  // to everybody
  ASSERT_TRUE(sent.sent());
  LiveRiderState s = rider(2);
  // Only the copy handed to the views changes; the race still has this rider sharing.
  s.rider.sharesLive = false;
  QWidget page;
  auto* row = new LiveRiderRow(*live, s, {}, true, false, &page);
  auto* tile = new LiveRiderTile(*live, s, {}, &page);
  row->setGeometry(0, 0, 900, 64);
  tile->setGeometry(0, 70, 260, 520);
  page.show();
  // isVisibleTo tells whether the child would show with its host, whatever the state of the
  // windows above it. A child that does not exist counts as not shown.
  const auto shownIn = [](QWidget* host, const char* key) {
    QWidget* w = host->findChild<QWidget*>(key);
    return w && w->isVisibleTo(host);
  };
  EXPECT_TRUE(shownIn(row, "ds-live-row-not-shared"));
  EXPECT_FALSE(shownIn(row, "ds-live-row-wkg"));
  EXPECT_FALSE(shownIn(row, "ds-live-row-energy"));
  // Gap, group and last call do not depend on sharing; only the rider's own numbers are hidden.
  EXPECT_EQ(row->gapText(), liveGapLabel(s.gapS));
  EXPECT_NE(row->callText(), "—") << "the last call still shows";
  EXPECT_TRUE(shownIn(tile, "ds-live-tile-not-shared"));
  EXPECT_FALSE(shownIn(tile, "ds-live-tile-live"));
  EXPECT_EQ(tile->gapText(), liveGapLabel(s.gapS));
  EXPECT_NE(tile->groupText(), "—");
  EXPECT_EQ(tile->lastCall()->callText(), takeoverHeadline(live->callById(*sent.callId)->text));

  // Sharing again brings the numbers back in place.
  s.rider.sharesLive = true;
  // The same widgets are updated, so the parts hidden before must come back without a rebuild.
  row->setState(s);
  tile->setState(s);
  EXPECT_FALSE(shownIn(row, "ds-live-row-not-shared"));
  EXPECT_TRUE(shownIn(row, "ds-live-row-wkg"));
  EXPECT_TRUE(shownIn(tile, "ds-live-tile-live"));
}

TEST_F(LiveRiderViewTest, TheTileStatsFollowWhatTheSampleAndRiderKnow) {
  LiveRiderState base = rider(0);
  ASSERT_TRUE(base.sample);
  // With a maximum of 190, a heart rate of 171 is exactly 90 %, the percentage in the table.
  base.sample->hr = 171;
  base.sample->w = 300;
  base.sample->dw = 100;
  base.sample->cad = 92;
  base.rider.hrMax = 190;
  base.zoneBasis = LiveZoneBasis::heartRate;
  base.wEstimated = false;
  // The table dereferences the zone while it is being built, so both values must exist before that
  // point.
  ASSERT_TRUE(base.wBalPct() && base.zoneNow());
  LiveRiderTile tile(*live, base, {});
  tile.resize(260, 560);

  // Each case removes or changes one thing from a complete rider. The zone beside HR needs a heart
  // rate and its maximum and stays when the zone basis is power or absent; the zones heading
  // follows the basis instead.
  const struct {
    const char* name;
    std::function<void(LiveRiderState&)> edit;
    QString hrLabel, hrPercent;
    bool cadence, draft;
    QString zones, energyLabel;
  } cases[] = {
      {"everything known", [](LiveRiderState&) {}, "HR · Z" + QString::number(*base.zoneNow()), " 90%", true, true,
       "HR ZONES · SINCE OPEN", "ENERGY · W′"},
      {"no maximum heart rate", [](LiveRiderState& s) { s.rider.hrMax.reset(); }, "HR", "", true, true,
       "HR ZONES · SINCE OPEN", "ENERGY · W′"},
      {"no heart rate nor cadence",
       [](LiveRiderState& s) {
         s.sample->hr.reset();
         s.sample->cad.reset();
       },
       "", "", false, true, "HR ZONES · SINCE OPEN", "ENERGY · W′"},
      {"no draft power", [](LiveRiderState& s) { s.sample->dw.reset(); }, "HR · Z" + QString::number(*base.zoneNow()),
       " 90%", true, false, "HR ZONES · SINCE OPEN", "ENERGY · W′"},
      {"no power", [](LiveRiderState& s) { s.sample->w.reset(); }, "HR · Z" + QString::number(*base.zoneNow()), " 90%",
       true, false, "HR ZONES · SINCE OPEN", "ENERGY · W′"},
      {"power and draft at 0",
       [](LiveRiderState& s) {
         // Two zeros have no share to compute, so the draft stat goes away just as it does when
         // either value is missing. Cadence is unaffected.
         s.sample->w = 0;
         s.sample->dw = 0;
       },
       "HR · Z" + QString::number(*base.zoneNow()), " 90%", true, false, "HR ZONES · SINCE OPEN", "ENERGY · W′"},
      {"power zones, estimated W′",
       [](LiveRiderState& s) {
         s.zoneBasis = LiveZoneBasis::power;
         s.wEstimated = true;
       },
       "HR · Z" + QString::number(*base.zoneNow()), " 90%", true, true, "POWER ZONES · SINCE OPEN", "ENERGY · W′ EST."},
      {"no zones, no balance",
       [](LiveRiderState& s) {
         // Each heading disappears with its own data: the zones with the basis, the energy with
         // the balance.
         s.zoneBasis.reset();
         s.wBal.reset();
       },
       "HR · Z" + QString::number(*base.zoneNow()), " 90%", true, true, "", ""},
  };
  for (const auto& c : cases) {
    // Every case starts from base, so edits do not add up. The tile itself is reused, which also
    // checks that a stat hidden by one case returns in the next.
    LiveRiderState s = base;
    c.edit(s);
    tile.setState(s);
    EXPECT_EQ(tile.hrLabel(), c.hrLabel) << c.name;
    EXPECT_EQ(tile.hrPercentText(), c.hrPercent) << c.name;
    EXPECT_EQ(tile.showsCadence(), c.cadence) << c.name;
    EXPECT_EQ(tile.showsDraft(), c.draft) << c.name;
    EXPECT_EQ(tile.zonesLabel(), c.zones) << c.name;
    EXPECT_EQ(tile.energyLabel(), c.energyLabel) << c.name;
  }
  // The last case left the tile without zones or balance, so it gets the full state back before
  // its texts are read.
  tile.setState(base);
  EXPECT_EQ(tile.energyText(), QString::number(std::lround(*base.wBalPct() * 100)) + " %");
  EXPECT_EQ(tile.placeText(), liveTilePlace(base.place, live->snapshot().fieldSize));
  EXPECT_EQ(tile.preRaceText(), livePreRaceLine(base));
  ASSERT_TRUE(base.rider.instructions);
  EXPECT_EQ(tile.instructionText(), "“" + base.rider.instructions->trimmed() + "”");
  EXPECT_EQ(tile.landmarkText(), base.next ? base.next->line() : QString());
}

TEST_F(LiveRiderViewTest, TileBordersAndFocusDimming) {
  QWidget page;
  auto* line = new QHBoxLayout(&page);
  QList<LiveRiderTile*> tiles;
  for (const LiveRiderState& s : live->snapshot().riders) {
    tiles << new LiveRiderTile(*live, s, tapFor(s.rider.rk));
    line->addWidget(tiles.back());
  }
  page.resize(1400, 560);
  page.show();
  // Reads the flags afresh on each call, in the order of the snapshot's riders.
  const auto dimmed = [&] {
    QList<bool> out;
    for (LiveRiderTile* t : tiles) out << t->dimmed();
    return out;
  };
  const QList<bool> none{false, false, false, false, false};

  // This toggle must not be remembered. Otherwise the selection that follows would dim the other
  // tiles at once.
  live->toggleFocus();
  EXPECT_EQ(dimmed(), none) << "no focus without a selection";
  QTest::mouseClick(tiles[1], Qt::LeftButton);
  ASSERT_EQ(live->selectedRk(), tiles[1]->state().rider.rk);
  EXPECT_EQ(tiles[1]->borderColor(), QorColors::accent());
  EXPECT_EQ(tiles[1]->borderWidth(), 2);
  EXPECT_EQ(dimmed(), none) << "a selection alone dims nothing";
  live->toggleFocus();
  EXPECT_EQ(dimmed(), (QList<bool>{true, false, true, true, true}));
  // dimmed() is the target and shownOpacity() what is painted now; with reduced motion they agree
  // immediately.
  EXPECT_DOUBLE_EQ(tiles[0]->shownOpacity(), LiveRiderTile::kDimmed) << "at once while motion is reduced";
  EXPECT_DOUBLE_EQ(tiles[1]->shownOpacity(), 1);

  // With motion the fade back runs over 250 ms.
  setPlatformReduceMotionForTesting(std::optional<bool>(false));
  QTest::mouseClick(tiles[1], Qt::LeftButton);  // clears the selection and the focus
  EXPECT_EQ(dimmed(), none);
  // 128 ms is about half of the 250 ms fade, so the opacity lies strictly between its ends. The
  // 200 ms below bring the total to 328 ms, past the end.
  clock.advance(milliseconds(128));
  EXPECT_GT(tiles[0]->shownOpacity(), LiveRiderTile::kDimmed);
  EXPECT_LT(tiles[0]->shownOpacity(), 1);
  clock.advance(milliseconds(200));
  EXPECT_DOUBLE_EQ(tiles[0]->shownOpacity(), 1);
  setPlatformReduceMotionForTesting(std::optional<bool>(true));

  // A dropped rider's tile is tinted red unless he is the selected one.
  LiveRiderState dropped = tiles[2]->state();
  dropped.groupId = QStringLiteral("DROPPED1");
  tiles[2]->setState(dropped);
  QColor red = QorColors::error();
  // Scales the error colour's own alpha, so the expected value holds even if that colour is not
  // fully opaque.
  red.setAlphaF(red.alphaF() * 0.6f);
  EXPECT_EQ(tiles[2]->borderColor(), red);
  EXPECT_EQ(tiles[2]->borderWidth(), 1);
  EXPECT_EQ(tiles[3]->borderColor(), QorColors::cardBorder());
  // The rider is still in the dropped group, so the accent border shows that selection comes
  // before the red tint.
  QTest::mouseClick(tiles[2], Qt::LeftButton);
  EXPECT_EQ(tiles[2]->borderColor(), QorColors::accent());
}

// A strip without a controller, fed by hand. The content is the call together with its answer: a
// change in either one swaps it, a repeat does nothing.
TEST_F(LiveRiderViewTest, TheLastCallSwapsInGrowing) {
  LastCall strip;
  strip.resize(260, 32);
  EXPECT_EQ(strip.callText(), "No call yet");
  EXPECT_EQ(strip.answerText(), "");
  EXPECT_DOUBLE_EQ(strip.shownOpacity(), 1) << "the first content shows at once";

  RaceCallEvent call;
  call.id = QStringLiteral("c1");
  // Only the part after the dash appears on the strip.
  call.text = QStringLiteral("DS → Kai — ATTACK");
  strip.set(LiveCallReach{std::nullopt, call});
  EXPECT_EQ(strip.callText(), "ATTACK");
  EXPECT_EQ(strip.answerText(), "waiting");
  EXPECT_DOUBLE_EQ(strip.shownOpacity(), 1) << "reduced motion swaps at once";

  setPlatformReduceMotionForTesting(std::optional<bool>(false));
  // The call is the same and only the answer is new, which is enough to start a swap.
  strip.set(LiveCallReach{RaceCallAnswer::negative, call});
  EXPECT_EQ(strip.answerText(), "NEGATIVE");
  // The swap starts almost transparent and at 92 % of its size, then grows to full. No time has
  // passed on the clock yet.
  EXPECT_LT(strip.shownOpacity(), 0.05);
  EXPECT_NEAR(strip.shownScale(), 0.92, 0.01);
  clock.advance(milliseconds(128));
  EXPECT_GT(strip.shownScale(), 0.92);
  EXPECT_LT(strip.shownScale(), 1);
  // 128 + 160 = 288 ms, by which time the swap has ended and both values are exactly 1.
  clock.advance(milliseconds(160));
  EXPECT_DOUBLE_EQ(strip.shownOpacity(), 1);
  EXPECT_DOUBLE_EQ(strip.shownScale(), 1);
  // A restarted swap would drop the opacity to nearly 0, so a steady 1 proves that nothing was
  // started.
  strip.set(LiveCallReach{RaceCallAnswer::negative, call});
  EXPECT_DOUBLE_EQ(strip.shownOpacity(), 1) << "the same call and answer change nothing";
}

// Draws six pictures, two palettes at three widths, with a call sent and a rider selected. It
// holds no expectations of its own on what they show.
TEST_F(LiveRiderViewTest, RowsAndTilesAsShown) {
  run(live->sendWord("tempo"));
  runFor(milliseconds(1300));
  live->selectSlot(2);
  for (const bool dark : {true, false}) {
    // Switched before the widgets are built, so every one of them is created under the palette it
    // is drawn in.
    QorColors::activate(dark ? QorPalette::dark() : QorPalette::light());
    for (const int width : {600, 900, 1400}) {
      // A new page for each picture owns its rows and tiles and takes them with it at the end of
      // the pass.
      QWidget page;
      auto* column = new QVBoxLayout(&page);
      column->setSpacing(4);
      for (const LiveRiderState& s : live->snapshot().riders)
        column->addWidget(new LiveRiderRow(*live, s, {}, width >= 900, false));
      // The tiles are the desktop's; 900 shows them at their narrowest.
      const bool tiled = width >= 900;
      if (tiled) {
        auto* tiles = new QHBoxLayout;
        tiles->setSpacing(12);
        for (const LiveRiderState& s : live->snapshot().riders) tiles->addWidget(new LiveRiderTile(*live, s, {}), 1);
        column->addLayout(tiles, 1);
      }
      // Five rows of 64 px with 4 px of spacing take 5 × 68 = 340 px; the tiles add 560, which
      // makes 900.
      page.resize(width, 5 * 68 + (tiled ? 560 : 0));
      page.show();
      grabAsShownToPng(&page, QStringLiteral("live_riders_%1_%2").arg(width).arg(dark ? "dark" : "light"));
    }
  }
  // The palette is global and this fixture's TearDown does not reset it, so dark is restored here
  // after the light pass.
  QorColors::activate(QorPalette::dark());
}

}  // namespace
}  // namespace qor::test
