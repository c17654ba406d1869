// The news page: its texts (the preview cut by characters a reader sees,
// local dates, the category chip), the list newest first against the fake
// backend, long articles opening in place, items without ids, a failed
// first load with its Retry, a failed reload keeping the list, and the empty
// page; each control clicked as a reader clicks it.
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/widgets/qor_chip.h"
#include "app/features/news/models/news_site_texts.h"
#include "app/features/news/screens/news_site_screen.h"
#include "app/features/news/views/news_article_card.h"
#include "lib/base/async.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/fake_backend/fake_faults.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QTimeZone>
#include <QTest>

#include <cstdlib>
#include <ctime>

namespace qor::test {
namespace {

// Runs a body in one time zone, the one of the process put back after.
class InZone {
 public:
  // Switches the C library to the given zone for the life of the object. The TZ variable belongs
  // to the whole process, so the old state is recorded before it is overwritten.
  explicit InZone(const char* zone) {
    const char* tz = std::getenv("TZ");
    had_ = tz != nullptr;
    // The value is copied into a string of our own, because the setenv below may overwrite or move
    // the storage that getenv pointed to.
    if (tz) saved_ = tz;
    setenv("TZ", zone, 1);
    // The C library keeps the zone it has parsed; tzset makes it read the new TZ.
    tzset();
  }
  // An unset TZ and an empty one mean different things to the C library, so a variable that was
  // absent is removed again rather than set to an empty text.
  ~InZone() {
    if (had_)
      setenv("TZ", saved_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  bool had_ = false;
  std::string saved_;
};

TEST(NewsSiteTexts, DatesAreTheViewersLocalDayInEnglish) {
  const QDateTime late = QDateTime::fromString(QStringLiteral("2026-05-04T23:30:00Z"), Qt::ISODate);
  // One instant can fall on two days. 23:30 UTC on May 4 is 16:30 the same day in Los Angeles but
  // 01:30 on May 5 in Berlin, and 23:30 UTC on December 31 is 00:30 of the next year there.
  // Auckland, twelve hours ahead in mid-September, turns 08:00 into 20:00 and stays on the 14th.
  const QDateTime newYear = QDateTime::fromString(QStringLiteral("2026-12-31T23:30:00Z"), Qt::ISODate);
  struct Case {
    const char* zone;
    QDateTime time;
    QString text;
  } cases[] = {
      {"UTC", late, QStringLiteral("May 4, 2026")},
      {"America/Los_Angeles", late, QStringLiteral("May 4, 2026")},
      {"Europe/Berlin", late, QStringLiteral("May 5, 2026")},
      {"Europe/Berlin", newYear, QStringLiteral("Jan 1, 2027")},
      {"Pacific/Auckland", QDateTime::fromString(QStringLiteral("2026-09-14T08:00:00Z"), Qt::ISODate),
       QStringLiteral("Sep 14, 2026")},
  };
  for (const Case& c : cases) {
    // Declared inside the loop, so the destructor puts the old zone back before the next case sets
    // its own.
    InZone zone(c.zone);
    EXPECT_EQ(newsArticleDate(c.time), c.text) << c.zone;
  }
}

TEST(NewsSiteTexts, ArticlesLongerThanTwoHundredCharactersArePreviewedWhole) {
  // The limit is inclusive: 200 characters still count as short and the 201st makes the article
  // long. In the preview check below, 196 letters and 4 blanks fill the 200 places, and "tail"
  // lies past the cut.
  const QString exactly = QString(QStringLiteral("x")).repeated(200);
  EXPECT_FALSE(newsArticleIsLong(exactly));
  EXPECT_TRUE(newsArticleIsLong(exactly + u'y'));
  // Blanks at the cut are dropped before the "…".
  EXPECT_EQ(newsArticlePreview(QString(QStringLiteral("a")).repeated(196) + QStringLiteral("    tail")),
            QString(QStringLiteral("a")).repeated(196) + QStringLiteral("…"));
  // Two hundred faces are two hundred characters, not four hundred.
  const QString faces = QString(QStringLiteral("🚴")).repeated(200);
  // Each face takes two UTF-16 units, so QString::size() is 400 here; a length test built on
  // size() would call this text long.
  EXPECT_FALSE(newsArticleIsLong(faces));
  // A face astride the 200th character is kept whole, never halved.
  const QString astride = QString(QStringLiteral("a")).repeated(199) + QStringLiteral("👩‍🚀") + QStringLiteral(" more text");
  // The astronaut is a woman, a zero-width joiner and a rocket, five UTF-16 units that read as one
  // character. With the 199 letters it fills place 200, and the text after it makes the article
  // long.
  EXPECT_TRUE(newsArticleIsLong(astride));
  EXPECT_EQ(newsArticlePreview(astride), QString(QStringLiteral("a")).repeated(199) + QStringLiteral("👩‍🚀…"));

  // A default item has no category, and one of blanks alone counts as none too; both fall back to
  // the same chip text.
  NewsItem item;
  EXPECT_EQ(newsArticleChip(item), QStringLiteral("LEAGUE UPDATE"));
  item.category = QStringLiteral("race report");
  EXPECT_EQ(newsArticleChip(item), QStringLiteral("RACE REPORT"));
  item.category = QStringLiteral("  ");
  EXPECT_EQ(newsArticleChip(item), QStringLiteral("LEAGUE UPDATE"));
}

// A row of the table; an empty id or body is stored as null.
QJsonObject row(const QString& id, const QString& title, const QString& at, const QString& body = {}) {
  // The category is null in these rows, so their chips show the fallback text. The time is passed
  // on as text, just as the table would hold it.
  return QJsonObject{{QStringLiteral("id"), id.isEmpty() ? QJsonValue() : QJsonValue(id)},
                     {QStringLiteral("title"), title},
                     {QStringLiteral("category"), QJsonValue()},
                     {QStringLiteral("body"), body.isEmpty() ? QJsonValue() : QJsonValue(body)},
                     {QStringLiteral("published_at"), at}};
}

class NewsSiteScreenTest : public ViewWindowTest {
 protected:
  // Tests that want other rows replace the qor_news table after this and before openPage(),
  // because the page reads the table as it loads.
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    signInAs("rider@demo.qorvane.test");
    openWindow({900, 900});
  }
  // Replies still held back are let go and handled while the window exists, so that none arrives
  // at widgets already destroyed. The dark palette is put back because a fatal failure in Pictures
  // can leave the test with the light one active.
  void TearDown() override {
    backend.releaseStalled();
    settle();
    closeWindow();
    leaveDemoLeague();
    QorColors::activate(QorPalette::dark());
    ViewWindowTest::TearDown();
  }
  // Places a new page and returns once its load has ended, whether it succeeded or failed; tests
  // of the good case check the items themselves. The wait is an EXPECT because ASSERT macros need
  // a function returning void.
  NewsSiteScreen* openPage() {
    auto* page = place(new NewsSiteScreen);
    EXPECT_TRUE(waitFor([&] { return !page->isLoading(); }));
    settle();
    return page;
  }
  QList<NewsArticleCard*> cards() const { return window->findChildren<NewsArticleCard*>(); }
  QStringList shownTitles() const { return textsOf(QStringLiteral("news-article-title")); }
  // The key is the article's id, or its place in the list counted from 0 when it has none. A fatal
  // failure here leaves only this helper, which is why the tests wrap the call in
  // ASSERT_NO_FATAL_FAILURE.
  void tap(const QString& key) {
    QWidget* card = shown(QStringLiteral("news-article-") + key);
    ASSERT_NE(card, nullptr) << key.toStdString();
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, card->height() / 2));
    settle();
  }
  // The widget carrying the key's name need not be the card itself, so the search climbs through
  // the parents until it meets one. The result is null when nothing is shown for the key or no
  // card encloses it.
  NewsArticleCard* cardOf(const QString& key) const {
    QWidget* w = shown(QStringLiteral("news-article-") + key);
    while (w && !qobject_cast<NewsArticleCard*>(w)) w = w->parentWidget();
    return qobject_cast<NewsArticleCard*>(w);
  }
};

TEST_F(NewsSiteScreenTest, ListsTheDemoNewsNewestFirstAndOpensLongArticlesInPlace) {
  NewsSiteScreen* page = openPage();
  EXPECT_EQ(textOf("news-app-bar-title"), QStringLiteral("News"));
  ASSERT_EQ(page->items().size(), 8);
  // Equal times are allowed, so the order of items published together is left open. The
  // dereference relies on the demo items having a published time.
  for (qsizetype i = 1; i < page->items().size(); ++i)
    EXPECT_GE(*page->items().at(i - 1).published, *page->items().at(i).published);
  EXPECT_EQ(shownTitles().size(), 8);
  EXPECT_EQ(shownTitles().first(), page->items().first().title);
  // The read asks for the newest thirty.
  const FakeRequest read = tableRequests(QStringLiteral("qor_news")).last();
  EXPECT_EQ(read.queryValue(u"limit"), QStringLiteral("30"));
  // Checked by its beginning, which leaves room for further sort keys after the time.
  EXPECT_TRUE(read.queryValue(u"order").startsWith(QStringLiteral("published_at.desc"))) << read.queryValue(u"order").toStdString();
  EXPECT_TRUE(read.queryValue(u"select").contains(QStringLiteral("id"))) << read.queryValue(u"select").toStdString();

  // A lower-case category shows in capitals.
  const QString longKey = QStringLiteral("4e000000-0000-4000-8000-000000000007");
  // The same card pointer is used through both taps and the key press below, so the article has to
  // open within its card and not in a new one.
  NewsArticleCard* card = cardOf(longKey);
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->isLong());
  EXPECT_EQ(card->findChild<QorTextBox*>(QStringLiteral("news-article-category"))->label(),
            QStringLiteral("LEAGUE UPDATE"));
  EXPECT_TRUE(card->shownBody().endsWith(u'…'));
  EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("news-article-more"))->text(),
            QStringLiteral("Read the whole article"));

  ASSERT_NO_FATAL_FAILURE(tap(longKey));
  EXPECT_TRUE(card->isOpened());
  EXPECT_FALSE(card->shownBody().endsWith(u'…'));
  // With the ellipsis gone, the length shows that the text beyond the preview has been added.
  EXPECT_GT(card->shownBody().size(), kNewsPreviewLength);
  EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("news-article-more"))->text(), QStringLiteral("Show less"));
  ASSERT_NO_FATAL_FAILURE(tap(longKey));
  EXPECT_FALSE(card->isOpened());

  // A short article's card takes no taps.
  NewsArticleCard* shortCard = cardOf(QStringLiteral("4e000000-0000-4000-8000-000000000001"));
  ASSERT_NE(shortCard, nullptr);
  EXPECT_FALSE(shortCard->isLong());
  EXPECT_FALSE(shortCard->isTappable());
  ASSERT_NO_FATAL_FAILURE(tap(QStringLiteral("4e000000-0000-4000-8000-000000000001")));
  EXPECT_FALSE(shortCard->isOpened());
  // The keyboard opens a long article as a tap does.
  card->setFocus();
  // The second tap closed the card, so this key press has to open it again.
  QTest::keyClick(card, Qt::Key_Space);
  settle();
  EXPECT_TRUE(card->isOpened());
  // A short card still has this label, but hidden; the check is on visibility and not on a missing
  // child.
  EXPECT_FALSE(shortCard->findChild<QLabel*>(QStringLiteral("news-article-more"))->isVisible());
}

TEST_F(NewsSiteScreenTest, ShowsTheNewestThirtyAndTellsItemsWithoutIdsApartByPlace) {
  QJsonArray rows;
  // Nineteen characters repeated fifteen times make 285, well over the 200 of a preview.
  const QString longBody = QString(QStringLiteral("Long article text. ")).repeated(15);
  // Item i is dated i days after March 1, so Item 30 is the newest and the rows are stored oldest
  // first. Items 0 and 1 get no id. Of the 31 rows the page takes 30, so Item 0 drops out and Item
  // 1, without an id, ends the list.
  for (int i = 0; i < 31; ++i)
    rows.append(row(i < 2 ? QString() : QStringLiteral("n%1").arg(i), QStringLiteral("Item %1").arg(i),
                    QDateTime(QDate(2026, 3, 1).addDays(i), QTime(9, 0), Qt::UTC).toString(Qt::ISODate),
                    i >= 29 ? longBody : QString()));
  backend.setTable(QStringLiteral("qor_news"), rows);
  NewsSiteScreen* page = openPage();
  ASSERT_EQ(page->items().size(), 30);
  EXPECT_EQ(shownTitles().size(), 30);
  EXPECT_EQ(shownTitles().first(), QStringLiteral("Item 30"));
  EXPECT_EQ(shownTitles().last(), QStringLiteral("Item 1"));
  // A null id stays an empty optional and is not turned into an empty text.
  EXPECT_EQ(page->items().last().id, std::nullopt);

  // The two newest are long: opening one leaves the other closed.
  ASSERT_NO_FATAL_FAILURE(tap(QStringLiteral("n30")));
  EXPECT_TRUE(cardOf(QStringLiteral("n30"))->isOpened());
  EXPECT_FALSE(cardOf(QStringLiteral("n29"))->isOpened());
}

TEST_F(NewsSiteScreenTest, TwoLongItemsWithoutIdsOpenApart) {
  const QString body = QString(QStringLiteral("Long article text. ")).repeated(15);
  backend.setTable(QStringLiteral("qor_news"),
                   QJsonArray{row({}, QStringLiteral("First"), QStringLiteral("2026-05-02T10:00:00Z"), body),
                              row({}, QStringLiteral("Second"), QStringLiteral("2026-05-01T10:00:00Z"), body)});
  openPage();
  // Without ids the keys are the places in the sorted list: "0" is First, the newer one, and "1"
  // is Second. If both shared one empty key, opening one would open the other as well.
  ASSERT_NO_FATAL_FAILURE(tap(QStringLiteral("0")));
  EXPECT_TRUE(cardOf(QStringLiteral("0"))->isOpened());
  EXPECT_FALSE(cardOf(QStringLiteral("1"))->isOpened());
}

TEST_F(NewsSiteScreenTest, AFailedFirstLoadShowsTheLoadErrorAndRetryLoads) {
  // An answer with an error and a connection that breaks off before any answer lead to different
  // texts, though both go through the same error block and Retry.
  struct Case {
    FakeFault fault;
    QString text;
  } cases[] = {
      {FakeFault{.kind = FakeFault::Kind::Error, .pathPrefix = QStringLiteral("/rest/v1/qor_news"), .times = 1},
       QStringLiteral("Could not load the news.")},
      {FakeFault{.kind = FakeFault::Kind::DropBeforeHeaders, .pathPrefix = QStringLiteral("/rest/v1/qor_news"),
                 .times = 8},
       QStringLiteral("Waiting for connection…")},
  };
  for (const Case& c : cases) {
    backend.addFault(c.fault);
    auto* page = place(new NewsSiteScreen);
    ASSERT_TRUE(waitFor([&] { return !page->isLoading(); }));
    settle();
    EXPECT_TRUE(page->hasError());
    EXPECT_NE(shown("news-error"), nullptr);
    EXPECT_EQ(textOf("news-error-text"), c.text);
    EXPECT_EQ(shown("news-list"), nullptr);
    // Drops whatever is left of the fault, as some of the eight broken connections may not have
    // been used up; Retry then meets a working backend.
    backend.clearFaults();
    click(QStringLiteral("news-error-retry"));
    settle();
    ASSERT_TRUE(waitFor([&] { return !page->isLoading(); }));
    settle();
    EXPECT_FALSE(page->hasError());
    EXPECT_EQ(shown("news-error"), nullptr);
    EXPECT_EQ(shownTitles().size(), 8);
    // The old page has to go before the next case, or lookups by name could find its widgets
    // instead of the new page's.
    delete page;
    settle();
  }
}

TEST_F(NewsSiteScreenTest, AFailedReloadKeepsTheListAndOpenedArticlesStayOpen) {
  NewsSiteScreen* page = openPage();
  const QString longKey = QStringLiteral("4e000000-0000-4000-8000-000000000008");
  ASSERT_NO_FATAL_FAILURE(tap(longKey));
  // The fault is set for a single request, so the second refresh further down succeeds without
  // clearing it.
  backend.failWith(QStringLiteral("/rest/v1/qor_news"), 500, {}, 1);
  QWidget* refresh = shown(QStringLiteral("news-refresh"));
  ASSERT_NE(refresh, nullptr);
  QTest::mouseClick(refresh, Qt::LeftButton, {}, QPoint(refresh->width() / 2, refresh->height() / 2));
  settle();
  ASSERT_TRUE(waitFor([&] { return !page->isLoading(); }));
  settle();
  EXPECT_EQ(shown("news-error"), nullptr);
  EXPECT_EQ(shownTitles().size(), 8);
  // The card is looked up anew after the reload, so the test does not depend on the old widget
  // having been kept.
  ASSERT_NE(cardOf(longKey), nullptr);
  EXPECT_TRUE(cardOf(longKey)->isOpened());

  // A good reload too keeps the article open and shows what changed.
  backend.setTable(QStringLiteral("qor_news"),
                   QJsonArray{row(longKey, QStringLiteral("Retitled"), QStringLiteral("2026-05-02T10:00:00Z"),
                                  QString(QStringLiteral("Long article text. ")).repeated(15))});
  QTest::mouseClick(refresh, Qt::LeftButton, {}, QPoint(refresh->width() / 2, refresh->height() / 2));
  settle();
  ASSERT_TRUE(waitFor([&] { return !page->isLoading(); }));
  settle();
  // The other seven demo items are gone and the remaining one has moved and changed its title.
  // Since it kept its id, it is still found under that key and still open.
  EXPECT_EQ(shownTitles(), QStringList{QStringLiteral("Retitled")});
  EXPECT_TRUE(cardOf(longKey)->isOpened());
}

TEST_F(NewsSiteScreenTest, AnEmptyTableShowsTheEmptyPageAndMissingFieldsShowAsNothing) {
  backend.setTable(QStringLiteral("qor_news"), QJsonArray{});
  NewsSiteScreen* page = openPage();
  EXPECT_NE(shown("news-empty"), nullptr);
  EXPECT_EQ(textOf("empty-state-title"), QStringLiteral("League News"));
  EXPECT_EQ(textOf("news-empty-text"),
            QStringLiteral("League news, transfer rumours, race previews, and post-race analysis will appear here."));
  // The empty page is removed before the second one is placed, so the lookups below can find
  // widgets of the new page alone.
  delete page;
  settle();

  backend.setTable(QStringLiteral("qor_news"),
                   QJsonArray{QJsonObject{{QStringLiteral("id"), 7},
                                          {QStringLiteral("published_at"), "soon"},
                                          {QStringLiteral("title"), QStringLiteral("<b>Bold</b> claim")},
                                          {QStringLiteral("category"), QJsonValue()},
                                          {QStringLiteral("body"), QJsonValue()}}});
  openPage();
  // The id is a JSON number here, and the card is still keyed by its text form.
  NewsArticleCard* card = cardOf(QStringLiteral("7"));
  ASSERT_NE(card, nullptr);
  // "soon" cannot be read as a time, so the date label stays hidden while the rest of the card is
  // shown.
  EXPECT_FALSE(card->findChild<QLabel*>(QStringLiteral("news-article-date"))->isVisible());
  // With the plain text format the tags in the title appear as typed; a QLabel left to detect the
  // format could render them as bold.
  EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("news-article-title"))->textFormat(), Qt::PlainText);
  EXPECT_EQ(card->findChild<QWidget*>(QStringLiteral("news-article-body")), nullptr);
  EXPECT_EQ(card->findChild<QorTextBox*>(QStringLiteral("news-article-category"))->label(),
            QStringLiteral("LEAGUE UPDATE"));
}

// The page at three widths in both palettes, one article opened, written
// under QOR_TEST_OUTPUT to look at.
TEST_F(NewsSiteScreenTest, Pictures) {
  for (const bool dark : {false, true}) {
    // The palette and the window size are set before the page is built, so each picture shows a
    // page laid out for them from the start.
    QorColors::activate(dark ? QorPalette::dark() : QorPalette::light());
    for (const int width : {600, 900, 1400}) {
      window->resize(width, 1200);
      NewsSiteScreen* page = openPage();
      ASSERT_NO_FATAL_FAILURE(tap(QStringLiteral("4e000000-0000-4000-8000-000000000008")));
      grabAsShown(QStringLiteral("news_site_%1_%2").arg(width).arg(dark ? "dark" : "light"));
      delete page;
      settle();
    }
  }
  // This picture is taken with the last palette and width of the loops, dark and 1400.
  backend.failWith(QStringLiteral("/rest/v1/qor_news"), 500, {}, 1);
  NewsSiteScreen* failed = openPage();
  grabAsShown(QStringLiteral("news_site_error"));
  delete failed;
}

}  // namespace
}  // namespace qor::test
