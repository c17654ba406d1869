// The deck self-test: presses that the deck service delivers on the user's
// own deck channel show newest first with their arrival time and lag; what
// is not a usable press is dropped; signed out nothing is joined; a failed
// channel offers Retry.
#include "app/features/race_radio/screens/deck_selftest_screen.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/race_calls/services/deck_api.h"
#include "app/features/race_calls/services/deck_me_channel.h"
#include "lib/backend/backend_client.h"
#include "lib/backend/functions_client.h"
#include "lib/backend/realtime_client.h"
#include "lib/backend/realtime_socket.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/fake_backend/fake_deck.h"

#include <QCryptographicHash>
#include <QJsonArray>

namespace qor {
namespace test {
namespace {

// The text keeps its own zone, so the "Z" and "+02:00" forms of one instant compare equal.
QDateTime at(const char* iso) {
  return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
}

// Every case is read at 12:00:10.000Z, and the lag is that moment minus the payload's time. So
// 12:00:09.250Z gives 750 ms, and 14:00:09.250+02:00 is the same instant and gives 750 too. A time
// two seconds ahead gives 0, not -2000.
TEST(DeckTestPressTest, FromPayload) {
  const QDateTime now = at("2026-05-01T12:00:10.000Z");
  struct Case {
    const char* name;
    QJsonObject payload;
    std::optional<QString> label;  // none: ignored
    // None when the payload carries no time; such a press is still accepted.
    std::optional<qint64> lag;
  };
  // Three emoji held together by two joiners, 8 UTF-16 units in all. After 59 letters it is the
  // 60th character and must stay whole while "bc" goes. A cut at 60 units would leave half of a
  // surrogate pair.
  const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");  // one grapheme
  const Case cases[] = {
      {"spaces only", {{"label", "   "}}, std::nullopt, std::nullopt},
      {"no label", {{"at", "2026-05-01T12:00:09Z"}}, std::nullopt, std::nullopt},
      {"label not text", {{"label", 5}}, std::nullopt, std::nullopt},
      {"no time", {{"label", "ATTACK"}}, QStringLiteral("ATTACK"), std::nullopt},
      {"iso", {{"label", "GO"}, {"at", "2026-05-01T12:00:09.250Z"}}, QStringLiteral("GO"), 750},
      {"iso with offset", {{"label", "GO"}, {"at", "2026-05-01T14:00:09.250+02:00"}}, QStringLiteral("GO"), 750},
      {"epoch ms",
       {{"label", "GO"}, {"at", double(at("2026-05-01T12:00:09.250Z").toMSecsSinceEpoch())}},
       QStringLiteral("GO"),
       750},
      {"future", {{"label", "GO"}, {"at", "2026-05-01T12:00:12Z"}}, QStringLiteral("GO"), 0},
      {"75 characters", {{"label", QString(75, u'x')}}, QString(60, u'x'), std::nullopt},
      {"cut between graphemes",
       {{"label", QString(QString(59, u'a') + family + QStringLiteral("bc"))}},
       QString(QString(59, u'a') + family),
       std::nullopt},
      {"rid not text", {{"label", "GO"}, {"rid", 4}}, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<DeckTestPress> p = DeckTestPress::fromPayload(c.payload, now);
    // An assertion, because the checks below dereference both the press and the expected label.
    ASSERT_EQ(p.has_value(), c.label.has_value()) << c.name;
    if (!p) continue;
    EXPECT_EQ(p->label, *c.label) << c.name;
    EXPECT_EQ(p->lagMs, c.lag) << c.name;
    EXPECT_EQ(p->receivedAt, now) << c.name;
  }
}

// A channel that reports what the test says.
class ScriptedDeckMeChannel : public DeckMeChannel {
 public:
  // The counter is a local variable of the test. The channel borrows it and writes to it in join()
  // alone.
  explicit ScriptedDeckMeChannel(int* joins) : joins_(joins) {}
  // Both statuses arrive before join() returns, so the screen has to cope with callbacks made
  // during its own call. The event callback is dropped: no press can come through this channel.
  void join(EventCallback, StatusCallback onStatus, QString) override {
    ++*joins_;
    onStatus(RaceCallFeedStatus::connecting);
    onStatus(RaceCallFeedStatus::unavailable);
  }
  QCoro::Task<> leave() override { co_return; }

 private:
  int* joins_;
};

class DeckSelfTestScreenTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    // Set before a screen can join a channel, so that the first connection already uses the test's
    // socket library.
    backend::realtime_socket::setLibraryForTesting(QStringLiteral(QOR_TEST_REALTIME_SOCKET_LIBRARY));
    ViewWindowTest::SetUp();
    loadDemoLeague();
    openWindow({900, 900});
  }
  void TearDown() override {
    // The window goes first, while the backend is still there for whatever the closing screen has
    // to finish. Channels left over are removed next, and the demo league goes after them.
    closeWindow();
    settle();
    run(SupabaseService::client().realtime().removeAllChannels());
    settle();
    leaveDemoLeague();
    // The palette is global, and the width test ends on the light one.
    QorColors::activate(QorPalette::dark());
    ViewWindowTest::TearDown();
  }
  // Returns once the channel is live, because a press pushed earlier could find no listener. A
  // failed assertion leaves this helper alone, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
  void openAsManager() {
    signInAs("manager@demo.qorvane.test");
    userId = currentDeckUserId().value_or(QString());
    screen = place(new DeckSelfTestScreen);
    ASSERT_TRUE(waitUntil([&] { return screen->status() == RaceCallFeedStatus::live; }));
    settle();
  }
  // Waits for the number of presses to change, but does not fail if it stays the same; the caller
  // checks the result. With a full list a new press replaces the oldest, the number stays equal
  // and the wait runs to its limit.
  void press(const QJsonObject& payload) {
    const qsizetype before = screen->presses().size();
    pushFakeDeckSelfTest(backend, userId, payload);
    waitUntil([&] { return screen->presses().size() != before; }, 2000);
    settle();
  }
  // A row that is not shown gives an invalid colour, so a comparison with a palette colour fails
  // instead of crashing.
  QColor lagColour(int row) const {
    auto* line = shown<QorTextLine>(QStringLiteral("deck-test-press-%1-lag").arg(row));
    return line ? line->color() : QColor();
  }

  QString userId;
  DeckSelfTestScreen* screen = nullptr;
};

TEST_F(DeckSelfTestScreenTest, PressesOfThePairedDeckShowNewestFirstWithTheirLag) {
  ASSERT_NO_FATAL_FAILURE(openAsManager());
  EXPECT_EQ(textOf("deck-test-title"), "Test my deck");
  EXPECT_EQ(textOf("deck-test-prompt"), "Press any QOR key on your Stream Deck");
  EXPECT_EQ(textOf("deck-test-status"), "Listening \u2014 every press shows here with its round trip.");
  EXPECT_EQ(shown("deck-test-retry"), nullptr);
  EXPECT_NE(shown("deck-test-empty"), nullptr);

  // Counted back from the test's clock, the same clock that the expected arrival time is read
  // from, so the lag can be checked to the millisecond.
  const QString sent = clock.nowDateTime().toUTC().addMSecs(-1000).toString(Qt::ISODateWithMs);
  press({{"label", "ATTACK"}, {"at", sent}, {"rid", "p1"}});
  ASSERT_EQ(screen->presses().size(), 1);
  EXPECT_EQ(shown("deck-test-empty"), nullptr);
  EXPECT_EQ(textOf("deck-test-caption"), "PRESSES \u00b7 NEWEST FIRST");
  EXPECT_EQ(textOf("deck-test-press-0-label"), "ATTACK");
  EXPECT_EQ(textOf("deck-test-press-0-lag"), "1000 ms");
  // 1000 ms is the last value in the good colour; the press sent 1001 ms ago below gets the
  // warning colour.
  EXPECT_EQ(lagColour(0), QorColors::success());
  EXPECT_EQ(textOf("deck-test-press-0-at"), clock.nowDateTime().toLocalTime().toString("HH:mm:ss"));

  // The same press again, a "select" and a press without a label add nothing.
  pushFakeDeckSelfTest(backend, userId, {{"label", "ATTACK"}, {"at", sent}, {"rid", "p1"}});
  // Sent on the same topic as the presses, so the event name is what tells it apart.
  backend.realtime().broadcastPrivate(QStringLiteral("realtime:deck-me:") + userId, QStringLiteral("select"),
                                      QJsonObject{{"label", "rider"}, {"rk", "r1"}});
  pushFakeDeckSelfTest(backend, userId, {{"label", "  "}});
  // This press follows the three ignored messages. Once it shows, a total of 2 proves that none of
  // them was added. They are pushed without press(), which would wait for a change that must not
  // come.
  press({{"label", "EASY"}, {"at", clock.nowDateTime().toUTC().addMSecs(-1001).toString(Qt::ISODateWithMs)}});
  EXPECT_EQ(screen->presses().size(), 2);
  EXPECT_EQ(textOf("deck-test-press-0-label"), "EASY");
  EXPECT_EQ(lagColour(0), QorColors::warning());
  // Without a time there is no lag to judge: a dash stands in its place, in the good colour.
  press({{"label", "SIT IN"}});
  EXPECT_EQ(textOf("deck-test-press-0-lag"), "\u2014");
  EXPECT_EQ(lagColour(0), QorColors::success());
  EXPECT_EQ(textOf("deck-test-press-2-label"), "ATTACK");

  // Three presses are listed already, so 18 more make 21 for 20 rows. ATTACK, the oldest, drops
  // out; EASY becomes the last row, at index 19.
  for (int i = 0; i < 18; ++i) press({{"label", QStringLiteral("KEY %1").arg(i)}});
  ASSERT_EQ(screen->presses().size(), DeckSelfTestScreen::kMaxPresses);
  EXPECT_EQ(textOf("deck-test-press-0-label"), "KEY 17");
  EXPECT_EQ(textOf("deck-test-press-19-label"), "EASY");
  EXPECT_EQ(shown("deck-test-press-20"), nullptr);
}

TEST_F(DeckSelfTestScreenTest, TheListFitsEveryWidthInBothPalettes) {
  ASSERT_NO_FATAL_FAILURE(openAsManager());
  press({{"label", "ATTACK"}, {"at", clock.nowDateTime().toUTC().addMSecs(-180).toString(Qt::ISODateWithMs)}});
  // Seventy wide letters are cut to 60 characters, which still makes a label long enough to push
  // the lag towards the edge.
  press(
      {{"label", QString(70, u'W')}, {"at", clock.nowDateTime().toUTC().addMSecs(-2400).toString(Qt::ISODateWithMs)}});
  press({{"label", "SIT IN"}});
  for (const int width : {600, 900, 1400}) {
    for (const bool dark : {true, false}) {
      QorColors::activate(dark ? QorPalette::dark() : QorPalette::light());
      window->resize(width, 700);
      settle();
      grabAsShown(QStringLiteral("deck_test_%1_%2").arg(width).arg(dark ? "dark" : "light"));
      for (int i = 0; i < 3; ++i) {
        QWidget* lag = shown(QStringLiteral("deck-test-press-%1-lag").arg(i));
        ASSERT_NE(lag, nullptr);
        // The lag's right edge, measured in window coordinates, must lie within the window's
        // width.
        EXPECT_LE(lag->mapTo(window.get(), QPoint(lag->width(), 0)).x(), width) << width;
      }
    }
  }
}

// The deck plugin reports a press with the deck's own key; the backend puts
// it on the key owner's channel.
TEST_F(DeckSelfTestScreenTest, ADeckReportsAPressWithItsKey) {
  ASSERT_NO_FATAL_FAILURE(openAsManager());
  // The table gets the first 14 characters as the prefix and the SHA-256 digest in hex; the key
  // itself travels in the request header.
  const QByteArray secret = "qorrc_deckselftest_0123456789";
  QJsonArray keys = backend.table(QStringLiteral("race_call_keys"));
  keys.append(QJsonObject{
      {"id", "3e000000-0000-4000-8000-000000000099"},
      {"rider_id", userId},
      {"prefix", "qorrc_deckself"},
      {"key_hash", QString::fromLatin1(QCryptographicHash::hash(secret, QCryptographicHash::Sha256).toHex())},
      {"label", "Desk deck"},
      {"kind", "streamdeck"},
      {"scope", "send"},
      {"created_at", "2026-01-01T00:00:00+00:00"},
      {"expires_at", clock.nowDateTime().toUTC().addDays(30).toString(Qt::ISODate)},
      {"revoked_at", QJsonValue::Null}});
  backend.setTable(QStringLiteral("race_call_keys"), keys);
  net::HttpHeaders wrong{{"x-qor-deck-key", "qorrc_other"}};
  // The unknown key is tried first. If its press were delivered all the same, the list would not
  // hold exactly one press, labelled GO, at the end.
  EXPECT_ANY_THROW(run(SupabaseService::client().functions().invoke(QStringLiteral("deck-api/deck/selftest"),
                                                                    QJsonObject{{"label", "GO"}}, wrong)));
  net::HttpHeaders right{{"x-qor-deck-key", secret}};
  run(SupabaseService::client().functions().invoke(QStringLiteral("deck-api/deck/selftest"),
                                                   QJsonObject{{"label", "GO"}, {"rid", "k1"}}, right));
  ASSERT_TRUE(waitUntil([&] { return screen->presses().size() == 1; }));
  settle();
  EXPECT_EQ(textOf("deck-test-press-0-label"), "GO");
}

// The scripted channel would report itself unavailable as soon as it was joined and so bring up
// Retry. The missing button and the count of 0 both show that it was left alone.
TEST_F(DeckSelfTestScreenTest, SignedOutNothingIsJoined) {
  int joins = 0;
  screen = place(new DeckSelfTestScreen(std::make_unique<ScriptedDeckMeChannel>(&joins)));
  settle();
  EXPECT_EQ(textOf("deck-test-status"), "Sign in to test your deck.");
  EXPECT_EQ(shown("deck-test-retry"), nullptr);
  EXPECT_NE(shown("deck-test-empty"), nullptr);
  EXPECT_EQ(joins, 0);
}

TEST_F(DeckSelfTestScreenTest, AFailedChannelOffersRetry) {
  signInAs("manager@demo.qorvane.test");
  int joins = 0;
  screen = place(new DeckSelfTestScreen(std::make_unique<ScriptedDeckMeChannel>(&joins)));
  settle();
  EXPECT_EQ(joins, 1);
  EXPECT_EQ(textOf("deck-test-status"), "Live test unavailable");
  // Retry joins the same channel object again, which takes the count from 1 to 2. It fails the
  // same way, so the button has to be offered once more.
  click(QStringLiteral("deck-test-retry"));
  settle();
  EXPECT_EQ(joins, 2);
  EXPECT_NE(shown("deck-test-retry"), nullptr);
}

}  // namespace
}  // namespace test
}  // namespace qor
