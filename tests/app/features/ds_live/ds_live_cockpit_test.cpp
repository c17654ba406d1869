// The directeur sportif's live cockpit over the practice race and over a
// race whose sends the test answers: its layouts by width and height, the
// keyboard map, taps on riders, the phone's call sheet, the radio-sounds
// switch, failed sends and the practice radio notice, on virtual time.
#include "app/features/ds_live/views/ds_live_cockpit.h"

#include "app/core/moments/qor_feel_settings.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/ds_live/controllers/live_race_controller.h"
#include "app/features/ds_live/services/live_radio_sounds.h"
#include "app/features/ds_live/services/simulated_race_source.h"
#include "app/features/ds_live/views/cockpit_top_bar.h"
#include "app/features/ds_live/views/live_call_pad.h"
#include "app/features/ds_live/views/live_rider_row.h"
#include "app/features/ds_live/views/live_ticker.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/race_calls/scripted_race_calls.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QAbstractScrollArea>
#include <QTest>

namespace qor::test {
namespace {

using std::chrono::milliseconds;

// These ids have to match the simulated roster: key 1, rows 1 and 2 and tile 2 are all checked
// against them.
const QString kTove = QStringLiteral("a1f0c3d29b10");  // slot 1
const QString kKai = QStringLiteral("b27e55c0d4a8");   // slot 2

// Each border belongs to the wider layout: 599 is still a phone and 600 a tablet, 1399 a tablet
// and 1400 a desktop. Width 0 counts as a phone.
TEST(CockpitLayoutTest, TheWidthPicksTheLayout) {
  const struct {
    int width;
    CockpitLayout layout;
  } cases[] = {{0, CockpitLayout::phone},      {390, CockpitLayout::phone},     {599, CockpitLayout::phone},
               {600, CockpitLayout::tablet},   {1399, CockpitLayout::tablet},   {1400, CockpitLayout::desktop},
               {2560, CockpitLayout::desktop}};
  for (const auto& c : cases) EXPECT_EQ(cockpitLayoutFor(c.width), c.layout) << c.width;
}

TEST(CockpitLayoutTest, TheCourseTrailsTheLandmarkOfTheTeamRiderFurthestAlong) {
  // Builds one rider for the table. Without `d` he has no sample at all, which is not the same as
  // a sample at distance 0, and without `next` he has no landmark ahead.
  const auto state = [](const char* rk, std::optional<double> d, const char* next = nullptr) {
    LiveRiderState s;
    s.rider.rk = QString::fromLatin1(rk);
    if (d) {
      LiveRiderSample sample;
      sample.rk = s.rider.rk;
      sample.d = *d;
      s.sample = sample;
    }
    // The distance is 350 for every rider, so the name alone tells whose landmark the line shows.
    if (next) s.next = LiveLandmark{QString::fromLatin1(next), 350};
    return s;
  };
  // The rider with the greatest `d` decides alone. With 100, 900 and 400 the line is the second
  // rider's, "KOM top in 350 m"; with 500 twice the earlier in the list wins. A leader without a
  // landmark gives an empty line, and the rider behind him does not step in.
  const struct {
    const char* name;
    QList<LiveRiderState> riders;
    QString line;
  } cases[] = {
      {"nobody", {}, ""},
      {"no samples", {state("a", std::nullopt, "Sprint"), state("b", std::nullopt, "KOM")}, ""},
      {"the furthest", {state("a", 100, "Sprint"), state("b", 900, "KOM top"), state("c", 400, "Bridge")},
       "KOM top in 350 m"},
      {"the first of equals", {state("a", 500, "Sprint"), state("b", 500, "KOM")}, "Sprint in 350 m"},
      {"a sampleless rider does not lead", {state("a", std::nullopt, "Sprint"), state("b", 10, "KOM")},
       "KOM in 350 m"},
      {"the leader has no landmark ahead", {state("a", 900), state("b", 100, "KOM")}, ""},
  };
  for (const auto& c : cases) {
    LiveSnapshot snapshot;
    snapshot.riders = c.riders;
    EXPECT_EQ(cockpitLeaderLandmark(snapshot), c.line) << c.name;
  }
}

// A test opens the cockpit over one of two races: `openPractice`, where the demo riders answer by
// themselves, or `openHeld`, where a send stays under way until the test completes it. Both end in
// `open`, which needs `live` set first because the cockpit is built on `*live`. Time moves through
// `runFor` and `runUntil`.
class DsLiveCockpitTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
    // The radio sounds and the feel settings are shared by the whole process, so a switch flipped
    // in one test would carry over into the next. They are put back in TearDown as well.
    LiveRadioSounds::instance().resetForTesting();
    LiveRadioSounds::instance().setForegroundForTesting([] { return true; });
    QorFeelSettings::instance().sounds().setValue(false);
  }
  void TearDown() override {
    // The order matters: the window goes first because the cockpit in it refers to `*live`. Sends
    // still held are then finished and settled while the controller exists to receive their
    // results, and only after that is the controller destroyed.
    closeWindow();
    cockpit = nullptr;
    api.finishAll();
    settle();
    live.reset();
    setPlatformReduceMotionForTesting(std::nullopt);
    LiveRadioSounds::instance().resetForTesting();
    QorFeelSettings::instance().resetForTesting();
    // The rendering test ends on the light palette, and the active palette is global, so the dark
    // one is put back for whatever runs next.
    QorColors::activate(QorPalette::dark());
    ViewWindowTest::TearDown();
  }
  // The practice race: the demo riders answer every call.
  void openPractice(QSize size) {
    live = LiveRaceController::practiceDs();
    open(size);
  }
  // A real race (no practice calls) whose sends wait for the test.
  void openHeld(QSize size) {
    RaceCallContext context;
    context.raceId = "r";
    context.topic = "race-calls:r";
    context.open = true;
    context.sender = true;
    // The context is in place before the controller is built on the api. It marks the race as open
    // and the viewer as a sender.
    api.context_ = context;
    live = std::make_unique<LiveRaceController>(
        std::make_unique<RaceCallsController>(RaceDayKind::zrl, "r", &api, std::make_unique<ScriptedRaceCallFeed>(),
                                              [] {}),
        nullptr, SimulatedRaceSource::roster(), std::make_unique<SimulatedRaceSource>());
    open(size);
  }
  void open(QSize size) {
    openWindow(size);
    // The window shows the cockpit and the fixture keeps a plain pointer to it, which is stale
    // once the window is closed. The two callbacks only count, so a test can tell that a button or
    // key ran them and how often.
    cockpit = place(new DsLiveCockpit(
        *live, [this] { ++teamCars; }, [this] { ++closes; }));
    settle();
  }
  void resize(QSize size) {
    window->resize(size);
    settle();
  }
  // The cockpit's own ticker drives the race on the virtual clock.
  void runFor(milliseconds span) {
    // The clock moves in steps of 100 ms with the events pumped after each, so the ticker and
    // whatever it sets off run in turn instead of in one jump. 1700 ms makes 17 steps; a span that
    // is no multiple of 100 is rounded up.
    for (milliseconds t{0}; t < span; t += milliseconds(100)) {
      clock.advance(milliseconds(100));
      pumpEvents();
    }
    settle();
  }
  void runUntil(const std::function<bool()>& done, milliseconds limit = milliseconds(120000)) {
    // `done` is asked before each step, so a condition that already holds costs no time. Reaching
    // the limit ends the loop without a failure, so a test that depends on the condition has to
    // assert it afterwards.
    for (milliseconds t{0}; t < limit && !done(); t += milliseconds(200)) {
      clock.advance(milliseconds(200));
      pumpEvents();
    }
    settle();
  }
  void tapOn(const QString& key) {
    QWidget* w = shown(key);
    // An ASSERT leaves only this helper: the failure is recorded, but the calling test goes on.
    ASSERT_NE(w, nullptr) << key.toStdString();
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(w->width() / 2, w->height() / 2));
    settle();
  }
  bool press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, bool repeat = false) {
    // The event goes straight to the cockpit's `key`, past Qt's focus handling, so that its return
    // value can be checked: true when the cockpit took the key, false when it let it pass.
    QKeyEvent event(QEvent::KeyPress, key, mods, QString(), repeat);
    const bool handled = cockpit->key(event);
    settle();
    return handled;
  }
  // The views of a kind shown now (the live views have no meta-object of
  // their own, so findChildren cannot tell them apart).
  template <class W>
  int shownOfKind() const {
    int n = 0;
    for (QWidget* w : window->findChildren<QWidget*>())
      if (dynamic_cast<W*>(w) && w->isVisible()) ++n;
    return n;
  }
  QPushButton* button(const char* key) const { return shown<QPushButton>(QString::fromLatin1(key)); }

  // Declared before `live` and so destroyed after it: the held race's controller keeps a pointer
  // to this api.
  ScriptedRaceCallApi api;
  std::unique_ptr<LiveRaceController> live;
  DsLiveCockpit* cockpit = nullptr;
  int teamCars = 0;
  int closes = 0;
};

// Each width gives its arrangement; crossing a border arranges anew and
// keeps what the controller holds.
TEST_F(DsLiveCockpitTest, TheWidthArrangesDesktopTabletOrPhone) {
  openPractice({1400, 900});
  runFor(milliseconds(2000));
  // Selected once, before the first resize, so that the check in every round shows the selection
  // surviving each new arrangement.
  live->select(kKai);
  // The rows stand on both sides of each border. From 1400 to 1399 the tiles give way to rows;
  // from 600 to 599 the comms panel goes and the bottom bar and the compact top bar come.
  const struct {
    int width;
    CockpitLayout layout;
    bool compactBar, tiles, rows, comms, bottomBar;
  } cases[] = {
      {1400, CockpitLayout::desktop, false, true, false, true, false},
      {1399, CockpitLayout::tablet, false, false, true, true, false},
      {600, CockpitLayout::tablet, false, false, true, true, false},
      {599, CockpitLayout::phone, true, false, true, false, true},
  };
  for (const auto& c : cases) {
    resize({c.width, 900});
    const std::string at = std::to_string(c.width);
    EXPECT_EQ(cockpit->layoutKind(), c.layout) << at;
    auto* bar = shown<LiveTopBar>("ds-live-top-bar");
    ASSERT_NE(bar, nullptr) << at;
    EXPECT_EQ(bar->compact(), c.compactBar) << at;
    EXPECT_EQ(shown("ds-live-tiles") != nullptr, c.tiles) << at;
    EXPECT_EQ(shown("ds-live-riders") != nullptr, c.rows) << at;
    EXPECT_EQ(shown("ds-live-comms") != nullptr, c.comms) << at;
    EXPECT_EQ(shown("ds-live-bottom-bar") != nullptr, c.bottomBar) << at;
    EXPECT_NE(button("ds-live-radio-sounds"), nullptr) << at << ": in the bar or the bottom bar";
    EXPECT_EQ(live->selectedRk(), kKai) << at << ": the selection is the controller's";
    // Rows and tiles are counted together: whichever the layout uses, each rider is shown once,
    // and nothing of the previous arrangement stays visible.
    EXPECT_EQ(shownOfKind<LiveRiderRow>() + shownOfKind<LiveRiderTile>(), live->snapshot().riders.size())
        << at;
    if (c.rows) {
      EXPECT_EQ(shown<LiveRiderRow>("ds-live-row-1")->wide(), c.layout == CockpitLayout::tablet) << at;
    }
    const QString next = cockpitLeaderLandmark(live->snapshot());
    EXPECT_EQ(textOf("ds-live-course-next"), next.isEmpty() ? QString() : next) << at;
    EXPECT_EQ(shown("ds-live-gaps-caption") != nullptr, !live->snapshot().hasField) << at;
  }
  // The loop ended at 599, so this is the phone's panel.
  EXPECT_EQ(shown<LivePanel>("ds-live-gaps")->shownTitle(), "GAPS") << "the phone's short title";

  QTest::mouseClick(button("ds-live-team-car"), Qt::LeftButton);
  QTest::mouseClick(button("ds-live-close"), Qt::LeftButton);
  EXPECT_EQ(teamCars, 1);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(button("ds-live-team-car")->toolTip(), "Team car / focus (Z)");
}

// The tablet's panels area is short under 700 px: no comms panel, no
// target chips, dense rows, the course takes the free height and the gaps 100.
TEST_F(DsLiveCockpitTest, TheTabletPanelsAreShortUnder700) {
  openPractice({900, 900});
  runFor(milliseconds(2000));
  // What the cockpit's height holds besides the panels. Added to the wanted panel height it gives
  // the window height: if it were 60, panels of 699 would need a window of 759. The ASSERT after
  // the resize confirms that it stayed the same.
  const int bar = cockpit->height() - cockpit->panelsArea()->height();
  // 699 comes twice so that the border is crossed in both directions: the short form has to come
  // back after the tall one.
  for (const int panels : {699, 700, 699}) {
    resize({900, panels + bar});
    ASSERT_EQ(cockpit->panelsArea()->height(), panels);
    const bool s = panels < 700;
    const std::string at = std::to_string(panels);
    EXPECT_EQ(cockpit->shortPanels(), s) << at;
    EXPECT_EQ(shown("ds-live-comms") != nullptr, !s) << at;
    EXPECT_EQ(shown("ds-live-target-all") != nullptr, !s) << at;
    EXPECT_EQ(shown("ds-live-row-1")->height(), s ? 52 : 64) << at;
    EXPECT_EQ(shown("ds-live-gaps")->height(), s ? 100 : 112) << at;
    if (s) {
      // 196 is the course's height when the panels are not short, so anything above it shows that
      // the course was stretched.
      EXPECT_GT(shown("ds-live-course")->height(), 196) << "the course takes the free height";
      // Stretched, not held to a minimum in a column that scrolls.
      for (QWidget* w = shown("ds-live-course"); w && w != cockpit; w = w->parentWidget())
        EXPECT_EQ(qobject_cast<QAbstractScrollArea*>(w), nullptr) << w->objectName().toStdString();
      QWidget* left = shown("ds-live-left-column");
      ASSERT_NE(left, nullptr);
      // The point is the top left corner of the row in the column's coordinates; adding the row's
      // height below gives its bottom edge.
      const QPoint rowsBottom = shown("ds-live-row-1")->mapTo(left, QPoint(0, 0));
      EXPECT_LE(rowsBottom.y() + shown("ds-live-row-1")->height(), left->height()) << "the rows stay in the column";
    } else {
      EXPECT_EQ(shown("ds-live-course")->height(), 196);
    }
    EXPECT_EQ(shown<LivePanel>("ds-live-gaps")->shownTitle(), "GAPS · SECONDS BEHIND THE LEADER") << at;
  }
}

// The keyboard map, key by key, with nobody or Kai (slot 2) selected.
TEST_F(DsLiveCockpitTest, TheKeyboardMap) {
  openHeld({1400, 900});
  // Each send is completed at once. Left waiting, the first call would still be under way and the
  // calls of later rows would be dropped.
  api.immediate = true;
  const std::optional<QString> none;
  const Qt::KeyboardModifiers plain = Qt::NoModifier;
  // `handled` is what `key` returns, and false leaves the key to others. The target follows the
  // selection: F with Kai selected sends "follow" to him, while F with nobody selected is not
  // taken, as that word cannot go to all. E and Shift+A with nobody selected do go to all.
  const struct {
    const char* name;
    int key;
    Qt::KeyboardModifiers mods;
    std::optional<QString> before;
    bool handled;
    std::optional<QString> after;
    bool focus;
    QString sent;  // "word>target", or empty
    // Last and with a default, so that only the auto-repeat row has to name it.
    bool repeat = false;
  } cases[] = {
      {"Escape clears", Qt::Key_Escape, plain, kKai, true, none, false, ""},
      {"Control passes", Qt::Key_A, Qt::ControlModifier, kKai, false, kKai, false, ""},
      {"Alt passes", Qt::Key_E, Qt::AltModifier, none, false, none, false, ""},
      {"Meta passes", Qt::Key_1, Qt::MetaModifier, none, false, none, false, ""},
      {"a repeat passes", Qt::Key_E, plain, none, false, none, false, "", true},
      {"a digit selects", Qt::Key_1, plain, none, true, kTove, false, ""},
      {"an empty slot clears", Qt::Key_8, plain, kKai, true, none, false, ""},
      {"9 has no word", Qt::Key_9, plain, none, false, none, false, ""},
      {"a named key passes", Qt::Key_F1, plain, kKai, false, kKai, false, ""},
      {"the keypad names its keys", Qt::Key_2, Qt::KeypadModifier, none, false, none, false, ""},
      {"Shift+F focuses a selection", Qt::Key_F, Qt::ShiftModifier, kKai, true, kKai, true, ""},
      {"Shift+F without one does nothing", Qt::Key_F, Qt::ShiftModifier, none, true, none, false, ""},
      {"A clears", Qt::Key_A, plain, kKai, true, none, false, ""},
      {"Shift+A attacks all", Qt::Key_A, Qt::ShiftModifier, none, true, none, false, "attack>all"},
      {"F follows the rider", Qt::Key_F, plain, kKai, true, kKai, false, "follow>" + kKai},
      {"F has no word for all", Qt::Key_F, plain, none, false, none, false, ""},
      {"E eases everybody", Qt::Key_E, plain, none, true, none, false, "easy>all"},
      {"Shift+X is the crash", Qt::Key_X, Qt::ShiftModifier, none, true, none, false, "crash>all"},
      {"X needs Shift", Qt::Key_X, plain, none, false, none, false, ""},
      {"Shift+Z has no word", Qt::Key_Z, Qt::ShiftModifier, none, false, none, false, ""},
      {"Space has no word", Qt::Key_Space, plain, kKai, false, kKai, false, ""},
  };
  for (const auto& c : cases) {
    live->select(c.before);
    // Focus may be left on by an earlier row, such as Shift+F with Kai, and every row has to start
    // without it.
    if (live->focus()) live->toggleFocus();
    // Requests pile up over the whole table, so only one beyond this count belongs to the current
    // row.
    const size_t requests = api.requests.size();
    EXPECT_EQ(press(c.key, c.mods, c.repeat), c.handled) << c.name;
    EXPECT_EQ(live->selectedRk(), c.after) << c.name;
    EXPECT_EQ(live->focus(), c.focus) << c.name;
    QString sent;
    if (api.requests.size() > requests) {
      const auto& r = api.requests.back();
      // A target without "rk" is a call to everybody, so E with nobody selected reads "easy>all".
      sent = r.what + ">" + (r.target.contains("rk") ? r.target.value("rk").toString() : QString("all"));
    }
    EXPECT_EQ(sent, c.sent) << c.name;
    // No row may run the team car, Shift+Z included. Plain Z does, which is why it is checked
    // after the loop.
    EXPECT_EQ(teamCars, 0) << c.name;
  }
  EXPECT_TRUE(press(Qt::Key_Z));
  EXPECT_EQ(teamCars, 1) << "Z runs the team car";

  // The cockpit takes the focus when shown, and keys reach it as typed.
  EXPECT_TRUE(cockpit->hasFocus());
  // This key is sent to the widget as a Qt event, unlike `press`, so it also covers the way from
  // the event to the cockpit's key handling.
  QTest::keyClick(cockpit, Qt::Key_3);
  settle();
  EXPECT_EQ(live->selectedRk(), live->roster().bySlot(3)->rk);
}

// Enter sends the first open suggestion not called yet, and nothing once
// every one went out, but is taken all the same.
TEST_F(DsLiveCockpitTest, EnterCallsTheFirstSuggestionNotCalledYet) {
  openPractice({1400, 900});
  // Worked out afresh at each call, in the order of `active()`, so its front is the suggestion the
  // next Enter has to send. Alerts without a suggestion are left out because Enter has nothing to
  // send for them.
  const auto uncalled = [&] {
    QList<LiveAlert> out;
    for (const LiveAlert& a : live->snapshot().active())
      if (a.suggestion && !live->sentSuggestions().contains(a.id)) out << a;
    return out;
  };
  runUntil([&] { return !uncalled().isEmpty(); });
  ASSERT_FALSE(uncalled().isEmpty()) << "the practice race suggests calls";
  // The guard ends the loop after ten presses if Enter stops sending; the ASSERT behind it then
  // fails instead of the test hanging.
  for (int guard = 0; guard < 10 && !uncalled().isEmpty(); ++guard) {
    const QString first = uncalled().front().id;
    EXPECT_TRUE(press(Qt::Key_Return));
    EXPECT_TRUE(live->sentSuggestions().contains(first));
  }
  ASSERT_TRUE(uncalled().isEmpty());
  // The key is still taken when no suggestion is left, so its return value cannot show that
  // nothing was sent. The number of events can.
  const qsizetype calls = live->calls().state().events().size();
  // The keypad modifier does not stop Enter, though it does stop a keypad digit, as the keyboard
  // map shows.
  EXPECT_TRUE(press(Qt::Key_Enter, Qt::KeypadModifier)) << "the keypad's Enter too";
  EXPECT_EQ(live->calls().state().events().size(), calls) << "nothing left to call";
}

// A tap on a rider selects him, again clears him; on the desktop his tile
// grows while focus is on.
TEST_F(DsLiveCockpitTest, TappingRidersSelectsAndFocusWidensTheTile) {
  openPractice({900, 900});
  runFor(milliseconds(2000));
  tapOn("ds-live-row-1");
  EXPECT_EQ(live->selectedRk(), kTove);
  tapOn("ds-live-row-2");
  EXPECT_EQ(live->selectedRk(), kKai) << "another rider moves the selection";
  tapOn("ds-live-row-2");
  EXPECT_EQ(live->selectedRk(), std::nullopt) << "the selected rider again clears it";

  // The selection is empty at this point, so the tap on the tile selects Kai and does not clear
  // him.
  resize({1400, 900});
  tapOn("ds-live-tile-2");
  EXPECT_EQ(live->selectedRk(), kKai);
  QWidget* kai = shown("ds-live-tile-2");
  QWidget* tove = shown("ds-live-tile-1");
  EXPECT_EQ(kai->width(), tove->width()) << "equal shares without focus";
  press(Qt::Key_F, Qt::ShiftModifier);
  EXPECT_TRUE(live->focus());
  // Three shares against two make the tile about half as wide again. The check asks for more than
  // a quarter, which leaves room for spacing and rounding: with 300 against 200, 300 is over 250.
  EXPECT_GT(kai->width(), tove->width() * 5 / 4) << "three shares against two";
  tapOn("ds-live-tile-2");
  EXPECT_EQ(live->selectedRk(), std::nullopt);
  EXPECT_FALSE(live->focus()) << "clearing the selection ends focus";
  // The two pointers were taken before focus came on, so the tiles have to be resized in place,
  // not replaced.
  EXPECT_EQ(kai->width(), tove->width());
}

// The phone's bottom bar: the latest call and its answers, and the button
// that opens the call pad for the selected rider or for all.
TEST_F(DsLiveCockpitTest, ThePhoneCallsFromASheet) {
  openPractice({390, 844});
  runFor(milliseconds(2000));
  EXPECT_EQ(textOf("ds-live-no-calls"), "No calls yet");
  EXPECT_EQ(shown("ds-live-last-call"), nullptr);
  EXPECT_EQ(button("ds-live-open-pad")->text(), "Call all");
  EXPECT_GE(button("ds-live-open-pad")->height(), 44);
  tapOn("ds-live-row-3");
  EXPECT_EQ(button("ds-live-open-pad")->text(), "Call Pavel");
  // A clears the selection on the phone as well, so the pad opened next is for everybody.
  EXPECT_TRUE(press(Qt::Key_A));
  EXPECT_EQ(button("ds-live-open-pad")->text(), "Call all") << "A targets all again";

  click("ds-live-open-pad");
  settle();
  auto* sheet = qobject_cast<AdaptiveSheet*>(topLayer());
  ASSERT_NE(sheet, nullptr);
  // The sheet can be told by `qobject_cast`, but the pad has no meta-object of its own and needs
  // `dynamic_cast`.
  auto* pad = dynamic_cast<LiveCallPad*>(sheet->findChild<QWidget*>("ds-live-call-pad"));
  ASSERT_NE(pad, nullptr);
  EXPECT_FALSE(pad->chips().isEmpty()) << "targets shown";
  for (LiveWordButton* w : pad->words()) EXPECT_FALSE(w->keyHint()) << "no key letters on a phone";
  // Looked up inside the sheet, so the word pressed is the one on the pad just opened.
  QTest::mouseClick(sheet->findChild<QAbstractButton*>("ds-live-word-easy"), Qt::LeftButton);
  settle();
  ASSERT_TRUE(live->calls().state().lastCall());
  EXPECT_EQ(textOf("ds-live-last-call"), live->calls().state().lastCall()->text);
  EXPECT_EQ(textOf("ds-live-last-answers"), "waiting for an answer");
  EXPECT_EQ(shown("ds-live-no-calls"), nullptr);

  // Stepped far enough for Tove's and Kai's answers and no further: the text is compared whole, so
  // a third answer would fail it.
  runFor(milliseconds(1700));  // the first two answers
  EXPECT_EQ(textOf("ds-live-last-answers"), "ROGER Tove · ROGER Kai") << "oldest first";
  sheet->close();
  settle();
}

TEST_F(DsLiveCockpitTest, TheRadioSoundsSwitchFlipsAndStores) {
  openPractice({1400, 900});
  // The reset in SetUp leaves the radio sounds on, so the first click turns them off and the
  // second on again.
  const struct {
    bool on;
    const char* tip;
  } steps[] = {{false, "Radio sounds off"}, {true, "Radio sounds on (calls, ROGER, on air)"}};
  EXPECT_EQ(button("ds-live-radio-sounds")->toolTip(), "Radio sounds on (calls, ROGER, on air)");
  for (const auto& s : steps) {
    QTest::mouseClick(button("ds-live-radio-sounds"), Qt::LeftButton);
    settle();
    EXPECT_EQ(LiveRadioSounds::instance().dsRadio().value(), s.on);
    EXPECT_EQ(button("ds-live-radio-sounds")->toolTip(), s.tip);
  }
  // The value is set past the button this time, and the resize then arranges the phone's bottom
  // bar, whose button has to read the stored value and not keep one of its own.
  LiveRadioSounds::instance().setDsRadio(false);
  resize({390, 844});
  EXPECT_EQ(button("ds-live-radio-sounds")->toolTip(), "Radio sounds off") << "the phone's follows the switch";
}

// A failed send shows its text and changes nothing else; a send dropped
// while another is under way shows nothing.
TEST_F(DsLiveCockpitTest, AFailedSendShowsItsTextAndABusyOneNothing) {
  openHeld({900, 900});
  runFor(milliseconds(1000));
  live->select(kKai);
  settle();
  click("ds-live-word-pull");
  // The api does not answer at once here, so this request stays open until the test completes it.
  ASSERT_EQ(api.requests.size(), 1u);
  EXPECT_EQ(api.requests.front().target, (QJsonObject{{"rk", kKai}}));
  EXPECT_TRUE(live->sending());
  EXPECT_TRUE(press(Qt::Key_P)) << "the key is taken even while a call is on its way";
  EXPECT_EQ(api.requests.size(), 1u) << "the second is dropped";
  EXPECT_EQ(snackText(), "") << "a dropped send says nothing";
  // Only now does the first send end, and as a failure: the text appears and `sending` drops,
  // while Kai stays selected so that the call can be tried again.
  api.requests.front().result.complete(RaceCallResult::failure());
  settle();
  EXPECT_EQ(snackText(), "The call did not go out. Check your connection and try again.");
  EXPECT_EQ(live->selectedRk(), kKai);
  EXPECT_FALSE(live->sending());
}

TEST_F(DsLiveCockpitTest, TheDesktopRadioButtonsShowThePracticeNoticeOnlyInPractice) {
  openHeld({1400, 900});
  EXPECT_FALSE(enabled("ds-live-join-radio")) << "a real race gives them no action";
  EXPECT_FALSE(enabled("ds-live-one-to-one"));
  // The window closes before the controller goes, as in TearDown, because the cockpit refers to
  // it. The practice race can then be opened in the same test.
  closeWindow();
  live.reset();

  openPractice({1400, 900});
  for (const char* key : {"ds-live-join-radio", "ds-live-one-to-one"}) {
    // Both buttons show the same words, so the notice of the first has to be gone before the
    // second is clicked; otherwise the old text would pass for the new one.
    hideSnackBar(window.get());
    settle();
    click(key);
    settle();
    EXPECT_EQ(snackText(), "Practice mode: Team Radio opens on Discord in a real race.") << key;
  }
}

TEST_F(DsLiveCockpitTest, RendersEveryLayoutInBothPalettes) {
  openPractice({1400, 900});
  // Two active alerts, a selected rider in focus and a call sent a moment ago fill the views, so
  // the pictures show more than their empty states.
  runUntil([&] { return live->snapshot().active().size() >= 2; });
  live->select(kKai);
  live->toggleFocus();
  click("ds-live-word-follow");
  runFor(milliseconds(1500));
  // 900 by 660 leaves the panels under 700 high and so gives the tablet's short form; 900 by 900
  // gives the same width with more height.
  const struct {
    QSize size;
    const char* name;
  } shapes[] = {{{390, 844}, "phone"}, {{600, 900}, "600"}, {{900, 660}, "900_short"}, {{900, 900}, "900"},
                {{1400, 900}, "1400"}, {{1600, 1100}, "1600_tall"}};
  for (const bool dark : {true, false}) {
    QorColors::activate(dark ? QorPalette::dark() : QorPalette::light());
    for (const auto& s : shapes) {
      resize(s.size);
      // Size and palette are both in the name, as in "ds_live_cockpit_900_short_dark", so the
      // twelve pictures do not overwrite one another.
      grabAsShown(QStringLiteral("ds_live_cockpit_%1_%2").arg(s.name).arg(dark ? "dark" : "light"));
    }
  }
}

}  // namespace
}  // namespace qor::test
