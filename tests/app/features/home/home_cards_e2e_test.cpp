/*
 * Runs the highlights, news and schedule cards against a scripted backend and checks what they
 * show after loads that fail or end out of order. Each of these tests goes through the same steps:
 * a first load, a reload that fails, then a stalled load overtaken by a newer one. The replies
 * differ in a key or title, which tells whose answer the card holds. A last test puts empty cards
 * in a column and measures the room they take.
 */
#include "app/core/league/league_cache.h"
#include "app/features/home/views/highlight_row.h"
#include "app/features/home/views/get_started_card.h"
#include "app/features/home/views/highlights_card.h"
#include "app/features/home/views/home_entry.h"
#include "app/features/home/views/news_card.h"
#include "app/features/home/views/news_clamped_text.h"
#include "app/features/home/views/ride_schedule_card.h"
#include "lib/base/unhandled.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"

#include <QJsonDocument>
#include <QVBoxLayout>

#include <memory>

namespace qor::test {
namespace {

// The home's cards through the app's HTTP stack against the fake backend:
// a failed reload keeps what a card shows, and the answer of an older load
// that ends after a newer one is dropped.
class HomeCardsE2eTest : public FakeBackendServiceTest {
 protected:
  // The cache is cleared before signing in, so no league data from an earlier test can answer in
  // place of the backend.
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    LeagueCache::instance().clear();
    signIn();
  }
  void TearDown() override {
    // The cards go first, while the backend and clock they work with still exist.
    host.reset();
    LeagueCache::instance().clear();
    FakeBackendServiceTest::TearDown();
  }
  // The layout hands the card to the host, which owns it from then on. A second call replaces the
  // host and deletes the card shown before.
  template <class Card>
  Card* show(Card* card) {
    host = std::make_unique<QWidget>();
    host->resize(1024, 900);
    auto* layout = new QVBoxLayout(host.get());
    layout->addWidget(card);
    layout->addStretch();
    host->show();
    return card;
  }
  // The condition is evaluated once more after pumping, so running into the limit comes back as
  // false and the caller's ASSERT stops the test.
  bool waitFor(const std::function<bool()>& done) {
    detail::pumpUntil(done, &clock, 20000);
    return done();
  }
  // Searches the whole widget tree, not just direct children, and skips hidden widgets. Sorting
  // makes the result independent of the order in the tree.
  QStringList rowsOf(const char* prefix) const {
    QStringList names;
    for (QWidget* w : host->findChildren<QWidget*>())
      if (w->isVisible() && w->objectName().startsWith(QLatin1String(prefix))) names << w->objectName();
    names.sort();
    return names;
  }

  std::unique_ptr<QWidget> host;
};

QJsonArray highlights(const QString& key) {
  return QJsonArray{QJsonObject{{"item_key", key}, {"title", "Line-up closes"}, {"scope", "you"}, {"top_eight", true}}};
}

TEST_F(HomeCardsE2eTest, HighlightsKeepTheirListAndDropAnOlderAnswer) {
  // The handler holds this variable by reference, so assigning to it later changes what the
  // backend replies from then on.
  QJsonArray answer = highlights("first");
  backend.onRpc(QStringLiteral("fn_home_highlights"),
                [&answer](const QJsonObject&, const FakeRequest&) { return FakeReply::json(answer); });
  auto* card = show(new HighlightsCard({}));
  ASSERT_TRUE(waitFor([&] { return card->items().size() == 1; }));
  EXPECT_EQ(rowsOf("highlight-first"), (QStringList{"highlight-first"}));

  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_home_highlights"), 500, {}, 1);
  // Read before the reload starts, so the check below shows that a failed load raises the
  // generation by exactly one.
  const int before = card->loadGeneration();
  startDetached(card->load());
  // Two requests are the first load and the reload. The count only proves that the reload was
  // sent; moving the clock and pumping then let the failure reach the card before the checks.
  ASSERT_TRUE(waitFor([&] { return rpcRequests(QStringLiteral("fn_home_highlights")).size() == 2; }));
  clock.advance(std::chrono::seconds(5));
  pumpEvents();
  EXPECT_EQ(card->loadGeneration(), before + 1);
  EXPECT_EQ(rowsOf("highlight-first"), (QStringList{"highlight-first"}));  // the failure is no empty list

  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_home_highlights"), 1);
  startDetached(card->load());  // the older load waits on its stalled answer
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  // Changed only once the older load is known to be stalled, so the next load is the one that gets
  // this key.
  answer = highlights("newer");
  startDetached(card->load());
  ASSERT_TRUE(waitFor([&] { return !card->items().isEmpty() && card->items()[0].itemKey == u"newer"; }));
  // Whether the stalled reply was built when asked for ("first") or is built on release ("older"),
  // its key is not "newer", so the last check notices if it is taken over.
  answer = highlights("older");
  backend.releaseStalled();
  clock.advance(std::chrono::seconds(1));
  pumpEvents();
  // The second round gives work queued during the first one a chance to run, so a late overwrite
  // isn't missed.
  pumpEvents();
  EXPECT_EQ(card->items()[0].itemKey, QStringLiteral("newer"));
}

// The id stays n1 in every answer, so only the title tells them apart.
QJsonArray news(const QString& title) {
  return QJsonArray{QJsonObject{{"id", "n1"}, {"title", title}, {"category", "RACE REPORT"}, {"body", "b"},
                                {"published_at", "2026-12-20T10:00:00+00:00"}}};
}

TEST_F(HomeCardsE2eTest, NewsKeepsItsArticlesAndDropsAnOlderAnswer) {
  backend.setTable(QStringLiteral("qor_news"), news(QStringLiteral("First")));
  auto* card = show(new QorNewsCard());
  ASSERT_TRUE(waitFor([&] { return card->items().size() == 1; }));
  backend.failWith(QStringLiteral("/rest/v1/qor_news"), 500, {}, 1);
  startDetached(card->loadNews());
  ASSERT_TRUE(waitFor([&] { return tableRequests(QStringLiteral("qor_news")).size() == 2; }));
  clock.advance(std::chrono::seconds(5));
  pumpEvents();
  // With articles already on screen, a failed reload must not put the error in their place.
  EXPECT_EQ(host->findChild<QWidget*>(QStringLiteral("home-news-error")), nullptr);
  ASSERT_EQ(card->items().size(), 1);
  EXPECT_EQ(card->items()[0].title, QStringLiteral("First"));

  backend.stallReplies(QStringLiteral("/rest/v1/qor_news"), 1);
  startDetached(card->loadNews());
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  backend.setTable(QStringLiteral("qor_news"), news(QStringLiteral("Newer")));
  startDetached(card->loadNews());
  ASSERT_TRUE(waitFor([&] { return card->items()[0].title == u"Newer"; }));
  backend.setTable(QStringLiteral("qor_news"), news(QStringLiteral("Older")));
  backend.releaseStalled();
  clock.advance(std::chrono::seconds(1));
  pumpEvents();
  pumpEvents();
  EXPECT_EQ(card->items()[0].title, QStringLiteral("Newer"));
}

TEST_F(HomeCardsE2eTest, TheScheduleKeepsItsRowsAndDropsAnOlderAnswer) {
  QString title = QStringLiteral("First ride");
  // No stage cards, so the single entry expected below can only come from the team calendar.
  backend.onRpc(QStringLiteral("fn_stage_cards"), [](const QJsonObject&, const FakeRequest&) {
    return FakeReply::json(QJsonObject{{"cards", QJsonArray{}}});
  });
  // The event starts two days after the p_from the card sends, which keeps it inside the requested
  // range whatever the clock says.
  backend.onRpc(QStringLiteral("fn_team_calendar"), [this, &title](const QJsonObject& args, const FakeRequest&) {
    const QDateTime from = QDateTime::fromString(args.value("p_from").toString(), Qt::ISODateWithMs);
    return FakeReply::json(QJsonObject{
        {"team_id", "t1"},
        {"events", QJsonArray{QJsonObject{{"id", "e1"}, {"title", title}, {"kind", "training"},
                                          {"starts_at", from.addDays(2).toString(Qt::ISODateWithMs)}}}}});
  });
  auto* card = show(new RideScheduleCard());
  ASSERT_TRUE(waitFor([&] { return card->entries().size() == 1; }));
  EXPECT_EQ(card->entries()[0].title, QStringLiteral("First ride"));
  const QJsonObject sent = QJsonDocument::fromJson(rpcRequests(QStringLiteral("fn_team_calendar")).at(0).body).object();
  // The card asks for 90 days: 90 * 86400 = 7776000 seconds.
  EXPECT_EQ(QDateTime::fromString(sent.value("p_from").toString(), Qt::ISODateWithMs)
                .secsTo(QDateTime::fromString(sent.value("p_to").toString(), Qt::ISODateWithMs)),
            7776000);

  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_team_calendar"), 500, {}, 1);
  startDetached(card->load());
  // Waits on the stage cards call, which still succeeds, to know that the reload is under way
  // while the calendar call fails.
  ASSERT_TRUE(waitFor([&] { return rpcRequests(QStringLiteral("fn_stage_cards")).size() == 2; }));
  clock.advance(std::chrono::seconds(5));
  pumpEvents();
  EXPECT_FALSE(card->hasError());
  ASSERT_EQ(card->entries().size(), 1);
  EXPECT_NE(host->findChild<QWidget*>(QStringLiteral("home-schedule-row-e1")), nullptr);

  // Only the calendar call is held back. The title is read when the handler runs, so it is changed
  // after the stall and again before the release.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_team_calendar"), 1);
  startDetached(card->load());
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  title = QStringLiteral("Newer ride");
  startDetached(card->load());
  ASSERT_TRUE(waitFor([&] { return card->entries()[0].title == u"Newer ride"; }));
  title = QStringLiteral("Older ride");
  backend.releaseStalled();
  clock.advance(std::chrono::seconds(1));
  pumpEvents();
  pumpEvents();
  EXPECT_EQ(card->entries()[0].title, QStringLiteral("Newer ride"));
}

// Cards with nothing to show take no room between their neighbours: no
// highlights, an empty news table, a rider whose steps are all done.
TEST_F(HomeCardsE2eTest, HiddenCardsTakeNoSpaceInTheColumn) {
  backend.onRpc(QStringLiteral("fn_home_highlights"),
                [](const QJsonObject&, const FakeRequest&) { return FakeReply::json(QJsonArray{}); });
  backend.setTable(QStringLiteral("qor_news"), QJsonArray{});
  // The rider and connection rows must carry the signed-in user's id to count as his own, so this
  // relies on the sign-in in SetUp.
  const QString me = SupabaseService::currentUser()->id;
  backend.setTable(QStringLiteral("riders"), QJsonArray{QJsonObject{{"id", me}, {"zwift_id", 4012345}}});
  backend.setTable(QStringLiteral("discord_links"), QJsonArray{});
  backend.setTable(QStringLiteral("intervals_connections"), QJsonArray{QJsonObject{{"rider_id", me}}});
  backend.onRpc(QStringLiteral("fn_my_create_team_block_reason"),
                [](const QJsonObject&, const FakeRequest&) { return FakeReply::json(QJsonValue::Null); });
  // A team in the summary makes him a rider who already has one.
  backend.onRpc(QStringLiteral("fn_my_home_summary"), [](const QJsonObject&, const FakeRequest&) {
    return FakeReply::json(QJsonObject{{"team", QJsonObject{{"id", "t1"}, {"name", "Harbour Flyers"}}}});
  });
  host = std::make_unique<QWidget>();
  host->resize(1024, 900);
  auto* layout = new QVBoxLayout(host.get());
  // Without spacing, any gap between top and bottom must come from the entries themselves. The
  // layout's outer margins move both alike and don't matter.
  layout->setSpacing(0);
  auto* top = new QWidget;
  top->setFixedHeight(40);
  auto* bottom = new QWidget;
  bottom->setFixedHeight(40);
  // This local hides the highlights() function above for the rest of the test.
  auto* highlights = new HighlightsCard({});
  auto* newsCard = new QorNewsCard();
  auto* getStarted = new GetStartedCard({});
  layout->addWidget(top);
  // Each card sits inside the widget homeEntry returns, so that wrapper has to collapse along with
  // its card.
  layout->addWidget(homeEntry(QStringLiteral("home-entry-get-started"), getStarted, 0));
  layout->addWidget(homeEntry(QStringLiteral("home-entry-highlights"), highlights, 0));
  layout->addWidget(homeEntry(QStringLiteral("home-entry-news"), newsCard, 0));
  layout->addWidget(bottom);
  layout->addStretch();
  host->show();
  // All three loads must have ended first; a card that is hidden only because its data hasn't come
  // yet would prove nothing.
  ASSERT_TRUE(waitFor([&] {
    return highlights->loadGeneration() > 0 && !newsCard->isLoadingNews() && getStarted->status().has_value();
  }));
  clock.advance(std::chrono::seconds(1));
  pumpEvents();
  EXPECT_FALSE(getStarted->isVisible());
  // Top is 40 high, so bottom must start exactly 40 below it; a single leftover pixel from an
  // entry fails the check.
  EXPECT_EQ(bottom->y(), top->y() + top->height());
}

}  // namespace
}  // namespace qor::test
