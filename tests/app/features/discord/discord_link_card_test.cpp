// The Discord link card against the demo league's Discord: linking in the
// browser with the status polled on the app clock, unlinking (and the
// suspended account that keeps its link), the switches and the test message.
#include "app/core/feedback/qor_saved.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/widgets/qor_switch.h"
#include "app/features/discord/views/discord_link_card.h"
#include "app/core/backend/supabase_service.h"
#include "lib/net/http_types.h"
#include "lib/ui/app_lifecycle.h"
#include "lib/ui/clipboard.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/fake_backend/fake_discord.h"

#include <QPushButton>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

const QString kMara = QStringLiteral("60000000-0000-4000-8000-000000000001");
const QString kTomas = QStringLiteral("60000000-0000-4000-8000-000000000002");
const QString kViggo = QStringLiteral("60000000-0000-4000-8000-000000000009");

using Phase = DiscordLinkCard::Phase;

// A browser opening `url`: a plain GET that carries no session; its status and page.
QCoro::Task<std::pair<int, QString>> browse(QUrl url) {
  net::HttpRequest request;
  request.url = std::move(url);
  const net::HttpResponse response = co_await SupabaseService::http().send(std::move(request));
  const QByteArray page = co_await response.readAll();
  co_return std::pair<int, QString>(response.status, QString::fromUtf8(page));
}

// A link service that answers at once, for the checks on the app clock, or
// never (until `hung` completes): the next `hangReads` reads, and the link's
// start while `hangStart` is set.
class ScriptedDiscord final : public SupabaseDiscordService {
 public:
  QCoro::Task<DiscordLinkStatus> myLink() override {
    ++reads;
    if (hangReads > 0) {
      --hangReads;
      const Completer<> gate = hung;
      co_await gate;
    }
    const DiscordLinkStatus answer = status;  // a copy: co_return would move the member out
    co_return answer;
  }
  QCoro::Task<QUrl> beginLink() override {
    ++starts;
    if (hangStart) {
      const Completer<> gate = hung;
      co_await gate;
    }
    co_return QUrl(QStringLiteral("https://example.test/functions/v1/discord-link?start=t"));
  }
  DiscordLinkStatus status;
  int reads = 0;
  int starts = 0;
  int hangReads = 0;
  bool hangStart = false;
  Completer<> hung;
};

class DiscordLinkCardTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    loadDemoLeague();
    openWindow({600, 900});
  }
  void TearDown() override {
    AppLifecycle::instance().setStateForTesting(std::nullopt);
    closeWindow();
    clock.advance(std::chrono::seconds(1));
    QorColors::activate(QorPalette::dark());
    leaveDemoLeague();
    FakeBackendServiceTest::TearDown();
  }
  // The card for a signed-in demo account, its first read answered.
  DiscordLinkCard* open(const char* email, bool opens = true) {
    signInAs(email);
    DiscordLinkCardOptions options;
    options.openUrl = [this, opens](const QUrl& url) {
      opened << url;
      return opens;
    };
    options.onLinked = [this] { ++linkedCalls; };
    card = place(new DiscordLinkCard(std::move(options)));
    EXPECT_TRUE(waitFor([&] { return card->phase() != Phase::loading; }));
    settle();
    return card;
  }
  bool linkedAt(const QString& rider) const {
    for (const QJsonValue& v : backend.table(QStringLiteral("discord_links")))
      if (v.toObject().value("rider_id").toString() == rider) return true;
    return false;
  }
  void resume() {
    AppLifecycle::instance().setStateForTesting(AppLifecycleState::hidden);
    AppLifecycle::instance().setStateForTesting(AppLifecycleState::resumed);
    settle();
  }
  void confirmUnlink(bool yes) {
    click(QStringLiteral("discord-unlink-btn"));
    clock.advance(std::chrono::milliseconds(400));
    settle();
    click(yes ? QStringLiteral("discord-unlink-confirm") : QStringLiteral("discord-unlink-cancel"));
    clock.advance(std::chrono::milliseconds(400));
    ASSERT_TRUE(waitFor([&] { return !card->busy(); }));
    settle();
  }

  DiscordLinkCard* card = nullptr;
  QList<QUrl> opened;
  int linkedCalls = 0;
};

TEST_F(DiscordLinkCardTest, ConnectOpensTheBrowserPollsAndCelebratesTheLink) {
  open("rider@demo.qorvane.test");
  EXPECT_EQ(card->phase(), Phase::notLinked);
  EXPECT_EQ(textOf("discord-status"), QStringLiteral("Team chat, voice and league channels live on the Qorvane Dizuro "
                                                     "Discord server. Link your account once to join your team's "
                                                     "channels."));
  click(QStringLiteral("discord-connect-btn"));
  ASSERT_TRUE(waitFor([&] { return card->phase() == Phase::waiting; }));
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0].path(), QStringLiteral("/functions/v1/discord-link"));
  // The start token the backend issued for Tomas, which alone tells the link page whose link it is.
  const QJsonArray starts = backend.table(QStringLiteral("discord_link_starts"));
  ASSERT_EQ(starts.size(), 1);
  EXPECT_EQ(starts[0].toObject().value("rider_id").toString(), kTomas);
  EXPECT_EQ(QUrlQuery(opened[0]).queryItemValue(QStringLiteral("start"), QUrl::FullyDecoded),
            starts[0].toObject().value("token").toString());
  EXPECT_NE(shown(QStringLiteral("discord-cancel-btn")), nullptr);
  EXPECT_TRUE(card->polling());

  // Not linked yet: the card goes on waiting.
  const qsizetype reads = rpcRequests(QStringLiteral("fn_discord_my_link")).size();
  clock.advance(std::chrono::seconds(3));
  ASSERT_TRUE(waitFor([&] { return rpcRequests(QStringLiteral("fn_discord_my_link")).size() > reads; }));
  settle();
  EXPECT_EQ(card->phase(), Phase::waiting);

  fakeCompleteDiscordLink(backend, kTomas, QStringLiteral("tomas.r"));
  clock.advance(std::chrono::seconds(3));
  ASSERT_TRUE(waitFor([&] { return card->phase() == Phase::linked; }));
  settle();
  EXPECT_EQ(textOf("discord-status"), QStringLiteral("Connected as tomas.r"));
  EXPECT_EQ(linkedCalls, 1);
  EXPECT_TRUE(card->celebrating());
  EXPECT_FALSE(card->polling()) << "the poll timer exists only while waiting";
}

TEST_F(DiscordLinkCardTest, WaitingEndsOnResumeOnCancelOrAfterTenMinutes) {
  ScriptedDiscord api;
  api.status.available = true;
  DiscordLinkCardOptions options;
  options.api = &api;
  options.openUrl = [](const QUrl&) { return true; };
  options.onLinked = [this] { ++linkedCalls; };
  card = place(new DiscordLinkCard(std::move(options)));
  settle();
  ASSERT_EQ(card->phase(), Phase::notLinked);
  const auto connect = [&] {
    click(QStringLiteral("discord-connect-btn"));
    settle();
    ASSERT_EQ(card->phase(), Phase::waiting);
  };
  connect();
  // Checks every 3 s that never see the link: back to "Connect Discord" 600 s after "Connect".
  const int before = api.reads;
  clock.advance(std::chrono::seconds(597));
  settle();
  EXPECT_EQ(api.reads, before + 199);
  EXPECT_EQ(card->phase(), Phase::waiting) << "597 s";
  clock.advance(std::chrono::seconds(3));
  settle();
  EXPECT_EQ(card->phase(), Phase::notLinked) << "600 s";
  EXPECT_FALSE(card->polling());
  clock.advance(std::chrono::seconds(30));
  EXPECT_EQ(api.reads, before + 199) << "no timer left: the limit ends the wait before a read at 600 s";

  connect();
  click(QStringLiteral("discord-cancel-btn"));
  EXPECT_EQ(card->phase(), Phase::notLinked);
  EXPECT_FALSE(card->polling());

  // Coming back from the browser checks at once.
  connect();
  api.status.linked = true;
  resume();
  EXPECT_EQ(card->phase(), Phase::linked);
  EXPECT_EQ(linkedCalls, 1);
  EXPECT_TRUE(card->celebrating());

  // A reconnect finds the old link at once: it waits for the browser to
  // change it, for a resume or for the time limit, uncelebrated then.
  click(QStringLiteral("discord-reconnect-btn"));
  settle();
  ASSERT_EQ(card->phase(), Phase::waiting);
  clock.advance(std::chrono::seconds(3));
  settle();
  EXPECT_EQ(card->phase(), Phase::waiting) << "the link it held before is no news";
  api.status.username = QStringLiteral("new.name");
  clock.advance(std::chrono::seconds(3));
  settle();
  EXPECT_EQ(card->phase(), Phase::linked);
  EXPECT_EQ(linkedCalls, 2);
  click(QStringLiteral("discord-reconnect-btn"));
  settle();
  clock.advance(std::chrono::seconds(600));
  settle();
  EXPECT_EQ(card->phase(), Phase::linked);
  EXPECT_EQ(linkedCalls, 2);
  EXPECT_FALSE(card->polling());
}

// The wait has an end whatever the status reads do: reads that fail, reads
// that never answer, a session that ends meanwhile, a card that goes. Counted
// on the local backend over twenty minutes of the app's clock, each second
// waiting for the replies on their way: never more than one read out, none
// after the limit ten minutes from "Connect", none for a session that ended.
TEST_F(DiscordLinkCardTest, ThePollEndsAtItsLimitWithTheSessionAndWithTheCardWhateverTheReadsDo) {
  const QString reads = QStringLiteral("/rest/v1/rpc/fn_discord_my_link");
  enum class Reads { fail, hang, signedOut, cardGone };
  struct Case {
    const char* name;
    Reads reads;
    qsizetype atMost;  // reads after "Connect"
  };
  const Case cases[] = {
      {"failing reads", Reads::fail, 200},
      // Each read is given up at its 8 s limit and the next tick sends another.
      {"reads that never answer", Reads::hang, 599 / 9 + 1},
      {"the session ended", Reads::signedOut, 0},
      {"the card went", Reads::cardGone, 0},
  };
  const auto pass = [&](std::chrono::seconds total, bool answers) {
    for (std::chrono::seconds t{0}; t < total; ++t) {
      clock.advance(std::chrono::seconds(1));
      // Reads that never answer have no reply to wait for (and those given
      // up wait for a connection once the stalled ones hold them all).
      if (answers) waitUntil([] { return !replyOnItsWay(); });
      pumpEvents();
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open("rider@demo.qorvane.test");
    click(QStringLiteral("discord-connect-btn"));
    ASSERT_TRUE(waitUntil([&] { return card->phase() == Phase::waiting; }));
    if (c.reads == Reads::fail) backend.failWith(reads, 500);
    if (c.reads == Reads::hang) backend.stallReplies(reads);
    if (c.reads == Reads::signedOut) run(SupabaseService::client().auth().signOut());
    if (c.reads == Reads::cardGone) {
      delete card;
      card = nullptr;
    }
    const qsizetype before = backend.requestsTo(reads).size();

    pass(std::chrono::seconds(599), c.reads != Reads::hang);
    const qsizetype outstanding = c.reads == Reads::hang ? backend.stalledCount() : 0;
    EXPECT_LE(outstanding, 599 / 9 + 1) << "one read at a time, each given up at its limit";
    if (card) EXPECT_EQ(card->phase(), c.reads == Reads::signedOut ? Phase::notLinked : Phase::waiting) << "599 s";
    pass(std::chrono::seconds(2), c.reads != Reads::hang);
    if (card) {
      EXPECT_EQ(card->phase(), Phase::notLinked) << "the limit counts from Connect";
      EXPECT_FALSE(card->polling());
    }
    const qsizetype atLimit = backend.requestsTo(reads).size();
    EXPECT_LE(atLimit - before, c.atMost);
    pass(std::chrono::seconds(600), c.reads != Reads::hang);
    EXPECT_EQ(backend.requestsTo(reads).size(), atLimit) << "nothing after the limit";

    backend.clearFaults();
    backend.releaseStalled();
    waitUntil([] { return !replyOnItsWay(); });
    pumpEvents();
    delete card;
    card = nullptr;
  }
}

// A read that never answers holds back neither the wait's later checks (each
// read has its own limit) nor the next wait's (the wait that ends drops the
// read it waited on), and a link start that never answers ends at its own
// limit with "Connect Discord" enabled again.
TEST_F(DiscordLinkCardTest, AReadOrALinkStartThatNeverAnswersEndsAtItsLimit) {
  ScriptedDiscord api;
  api.status.available = true;
  const auto makeCard = [&](int readLimitMs) {
    DiscordLinkCardOptions options;
    options.api = &api;
    options.openUrl = [](const QUrl&) { return true; };
    options.readLimitMs = readLimitMs;
    card = place(new DiscordLinkCard(std::move(options)));
    settle();
    ASSERT_EQ(card->phase(), Phase::notLinked);
  };
  const auto connect = [&] {
    click(QStringLiteral("discord-connect-btn"));
    settle();
    ASSERT_EQ(card->phase(), Phase::waiting);
  };

  // Reads given longer than the wait: the read still out when the wait ends
  // is dropped, and "Connect" again checks afresh.
  makeCard(3600 * 1000);
  connect();
  api.hangReads = 1;
  const int first = api.reads;
  clock.advance(std::chrono::seconds(3));
  settle();
  EXPECT_EQ(api.reads, first + 1);
  EXPECT_TRUE(card->checking());
  clock.advance(std::chrono::seconds(600));
  settle();
  EXPECT_EQ(card->phase(), Phase::notLinked) << "given up ten minutes after Connect";
  EXPECT_EQ(api.reads, first + 1) << "the read never answered: no second one in that wait";
  EXPECT_FALSE(card->checking()) << "the read of a wait that ended is dropped";
  api.status.linked = true;
  api.status.username = QStringLiteral("tomas.r");
  connect();
  clock.advance(std::chrono::seconds(3));
  settle();
  EXPECT_EQ(api.reads, first + 2) << "the new wait sends its own read";
  EXPECT_EQ(card->phase(), Phase::linked);
  delete card;
  card = nullptr;

  // The default limit: a read that never answers is given up after 8 s and
  // the next tick reads again within the same wait.
  api.status = DiscordLinkStatus{};
  api.status.available = true;
  makeCard(DiscordLinkCardOptions{}.readLimitMs);
  connect();
  api.hangReads = 1;
  const int before = api.reads;
  clock.advance(std::chrono::seconds(3));
  settle();
  EXPECT_EQ(api.reads, before + 1);
  clock.advance(std::chrono::seconds(6));
  settle();
  EXPECT_EQ(api.reads, before + 1) << "the read is out: one at a time";
  clock.advance(std::chrono::seconds(3));
  settle();
  EXPECT_EQ(api.reads, before + 2) << "given up at 8 s, the 12 s tick reads again";
  click(QStringLiteral("discord-cancel-btn"));
  settle();

  // A link start that never answers: the button comes back at its limit.
  api.hangStart = true;
  click(QStringLiteral("discord-connect-btn"));
  settle();
  auto* button = card->findChild<QPushButton*>(QStringLiteral("discord-connect-btn"));
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(card->busy());
  EXPECT_FALSE(button->isEnabled()) << "while the start runs";
  clock.advance(std::chrono::milliseconds(DiscordLinkCardOptions{}.startLimitMs));
  settle();
  EXPECT_FALSE(card->busy());
  EXPECT_EQ(card->phase(), Phase::notLinked);
  button = card->findChild<QPushButton*>(QStringLiteral("discord-connect-btn"));
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->isEnabled());
  EXPECT_TRUE(snackText().startsWith(QStringLiteral("Could not start linking. "))) << snackText().toStdString();
  api.hangStart = false;
  const int startsBefore = api.starts;
  click(QStringLiteral("discord-connect-btn"));
  settle();
  EXPECT_EQ(card->phase(), Phase::waiting) << "a second Connect starts the link";
  EXPECT_EQ(api.starts, startsBefore + 1);

  delete card;
  card = nullptr;
  api.hung.complete();
  settle();
}

TEST_F(DiscordLinkCardTest, ALinkMadeElsewhereShowsOnResumeWithoutACelebration) {
  open("rider@demo.qorvane.test");
  fakeCompleteDiscordLink(backend, kTomas, QStringLiteral("tomas.r"));
  resume();
  ASSERT_TRUE(waitFor([&] { return card->phase() == Phase::linked; }));
  EXPECT_EQ(linkedCalls, 0);
  EXPECT_FALSE(card->celebrating());
}

// No browser on this machine (the demo's): the card still waits, polling,
// and shows the link page's address to copy; opened elsewhere, the page
// completes the link and the card sees it.
TEST_F(DiscordLinkCardTest, WithoutABrowserTheCardWaitsWithTheAddressAndTheLinkPageCompletesIt) {
  MemoryClipboard clip;
  setClipboardForTesting(&clip);
  open("rider@demo.qorvane.test", false);
  click(QStringLiteral("discord-connect-btn"));
  ASSERT_TRUE(waitFor([&] { return !card->busy(); }));
  ASSERT_EQ(opened.size(), 1);
  const QString address = opened[0].toString(QUrl::FullyEncoded);
  EXPECT_EQ(textOf("snack-bar-text"),
            QStringLiteral("Could not open a browser. Copy the address of the Discord link page: ") + address);
  EXPECT_EQ(card->phase(), Phase::waiting);
  EXPECT_TRUE(card->polling());
  EXPECT_EQ(textOf("discord-status"), QStringLiteral("Finish linking in your browser…"));
  EXPECT_EQ(textOf("discord-link-address"), QStringLiteral("Open this address in a browser: ") + address);
  click(QStringLiteral("discord-copy-link-btn"));
  EXPECT_EQ(clip.text(), address);

  // The address opened in a browser elsewhere: a plain request, signed in as nobody.
  const auto [status, page] = run(browse(QUrl(clip.text())));
  EXPECT_EQ(status, 200);
  EXPECT_TRUE(page.contains(QStringLiteral("Discord linked"))) << page.toStdString();
  EXPECT_TRUE(linkedAt(kTomas));
  EXPECT_EQ(run(browse(QUrl(clip.text()))).first, 400) << "a start token works once";

  clock.advance(std::chrono::seconds(3));
  ASSERT_TRUE(waitFor([&] { return card->phase() == Phase::linked; }));
  settle();
  EXPECT_EQ(textOf("discord-status"), QStringLiteral("Connected as tomas.reyes"));
  EXPECT_EQ(linkedCalls, 1);
  EXPECT_FALSE(card->polling());
  setClipboardForTesting(nullptr);
}

// The window's "Could not open a browser" message speaks of one wait: it goes
// when the wait ends, so it never stands over the linked face's "Send test
// DM" and radio switch, nor outlives a cancel.
TEST_F(DiscordLinkCardTest, TheNoBrowserMessageGoesWhenTheWaitEnds) {
  const auto barShown = [this] {
    return textOf(QStringLiteral("snack-bar-text")).startsWith(QStringLiteral("Could not open a browser."));
  };
  open("rider@demo.qorvane.test", false);
  click(QStringLiteral("discord-connect-btn"));
  ASSERT_TRUE(waitFor([&] { return !card->busy(); }));
  ASSERT_EQ(opened.size(), 1);
  ASSERT_TRUE(barShown());

  // Cancelled: the address it offered is of no use any more.
  click(QStringLiteral("discord-cancel-btn"));
  settle();
  EXPECT_EQ(card->phase(), Phase::notLinked);
  EXPECT_FALSE(barShown());

  // Made in a browser elsewhere through the local backend's link page.
  click(QStringLiteral("discord-connect-btn"));
  ASSERT_TRUE(waitFor([&] { return !card->busy(); }));
  ASSERT_EQ(opened.size(), 2);
  ASSERT_TRUE(barShown());
  EXPECT_EQ(run(browse(opened[1])).first, 200);
  ASSERT_TRUE(linkedAt(kTomas));
  clock.advance(std::chrono::seconds(3));
  ASSERT_TRUE(waitFor([&] { return card->phase() == Phase::linked; }));
  settle();
  EXPECT_EQ(linkedCalls, 1);
  EXPECT_FALSE(barShown());
  EXPECT_TRUE(allShown(QStringLiteral("snack-bar")).isEmpty());
  // What the message stood over is there to use.
  EXPECT_TRUE(enabled(QStringLiteral("discord-test-dm-btn")));
  EXPECT_TRUE(shown(QStringLiteral("discord-presence-switch")));
}

TEST_F(DiscordLinkCardTest, AFailedStartLeavesTheFace) {
  open("rider@demo.qorvane.test");
  backend.rpcError("fn_discord_begin_link", 500, "XX000", "boom");
  click(QStringLiteral("discord-connect-btn"));
  ASSERT_TRUE(waitFor([&] { return !card->busy(); }));
  settle();
  EXPECT_TRUE(snackText().startsWith(QStringLiteral("Could not start linking. "))) << snackText().toStdString();
  EXPECT_EQ(card->phase(), Phase::notLinked);
}

TEST_F(DiscordLinkCardTest, UnlinkAsksFirstAndEndsWithTheDefaultStatus) {
  open("manager@demo.qorvane.test");
  EXPECT_EQ(textOf("discord-status"), QStringLiteral("Connected as mara.lind"));
  confirmUnlink(false);
  EXPECT_TRUE(linkedAt(kMara));
  EXPECT_TRUE(backend.requestsTo(QStringLiteral("/rest/v1/discord_links")).isEmpty());

  confirmUnlink(true);
  EXPECT_FALSE(linkedAt(kMara));
  EXPECT_EQ(card->phase(), Phase::notLinked);
  EXPECT_EQ(card->status(), DiscordLinkStatus{});
  EXPECT_EQ(snackText(), QStringLiteral("Discord unlinked"));
  EXPECT_NE(shown(QStringLiteral("discord-connect-btn")), nullptr) << "the default status says available";
}

TEST_F(DiscordLinkCardTest, ASuspendedAccountKeepsItsLinkAndIsToldWhy) {
  open("suspended@demo.qorvane.test");
  ASSERT_EQ(card->phase(), Phase::linked);
  confirmUnlink(true);
  EXPECT_TRUE(linkedAt(kViggo));
  EXPECT_EQ(card->phase(), Phase::linked);
  EXPECT_EQ(snackText(), QStringLiteral("Discord can't be unlinked while your Qorvane Dizuro account is suspended."));
  EXPECT_TRUE(enabled(QStringLiteral("discord-unlink-btn")));
}

TEST_F(DiscordLinkCardTest, ADeleteThatFoundNoLinkLeftIsAnUnlink) {
  open("manager@demo.qorvane.test");
  // Unlinked meanwhile elsewhere: the delete removes nothing, the status says not linked.
  backend.setTable(QStringLiteral("discord_links"), QJsonArray{});
  confirmUnlink(true);
  EXPECT_EQ(card->phase(), Phase::notLinked);
  EXPECT_EQ(snackText(), QStringLiteral("Discord unlinked"));
}

TEST_F(DiscordLinkCardTest, TheSwitchesShowTheirValueAtOnceAndFallBackOnAFailedSave) {
  open("manager@demo.qorvane.test");
  auto* dm = shown<QorSwitch>(QStringLiteral("discord-dm-switch"));
  ASSERT_NE(dm, nullptr);
  EXPECT_TRUE(dm->isChecked());
  EXPECT_NE(shown(QStringLiteral("discord-test-dm-btn")), nullptr);
  backend.stallReplies(QStringLiteral("/rest/v1/notification_preferences"), 1);
  dm->click();
  settle();
  EXPECT_FALSE(dm->isChecked());
  EXPECT_FALSE(dm->isEnabled()) << "saving";
  EXPECT_EQ(shown(QStringLiteral("discord-test-dm-btn")), nullptr) << "hidden before the save ends";
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return dm->isEnabled(); }));
  EXPECT_FALSE(dm->isChecked());
  EXPECT_EQ(backend.table(QStringLiteral("notification_preferences"))[0].toObject().value("discord_dm_enabled"),
            QJsonValue(false));

  auto* presence = shown<QorSwitch>(QStringLiteral("discord-presence-switch"));
  ASSERT_NE(presence, nullptr);
  EXPECT_TRUE(presence->isChecked());
  backend.failWith(QStringLiteral("/rest/v1/notification_preferences"), 500, R"({"message":"down"})", 1);
  presence->click();
  ASSERT_TRUE(waitFor([&] { return presence->isEnabled(); }));
  settle();
  EXPECT_TRUE(presence->isChecked()) << "put back";
  EXPECT_EQ(snackText(), QStringLiteral("Couldn't save your Discord setting. Check your connection and try again."));
  EXPECT_NE(textOf("discord-presence-note").indexOf(QStringLiteral("your Qorvane Dizuro name as \"on radio\" on My Team")),
            -1);
}

// An unlink, a switch's save or a test message that never answers ends at
// the card's write limit as a failure, with its controls free again.
TEST_F(DiscordLinkCardTest, AnUnlinkASaveOrATestMessageThatNeverAnswersEndsAtItsLimit) {
  open("manager@demo.qorvane.test");
  const auto limit = std::chrono::milliseconds(DiscordLinkCardOptions{}.writeLimitMs);

  backend.stallReplies(QStringLiteral("/rest/v1/discord_links"), 1);
  click(QStringLiteral("discord-unlink-btn"));
  clock.advance(std::chrono::milliseconds(400));
  settle();
  click(QStringLiteral("discord-unlink-confirm"));
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  settle();
  EXPECT_TRUE(card->busy());
  EXPECT_FALSE(enabled(QStringLiteral("discord-unlink-btn")));
  EXPECT_FALSE(enabled(QStringLiteral("discord-reconnect-btn")));
  clock.advance(limit);
  settle();
  EXPECT_FALSE(card->busy());
  EXPECT_TRUE(enabled(QStringLiteral("discord-unlink-btn")));
  EXPECT_TRUE(enabled(QStringLiteral("discord-reconnect-btn")));
  EXPECT_TRUE(snackText().startsWith(QStringLiteral("Could not unlink. "))) << snackText().toStdString();
  backend.releaseStalled();
  settle();

  // Each switch: saving, then put back at the limit.
  for (const char* key : {"discord-dm-switch", "discord-presence-switch"}) {
    SCOPED_TRACE(key);
    auto* toggle = shown<QorSwitch>(QString::fromLatin1(key));
    ASSERT_NE(toggle, nullptr);
    ASSERT_TRUE(toggle->isChecked());
    backend.stallReplies(QStringLiteral("/rest/v1/notification_preferences"), 1);
    toggle->click();
    settle();
    EXPECT_FALSE(toggle->isEnabled()) << "saving";
    clock.advance(limit);
    settle();
    EXPECT_TRUE(toggle->isEnabled());
    EXPECT_TRUE(toggle->isChecked()) << "put back";
    if (QLatin1String(key) == QLatin1String("discord-dm-switch"))
      EXPECT_EQ(snackText(), QStringLiteral("Couldn't save your Discord setting. Check your connection and try again."));
    backend.releaseStalled();
    settle();
  }

  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_discord_send_test_dm"), 1);
  click(QStringLiteral("discord-test-dm-btn"));
  settle();
  EXPECT_FALSE(enabled(QStringLiteral("discord-test-dm-btn")));
  clock.advance(limit);
  settle();
  EXPECT_TRUE(enabled(QStringLiteral("discord-test-dm-btn")));
  EXPECT_EQ(snackText(), QStringLiteral("Couldn't send a test DM right now. Try again in a minute."));
  EXPECT_EQ(card->testCount(), 0);
  backend.releaseStalled();
  settle();
}

TEST_F(DiscordLinkCardTest, ADeliveredTestMessageClearsTheBlockedNote) {
  QJsonArray accounts = backend.table(QStringLiteral("discord_accounts"));
  QJsonObject mara = accounts[0].toObject();
  mara.insert("dm_blocked", true);
  mara.insert("dm_blocked_reason", "not in the server");
  accounts.replace(0, mara);
  backend.setTable(QStringLiteral("discord_accounts"), accounts);
  open("manager@demo.qorvane.test");
  EXPECT_EQ(textOf("discord-dm-blocked"),
            QStringLiteral("You're not in the Qorvane Dizuro Discord server — Connect again to rejoin."));
  click(QStringLiteral("discord-test-dm-btn"));
  ASSERT_TRUE(waitFor([&] { return card->testCount() == 1; }));
  settle();
  EXPECT_EQ(shown(QStringLiteral("discord-dm-blocked")), nullptr);
  auto* saved = qobject_cast<QorSaved*>(shown(QStringLiteral("discord-test-dm-btn"))->parentWidget());
  ASSERT_NE(saved, nullptr);
  EXPECT_TRUE(saved->isShowing()) << "\"Sent\" for a moment";

  backend.setRpcResult("fn_discord_send_test_dm", false);
  clock.advance(std::chrono::seconds(2));
  settle();
  click(QStringLiteral("discord-test-dm-btn"));
  ASSERT_TRUE(waitFor([&] { return enabled(QStringLiteral("discord-test-dm-btn")); }));
  settle();
  EXPECT_EQ(snackText(), QStringLiteral("Test DM not sent — try again in a minute (or link Discord again if this "
                                        "keeps happening)."));
  EXPECT_EQ(card->testCount(), 1);
}

TEST_F(DiscordLinkCardTest, OnlyTheKnownControlsAndSafeAddressesAreOffered) {
  struct Case {
    const char* what;
    QJsonObject status;
    bool dm, test, presence, open, reconnect;
  };
  const Case cases[] = {
      {"nothing known", {{"linked", true}, {"available", true}}, false, false, false, false, true},
      {"DM off", {{"linked", true}, {"available", true}, {"dm_enabled", false}, {"presence_visible", false}}, true,
       false, true, false, true},
      {"web page", {{"linked", true}, {"open_url", "https://discord.com/channels/1"}}, false, false, false, true,
       false},
      {"other scheme", {{"linked", true}, {"open_url", "discord://discord.com/channels/1"}}, false, false, false,
       false, false},
      {"another host", {{"linked", true}, {"open_url", "https://discord.gg/qorvane"}}, false, false, false, true,
       false},
      {"a script", {{"linked", true}, {"open_url", "javascript:alert(1)"}}, false, false, false, false, false},
  };
  signInAs("manager@demo.qorvane.test");
  for (const Case& c : cases) {
    backend.setRpcResult("fn_discord_my_link", c.status);
    DiscordLinkCardOptions options;
    options.openUrl = [this](const QUrl& url) {
      opened << url;
      return true;
    };
    auto* one = place(new DiscordLinkCard(std::move(options)));
    card = one;
    ASSERT_TRUE(waitFor([&] { return one->phase() == Phase::linked; })) << c.what;
    settle();
    EXPECT_EQ(shown(QStringLiteral("discord-dm-switch")) != nullptr, c.dm) << c.what;
    EXPECT_EQ(shown(QStringLiteral("discord-test-dm-btn")) != nullptr, c.test) << c.what;
    EXPECT_EQ(shown(QStringLiteral("discord-presence-switch")) != nullptr, c.presence) << c.what;
    EXPECT_EQ(shown(QStringLiteral("discord-open-btn")) != nullptr, c.open) << c.what;
    EXPECT_EQ(shown(QStringLiteral("discord-reconnect-btn")) != nullptr, c.reconnect) << c.what;
    if (c.open) {
      click(QStringLiteral("discord-open-btn"));
      EXPECT_EQ(opened.last(), QUrl(c.status.value("open_url").toString())) << c.what;
    }
    delete one;
    settle();
  }
  // Not live: nothing to do but wait.
  backend.setRpcResult("fn_discord_my_link", QJsonObject{{"linked", false}, {"available", false}});
  card = place(new DiscordLinkCard());
  ASSERT_TRUE(waitFor([&] { return card->phase() == Phase::notLinked; }));
  settle();
  EXPECT_NE(shown(QStringLiteral("discord-coming-soon")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("discord-connect-btn")), nullptr);
}

TEST_F(DiscordLinkCardTest, AFailedFirstReadOffersRetry) {
  signInAs("manager@demo.qorvane.test");
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_discord_my_link"), 500, R"({"message":"down"})");
  card = place(new DiscordLinkCard());
  ASSERT_TRUE(waitFor([&] { return card->phase() == Phase::error; }));
  settle();
  EXPECT_EQ(textOf("discord-status"), QStringLiteral("Couldn't load your Discord link."));
  backend.clearFaults();
  click(QStringLiteral("discord-retry-btn"));
  ASSERT_TRUE(waitFor([&] { return card->phase() == Phase::linked; }));
}

TEST_F(DiscordLinkCardTest, RendersEachFaceInBothPalettes) {
  const struct {
    const char* email;
    const char* name;
    bool connect;  // waiting for a link no browser here could open
  } faces[] = {{"manager@demo.qorvane.test", "linked", false},
               {"rider@demo.qorvane.test", "not_linked", false},
               {"rider@demo.qorvane.test", "waiting_without_browser", true}};
  for (const auto& face : faces) {
    open(face.email, !face.connect);
    if (face.connect) {
      click(QStringLiteral("discord-connect-btn"));
      EXPECT_TRUE(waitFor([&] { return card->phase() == Phase::waiting; }));
    }
    for (int width : {600, 900, 1400}) {
      window->resize(width, 700);
      for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
        QorColors::activate(*palette);
        qorThemeChanges().notify();
        settle();
        grabAsShown(QStringLiteral("discord_link_card_%1_%2_%3")
                        .arg(QLatin1StringView(face.name))
                        .arg(width)
                        .arg(palette == &QorPalette::dark() ? "dark" : "light"));
      }
    }
    delete card;
    settle();
    run(SupabaseService::client().auth().signOut());
  }
}

}  // namespace
}  // namespace qor::test
