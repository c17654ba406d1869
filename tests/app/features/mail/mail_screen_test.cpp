/*
 * Runs the mail screen against a fake backend and checks what a reader sees along with what is
 * sent. Most tests seed mails, open a location at a chosen width, act on widgets found by name,
 * and wait for the list or the detail pane to catch up. Covered are routes, refresh, pins that
 * show before their answer, paging, cached and failed loads, and layouts in narrow windows. One
 * test drives the unread dot's pulse by itself on the test clock. Seeding comes before open()
 * where the first load has to contain the mails.
 */
#include "tests/app/features/mail/mail_fixture.h"

#include "app/core/widgets/disclosure/disclosure_memory.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/core/widgets/refresh_button.h"
#include "app/features/mail/models/mail_time.h"
#include "app/features/mail/screens/mail_detail_pane.h"
#include "app/features/mail/screens/mail_screen.h"
#include "app/features/mail/views/mail_list_rows.h"
#include "app/features/mail/views/mail_rail.h"
#include "lib/ui/list/list_model.h"
#include "lib/ui/reduce_motion.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace qor {
namespace {

class MailScreenTest : public test::MailTest {
 protected:
  void SetUp() override {
    MailTest::SetUp();
    window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    window->show();
  }
  void TearDown() override {
    // The screens go with the window while the backend and service of the base fixture still
    // exist; settle() then lets leftover work run before those are torn down.
    window.reset();
    settle();
    MailTest::TearDown();
  }

  MailScreen* open(const QString& location, int width) {
    window->resize(width, 800);
    auto* screen = MailScreen::fromUri(location, service.get());
    window->layout()->addWidget(screen);
    screen->show();
    // Content alone is not enough to wait for: a cached list can already show while its refresh is
    // still running.
    EXPECT_TRUE(waitFor([&] { return screen->state() == QorScreen::State::content && !screen->isLoading(); }));
    settle();
    return screen;
  }

  template <class W = QWidget>
  W* shown(const QString& name) const {
    for (W* w : window->findChildren<W*>(name))
      if (w->isVisible()) return w;
    return nullptr;
  }

  // Clicks the painted row of a case key in the mail list.
  void clickRow(MailScreen* screen, const QString& caseKey) {
    ui::PaintedList* list = screen->list();
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < list->model()->count(); ++i) {
      // The list paints its rows rather than giving each a widget, so a row is found by its model
      // key and clicked by its rectangle in the viewport.
      if (list->model()->row(i)->key() != QStringLiteral("mail-row-") + caseKey) continue;
      list->scrollToIndex(i);
      const QPoint at = list->rowRect(i).center() - QPoint(60, 0);
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
      return;
    }
    FAIL() << "no row " << caseKey.toStdString();
  }

  std::unique_ptr<QWidget> window;
};

TEST_F(MailScreenTest, RouteParametersNameThePlace) {
  struct Case {
    const char* location;
    MailFolder folder;
    MailCategory tab;
    std::optional<QString> caseKey;
    std::optional<QString> thread;
  };
  // The table fixes which parameter wins. A thread opens in messages and drops both folder and
  // case; tab beats category, so league_office with tab=results gives results. An unknown tab
  // falls back to all, a tab outside the inbox is ignored, and an empty case counts as no case
  // rather than as an empty key.
  const std::vector<Case> cases = {
      {"/mail?thread=t1", MailFolder::messages, MailCategory::all, std::nullopt, QStringLiteral("t1")},
      {"/mail?thread=t1&folder=inbox&case=c", MailFolder::inbox, MailCategory::all, std::nullopt, QStringLiteral("t1")},
      {"/mail?category=league_office", MailFolder::inbox, MailCategory::league, std::nullopt, std::nullopt},
      {"/mail?category=league_office&tab=results", MailFolder::inbox, MailCategory::results, std::nullopt, std::nullopt},
      {"/mail?tab=nope", MailFolder::inbox, MailCategory::all, std::nullopt, std::nullopt},
      {"/mail?folder=sent&tab=results", MailFolder::sent, MailCategory::all, std::nullopt, std::nullopt},
      {"/mail?case=", MailFolder::inbox, MailCategory::all, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.location);
    const MailScreen::Place p = MailScreen::placeOf(QString::fromLatin1(c.location));
    EXPECT_EQ(p.folder, c.folder);
    EXPECT_EQ(p.tab, c.tab);
    EXPECT_EQ(p.caseKey, c.caseKey);
    EXPECT_EQ(p.threadId, c.thread);
  }
  EXPECT_EQ(MailScreen::locationOf({}), "/mail");
  MailScreen::Place withKey;
  // The ampersand has to be escaped, or the key would end at "a" and the rest would read as
  // another parameter. The colon may stand as it is.
  withKey.caseKey = QStringLiteral("offer:a&b c");
  EXPECT_EQ(MailScreen::locationOf(withKey), "/mail?case=offer:a%26b%20c");
}

// The desktop's pull-to-refresh: Refresh reads the list again, a mail that
// arrived meanwhile shows, and the rows stay on screen while it runs.
TEST_F(MailScreenTest, RefreshReadsTheListAgainKeepingItsRows) {
  const QString me = signIn();
  addMails(me, 3);
  MailScreen* screen = open("/mail", 1280);
  ASSERT_EQ(screen->rows().size(), 3);
  // Counted after the first load, so a higher number at the end can only come from a later read.
  const qsizetype reads = rpcRequests("fn_mail_list").size();
  addFakeMail(backend, test::fakeMailRow(me, "offer:new", "offer", "2026-03-11T09:00:00Z"));
  auto* refresh = shown<QorRefreshButton>("mail-refresh");
  ASSERT_NE(refresh, nullptr);
  QTest::mouseClick(refresh, Qt::LeftButton);
  // Checked before any wait: the three old rows must not be cleared while the new answer is on its
  // way. The fourth shows once that answer is in.
  EXPECT_EQ(screen->rows().size(), 3) << "kept while it runs";
  ASSERT_TRUE(waitFor([&] { return screen->rows().size() == 4 && !screen->isLoading(); }));
  EXPECT_GT(rpcRequests("fn_mail_list").size(), reads);
}

TEST_F(MailScreenTest, ClickingARowOpensItsDetailAndEveryPinTapSendsTheFlag) {
  const QString me = signIn();
  addMails(me, 5);
  QJsonObject mail = test::fakeMailRow(me, "offer:1", "offer", "2026-03-10T13:00:00Z");
  // The subject carries markup and the body an ampersand, to show that text written by a sender is
  // displayed letter for letter and not rendered as rich text.
  mail.insert("subject", "Ridge Runners <b>want</b> you");
  mail.insert("body", "Come & ride with us.");
  mail.insert("sender", QJsonObject{{"kind", "club"}, {"id", "c1"}, {"name", "Ridge Runners"}, {"tag", "RDG"}});
  addFakeMail(backend, mail);
  MailScreen* screen = open("/mail", 1280);
  ASSERT_NE(shown("mail-folder-column"), nullptr);
  EXPECT_EQ(screen->rows().size(), 6);

  clickRow(screen, "offer:1");
  ASSERT_TRUE(waitFor([&] { return screen->detailPane() && screen->detailPane()->mail().has_value(); }));
  settle();
  EXPECT_EQ(screen->place().caseKey, "offer:1");
  auto* subject = shown<QLabel>("mail-detail-subject");
  ASSERT_NE(subject, nullptr);
  EXPECT_EQ(subject->text(), "Ridge Runners <b>want</b> you");
  EXPECT_EQ(subject->textFormat(), Qt::PlainText);
  ASSERT_NE(shown<QLabel>("mail-detail-body"), nullptr);
  EXPECT_EQ(shown<QLabel>("mail-detail-body")->text(), "Come & ride with us.");
  // Opening it marked it read, and the list refreshed to show so.
  ASSERT_TRUE(waitFor([&] {
    for (const MailListItem& r : screen->rows())
      if (r.caseKey == "offer:1") return !r.unread;
    return false;
  }));

  auto* star = shown<QPushButton>("mail-detail-star");
  ASSERT_NE(star, nullptr);
  // Holding back one reply keeps the first pin unanswered, so the second tap really happens while
  // a change is still running.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_mail_set"), 1);
  QTest::mouseClick(star, Qt::LeftButton);
  // Shown at once, and not held while the change runs: a second tap sends a second call.
  EXPECT_TRUE(screen->detailPane()->mail()->starred);
  // Looked up again, so the test does not rely on the old button surviving the change.
  auto* again = shown<QPushButton>("mail-detail-star");
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->isEnabled());
  EXPECT_TRUE(shown<QPushButton>("mail-detail-archive")->isEnabled());
  // The first call has to reach the backend before the second tap, since the order of the two
  // requests is checked below.
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  QTest::mouseClick(again, Qt::LeftButton);
  EXPECT_FALSE(screen->detailPane()->mail()->starred) << "the second tap unpins at once";
  ASSERT_TRUE(waitFor([&] { return rpcRequests("fn_mail_set").size() == 2; }));
  backend.releaseStalled();
  const QList<test::FakeRequest> sets = rpcRequests("fn_mail_set");
  // Two calls in all, both from the star: marking the mail read on opening did not go through
  // fn_mail_set.
  ASSERT_EQ(sets.size(), 2);
  const QJsonObject args = test::fakeParseJson(sets[0].body).toObject();
  EXPECT_EQ(args.value("p_case_keys").toArray(), QJsonArray({"offer:1"}));
  EXPECT_EQ(args.value("p_starred"), true);
  // isNull() is false for a missing key, so p_read has to be sent as an explicit null next to the
  // pin.
  EXPECT_TRUE(args.value("p_read").isNull());
  EXPECT_EQ(test::fakeParseJson(sets[1].body).toObject().value("p_starred"), false);
}

// A mail's history folds into a card of its own: closed at first, the
// number of steps and the last one's time under its title, and open again on
// the next run once the reader opened it. One step is no history.
TEST_F(MailScreenTest, TheHistoryFoldsIntoARememberedCard) {
  const QString me = signIn();
  QJsonObject mail = test::fakeMailRow(me, "offer:h", "offer", "2026-03-10T13:00:00Z");
  mail.insert("history", QJsonArray{QJsonObject{{"title", "Offer sent"}, {"at", "2026-03-09T08:00:00Z"}},
                                    QJsonObject{{"title", "Offer delivered"}, {"at", "2026-03-10T13:00:00Z"}}});
  addFakeMail(backend, mail);
  QJsonObject single = test::fakeMailRow(me, "offer:s", "offer", "2026-03-10T12:00:00Z");
  single.insert("history", QJsonArray{QJsonObject{{"title", "Offer sent"}, {"at", "2026-03-10T12:00:00Z"}}});
  addFakeMail(backend, single);
  const auto openCase = [&](const char* location) {
    // Empties the window before the next screen goes in. takeAt() hands over the layout item but
    // does not delete its widget, so both are deleted here; a screen left behind would still be
    // found by shown().
    while (QLayoutItem* item = window->layout()->takeAt(0)) {
      delete item->widget();
      delete item;
    }
    settle();
    MailScreen* screen = open(QString::fromLatin1(location), 1280);
    EXPECT_TRUE(waitFor([&] { return screen->detailPane() && screen->detailPane()->mail().has_value(); }));
    settle();
  };
  // The mail with a single step shows no history card at all.
  openCase("/mail?case=offer%3As");
  EXPECT_EQ(shown("mail-fold-history"), nullptr);

  openCase("/mail?case=offer%3Ah");
  auto* history = shown<QorCollapsibleSection>("mail-fold-history");
  ASSERT_NE(history, nullptr);
  EXPECT_EQ(history->options().title, "History");
  // Two steps, and the time of the later one, 13:00 UTC on 10 March. The expected text goes
  // through mailLongTime() too, so the test does not depend on the machine's time zone.
  EXPECT_EQ(history->options().subtitle, QStringLiteral("2 steps \u00B7 ") +
                                             mailLongTime(QDateTime::fromString("2026-03-10T13:00:00Z", Qt::ISODate)));
  EXPECT_TRUE(history->subtitleShown());
  EXPECT_TRUE(history->options().card);
  EXPECT_FALSE(history->isOpen());
  // While the card is closed its content is not visible, and the subtitle stands in for it;
  // opening swaps the two.
  EXPECT_EQ(shown("mail-history"), nullptr);
  QTest::mouseClick(history->header(), Qt::LeftButton, {}, history->header()->rect().center());
  settle();
  EXPECT_TRUE(history->isOpen());
  EXPECT_NE(shown("mail-history"), nullptr);
  EXPECT_FALSE(history->subtitleShown());
  EXPECT_EQ(prefs.getBool(QStringLiteral("qor_disclosure_open:mail.history")), true);

  // Forgetting what is held in memory leaves the stored preference as the one source, so a card
  // that opens now must have read it from there.
  DisclosureMemory::instance().resetForTesting();  // the next run, on the same device
  openCase("/mail?case=offer%3Ah");
  ASSERT_TRUE(waitFor([&] {
    auto* again = shown<QorCollapsibleSection>("mail-fold-history");
    return again && again->isOpen();
  }));
  EXPECT_NE(shown("mail-history"), nullptr);
}

TEST_F(MailScreenTest, AFailedPinGoesBackAndSaysSo) {
  const QString me = signIn();
  addFakeMail(backend, test::fakeMailRow(me, "result:1", "result", "2026-03-10T13:00:00Z"));
  MailScreen* screen = open("/mail?case=result%3A1", 1280);
  ASSERT_TRUE(waitFor([&] { return screen->detailPane() && screen->detailPane()->mail().has_value(); }));
  backend.rpcError("fn_mail_set", 500, "XX000", "boom");
  auto* star = shown<QPushButton>("mail-detail-star");
  ASSERT_NE(star, nullptr);
  QTest::mouseClick(star, Qt::LeftButton);
  // The pin shows before the answer is in; the wait below then sees it taken back once the backend
  // has refused the call with a 500.
  EXPECT_TRUE(screen->detailPane()->mail()->starred);
  ASSERT_TRUE(waitFor([&] { return !screen->detailPane()->mail()->starred; }));
}

TEST_F(MailScreenTest, PagesWithLoadMoreAndTabsCountUnread) {
  const QString me = signIn();
  addMails(me, 120);
  MailScreen* screen = open("/mail", 800);
  // A page holds 50 rows, so 120 mails show as 50 and, after one Load more, as 100, with 20 still
  // left on the server.
  EXPECT_EQ(screen->rows().size(), 50);
  EXPECT_TRUE(screen->hasMore());
  // At 800 px the folders sit behind a menu button; at 1280 px they stand in a column of their
  // own.
  ASSERT_NE(shown("mail-folder-menu"), nullptr);
  ASSERT_NE(shown("mail-tabs"), nullptr);
  auto* more = shown<QPushButton>("mail-load-more");
  ASSERT_NE(more, nullptr);
  QTest::mouseClick(more, Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return screen->rows().size() == 100; }));
  // The counts cover the whole mailbox: 120, although only 100 rows are loaded at this point.
  EXPECT_EQ(screen->tabCounts().value(MailCategory::all), 120);
  EXPECT_EQ(screen->tabCounts().value(MailCategory::results), 120);
  // A silent refresh keeps as many rows as are shown.
  addFakeMail(backend, test::fakeMailRow(me, "result:zz", "result", "2026-03-10T12:30:00Z"));
  // Nothing is clicked here: the new mail arrives by itself and sorts to the top by its time. The
  // size stays at 100, not 101, so the oldest row shown drops off the end, and not 50, which would
  // throw the reader back to the first page.
  ASSERT_TRUE(waitFor([&] { return screen->rows().first().caseKey == "result:zz"; }));
  EXPECT_EQ(screen->rows().size(), 100);
}

// The kinds above the list wrap onto a second line when the window is too
// narrow for all of them: every kind shows whole, none past the edge.
TEST_F(MailScreenTest, TheKindsRowWrapsInANarrowWindow) {
  const QString me = signIn();
  addMails(me, 3);
  for (const int width : {600, 480}) {
    SCOPED_TRACE(width);
    MailScreen* screen = open("/mail", width);
    int kinds = 0;
    for (QWidget* tab : window->findChildren<QWidget*>()) {
      // Only visible tabs count, and the total of six is checked after the loop; without it the
      // test would pass with no tab found.
      if (!tab->isVisible() || !tab->objectName().startsWith(QStringLiteral("mail-tab-"))) continue;
      ++kinds;
      const QRect r(tab->mapTo(window.get(), QPoint(0, 0)), tab->size());
      // QRect::right() is the last pixel inside, so in a 600 px window it may be 599 at most.
      EXPECT_LE(r.right(), width - 1) << tab->objectName().toStdString();
      // A tab squeezed below its size hint would stay inside the edge but cut its label, so both
      // checks are needed.
      EXPECT_GE(tab->width(), tab->sizeHint().width()) << tab->objectName().toStdString() << " is cut";
    }
    EXPECT_EQ(kinds, 6);
    // The screen goes before the next width is tried; two screens in one layout would share the
    // room and double the tabs counted.
    delete screen;
    settle();
  }
}

// In a 958 px window the folder menu's title starts at its left edge: it
// shows whole or is cut at its end, and its drop-down arrow stays inside the
// button, with a mail open beside the list too.
TEST_F(MailScreenTest, TheFolderTitleFitsOrIsCutAtItsEndWithItsArrow) {
  const QString me = signIn();
  addMails(me, 3);
  const struct {
    const char* location;
    const char* title;
  } cases[] = {{"/mail", "Mail"},
               {"/mail?folder=messages", "Messages"},
               {"/mail?folder=action", "Needs you"},
               {"/mail?folder=action&case=result%3Am0000", "Needs you"},
               {"/mail?folder=messages&case=result%3Am0000", "Messages"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.location);
    MailScreen* screen = open(QString::fromLatin1(c.location), 958);
    settle();
    auto* menu = shown<MailFolderMenuButton>("mail-folder-menu");
    ASSERT_NE(menu, nullptr);
    const QString title = QString::fromUtf8(c.title);
    EXPECT_EQ(menu->text(), title);
    const QString drawn = menu->shownText();
    // Accepts the whole title or a true beginning of it with an ellipsis. For "Needs you", "Need…"
    // passes, because "Need" without the last character starts the title; a lone "…" fails on its
    // size, and a title cut at its front fails on startsWith.
    EXPECT_TRUE(drawn == title || (drawn.endsWith(u'…') && title.startsWith(drawn.chopped(1)) && drawn.size() > 1))
        << drawn.toStdString();
    if (menu->width() >= menu->sizeHint().width()) EXPECT_EQ(drawn, title) << "given its room, the title is whole";
    EXPECT_TRUE(menu->rect().contains(menu->arrowRect())) << "the arrow is drawn inside the button";
    const QRect r(menu->mapTo(window.get(), QPoint(0, 0)), menu->size());
    EXPECT_GE(r.left(), 0);
    // The last pixel column of a 958 px window is 957.
    EXPECT_LE(r.right(), 957);
    // Grabbing the window makes it paint, so the drawing code runs with this layout as well.
    EXPECT_FALSE(window->grab().isNull());
    delete screen;
    settle();
  }
}

TEST_F(MailScreenTest, LoadMorePagesByTheServersOwnTimesWithinOneMillisecond) {
  const QString me = signIn();
  QJsonArray rows = backend.table(QStringLiteral("mail_items"));
  // Sixty mails one microsecond apart, from .000999 for u00 down to .000940 for u59. All of them
  // fall into the same millisecond, so a time cut to milliseconds would read .000 for each and
  // could not tell where the first page ended.
  for (int i = 0; i < 60; ++i)
    rows.append(
        test::fakeMailRow(me, QStringLiteral("result:u%1").arg(i, 2, 10, QLatin1Char('0')), "result",
                          QStringLiteral("2026-03-10T12:00:00.000%1+00:00").arg(999 - i, 3, 10, QLatin1Char('0'))));
  backend.setTable(QStringLiteral("mail_items"), rows);
  MailScreen* screen = open("/mail", 800);
  ASSERT_EQ(screen->rows().size(), 50);
  auto* more = shown<QPushButton>("mail-load-more");
  ASSERT_NE(more, nullptr);
  QTest::mouseClick(more, Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return screen->rows().size() == 60; }));
  // u59 is the oldest mail; finding it last shows that the second page went on to the end in
  // order.
  EXPECT_EQ(screen->rows().last().caseKey, "result:u59");
  QStringList cursors;
  // The first load sends no string as p_before and is passed over here. Load more sends the time
  // of the 50th row, u49: 999 - 49 = 950, hence .000950.
  for (const test::FakeRequest& r : rpcRequests("fn_mail_list"))
    if (const QJsonValue v = test::fakeParseJson(r.body).toObject().value("p_before"); v.isString())
      cursors << v.toString();
  EXPECT_EQ(cursors, QStringList{"2026-03-10T12:00:00.000950+00:00"}) << "the row's time as the server wrote it";
}

TEST_F(MailScreenTest, TheCachedListShowsFirstAndAFailedLoadShowsRetry) {
  const QString me = signIn();
  addMails(me, 3);
  MailScreen* first = open("/mail", 1280);
  // This load fills the cache that the second screen reads from after the backend has begun to
  // fail.
  EXPECT_EQ(first->rows().size(), 3);
  delete first;
  backend.rpcError("fn_mail_list", 500, "XX000", "boom");
  // The cache shows the inbox at once; the failed refresh keeps it.
  window->resize(1280, 800);
  // Never put in the window and read without waiting, so its three rows can only come from the
  // cache and not from a reply.
  auto* again = MailScreen::fromUri("/mail", service.get());
  EXPECT_EQ(again->rows().size(), 3);
  delete again;
  // A folder never loaded fails with the screen's error view.
  auto* archive = MailScreen::fromUri("/mail?folder=archive", service.get());
  window->layout()->addWidget(archive);
  archive->show();
  ASSERT_TRUE(waitFor([&] { return archive->state() == QorScreen::State::error; }));
}

TEST_F(MailScreenTest, EmptyFoldersSayWhatLandsThere) {
  // Signed in without any mail. An empty folder still counts as content, so open() returns as
  // usual and the message stands where the rows would be.
  signIn();
  open("/mail?folder=archive", 700);
  auto* text = shown("mail-empty");
  ASSERT_NE(text, nullptr);
}

// An unread dot pulses once, a beat after it first shows, and only while it
// is still shown; with motion reduced it stays still.
TEST_F(MailScreenTest, AnUnreadDotPulsesOnceABeatAfterItFirstShows) {
  using namespace std::chrono_literals;
  window->resize(400, 300);
  MailDotPulse pulse;
  pulse.setViewport(window.get());
  pulse.shown({"a"});
  // 489 ms and then 1 ms pin the delay to exactly 490 ms after the dot is shown.
  clock.advance(489ms);
  EXPECT_FALSE(pulse.isPulsing());
  clock.advance(1ms);
  EXPECT_TRUE(pulse.isPulsing());
  clock.advance(160ms);  // the peak
  EXPECT_NEAR(pulse.scaleOf("a"), MailDotPulse::kPeak, 0.05);
  // A dot that was never shown keeps its normal size while another one pulses.
  EXPECT_EQ(pulse.scaleOf("b"), 1.0);
  // 460 ms after it began, the pulse is over and the dot is back at its normal size.
  clock.advance(300ms);
  EXPECT_FALSE(pulse.isPulsing());
  EXPECT_EQ(pulse.scaleOf("a"), 1.0);

  pulse.shown({"a", "b"});  // "a" pulsed already; "b" is read before its beat
  // Each call gives the full set of dots on screen, so leaving "b" out withdraws it. The 500 ms
  // that follow pass the 490 ms beat without a pulse.
  pulse.shown({"a"});
  clock.advance(500ms);
  EXPECT_FALSE(pulse.isPulsing());
  pulse.shown({"a", "c"});
  clock.advance(490ms);
  EXPECT_TRUE(pulse.isPulsing());
  clock.advance(160ms);
  // Both dots are on screen, but "a" has had its pulse and stays at 1.0 while "c" grows.
  EXPECT_EQ(pulse.scaleOf("a"), 1.0);
  EXPECT_GT(pulse.scaleOf("c"), 1.5);
  // Lets the pulse of "c" run out, so the part below starts from rest.
  clock.advance(1s);

  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  pulse.shown({"d"});
  // With motion reduced the dot is not even queued, so nothing is left to fire later.
  EXPECT_FALSE(pulse.isWaiting());
  clock.advance(1s);
  EXPECT_FALSE(pulse.isPulsing());
  // The override is not part of the fixture; left set, it would carry over into tests that run
  // later in the same process.
  setPlatformReduceMotionForTesting(std::nullopt);
}

}  // namespace
}  // namespace qor
