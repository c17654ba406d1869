// The briefing room screen against the local backend's demo league: the
// manager's room of stage 4 in both layouts, the read-only room of a rider,
// the load failures, the whiteboard's edits and the checked save.
#include "app/core/backend/supabase_service.h"
#include "app/core/theme/material_icon.h"
#include "app/core/theme/qor_palette_scope.h"
#include "app/core/theme/qor_theme.h"
#include "app/core/theme/qor_theme_mode.h"
#include "app/core/utils/time_labels.h"
#include "app/core/widgets/motion/qor_cross_fade.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/features/briefing_room/live/briefing_live_controller.h"
#include "app/features/briefing_room/room/briefing_room_layouts.h"
#include "app/features/briefing_room/room/briefing_room_screen.h"
#include "app/features/briefing_room/room/briefing_room_views.h"
#include "app/features/briefing_room/scene/bus_immersion.h"
#include "app/features/briefing_room/scene/bus_plates.h"
#include "app/features/briefing_room/scene/photo_scene_painters.h"
#include "app/features/briefing_room/scene/step_in_layer.h"
#include "app/features/briefing_room/widgets/whiteboard.h"
#include "lib/backend/realtime_socket.h"
#include "lib/ui/reduce_motion.h"
#include "lib/ui/scaled_lens.h"
#include "tests/app/features/briefing_room/room/rider_room_support.h"
#include "tests/app/features/view_window_fixture.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QScrollArea>
#include <QScrollBar>
#include <QJsonArray>
#include <QTest>

namespace qor::test {
namespace {

const QString kStage4 = QStringLiteral("40000000-0000-4000-8000-000000000004");
const QString kTeam = QStringLiteral("30000000-0000-4000-8000-000000000001");

class BriefingRoomScreenTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    backend::realtime_socket::setLibraryForTesting(QStringLiteral(QOR_TEST_REALTIME_SOCKET_LIBRARY));
    ViewWindowTest::SetUp();
    loadDemoLeague();
    // The drawn bus, still: the photo plates and the bus's motion are the
    // render test's (a lit plate on every frame is slow under the sanitizers).
    BusPlates::resetForTesting(std::make_shared<NoPlates>());
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
  }
  void TearDown() override {
    backend.clearFaults();
    setPlatformReduceMotionForTesting(std::nullopt);
    BusPlates::resetForTesting();
    room = nullptr;
    closeWindow();
    run(SupabaseService::client().realtime().removeAllChannels());
    settle();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  // Opens stage 4's room in a window of that size and waits for the briefing.
  void open(QSize size, const QString& id = kStage4) {
    openWindow(size);
    room = place(new BriefingRoomScreen(RaceDayKind::stage, id));
    ASSERT_TRUE(waitFor([&] { return !room->state().loading(); }));
    settle();
  }
  BriefingRoomScreenState& state() { return room->state(); }
  bool liveReady() {
    return waitFor([&] { return state().live() && state().live()->context().has_value(); });
  }

  BriefingRoomScreen* room = nullptr;
};

TEST_F(BriefingRoomScreenTest, TheManagersRoomShowsTheBusOrTheColumnByTheWindowsSize) {
  signInAs("manager@demo.qorvane.test");
  open(QSize(1400, 900));
  ASSERT_TRUE(state().data().has_value());
  EXPECT_EQ(room->view(), BriefingRoomScreen::View::wide);
  EXPECT_TRUE(state().data()->editable);
  EXPECT_EQ(textOf(QStringLiteral("briefing-title")), QStringLiteral("Briefing room"));
  EXPECT_EQ(shown<QAbstractButton>(QStringLiteral("briefing-save"))->text(), QStringLiteral("Saved"));
  EXPECT_FALSE(enabled(QStringLiteral("briefing-save")));
  ASSERT_TRUE(liveReady());
  settle();
  EXPECT_NE(shown(QStringLiteral("briefing-present")), nullptr);
  grabAsShown(QStringLiteral("briefing-room-wide"));

  window->resize(900, 700);
  settle();
  EXPECT_EQ(room->view(), BriefingRoomScreen::View::stacked);
  grabAsShown(QStringLiteral("briefing-room-stacked"));
}

// The next ZRL round's room names the round's start, world and route under
// the board's title, once each; its category and format are the race slide's.
TEST_F(BriefingRoomScreenTest, TheNextZrlRoundsBoardNamesItsStartWorldAndRoute) {
  signInAs("manager@demo.qorvane.test");
  openWindow(QSize(900, 700));
  room = place(new BriefingRoomScreen(RaceDayKind::zrl, QStringLiteral("70000000-0000-4000-8000-000000000003")));
  ASSERT_TRUE(waitFor([&] { return !room->state().loading(); }));
  settle();
  ASSERT_TRUE(state().data().has_value());
  EXPECT_EQ(room->view(), BriefingRoomScreen::View::stacked);
  const QString start = state().data()->day.startLabel;
  ASSERT_FALSE(start.isEmpty());
  EXPECT_EQ(textOf(QStringLiteral("whiteboard-subtitle")), start + QStringLiteral(" · Watopia · Road to Sky"));
}

}  // namespace
}  // namespace qor::test

namespace qor::test {
namespace {

const QString kFelix = QStringLiteral("50000000-0000-4000-8000-000000000005");  // cannot race stage 4
const QString kBen = QStringLiteral("50000000-0000-4000-8000-000000000001");
const QString kCleo = QStringLiteral("50000000-0000-4000-8000-000000000002");

void failPath(FakeBackend& backend, const QString& path) {
  FakeFault fault;
  fault.kind = FakeFault::Kind::Error;
  fault.pathPrefix = path;
  fault.status = 500;
  fault.body = R"({"code":"XX000","message":"boom"})";
  backend.addFault(fault);
}

QKeyEvent key(int code, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  return QKeyEvent(QEvent::KeyPress, code, mods, text);
}

// A first load that fails offers Retry, which loads the room; a race that is
// not there for the user offers nothing.
TEST_F(BriefingRoomScreenTest, AFailedFirstLoadOffersRetryAndAMissingRaceDoesNot) {
  signInAs("manager@demo.qorvane.test");
  failPath(backend, QStringLiteral("/rest/v1/stages"));
  open(QSize(1400, 900));
  EXPECT_EQ(room->view(), BriefingRoomScreen::View::message);
  EXPECT_EQ(textOf(QStringLiteral("briefing-message-text")), QStringLiteral("The briefing room could not be loaded."));
  EXPECT_EQ(textOf(QStringLiteral("briefing-title")), QStringLiteral("Briefing room")) << "Back and the title stay";
  backend.clearFaults();
  click(QStringLiteral("briefing-retry"));
  ASSERT_TRUE(waitFor([&] { return room->view() == BriefingRoomScreen::View::wide; }));

  room = nullptr;
  closeWindow();
  open(QSize(1400, 900), QStringLiteral("40000000-0000-4000-8000-0000000000ff"));
  EXPECT_EQ(textOf(QStringLiteral("briefing-message-text")), QStringLiteral("This race is not there for you."));
  EXPECT_EQ(shown(QStringLiteral("briefing-retry")), nullptr);
}

// The wide layout starts at 0.88 of the desktop plates' size, inclusive.
TEST_F(BriefingRoomScreenTest, TheWideLayoutNeedsEightyEightPercentOfTheDesktopPlates) {
  struct Case {
    QSizeF size;
    bool wide;
  };
  for (const Case& c : {Case{{1267.2, 792}, true}, Case{{1266.2, 792}, false}, Case{{1267.2, 791}, false},
                        Case{{2880, 1600}, true}}) {
    EXPECT_EQ(BriefingRoomScreen::wideFits(c.size), c.wide) << c.size.width() << "x" << c.size.height();
  }
  EXPECT_DOUBLE_EQ(BriefingRoomWide::veilOpacity(0, 1), 0);
  EXPECT_DOUBLE_EQ(BriefingRoomWide::veilOpacity(0, 0.6), 0.2);
  EXPECT_DOUBLE_EQ(BriefingRoomWide::veilOpacity(1, 0), 0.8) << "never darker than 0.8";
}

// A rider's room is read-only: the pill says why, nothing moves.
TEST_F(BriefingRoomScreenTest, ARidersRoomIsViewOnly) {
  signInAs("rider@demo.qorvane.test");
  open(QSize(1400, 900));
  ASSERT_TRUE(state().data().has_value());
  EXPECT_FALSE(state().data()->editable);
  QWidget* pill = shown(QStringLiteral("briefing-view-only"));
  ASSERT_NE(pill, nullptr);
  EXPECT_EQ(toolTipShownText(pill->toolTip()), state().data()->reason.value_or(QStringLiteral("Only line-up editors move the magnets.")));
  EXPECT_EQ(shown(QStringLiteral("briefing-save")), nullptr);
  EXPECT_FALSE(state().interaction(true).has_value());
  const QKeyEvent right = key(Qt::Key_Right);
  EXPECT_FALSE(state().onKey(right)) << "a read-only board passes the arrows on";
}

// The keyboard reaches every zone of the board: 8 starting and 2 reserve
// places, 8 roles, 5 route points (the sprint and the climb on each of the
// two laps, and the finish) and the bench.
TEST_F(BriefingRoomScreenTest, TheKeyboardMovesTheFocusLiftsAndPlacesRiders) {
  signInAs("manager@demo.qorvane.test");
  open(QSize(1400, 900));
  ASSERT_TRUE(liveReady());
  const int zones = int(state().board()->zones().size());
  ASSERT_EQ(zones, 24);
  EXPECT_TRUE(state().onKey(key(Qt::Key_Left)));
  EXPECT_EQ(state().cursor(), zones - 1) << "from no focus Left lands on the bench";
  EXPECT_TRUE(state().onKey(key(Qt::Key_Right)));
  EXPECT_EQ(state().cursor(), 0);
  EXPECT_TRUE(state().onKey(key(Qt::Key_Right)));
  EXPECT_EQ(state().cursor(), 1);

  // Enter on the first starter lifts her; 3 makes her the climber.
  EXPECT_TRUE(state().onKey(key(Qt::Key_Left)));
  EXPECT_TRUE(state().onKey(key(Qt::Key_Return)));
  EXPECT_EQ(state().armedId(), std::optional<QString>(kCleo));
  EXPECT_TRUE(state().onKey(key(Qt::Key_3, QStringLiteral("3"))));
  settle();
  EXPECT_EQ(state().board()->model().draft().starters.first().role, RaceRole::climber);
  EXPECT_TRUE(state().dirty());
  EXPECT_FALSE(state().onKey(key(Qt::Key_9, QStringLiteral("9")))) << "9 is passed on";

  // The light keys are the editor's, and only without Ctrl, Alt or Meta.
  const bool cinema = state().lights().cinema();
  EXPECT_FALSE(state().onKey(key(Qt::Key_C, QStringLiteral("c"), Qt::ControlModifier)));
  EXPECT_EQ(state().lights().cinema(), cinema);
  EXPECT_TRUE(state().onKey(key(Qt::Key_C, QStringLiteral("c"))));
  EXPECT_EQ(state().lights().cinema(), !cinema);

  // Page Down steps the deck; the big screen takes the arrows for slides.
  const int slide = state().deck().current();
  EXPECT_TRUE(state().onKey(key(Qt::Key_PageDown)));
  EXPECT_EQ(state().deck().current(), slide + 1);
  state().setBigScreen(true);
  EXPECT_TRUE(state().onKey(key(Qt::Key_Left)));
  EXPECT_EQ(state().deck().current(), slide);
  EXPECT_TRUE(state().onKey(key(Qt::Key_Escape)));
  EXPECT_FALSE(state().bigScreen());
}

// A benched rider who cannot race needs a reason before a starting place;
// a cancelled dialog leaves the rider where she was, and a drop whose board
// was replaced meanwhile (a reload) goes nowhere.
TEST_F(BriefingRoomScreenTest, ADropThatNeedsAReasonAsksAndGoesOnlyOntoItsOwnBoard) {
  signInAs("manager@demo.qorvane.test");
  open(QSize(1400, 900));
  auto dropFelix = [&] { startDetached(state().drop(kFelix, StarterZone{5})); settle(); };
  // A dialog that closes is gone once its way out has run.
  auto gone = [&] {
    clock.advance(std::chrono::milliseconds(500));
    settle();
  };

  dropFelix();
  ASSERT_NE(shown(QStringLiteral("override-reason")), nullptr);
  topLayer()->close();
  gone();
  EXPECT_TRUE(std::holds_alternative<BenchZone>(*state().zoneOf(kFelix)));
  EXPECT_FALSE(state().armedId().has_value());

  // The room is loaded again while the dialog is open: the drop is dropped.
  dropFelix();
  ASSERT_NE(shown(QStringLiteral("override-reason")), nullptr);
  run(state().load());
  settle();
  type(QStringLiteral("override-reason"), QStringLiteral("Team car driver"));
  click(QStringLiteral("override-confirm"));
  gone();
  EXPECT_TRUE(std::holds_alternative<BenchZone>(*state().zoneOf(kFelix)));

  dropFelix();
  ASSERT_NE(shown(QStringLiteral("override-reason")), nullptr);
  type(QStringLiteral("override-reason"), QStringLiteral("Team car driver"));
  click(QStringLiteral("override-confirm"));
  gone();
  EXPECT_EQ(state().zoneOf(kFelix), std::optional<MagnetZone>(StarterZone{5}));
  EXPECT_EQ(state().board()->model().draft().starters.last().overrideReason, QStringLiteral("Team car driver"));
}

// What is saved is the line-up as it was when Save was pressed: an edit made
// while the save runs stays unsaved. A line-up changed by somebody else is
// not saved over: the tool bar offers Reload.
TEST_F(BriefingRoomScreenTest, SavingSendsACopyAndStopsAtAnotherEditorsChange) {
  signInAs("manager@demo.qorvane.test");
  open(QSize(1400, 900));
  run(state().drop(kBen, StarterZone{5}));
  settle();
  ASSERT_TRUE(state().dirty());
  EXPECT_EQ(textOf(QStringLiteral("lineup-unsaved")), QStringLiteral("Unsaved line-up changes"));

  click(QStringLiteral("briefing-save"));
  ASSERT_TRUE(state().saving());
  settle();
  run(state().drop(QStringLiteral("50000000-0000-4000-8000-000000000003"), StarterZone{6}));  // while it runs
  ASSERT_TRUE(waitFor([&] { return !state().saving(); }));
  EXPECT_TRUE(state().dirty()) << "the edit made meanwhile is not reported as saved";
  const QJsonArray sent = rpcRequests("fn_team_save_lineup").last().json().toObject().value("p_riders").toArray();
  EXPECT_EQ(sent.size(), 5) << "four starters and Ben";
  // The saved note: the pill with the kit's check icon beside its words.
  settle();
  ASSERT_NE(shown(QStringLiteral("lineup-saved-moment")), nullptr);
  auto* check = shown<QorIconGlyph>(QStringLiteral("lineup-saved-icon"));
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(check->icon(), materialicon::check);
  EXPECT_TRUE(textOf(QStringLiteral("lineup-saved-text")).startsWith(QStringLiteral("Line-up saved")))
      << textOf(QStringLiteral("lineup-saved-text")).toStdString();

  // Somebody else saves; our next save sends nothing and shows the conflict.
  run(SupabaseService::client().rpc(
      "fn_team_save_lineup", {{"p_stage", kStage4},
                              {"p_team", kTeam},
                              {"p_riders", QJsonArray{QJsonObject{{"rider_id", kBen}, {"reserve", false}}}},
                              {"p_override", false}}));
  const qsizetype before = rpcRequests("fn_team_save_lineup").size();
  run(state().save());
  settle();
  EXPECT_TRUE(state().conflict());
  EXPECT_EQ(rpcRequests("fn_team_save_lineup").size(), before);
  EXPECT_NE(shown(QStringLiteral("lineup-conflict")), nullptr);
  click(QStringLiteral("lineup-reload"));
  ASSERT_TRUE(waitFor([&] { return !state().conflict() && !state().loading(); }));
  settle();
  EXPECT_EQ(state().board()->model().draft().starters.size(), 1) << "the other editor's line-up";
}

}  // namespace
}  // namespace qor::test

namespace qor::test {
namespace {

// The deck's keys as the room answers them before anybody presents.
TEST_F(BriefingRoomScreenTest, TheDeckKeysStepThePenSlidesAndHand) {
  signInAs("manager@demo.qorvane.test");
  open(QSize(1400, 900));
  ASSERT_TRUE(liveReady());
  BriefingRoomScreenState& s = state();

  // The pen: arrow, circle, none; from any other tool the arrow.
  QList<std::optional<InkMode>> seen;
  for (int i = 0; i < 3; ++i) {
    s.onDeckPress(QStringLiteral("briefing.pen"));
    seen << s.inkMode();
  }
  EXPECT_EQ(seen, (QList<std::optional<InkMode>>{InkMode::arrow, InkMode::circle, std::nullopt}));
  s.setInkMode(InkMode::pen);
  s.onDeckPress(QStringLiteral("briefing.pen"));
  EXPECT_EQ(s.inkMode(), InkMode::arrow);

  // Next on the last slide does nothing.
  const int last = int(s.deck().shown().size()) - 1;
  for (int i = 0; i < last + 2; ++i) s.onDeckPress(QStringLiteral("briefing.next"));
  EXPECT_EQ(s.deck().current(), last);
  EXPECT_FALSE(s.inkMode().has_value()) << "a slide step puts the pen away";
  s.onDeckPress(QStringLiteral("briefing.prev"));
  EXPECT_EQ(s.deck().current(), last - 1);
  EXPECT_EQ(s.slideDirection(), -1);

  // Nobody presents: the hand key sends nothing; open.briefing stays here.
  const qsizetype hands = rpcRequests("fn_briefing_hand").size();
  s.onDeckPress(QStringLiteral("briefing.hand"));
  s.onDeckPress(QStringLiteral("open.briefing"));
  settle();
  EXPECT_EQ(rpcRequests("fn_briefing_hand").size(), hands);
  EXPECT_FALSE(s.live()->handUp());
}

// "Next slide" stays under the pointer as the slides go by, on the drawn
// bus, on the photo bus and in the column at 600 and 900 px wide with the
// drawn strip and the photo strip: forwards through the demo briefing and
// back, with the draft chip changing its text and the column scrolled to
// its end, it keeps one place in the window, where the user can reach it.
TEST_F(BriefingRoomScreenTest, NextSlideStaysUnderThePointer) {
  signInAs("manager@demo.qorvane.test");
  const struct {
    QSize size;
    bool photo;
    const char* name;
  } shapes[] = {{{1400, 900}, false, "drawn bus"}, {{1400, 900}, true, "photo bus"},
                {{600, 900}, false, "column at 600"}, {{900, 900}, false, "column at 900"},
                {{600, 900}, true, "column at 600 with the photo strip"}};
  for (const auto& shape : shapes) {
    SCOPED_TRACE(shape.name);
    if (shape.photo) {
      registerBusPlatePrograms();
      registerBusStepInProgram();
      registerPlateLogosProgram();
      BusPlates::resetForTesting();
    } else {
      BusPlates::resetForTesting(std::make_shared<NoPlates>());
    }
    open(shape.size);
    ASSERT_TRUE(liveReady());
    if (shape.photo) {
      ASSERT_TRUE(waitFor([&] { return state().desktopPlates() != nullptr || state().phonePlates() != nullptr; }));
    }
    // From the first slide (the room opens where the last one left the deck).
    while (state().deck().current() > 0) state().slide(-1);
    clock.advance(std::chrono::milliseconds(400));
    settle();
    if (auto* scroll = shown<QScrollArea>(QStringLiteral("briefing-stacked-scroll"))) {
      scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
      settle();
    }
    const int last = int(state().deck().shown().size()) - 1;
    ASSERT_GE(last, 10) << "the demo briefing";
    auto* next = shown<QAbstractButton>(QStringLiteral("slide-next"));
    ASSERT_NE(next, nullptr);
    const QRect at(next->mapToGlobal(QPoint(0, 0)), next->size());
    EXPECT_TRUE(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()).contains(at)) << "in the window";
    const auto step = [&](const QString& key, int slide) {
      auto* button = shown<QAbstractButton>(key);
      ASSERT_NE(button, nullptr);
      QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
      clock.advance(std::chrono::milliseconds(400));
      settle();
      ASSERT_EQ(state().deck().current(), slide);
      next = shown<QAbstractButton>(QStringLiteral("slide-next"));
      ASSERT_NE(next, nullptr);
      EXPECT_EQ(QRect(next->mapToGlobal(QPoint(0, 0)), next->size()), at)
          << "slide " << slide + 1 << ": " << state().currentSlide().label().toStdString();
    };
    for (int slide = 1; slide <= last; ++slide) {
      step(QStringLiteral("slide-next"), slide);
      ASSERT_FALSE(HasFatalFailure());
    }
    for (int slide = last - 1; slide >= 0; --slide) {
      step(QStringLiteral("slide-prev"), slide);
      ASSERT_FALSE(HasFatalFailure());
    }
    room = nullptr;
    closeWindow();
    settle();
  }
}

// "Stop" keeps its place in the presenter's row as the draft chip goes from
// the saved draft to "Unsaved draft changes", "Saving…" and the new save,
// while the countdown before it ticks, on the bus and in the column.
TEST_F(BriefingRoomScreenTest, StopKeepsItsPlaceAsTheDraftChipChanges) {
  signInAs("manager@demo.qorvane.test");
  for (const QSize size : {QSize(1400, 900), QSize(600, 900)}) {
    SCOPED_TRACE(size.width());
    open(size);
    ASSERT_TRUE(liveReady());
    click(QStringLiteral("briefing-present"));
    clock.advance(std::chrono::milliseconds(500));
    settle();
    click(QStringLiteral("present-start"));
    clock.advance(std::chrono::milliseconds(500));
    settle();
    ASSERT_TRUE(waitFor([&] { return state().live()->presentingMe(); }));
    // Let a save of the deck's first change pass: the chip reads a saved draft.
    ASSERT_TRUE(waitFor([&] {
      clock.advance(std::chrono::milliseconds(500));
      return !state().live()->draftDirty() && !state().live()->savingDraft();
    }));
    settle();
    auto stopAt = [&]() -> QRect {
      auto* stop = shown<QAbstractButton>(QStringLiteral("briefing-stop"));
      return stop ? QRect(stop->mapToGlobal(QPoint(0, 0)), stop->size()) : QRect();
    };
    const QRect at = stopAt();
    ASSERT_FALSE(at.isNull());
    const QString saved = textOf(QStringLiteral("draft-status"));
    ASSERT_TRUE(saved.startsWith(QStringLiteral("Draft saved "))) << saved.toStdString();

    QStringList seen{saved};
    state().slide(1);
    settle();
    EXPECT_EQ(textOf(QStringLiteral("draft-status")), QStringLiteral("Unsaved draft changes"));
    EXPECT_EQ(stopAt(), at) << "unsaved";
    // The deck's change is saved after a pause; the countdown ticks meanwhile.
    for (int i = 0; i < 40 && (state().live()->draftDirty() || state().live()->savingDraft()); ++i) {
      clock.advance(std::chrono::milliseconds(250));
      settle();
      const QString text = textOf(QStringLiteral("draft-status"));
      if (!seen.contains(text)) seen << text;
      EXPECT_EQ(stopAt(), at) << text.toStdString();
    }
    ASSERT_TRUE(waitFor([&] { return !state().live()->savingDraft(); }));
    settle();
    EXPECT_TRUE(textOf(QStringLiteral("draft-status")).startsWith(QStringLiteral("Draft saved ")));
    EXPECT_EQ(stopAt(), at) << "saved again";
    room = nullptr;
    closeWindow();
    settle();
  }
}

// The draft chip says the hour and minute of the last save in local time,
// a draft saved yesterday evening too, and a save shortly before midnight
// reads the same as the day turns.
TEST_F(BriefingRoomScreenTest, TheDraftChipSaysTheHourAndMinuteOfTheSave) {
  signInAs("manager@demo.qorvane.test");
  open(QSize(1400, 900));
  ASSERT_TRUE(liveReady());
  settle();
  BriefingLiveController& live = *state().live();
  // The demo's draft was saved yesterday evening.
  ASSERT_TRUE(live.draftSavedAt().has_value());
  const QDateTime yesterday = live.draftSavedAt()->toLocalTime();
  ASSERT_LT(yesterday.date(), state().now().date());
  EXPECT_EQ(textOf(QStringLiteral("draft-status")), QStringLiteral("Draft saved ") + formatTimeOfDay(yesterday.time()));

  // Saved again at 23:58: its time, past midnight as well.
  const QDateTime lateEvening(state().now().date(), QTime(23, 58));
  clock.setNow(fromDateTime(lateEvening.toUTC()));
  click(QStringLiteral("briefing-save-draft"));
  ASSERT_TRUE(waitFor([&] { return !live.savingDraft() && live.draftSavedAt() && *live.draftSavedAt() != yesterday; }));
  settle();
  EXPECT_EQ(textOf(QStringLiteral("draft-status")), QStringLiteral("Draft saved 23:58"));
  clock.advance(std::chrono::minutes(1));
  settle();
  EXPECT_EQ(textOf(QStringLiteral("draft-status")), QStringLiteral("Draft saved 23:58")) << "still today";
  clock.advance(std::chrono::minutes(2));
  settle();
  EXPECT_EQ(state().now().date(), lateEvening.date().addDays(1));
  EXPECT_EQ(textOf(QStringLiteral("draft-status")), QStringLiteral("Draft saved 23:58")) << "the next day";
}

// What the bus's tablets, lights and seat plates show.
TEST_F(BriefingRoomScreenTest, TheBusTabletsLightsAndPlatesFollowTheRoom) {
  signInAs("manager@demo.qorvane.test");
  open(QSize(900, 700));
  ASSERT_TRUE(liveReady());
  BriefingRoomScreenState& s = state();
  EXPECT_EQ(s.plateNames(), (QStringList{QStringLiteral("Cleo"), QStringLiteral("Tomas"), QStringLiteral("Mara")}));

  // A rider on the bench without a pick: the card says so.
  s.tapMagnet(QStringLiteral("50000000-0000-4000-8000-000000000003"));  // Dario
  const std::optional<RiderCardData> card = s.cardData();
  ASSERT_TRUE(card.has_value());
  EXPECT_EQ(card->roleLabel, QStringLiteral("Bench"));
  const auto place = std::find_if(card->facts.begin(), card->facts.end(), [](const auto& f) { return f.first == "Place"; });
  ASSERT_NE(place, card->facts.end());
  EXPECT_EQ(place->second, QStringLiteral("Bench"));
  const auto route = std::find_if(card->facts.begin(), card->facts.end(), [](const auto& f) { return f.first == "Route"; });
  ASSERT_NE(route, card->facts.end());
  EXPECT_EQ(route->second, QStringLiteral("\u2014"));

  // Full house light: the prints at 1.0; cinema: the kit at 0.28, dimmed to 0.112 at brightness 0.3.
  s.setLights(LightState::defaults());
  EXPECT_DOUBLE_EQ(s.printLight(), 1.0);
  EXPECT_DOUBLE_EQ(s.kitLight(), 1.0);
  s.setLights(LightState::defaults().withCinema(true));
  s.setBrightness(0.3);
  EXPECT_DOUBLE_EQ(s.kitLight(), 0.28 * 0.4);
  EXPECT_DOUBLE_EQ(s.printLight(), 0.32);
  grabAsShown(QStringLiteral("briefing-room-stacked-card"));
}

}  // namespace
}  // namespace qor::test

namespace qor::test {
namespace {

// The room as the manager sees it while she presents, in both palettes and
// at three widths (the stacked column at 600 and 900, the bus at 1400).
TEST_F(BriefingRoomScreenTest, TheRoomRendersInBothPalettesAtThreeWidths) {
  // The photo plates as the module's start-up makes them loadable.
  registerBusPlatePrograms();
  registerBusStepInProgram();
  registerPlateLogosProgram();
  BusPlates::resetForTesting();
  signInAs("manager@demo.qorvane.test");
  open(QSize(1400, 900));
  ASSERT_TRUE(liveReady());
  ASSERT_TRUE(waitFor([&] { return state().desktopPlates() && state().phonePlates(); }));
  settle();
  EXPECT_GE(state().motion().enter(), 1.0) << "without motion the bus shows settled";
  for (const QorThemeMode mode : {QorThemeMode::dark, QorThemeMode::light}) {
    setThemeMode(mode);
    QorPaletteScope scope;
    for (const QSize size : {QSize(600, 900), QSize(900, 900), QSize(1400, 900)}) {
      window->resize(size);
      settle();
      EXPECT_EQ(room->view(), size.width() >= 1400 ? BriefingRoomScreen::View::wide : BriefingRoomScreen::View::stacked);
      // Nothing of the tool bar runs off the window.
      for (QWidget* w : room->findChildren<QWidget*>(QStringLiteral("briefing-toolbar"))) {
        if (!w->isVisible()) continue;
        EXPECT_LE(w->mapTo(window.get(), QPoint(w->width(), 0)).x(), size.width() + 1) << size.width();
      }
      grabAsShown(QStringLiteral("briefing-room-%1-%2").arg(mode == QorThemeMode::dark ? "dark" : "light").arg(size.width()));
    }
  }
  setThemeMode(QorThemeMode::system);
}

// With the photo plates the canvas is scaled as the drawn bus is: at
// 1280 x 800 the whole bus shows, and every control over it (the tool bar,
// the slide controls, the presenter's panel column, the lights and the seat
// remote), and every control of the scene itself as the lens shows it, lies
// inside the window.
TEST_F(BriefingRoomScreenTest, AtTwelveEightyByEightHundredThePhotoBusAndItsControlsFitTheWindow) {
  registerBusPlatePrograms();
  registerBusStepInProgram();
  registerPlateLogosProgram();
  BusPlates::resetForTesting();
  signInAs("manager@demo.qorvane.test");
  open(QSize(1280, 800));
  ASSERT_TRUE(liveReady());
  ASSERT_TRUE(waitFor([&] { return state().desktopPlates().get() != nullptr; }));
  settle();
  ASSERT_EQ(room->view(), BriefingRoomScreen::View::wide);
  auto* lens = room->findChild<ScaledLens*>(QStringLiteral("briefing-photo-lens"));
  ASSERT_NE(lens, nullptr) << "the photo bus is shown";
  ASSERT_TRUE(lens->isTransformed()) << "plates of " << state().desktopPlates()->size().width() << " wide, scaled";
  const QRect inWindow = QRect(lens->mapTo(window.get(), QPoint(0, 0)), lens->size());
  EXPECT_TRUE(window->rect().contains(inWindow)) << "the whole canvas shows";

  for (const char* key : {"light-panel", "seat-remote"}) {
    QWidget* w = shown(QLatin1String(key));
    ASSERT_NE(w, nullptr) << key;
  }
  const QRect windowRect = window->rect().adjusted(-1, -1, 1, 1);
  int checked = 0;
  for (QWidget* w : room->findChildren<QWidget*>()) {
    if (!w->isVisible() || w->width() <= 0) continue;
    const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractSlider*>(w) ||
                         w->objectName() == u"light-panel" || w->objectName() == u"seat-remote" ||
                         w->objectName() == u"live-panel-column";
    if (!control) continue;
    QRect where;
    if (lens->content() && lens->content()->isAncestorOf(w)) {
      // Inside the scene: where the lens paints it.
      const QRect local(w->mapTo(lens->content(), QPoint(0, 0)), w->size());
      where = lens->transform().mapRect(QRectF(local)).toAlignedRect().translated(lens->mapTo(window.get(), QPoint(0, 0)));
    } else {
      where = QRect(w->mapTo(window.get(), QPoint(0, 0)), w->size());
    }
    EXPECT_TRUE(windowRect.contains(where)) << w->objectName().toStdString() << " at " << where.x() << ","
                                            << where.y() << " " << where.width() << "x" << where.height();
    ++checked;
  }
  EXPECT_GT(checked, 5);
  for (const QorThemeMode mode : {QorThemeMode::dark, QorThemeMode::light}) {
    setThemeMode(mode);
    QorPaletteScope scope;
    settle();
    grabAsShown(QStringLiteral("briefing-room-photo-1280x800-%1").arg(mode == QorThemeMode::dark ? "dark" : "light"));
  }
  setThemeMode(QorThemeMode::system);
}

}  // namespace
}  // namespace qor::test

namespace qor::test {
namespace {

// A change of slide runs 250 ms: midway both slides show in part, the
// incoming one over the outgoing one and still off its place on the side the
// deck moved to, and the outgoing one leaves that way; with motion reduced
// the next slide is there at once.
TEST_F(BriefingRoomScreenTest, AChangeOfSlideSlidesTheWayTheDeckMovesAndIsInstantWithReducedMotion) {
  signInAs("manager@demo.qorvane.test");
  open(QSize(900, 900));
  ASSERT_EQ(room->view(), BriefingRoomScreen::View::stacked);
  auto* surface = shown<BriefingBoardSurface>(QStringLiteral("phone-slide"));
  ASSERT_NE(surface, nullptr);
  ASSERT_GE(state().deck().shown().size(), 4);
  auto* outgoing = surface->findChild<QWidget*>(QStringLiteral("cross-fade-outgoing"));
  ASSERT_NE(outgoing, nullptr);
  const QorCrossFade& change = surface->slideChange();
  setPlatformReduceMotionForTesting(std::optional<bool>(false));
  for (const int step : {1, 1, -1}) {
    SCOPED_TRACE(step);
    const QString before = surface->slideId();
    state().slide(step);
    settle();
    ASSERT_NE(surface->slideId(), before);
    clock.advance(std::chrono::milliseconds(125));
    settle();
    ASSERT_TRUE(change.isRunning()) << "midway";
    EXPECT_TRUE(outgoing->isVisible());
    EXPECT_LT(surface->children().indexOf(outgoing),
              surface->children().indexOf(surface->findChild<QWidget*>(QStringLiteral("briefing-board-page"))))
        << "the outgoing slide stays underneath";
    EXPECT_GT(change.outgoingOpacity(), 0.02);
    EXPECT_LT(change.outgoingOpacity(), 0.98);
    EXPECT_GT(change.incomingOpacity(), 0.02);
    EXPECT_LT(change.incomingOpacity(), 0.98);
    const double width = surface->width();
    EXPECT_GT(change.incomingOffset() * step, 0.0) << "in from the side the deck moved to";
    EXPECT_LT(change.incomingOffset() * step, 0.06 * width);
    EXPECT_GT(change.outgoingOffset() * step, 0.0) << "out the same way";
    EXPECT_LT(change.outgoingOffset() * step, 0.06 * width);
    clock.advance(std::chrono::milliseconds(150));  // the frame after 250 ms
    settle();
    EXPECT_FALSE(change.isRunning()) << "done after 250 ms";
    EXPECT_FALSE(outgoing->isVisible());
    EXPECT_EQ(change.incomingOffset(), 0.0);
    EXPECT_EQ(change.incomingOpacity(), 1.0);
  }
  // Motion reduced while a change runs: the next change is there at once,
  // and so is every later one.
  state().slide(1);
  settle();
  clock.advance(std::chrono::milliseconds(100));
  settle();
  ASSERT_TRUE(change.isRunning());
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  for (const int step : {1, -1}) {
    SCOPED_TRACE(step);
    const QString before = surface->slideId();
    state().slide(step);
    settle();
    EXPECT_NE(surface->slideId(), before);
    EXPECT_FALSE(change.isRunning()) << "at once";
    EXPECT_FALSE(outgoing->isVisible());
  }
}

// A horizontal fling faster than 200 logical px/s steps the deck; a slower one does not.
TEST_F(BriefingRoomScreenTest, ASwipeFasterThan200StepsTheDeck) {
  signInAs("manager@demo.qorvane.test");
  open(QSize(1400, 900));
  state().slide(1);  // off the board slide: swipes count
  ASSERT_TRUE(briefingroom::swipesSlides(state()));
  struct Case {
    double velocity;
    int step;
  };
  for (const Case& c : {Case{200, 0}, Case{-200, 0}, Case{-201, 1}, Case{201, -1}}) {
    const int before = state().deck().current();
    briefingroom::swipe(state(), c.velocity);
    EXPECT_EQ(state().deck().current() - before, c.step) << c.velocity;
  }
  state().setInkMode(InkMode::pen);
  EXPECT_FALSE(briefingroom::swipesSlides(state())) << "ink is never read as a swipe";
}

// Enter on the bench lifts its rider there and, with the rider lifted, drops
// it on the focused zone: it does not walk on to the next bench rider.
// "Show the board large" in the column shows no big screen there, and the
// board is large once the window is wide.
TEST_F(BriefingRoomScreenTest, EnterOnTheBenchLiftsAndDropsWithoutWalkingTheBench) {
  signInAs("manager@demo.qorvane.test");
  open(QSize(900, 900));
  const QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
  const QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  ASSERT_TRUE(state().onKey(left));  // the bench
  const QStringList bench = state().board()->benchRiders();
  ASSERT_EQ(bench.size(), 2) << "Dario and Felix; Ben is the reserve";
  ASSERT_TRUE(state().onKey(enter));
  EXPECT_EQ(state().armedId(), std::optional<QString>(bench[0]));
  ASSERT_TRUE(state().onKey(enter));
  settle();
  EXPECT_NE(state().armedId(), std::optional<QString>(bench[1])) << "no walk to the next bench rider";
  EXPECT_EQ(state().board()->benchRiders(), bench) << "dropped where it was";

  click(QStringLiteral("board-focus"));
  settle();
  EXPECT_TRUE(state().bigScreen());
  EXPECT_EQ(shown(QStringLiteral("big-screen")), nullptr) << "no big screen in the column";
  window->resize(1400, 900);
  settle();
  EXPECT_EQ(room->view(), BriefingRoomScreen::View::wide);
  EXPECT_NE(shown(QStringLiteral("big-screen")), nullptr);
}

// Replaying the saved briefing over unsaved line-up changes asks first.
TEST_F(BriefingRoomScreenTest, AReplayOverUnsavedChangesAsksFirst) {
  signInAs("manager@demo.qorvane.test");
  open(QSize(1400, 900));
  ASSERT_TRUE(liveReady());
  run(state().drop(QStringLiteral("50000000-0000-4000-8000-000000000001"), StarterZone{5}));
  ASSERT_TRUE(state().dirty());
  auto passDialog = [&] {
    clock.advance(std::chrono::milliseconds(500));
    settle();
  };
  startDetached(state().openReplay());
  passDialog();
  click(QStringLiteral("unsaved-keep"));
  passDialog();
  EXPECT_FALSE(state().replay().has_value());
  EXPECT_TRUE(state().dirty()) << "the edit stays";

  startDetached(state().openReplay());
  passDialog();
  click(QStringLiteral("unsaved-discard"));
  ASSERT_TRUE(waitFor([&] { return state().replay().has_value(); }));
  settle();
  EXPECT_FALSE(state().dirty());
  EXPECT_FALSE(state().interaction(true).has_value() && state().data()->editable) << "the replay's board is read-only";
  EXPECT_NE(shown(QStringLiteral("replay-chip")), nullptr);
}

// A line-up board that could not be read leaves the room read-only with the
// reason, and "Reload" reads it again.
TEST_F(BriefingRoomScreenTest, ABoardThatCouldNotBeReadOffersReload) {
  signInAs("manager@demo.qorvane.test");
  FakeFault fault;
  fault.kind = FakeFault::Kind::Error;
  fault.pathPrefix = QStringLiteral("/rest/v1/rpc/fn_team_stage_lineup");
  fault.status = 500;
  fault.body = R"({"code":"XX000","message":"boom"})";
  backend.addFault(fault);
  open(QSize(1400, 900));
  ASSERT_TRUE(state().data().has_value());
  EXPECT_FALSE(state().data()->editable);
  EXPECT_EQ(state().data()->reason, QStringLiteral("Could not load the line-up board."));
  backend.clearFaults();
  click(QStringLiteral("briefing-reload"));
  ASSERT_TRUE(waitFor([&] { return state().data() && state().data()->editable; }));
}

}  // namespace
}  // namespace qor::test
