// The demo league's briefing as tools/run serves it to a rider alone: the
// local backend plays his team's manager, Mara,, who presents stage 4's briefing
// with a quick poll open. The rider sees the poll, answers, and his presence
// on the briefing's channel carries the answer. A manager some client is
// signed in as is not played.
#include "app/core/backend/supabase_service.h"
#include "app/features/briefing_room/live/briefing_live_controller.h"
#include "app/features/briefing_room/live/briefing_live_service.h"
#include "app/features/briefing_room/live/briefing_poll.h"
#include "app/features/briefing_room/room/briefing_room_screen.h"
#include "lib/backend/backend_client.h"
#include "lib/backend/realtime_socket.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/fake_backend/fake_briefing_live.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QLabel>

namespace qor::test {
namespace {

using namespace std::chrono_literals;

const QString kStage4 = QStringLiteral("40000000-0000-4000-8000-000000000004");
const QString kTomas = QStringLiteral("60000000-0000-4000-8000-000000000002");
const QString kChannel = QStringLiteral(
    "realtime:briefing:stage:40000000-0000-4000-8000-000000000004:30000000-0000-4000-8000-000000000001:briefing");

class BriefingRoomDemoPollTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    backend::realtime_socket::setLibraryForTesting(QStringLiteral(QOR_TEST_REALTIME_SOCKET_LIBRARY));
    ViewWindowTest::SetUp();
    loadDemoLeague();
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
    scheduleFakeBriefingPollDemo(backend);
  }
  void TearDown() override {
    room = nullptr;
    closeWindow();
    settle();
    run(SupabaseService::client().realtime().removeAllChannels());
    settle();
    setPlatformReduceMotionForTesting(std::nullopt);
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  void openRiderRoom() {
    signInAs("rider@demo.qorvane.test");
    openWindow(QSize(900, 800));
    room = place(new BriefingRoomScreen(RaceDayKind::stage, kStage4));
    ASSERT_TRUE(waitFor([&] { return room->state().live() && room->state().live()->context().has_value(); }));
    ASSERT_TRUE(waitFor([&] { return backend.realtime().subscriberCount(kChannel) > 0; }));
    settle();
  }
  BriefingLiveController& live() { return *room->state().live(); }
  // Tomas's presence on the briefing's channel as the backend holds it.
  QJsonObject riderPresence() {
    const QJsonArray metas =
        backend.realtime().presenceState(kChannel).value(kTomas).toObject().value(QStringLiteral("metas")).toArray();
    return metas.isEmpty() ? QJsonObject() : metas.last().toObject();
  }

  BriefingRoomScreen* room = nullptr;
};

TEST_F(BriefingRoomDemoPollTest, TheDemoManagerPresentsAPollTheRiderAnswersThroughHisPresence) {
  openRiderRoom();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(waitFor([&] { return live().followingSomeone(); }));
  EXPECT_EQ(live().live().presenterName(), std::optional<QString>(QStringLiteral("Mara Lind")));

  ASSERT_TRUE(waitFor([&] { return shown<QAbstractButton>(QStringLiteral("poll-answer-0")) != nullptr; }));
  QWidget* card = shown(QStringLiteral("poll-card"));
  ASSERT_NE(card, nullptr);
  QStringList texts;
  for (const QLabel* label : card->findChildren<QLabel*>()) texts << label->text();
  EXPECT_TRUE(texts.contains(QStringLiteral("Ready for tonight's stage?"))) << texts.join(u'|').toStdString();
  // Two to four answers.
  EXPECT_NE(shown(QStringLiteral("poll-answer-1")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("poll-answer-4")), nullptr);
  const QString pollId = live().poll()->id;

  shown<QAbstractButton>(QStringLiteral("poll-answer-1"))->click();
  ASSERT_TRUE(waitFor([&] { return riderPresence().value(QStringLiteral("a")) == QJsonValue(1); }));
  EXPECT_EQ(riderPresence().value(QStringLiteral("poll")).toString(), pollId);
  // The tally counts presence: the presenter is there, and the rider's answer.
  ASSERT_TRUE(waitFor([&] {
    const std::optional<PollTally> tally = live().pollTally();
    return tally && tally->counts.size() == 3 && tally->counts[1] == 1;
  }));
  EXPECT_EQ(live().pollTally()->present, 2);
}

TEST_F(BriefingRoomDemoPollTest, AManagerSignedInOnAClientIsNotPlayed) {
  const std::optional<FakeUser> manager = backend.auth().userByEmail(QStringLiteral("manager@demo.qorvane.test"));
  ASSERT_TRUE(manager.has_value());
  backend.auth().createSession(manager->id);
  openRiderRoom();
  ASSERT_FALSE(HasFatalFailure());
  clock.advance(2s);
  settle();
  EXPECT_FALSE(live().followingSomeone());
  EXPECT_EQ(shown(QStringLiteral("poll-card")), nullptr);
}

// The manager signs in while the demo presents as her: opening the briefing
// hands it back to her, with nobody presenting and her demo presence gone.
TEST_F(BriefingRoomDemoPollTest, TheManagerWhoSignsInTakesTheBriefingBack) {
  openRiderRoom();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("poll-card")) != nullptr; }));
  const QString mara = QStringLiteral("60000000-0000-4000-8000-000000000001");
  ASSERT_TRUE(backend.realtime().presenceState(kChannel).contains(mara));

  signInAs("manager@demo.qorvane.test");
  const std::optional<BriefingContext> context =
      run(SupabaseBriefingLiveApi().context(RaceDayKind::stage, kStage4, QStringLiteral("briefing")), &clock);
  ASSERT_TRUE(context.has_value());
  EXPECT_TRUE(context->presenter);
  EXPECT_FALSE(context->presenting);
  EXPECT_FALSE(backend.realtime().presenceState(kChannel).contains(mara));
}

}  // namespace
}  // namespace qor::test
