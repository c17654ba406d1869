// Two briefing rooms of stage 4 against the local backend, each on a backend
// client of its own: the manager Mara presents from hers, the rider Tomas
// follows in his. Slides, ink, lights and a poll reach the rider; his hand
// reaches the presenter. After the race the debrief mail goes out once.
#include "app/core/backend/supabase_service.h"
#include "app/features/briefing_room/live/briefing_live_controller.h"
#include "app/features/briefing_room/live/briefing_live_service.h"
#include "app/features/briefing_room/room/briefing_room_screen.h"
#include "app/features/briefing_room/room/briefing_room_views.h"
#include "app/features/briefing_room/scene/bus_plates.h"
#include "app/features/briefing_room/scene/photo_bus_scene.h"
#include "app/features/briefing_room/scene/photo_scene_painters.h"
#include "app/features/briefing_room/scene/step_in_layer.h"
#include "app/features/briefing_room/widgets/briefing_slide_view.h"
#include "app/features/briefing_room/widgets/whiteboard.h"
#include "app/features/briefing_room/services/briefing_room_service.h"
#include "lib/backend/backend_client.h"
#include "lib/backend/realtime_socket.h"
#include "lib/ui/reduce_motion.h"
#include "lib/deck/shared_deck_hub.h"
#include "lib/base/secret_store.h"
#include "tests/app/features/briefing_room/room/rider_room_support.h"
#include "tests/app/features/layout_checks.h"
#include "tests/app/features/view_window_fixture.h"

#include <QJsonArray>
#include <QTest>

namespace qor::test {
namespace {

const QString kStage4 = QStringLiteral("40000000-0000-4000-8000-000000000004");
const QString kTomas = QStringLiteral("60000000-0000-4000-8000-000000000002");

class BriefingRoomLiveTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    backend::realtime_socket::setLibraryForTesting(QStringLiteral(QOR_TEST_REALTIME_SOCKET_LIBRARY));
    ViewWindowTest::SetUp();
    loadDemoLeague();
    // The bus stands still: its motion would repaint it on every virtual frame.
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
  }
  void TearDown() override {
    managerRoom = nullptr;
    rider.closeWindow();
    closeWindow();
    settle();
    if (rider.client) run(rider.client->realtime().removeAllChannels());
    run(SupabaseService::client().realtime().removeAllChannels());
    settle();
    rider.liveApi.reset();
    rider.client.reset();
    setPlatformReduceMotionForTesting(std::nullopt);
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }

  // Tomas loads his view of the briefing through the app, before Mara signs
  // in there, and then signs in on a client of his own.
  void openRooms() {
    signInAs("rider@demo.qorvane.test");
    std::optional<BriefingData> data = run(SupabaseBriefingRoomApi().load(RaceDayKind::stage, kStage4), &clock);
    ASSERT_TRUE(data.has_value());
    ASSERT_FALSE(data->editable);
    rider.signIn(backend.url(), *data, [this](auto task) { run(std::move(task)); });
    signInAs("manager@demo.qorvane.test");
    openWindow(QSize(1400, 900));
    managerRoom = place(new BriefingRoomScreen(RaceDayKind::stage, kStage4));
    rider.open(RaceDayKind::stage, kStage4, QSize(900, 800));
    riderRoom = rider.room;
    ASSERT_TRUE(waitFor([&] { return contextOf(managerRoom) && contextOf(riderRoom); }));
    settle();
  }
  static bool contextOf(BriefingRoomScreen* room) {
    return room->state().live() && room->state().live()->context().has_value();
  }
  BriefingLiveController& managerLive() { return *managerRoom->state().live(); }
  BriefingLiveController& riderLive() { return *riderRoom->state().live(); }
  template <class W = QWidget>
  W* inRider(const QString& name) const {
    return findShown<W>(rider.window.get(), name);
  }
  // A sheet's way in and out run on the virtual clock.
  void passSheet() {
    clock.advance(std::chrono::milliseconds(500));
    settle();
  }
  // The presenter starts a quick poll from its first preset.
  void startFirstPresetPoll() {
    click(QStringLiteral("poll-start"));
    passSheet();
    QWidget* preset = shown(QStringLiteral("poll-preset-0"));
    ASSERT_NE(preset, nullptr);
    QTest::mouseClick(preset, Qt::LeftButton, {}, preset->rect().center());
    passSheet();
  }

  RiderRoom rider;
  BriefingRoomScreen* managerRoom = nullptr;
  BriefingRoomScreen* riderRoom = nullptr;
};

TEST_F(BriefingRoomLiveTest, TheRiderFollowsThePresentersSlidesInkLightsAndPollAndRaisesAHand) {
  openRooms();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(managerLive().context()->presenter);
  EXPECT_FALSE(riderLive().context()->presenter);
  EXPECT_EQ(inRider(QStringLiteral("briefing-present")), nullptr) << "riders do not present";

  // Mara presents, without a Discord post.
  click(QStringLiteral("briefing-present"));
  passSheet();
  click(QStringLiteral("present-start"));
  passSheet();
  ASSERT_TRUE(waitFor([&] { return managerLive().presentingMe(); }));
  ASSERT_TRUE(waitFor([&] { return riderLive().followingSomeone(); }));
  EXPECT_TRUE(managerRoom->state().lastSnack().startsWith(QStringLiteral("Presenting")));
  settle();
  EXPECT_FALSE(enabled(QStringLiteral("briefing-present")));
  ASSERT_TRUE(waitFor([&] { return inRider(QStringLiteral("briefing-live-chip")) != nullptr; }));
  // A rider who may not edit the line-up sees the presenter's, read-only.
  ASSERT_TRUE(waitFor([&] {
    clock.advance(std::chrono::milliseconds(200));
    return !riderRoom->state().followedLineup().isEmpty();
  }));
  EXPECT_FALSE(riderRoom->state().data()->editable);
  EXPECT_EQ(riderRoom->state().board()->model().draft().starters.size(),
            managerRoom->state().board()->model().draft().starters.size());

  // Her next slide shows in his room.
  click(QStringLiteral("slide-next"));
  const QString slide = managerRoom->state().currentSlide().id;
  ASSERT_TRUE(waitFor([&] { clock.advance(std::chrono::milliseconds(200)); return riderRoom->state().currentSlide().id == slide; }));
  // Her ink on that slide, and her lights.
  InkStroke stroke;
  stroke.id = QStringLiteral("s1");
  stroke.tool = InkTool::pen;
  stroke.points = {QPointF(0.1, 0.1), QPointF(0.5, 0.5)};
  managerLive().addInk(slide, stroke);
  managerRoom->state().setLights(managerRoom->state().lights().withCinema(true));
  ASSERT_TRUE(waitFor([&] {
    clock.advance(std::chrono::milliseconds(200));
    return !riderRoom->state().inkOf(slide).isEmpty() && riderRoom->state().lights().cinema();
  }));

  // A quick poll: he answers, she sees the answer come in.
  startFirstPresetPoll();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(waitFor([&] { return inRider<QAbstractButton>(QStringLiteral("poll-answer-0")) != nullptr; }));
  inRider<QAbstractButton>(QStringLiteral("poll-answer-0"))->click();
  ASSERT_TRUE(waitFor([&] {
    const std::optional<PollTally> tally = managerLive().pollTally();
    return tally && !tally->counts.isEmpty() && tally->counts[0] == 1;
  }));

  // He raises his hand; it reaches her queue.
  QWidget* hand = inRider(QStringLiteral("live-hand"));
  ASSERT_NE(hand, nullptr);
  QTest::mouseClick(hand, Qt::LeftButton, {}, hand->rect().center());
  ASSERT_TRUE(waitFor([&] {
    for (const HandEntry& h : managerLive().live().board().hands)
      if (h.rk == kTomas) return true;
    return false;
  }));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("hand-") + kTomas) != nullptr; }));

  // She stops; his room is a plain room again.
  click(QStringLiteral("briefing-stop"));
  ASSERT_TRUE(waitFor([&] { return !riderLive().followingSomeone(); }));
}

// With the photo strip of the column, the bus's board is a whiteboard to look
// at under the race's title and start, in both rooms, while the column's
// board below shows the presenter's slide 3 and the whiteboard again when
// she goes back to it.
TEST_F(BriefingRoomLiveTest, TheColumnsBusShowsTheWhiteboardAndTheColumnThePresentersSlide) {
  registerBusPlatePrograms();
  registerBusStepInProgram();
  registerPlateLogosProgram();
  BusPlates::resetForTesting();
  openRooms();
  ASSERT_FALSE(HasFatalFailure());
  window->resize(900, 900);
  rider.window->resize(900, 900);
  settle();
  ASSERT_TRUE(waitFor([&] { return managerRoom->state().phonePlates() && riderRoom->state().phonePlates(); }));
  settle();
  click(QStringLiteral("briefing-present"));
  passSheet();
  click(QStringLiteral("present-start"));
  passSheet();
  ASSERT_TRUE(waitFor([&] { return managerLive().presentingMe() && riderLive().following(); }));
  while (managerRoom->state().deck().current() > 0) managerRoom->state().slide(-1);
  settle();
  for (int i = 0; i < 2; ++i) {
    click(QStringLiteral("slide-next"));
    passSheet();
  }
  ASSERT_EQ(managerRoom->state().deck().current(), 2);
  const QString third = managerRoom->state().currentSlide().id;
  ASSERT_NE(third, QStringLiteral("board"));
  ASSERT_TRUE(waitFor([&] {
    clock.advance(std::chrono::milliseconds(200));
    return riderRoom->state().currentSlide().id == third;
  }));
  settle();
  const struct {
    QWidget* window;
    const char* name;
  } rooms[] = {{window.get(), "presenter"}, {rider.window.get(), "rider"}};
  const QString start = managerRoom->state().data()->day.startLabel;
  ASSERT_FALSE(start.isEmpty());
  const auto busBoardIsTheWhiteboard = [&](QWidget* in, const char* name) {
    auto* scene = findShown<PhotoBusScene>(in, QStringLiteral("briefing-photo-phone"));
    ASSERT_NE(scene, nullptr) << name;
    auto* bus = dynamic_cast<Whiteboard*>(scene->screenView(QStringLiteral("whiteboard")));
    ASSERT_NE(bus, nullptr) << name << ": the whiteboard, never a slide";
    EXPECT_EQ(bus->setup().subtitle, start) << name << ": the start alone";
    EXPECT_FALSE(bus->setup().interaction.has_value()) << name << ": only to look at";
    EXPECT_FALSE(bool(bus->setup().avatarUrlOf)) << name;
  };
  const auto columnBoard = [](QWidget* in) { return findShown<BriefingBoardSurface>(in, QStringLiteral("phone-slide")); };
  for (const auto& r : rooms) {
    busBoardIsTheWhiteboard(r.window, r.name);
    BriefingBoardSurface* board = columnBoard(r.window);
    ASSERT_NE(board, nullptr) << r.name;
    EXPECT_EQ(board->slideId(), third) << r.name;
    EXPECT_NE(dynamic_cast<BriefingSlideWidget*>(board->content()), nullptr) << r.name << ": the slide in the column";
    grabAsShownToPng(r.window, QStringLiteral("briefing_room_bus_follows_%1").arg(QLatin1String(r.name)),
                     [this] { settle(); });
  }

  managerRoom->state().slide(-1);
  managerRoom->state().slide(-1);
  ASSERT_TRUE(waitFor([&] {
    clock.advance(std::chrono::milliseconds(200));
    return riderRoom->state().deck().current() == 0;
  }));
  settle();
  for (const auto& r : rooms) {
    busBoardIsTheWhiteboard(r.window, r.name);
    BriefingBoardSurface* board = columnBoard(r.window);
    ASSERT_NE(board, nullptr) << r.name;
    EXPECT_NE(dynamic_cast<Whiteboard*>(board->content()), nullptr) << r.name << ": the whiteboard again";
  }
}

// "Stop" keeps its place in the presenter's row as the rider comes and goes:
// the pill before it says "Live · 1" and then "Live" in the column, and
// "Presenting · 1 watching" and then "Presenting · waiting for riders" on
// the bus, at one width each.
TEST_F(BriefingRoomLiveTest, StopKeepsItsPlaceAsRidersComeAndGo) {
  openRooms();
  ASSERT_FALSE(HasFatalFailure());
  window->resize(600, 900);
  settle();
  click(QStringLiteral("briefing-present"));
  passSheet();
  click(QStringLiteral("present-start"));
  passSheet();
  ASSERT_TRUE(waitFor([&] { return managerLive().presentingMe() && riderLive().followingSomeone(); }));
  const auto pill = [&] {
    QWidget* p = shown(QStringLiteral("presenting-pill"));
    return p ? p->accessibleName() : QString();
  };
  const auto stopAt = [&]() -> QRect {
    auto* stop = shown<QAbstractButton>(QStringLiteral("briefing-stop"));
    return stop ? QRect(stop->mapToGlobal(QPoint(0, 0)), stop->size()) : QRect();
  };
  const auto reads = [&](const QString& text) {
    return waitFor([&] {
      clock.advance(std::chrono::milliseconds(200));
      return pill() == text;
    });
  };
  ASSERT_TRUE(reads(QStringLiteral("Live \u00b7 1"))) << pill().toStdString();
  settle();
  const QRect column = stopAt();
  ASSERT_FALSE(column.isNull());
  window->resize(1400, 900);
  settle();
  ASSERT_EQ(pill(), QStringLiteral("Presenting \u00b7 1 watching"));
  const QRect bus = stopAt();
  ASSERT_FALSE(bus.isNull());

  // Tomas closes his room.
  riderRoom = nullptr;
  rider.closeWindow();
  run(rider.client->realtime().removeAllChannels());
  ASSERT_TRUE(reads(QStringLiteral("Presenting \u00b7 waiting for riders"))) << pill().toStdString();
  settle();
  EXPECT_EQ(stopAt(), bus) << "on the bus";
  window->resize(600, 900);
  settle();
  EXPECT_EQ(pill(), QStringLiteral("Live"));
  EXPECT_EQ(stopAt(), column) << "in the column";
}

// The live panels read on the bus in both palettes, each reached by a switch
// at run time as the settings make it: the poll, the raised hands, the ready
// count and the slide bar stand out from what they sit on, and no panel lies
// over the board or its slide bar, in the presenter's room (the bus) and in
// the rider's (the column and the bus).
TEST_F(BriefingRoomLiveTest, TheLivePanelsReadOnTheBusInBothPalettes) {
  openRooms();
  ASSERT_FALSE(HasFatalFailure());
  click(QStringLiteral("briefing-present"));
  passSheet();
  click(QStringLiteral("present-start"));
  passSheet();
  ASSERT_TRUE(waitFor([&] { return managerLive().presentingMe() && riderLive().followingSomeone(); }));
  startFirstPresetPoll();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(waitFor([&] { return inRider(QStringLiteral("live-hand")) && inRider(QStringLiteral("live-ready")); }));
  for (const char* pill : {"live-hand", "live-ready"}) {
    QWidget* w = inRider(QLatin1String(pill));
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
  }
  ASSERT_TRUE(waitFor([&] {
    return shown(QStringLiteral("hand-") + kTomas) && shown(QStringLiteral("poll-results")) &&
           inRider(QStringLiteral("poll-card")) && !managerLive().live().board().ready.isEmpty();
  }));
  settle();

  const struct {
    QWidget* window;
    QSize size;
    QStringList parts;
    const char* name;
  } rooms[] = {
      {window.get(), {1400, 900}, {"poll-results", "hand-queue", "ready-board", "slide-controls"}, "presenter"},
      // The rider's column tall enough to show the slide bar under the board.
      {rider.window.get(), {900, 1900}, {"poll-card", "ready-board", "slide-controls"}, "rider"},
      {rider.window.get(), {1400, 900}, {"poll-card", "ready-board", "slide-controls"}, "rider_bus"},
  };
  // The live panels lie beside the board and its slide bar, never over them.
  const auto overBoard = [](QWidget* room) {
    const auto at = [room](const QWidget* w) { return QRect(w->mapTo(room, QPoint(0, 0)), w->size()); };
    QList<QRect> board;
    for (const char* key : {"briefing-board-surface", "slide-controls"})
      for (QWidget* w : room->findChildren<QWidget*>(QLatin1String(key)))
        if (w->isVisible()) board << at(w);
    QStringList faults;
    for (const char* key : {"poll-results", "poll-card", "hand-queue", "ready-board", "rider-live-bar"})
      for (QWidget* w : room->findChildren<QWidget*>(QLatin1String(key)))
        for (const QRect& r : board)
          if (w->isVisible() && at(w).intersects(r)) faults << QLatin1String(key);
    return faults;
  };
  // Each room in the app's look over its own window, as its app has it.
  for (const auto& room : rooms) {
    room.window->resize(room.size);
    settle();
    AppLook look(room.window);
    int step = 0;
    for (const QorThemeMode mode : {QorThemeMode::light, QorThemeMode::dark, QorThemeMode::light}) {
      look.switchTo(mode);
      clock.advance(std::chrono::milliseconds(400));
      settle();
      const char* palette = mode == QorThemeMode::dark ? "dark" : "light";
      const QImage shot = room.window->grab().toImage();
      for (const QString& part : room.parts) {
        QWidget* w = findShown<QWidget>(room.window, part);
        ASSERT_NE(w, nullptr) << room.name << ": " << part.toStdString();
        ASSERT_TRUE(room.window->rect().contains(QRect(w->mapTo(room.window, QPoint(0, 0)), w->size())))
            << room.name << ": " << part.toStdString() << " in the window";
        EXPECT_EQ(lowContrastTexts(w, room.window, shot), QStringList())
            << room.name << " " << palette << ": " << part.toStdString();
      }
      EXPECT_EQ(overBoard(room.window), QStringList()) << room.name << " " << palette;
      grabToPng(room.window,
                QStringLiteral("briefing_room_live_%1_%2_%3").arg(QLatin1String(room.name)).arg(++step).arg(palette));
    }
  }
}

// "Present now" says what really happened on Discord: the league's bot posts
// "Briefing is live" in the team's #general only for a team on the league's
// live Discord that asked for it, and the room says the team was told
// exactly when that post was made; a team whose Discord row names a server
// the bot has not put it on, or a league whose Discord is not live, is told
// nothing and the room does not say it was.
TEST_F(BriefingRoomLiveTest, PresentNowClaimsADiscordPostOnlyWhenOneWasMade) {
  struct Case {
    const char* what;
    bool teamOnServer;
    bool leagueLive;
    bool post;  // the switch as the manager leaves it
    bool told;
  };
  const QJsonArray teams = backend.table("team_discord");
  const QJsonArray servers = backend.table("discord_server");
  for (const Case c : {Case{"a team the bot has not put on the server", false, true, false, false},
                       Case{"a league whose Discord is not live", true, false, false, false},
                       Case{"a team on the league's live Discord, the post switched off", true, true, false, false},
                       Case{"a team on the league's live Discord", true, true, true, true}}) {
    SCOPED_TRACE(c.what);
    QJsonArray rows = teams;
    for (qsizetype i = 0; i < rows.size(); ++i) {
      QJsonObject row = rows[i].toObject();
      if (!c.teamOnServer) row.insert("guild_id", QJsonValue());
      rows.replace(i, row);
    }
    backend.setTable("team_discord", rows);
    QJsonArray league = servers;
    for (qsizetype i = 0; i < league.size(); ++i) {
      QJsonObject row = league[i].toObject();
      row.insert("live", c.leagueLive);
      league.replace(i, row);
    }
    backend.setTable("discord_server", league);
    backend.setTable("discord_posts", {});

    signInAs("manager@demo.qorvane.test");
    openWindow(QSize(1400, 900));
    managerRoom = place(new BriefingRoomScreen(RaceDayKind::stage, kStage4));
    ASSERT_TRUE(waitFor([&] { return contextOf(managerRoom); }));
    settle();
    click(QStringLiteral("briefing-present"));
    passSheet();
    auto* post = shown<QAbstractButton>(QStringLiteral("present-post"));
    ASSERT_NE(post, nullptr);
    const bool offered = c.teamOnServer && c.leagueLive;
    EXPECT_EQ(post->isEnabled(), offered) << "the switch offers only a post that can be made";
    EXPECT_EQ(post->isChecked(), offered);
    if (post->isChecked() != c.post) click(QStringLiteral("present-post"));
    click(QStringLiteral("present-start"));
    passSheet();
    ASSERT_TRUE(waitFor([&] { return managerLive().presentingMe(); }));
    settle();
    EXPECT_EQ(managerRoom->state().lastSnack(),
              c.told ? QStringLiteral("Presenting \u2014 the team was told on Discord") : QStringLiteral("Presenting"));
    // What the room says was sent, the bot sent: one post in the team's #general, or none.
    const QJsonArray posts = backend.table("discord_posts");
    ASSERT_EQ(posts.size(), c.told ? 1 : 0);
    if (c.told) {
      EXPECT_EQ(posts[0].toObject().value("team_id").toString(),
                QStringLiteral("30000000-0000-4000-8000-000000000001"));
      EXPECT_EQ(posts[0].toObject().value("channel").toString(), QStringLiteral("general"));
      EXPECT_EQ(posts[0].toObject().value("content").toString(), QStringLiteral("Briefing is live"));
    }
    run(managerLive().stop());
    managerRoom = nullptr;
    closeWindow();
    run(SupabaseService::client().realtime().removeAllChannels());
    settle();
  }
}

// Two hours after the start the room is a debrief: the mail is sent once,
// however often "Send to the team" is pressed, and a failed send keeps the text.
TEST_F(BriefingRoomLiveTest, TheDebriefMailGoesOutOnce) {
  clock.advance(std::chrono::hours(3));
  signInAs("manager@demo.qorvane.test");
  openWindow(QSize(1400, 900));
  managerRoom = place(new BriefingRoomScreen(RaceDayKind::stage, kStage4));
  ASSERT_TRUE(waitFor([&] { return contextOf(managerRoom); }));
  settle();
  EXPECT_EQ(managerLive().mode(), QStringLiteral("debrief"));
  EXPECT_EQ(shown<QAbstractButton>(QStringLiteral("briefing-present"))->text(), QStringLiteral("Present debrief"));

  // A failed send keeps what was written.
  FakeFault fault;
  fault.kind = FakeFault::Kind::Error;
  fault.pathPrefix = QStringLiteral("/rest/v1/rpc/fn_send_team_message");
  fault.status = 400;
  fault.body = R"({"code":"P0001","message":"boom"})";
  backend.addFault(fault);
  click(QStringLiteral("debrief-mail"));
  passSheet();
  EXPECT_FALSE(enabled(QStringLiteral("debrief-mail"))) << "one debrief at a time";
  type(QStringLiteral("debrief-mail-text"), QStringLiteral("Well ridden, all of you."));
  click(QStringLiteral("debrief-mail-send"));
  passSheet();
  ASSERT_TRUE(waitFor([&] { return !managerRoom->state().debriefBusy(); }));
  EXPECT_EQ(managerRoom->state().lastSnack(), QStringLiteral("The debrief could not be sent."));
  backend.clearFaults();

  const qsizetype before = rpcRequests("fn_send_team_message").size();
  click(QStringLiteral("debrief-mail"));
  passSheet();
  EXPECT_EQ(shown<QPlainTextEdit>(QStringLiteral("debrief-mail-text"))->toPlainText(),
            QStringLiteral("Well ridden, all of you."));
  type(QStringLiteral("debrief-mail-text"), QStringLiteral("ok"));
  click(QStringLiteral("debrief-mail-send"));
  settle();
  EXPECT_NE(shown(QStringLiteral("debrief-mail-text")), nullptr) << "two characters cannot be sent";
  type(QStringLiteral("debrief-mail-text"), QStringLiteral("Well ridden, all of you."));
  click(QStringLiteral("debrief-mail-send"));
  passSheet();
  ASSERT_TRUE(waitFor([&] { return !managerRoom->state().debriefBusy(); }));
  EXPECT_EQ(rpcRequests("fn_send_team_message").size(), before + 1);
  EXPECT_TRUE(managerRoom->state().lastSnack().startsWith(QStringLiteral("Debrief sent \u00b7 ")));
}

}  // namespace
}  // namespace qor::test
