/*
 * Checks how news rows turn into items and how the home card and the full sheet behave while reads
 * are open, answered or failed. The widget tests run on a scripted source that leaves a read
 * suspended until the test answers or fails it by index, counted in the order the reads began.
 * That lets a test look at the loading state and finish overlapping loads in any order. The card
 * fixture builds its card during set-up, so read 0 is already open when a test body starts.
 */
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/features/home/models/news_item.h"
#include "app/features/home/services/news_api.h"
#include "app/features/home/views/news_all_sheet.h"
#include "app/features/home/views/news_card.h"
#include "app/features/home/views/news_clamped_text.h"
#include "app/features/home/views/news_dot.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/tap_target.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "tests/app/features/home/home_card_host.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace qor {
namespace {

TEST(NewsItem, ReadsRowsAndFailsOnMistypedValues) {
  const NewsItem plain = NewsItem::fromRow(QJsonObject{{"title", "T"}});
  EXPECT_EQ(plain.category, QStringLiteral("LEAGUE UPDATE"));
  EXPECT_EQ(plain.body, QString());
  EXPECT_FALSE(plain.published);
  // A text that is not a date just leaves the date unset, whereas a number in the same field
  // throws, as the loop below checks.
  EXPECT_FALSE(NewsItem::fromRow(QJsonObject{{"published_at", "soon"}}).published);
  // The offset is applied, not dropped: 10:00 at +02:00 is 08:00 UTC.
  EXPECT_EQ(NewsItem::fromRow(QJsonObject{{"published_at", "2026-03-05T10:00:00+02:00"}}).published,
            QDateTime(QDate(2026, 3, 5), QTime(8, 0), Qt::UTC));
  // A space instead of the T and six fractional digits must be read as well.
  EXPECT_EQ(NewsItem::fromRow(QJsonObject{{"published_at", "2026-03-05 10:00:00.123456+00:00"}}).published->time().hour(),
            10);
  for (const char* key : {"title", "category", "body", "published_at"}) {
    SCOPED_TRACE(key);
    // The bad row follows a good one, so a single mistyped value has to fail the whole list;
    // skipping the row or returning the good part would not pass.
    EXPECT_ANY_THROW(NewsItem::listFromRows(QJsonArray{QJsonObject{{"title", "ok"}}, QJsonObject{{key, 5}}}));
  }
  EXPECT_ANY_THROW(NewsItem::listFromRows(QJsonObject{}));
  // The id tells items apart: a text as it is, a whole number as its digits.
  EXPECT_EQ(plain.id, std::nullopt);
  EXPECT_EQ(NewsItem::fromRow(QJsonObject{{"id", "4e00-1"}}).id, QStringLiteral("4e00-1"));
  EXPECT_EQ(NewsItem::fromRow(QJsonObject{{"id", 42}}).id, QStringLiteral("42"));
  // 1e300 has no fraction but is far beyond a 64-bit integer, so there are no reliable digits to
  // use and the id stays unset.
  EXPECT_EQ(NewsItem::fromRow(QJsonObject{{"id", 1e300}}).id, std::nullopt);
}

TEST(NewsItem, TimeAgoCountsWholeDaysAndHours) {
  const QDateTime now(QDate(2026, 12, 20), QTime(12, 0), Qt::UTC);
  // Ages in seconds, each unit rounded down. 23 * 3600 + 3599 is 86399, one second short of a day,
  // so it still reads 23h; 6 days and 23 hours stay 6d, and 13 days are 1w. The first case is
  // negative, a date one hour in the future, and reads as "Just now".
  const std::pair<qint64, const char*> cases[] = {
      {-3600, "Just now"},        {59 * 60, "Just now"},     {3600, "1h ago"},    {23 * 3600 + 3599, "23h ago"},
      {6 * 86400 + 23 * 3600, "6d ago"}, {7 * 86400, "1w ago"}, {13 * 86400, "1w ago"}, {14 * 86400, "2w ago"},
  };
  for (const auto& [ago, text] : cases) {
    SCOPED_TRACE(text);
    NewsItem item;
    item.published = now.addSecs(-ago);
    EXPECT_EQ(item.timeAgo(now), QString::fromUtf8(text));
  }
  // An item without a date gives an empty text, not an age.
  EXPECT_EQ(NewsItem{}.timeAgo(now), QString());
}

TEST(NewsItem, CategoriesPickIconColourAndWord) {
  EXPECT_EQ(newsCategoryIcon(QStringLiteral("RACE REPORT")), newsCategoryIcon(QStringLiteral("RACE & STAGE")));
  // Categories match by exact case: the lower-case spelling is treated as unknown and gets the
  // icon of LEAGUE UPDATE and the muted colour.
  EXPECT_NE(newsCategoryIcon(QStringLiteral("race report")), newsCategoryIcon(QStringLiteral("RACE REPORT")));
  EXPECT_EQ(newsCategoryIcon(QStringLiteral("race report")), newsCategoryIcon(QStringLiteral("LEAGUE UPDATE")));
  EXPECT_EQ(newsCategoryColor(QStringLiteral("RACE REPORT")), QorColors::primary());
  EXPECT_EQ(newsCategoryColor(QStringLiteral("race report")), QorColors::textMuted());
  EXPECT_EQ(newsCategoryColor(QStringLiteral("TRANSFER WINDOW")), QorColors::warning());
  EXPECT_EQ(newsCategoryWord(QStringLiteral("LEAGUE UPDATE")), QStringLiteral("LEAGUE"));
  EXPECT_EQ(newsCategoryWord(QStringLiteral("ANNOUNCEMENT")), QStringLiteral("ANNOUNCEMENT"));
}

// Stands in for the news service. latest() records the limit, parks a completer and suspends;
// answer() and fail() later resume it through the copy kept in pending, so copies of a completer
// have to share one state.
class ScriptedNews final : public NewsApi {
 public:
  // What the test left unanswered ends with it, so no read stays suspended.
  ~ScriptedNews() override {
    for (auto& c : pending) c.fail(std::make_exception_ptr(std::runtime_error("test over")));
  }
  QCoro::Task<QList<NewsItem>> latest(std::optional<int> limit) override {
    // Stored before the suspension, together with the completer, so limits[i] and pending[i]
    // describe the same read.
    limits.push_back(limit);
    Completer<QList<NewsItem>> c;
    pending.push_back(c);
    co_return co_await c.future();
  }
  void answer(size_t i, const QStringList& titles) {
    QList<NewsItem> items;
    for (const QString& t : titles) {
      NewsItem n;
      n.title = t;
      n.body = QStringLiteral("Body of ") + t;
      items << n;
    }
    // at() throws if the card has not started that read, so a wrong index fails the test. The
    // events are pumped afterwards so the widgets have taken in the result when the caller looks.
    pending.at(i).complete(items);
    test::pumpEvents();
  }
  void fail(size_t i) {
    pending.at(i).fail(std::make_exception_ptr(std::runtime_error("down")));
    test::pumpEvents();
  }
  std::vector<Completer<QList<NewsItem>>> pending;
  std::vector<std::optional<int>> limits;
};

class NewsCardTest : public test::VirtualTimeTest {
 protected:
  void SetUp() override {
    // The base fixture comes first because the card starts loading as soon as the host creates it.
    VirtualTimeTest::SetUp();
    host = std::make_unique<test::HomeCardHost>([this]() -> QWidget* { return new QorNewsCard(&source); });
  }
  QorNewsCard* card() const { return host->card<QorNewsCard>(); }
  QString featuredTitle() const {
    auto* t = host->find<NewsClampedText>(QStringLiteral("home-news-title"));
    // Gives an empty string when no article is featured, so a comparison fails with a message
    // instead of a crash.
    return t ? t->text() : QString();
  }
  void click(QWidget* w) {
    // The assertion returns from this helper alone: a null widget marks the test as failed and
    // skips the click, but the calling test carries on.
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    test::pumpEvents();
  }

  // Declared before host, so it is destroyed after it: the card holds a plain pointer to this
  // source.
  ScriptedNews source;
  std::unique_ptr<test::HomeCardHost> host;
};

TEST_F(NewsCardTest, FirstLoadShowsTheSkeletonThenTheNewestFive) {
  ASSERT_EQ(source.limits.size(), 1u);
  EXPECT_EQ(source.limits[0], 5);
  auto* skeleton = host->shown<QorSkeleton>();
  ASSERT_NE(skeleton, nullptr);
  EXPECT_TRUE(card()->isVisible());
  source.answer(0, {"A", "B", "C"});
  EXPECT_EQ(featuredTitle(), QStringLiteral("A"));
  EXPECT_NE(host->find(QStringLiteral("home-news-dot-2")), nullptr);

  // Dots are numbered from 0 in their object names, so this is the third article, C; the
  // accessible names count from 1.
  click(host->find(QStringLiteral("home-news-dot-2")));
  EXPECT_EQ(card()->shownIndex(), 2);
  EXPECT_EQ(featuredTitle(), QStringLiteral("C"));
  EXPECT_TRUE(host->find(QStringLiteral("home-news-dot-2"))->findChild<NewsDot*>()->isActive());
  EXPECT_EQ(host->find<TapTarget>(QStringLiteral("home-news-dot-0"))->accessibleName(), QStringLiteral("Article 1"));

  // A reload with fewer items than the shown index features the first again.
  startDetached(card()->loadNews());
  EXPECT_EQ(host->shown<QorSkeleton>(), nullptr);  // a background reload keeps the article
  source.answer(1, {"X", "Y"});
  // Index 2 does not exist in a list of two, so the card falls back to 0 instead of pointing past
  // the end.
  EXPECT_EQ(card()->shownIndex(), 0);
  EXPECT_EQ(featuredTitle(), QStringLiteral("X"));
}

TEST_F(NewsCardTest, AnEmptyTableTakesNoSpace) {
  source.answer(0, {});
  // With no items the card hides itself as a whole; the empty marker still exists inside it,
  // without a "see all" button.
  EXPECT_FALSE(card()->isVisible());
  EXPECT_NE(host->find(QStringLiteral("home-news-empty")), nullptr);
  EXPECT_EQ(host->find(QStringLiteral("home-news-see-all")), nullptr);
}

TEST_F(NewsCardTest, AFailureIsAnErrorOnlyWhileNothingWasLoaded) {
  // Read 0 is the first load, read 1 the retry and read 2 the background reload. The first failure
  // has nothing to fall back on and shows the error; the last one leaves article A in place.
  source.fail(0);
  auto* error = host->find(QStringLiteral("home-news-error"));
  ASSERT_NE(error, nullptr);
  EXPECT_TRUE(error->isVisible());
  EXPECT_EQ(host->find(QStringLiteral("home-news-see-all")), nullptr);
  click(error->findChild<QPushButton*>(QStringLiteral("home-load-error-retry")));
  ASSERT_EQ(source.pending.size(), 2u);
  EXPECT_NE(host->shown<QorSkeleton>(), nullptr);  // a retry shows the skeleton again
  source.answer(1, {"A"});
  EXPECT_EQ(featuredTitle(), QStringLiteral("A"));

  startDetached(card()->loadNews());
  source.fail(2);
  EXPECT_EQ(host->find(QStringLiteral("home-news-error")), nullptr);
  EXPECT_EQ(featuredTitle(), QStringLiteral("A"));
}

TEST_F(NewsCardTest, OnlyTheLatestStartedLoadApplies) {
  source.answer(0, {"First"});
  startDetached(card()->loadNews());
  startDetached(card()->loadNews());
  // Reads 1 and 2 are open together and finish in reverse. If the last to finish won, "Older"
  // would replace "Newer"; reads 3 and 4 repeat this with a late failure.
  source.answer(2, {"Newer"});
  source.answer(1, {"Older"});
  EXPECT_EQ(featuredTitle(), QStringLiteral("Newer"));
  startDetached(card()->loadNews());
  startDetached(card()->loadNews());
  source.answer(4, {"Newest"});
  source.fail(3);  // an older failure changes nothing either
  EXPECT_EQ(featuredTitle(), QStringLiteral("Newest"));
}

TEST_F(NewsCardTest, SeeAllOpensTheSheetWithEveryItem) {
  source.answer(0, {"1", "2", "3", "4", "5"});
  click(host->find(QStringLiteral("home-news-see-all")));
  // Time is virtual in this fixture, so it has to be moved on by hand for the opening to proceed
  // before the sheet is looked up.
  clock.advance(std::chrono::milliseconds(400));
  test::pumpEvents();
  AdaptiveSheet* sheet = AdaptiveSheet::topmostIn(host->window.get());
  ASSERT_NE(sheet, nullptr);
  auto* all = sheet->findChild<NewsAllSheet*>();
  ASSERT_NE(all, nullptr);
  ASSERT_EQ(source.limits.size(), 2u);
  EXPECT_EQ(source.limits[1], std::nullopt);  // the sheet reads without a limit
  EXPECT_NE(sheet->findChild<QorSkeleton*>(), nullptr);
  // Six items, one more than the card holds, prove that the rows come from the sheet's own read
  // and not from the card's list.
  source.answer(1, {"1", "2", "3", "4", "5", "6"});
  EXPECT_EQ(sheet->findChildren<QWidget*>(QStringLiteral("news-row")).size(), 6);
}

class NewsSheetTest : public test::VirtualTimeTest {
 protected:
  // A fixture member outlives the widgets in the test body, which keep a pointer to it.
  ScriptedNews source;
};

// The sheet loads once, when it opens: a failure is its line, with no Retry.
TEST_F(NewsSheetTest, AFailedReadIsNoEmptyListAndHasNoRetry) {
  QWidget host;
  auto* layout = new QVBoxLayout(&host);
  auto* sheet = new NewsAllSheet(&source, &host);
  layout->addWidget(sheet);
  host.resize(500, 600);
  host.show();
  source.fail(0);
  EXPECT_EQ(sheet->findChild<QWidget*>(QStringLiteral("news-sheet-empty")), nullptr);
  auto* error = sheet->findChild<QLabel*>(QStringLiteral("news-sheet-error"));
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->text(), QStringLiteral("Could not load the news."));
  EXPECT_TRUE(sheet->findChildren<QPushButton*>().isEmpty());
  test::pumpEvents();
  // Still one read after more events have run: the failed sheet does not try again by itself.
  EXPECT_EQ(source.pending.size(), 1u);
  // Opened again, the sheet reads again.
  auto* again = new NewsAllSheet(&source, &host);
  layout->addWidget(again);
  test::pumpEvents();
  ASSERT_EQ(source.pending.size(), 2u);
  source.answer(1, {});
  // Searched from the second sheet, because the first one is still in the same host with its error
  // line.
  auto* empty = again->findChild<QLabel*>(QStringLiteral("news-sheet-empty"));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->text(), QStringLiteral("No articles yet"));
}

}  // namespace
}  // namespace qor
