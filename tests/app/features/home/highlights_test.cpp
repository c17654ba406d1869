/*
 * Covers the highlights of the home page from the JSON answer to the click. Model tests feed rows
 * straight to the parser and to the functions that filter and count them. Widget tests show the
 * real card in a host, where a scripted source leaves each fetch open until the test answers it by
 * its start number, in whatever order suits the case. Answers go through the same parser, but
 * events must then be pumped before rows are read back. Discord counts as available unless a test
 * says otherwise, and time moves only with the virtual clock.
 */
#include "app/core/discord/discord_availability.h"
#include "app/core/backend/connection_status.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/features/home/models/highlight_model.h"
#include "app/features/home/services/highlights_api.h"
#include "app/features/home/views/highlight_chip.h"
#include "app/features/home/views/highlight_row.h"
#include "app/features/home/views/highlights_card.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/routing/ticker_mode.h"
#include "tests/app/features/home/home_card_host.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <limits>

namespace qor {
namespace {

// Builds one row as the backend would send it. The defaults make it a flagged league item of rank
// 0, so it shows even while the list is folded.
QJsonObject row(const QString& key, const QString& scope = QStringLiteral("league"), double rank = 0,
                bool top = true) {
  QJsonObject o;
  o.insert("item_key", key);
  o.insert("scope", scope);
  o.insert("title", QString(QStringLiteral("Title ") + key));
  o.insert("rank", rank);
  o.insert("top_eight", top);
  return o;
}

QJsonValue parse(const char* text) {
  // A QJsonDocument holds an array or an object at the top, so the text is wrapped in brackets and
  // the first element taken out again. Text that does not parse gives an undefined value, not an
  // exception.
  return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0);
}

// Reading the answer: what is required, what fails the answer, how numbers read.
TEST(HighlightModel, RowsReadAsTheBackendMeantThem) {
  struct Case {
    const char* json;
    std::optional<int> rank;  // none: the row is skipped
  };
  // Ranks are cut towards zero, 12.9 to 12 and -3.7 to -3, and values outside the range of int
  // stop at its ends. A missing or null rank is 0. A key that is no string, or no title, skips the
  // row.
  const Case cases[] = {
      {R"({"item_key":"a","title":"t","rank":12.9})", 12},
      {R"({"item_key":"a","title":"t","rank":-3.7})", -3},
      {R"({"item_key":"a","title":"t","rank":1e20})", std::numeric_limits<int>::max()},
      {R"({"item_key":"a","title":"t","rank":-1e20})", std::numeric_limits<int>::min()},
      {R"({"item_key":"a","title":"t"})", 0},
      {R"({"item_key":"a","title":"t","rank":null})", 0},
      {R"({"item_key":7,"title":"t"})", std::nullopt},
      {R"({"item_key":"a"})", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const auto h = HomeHighlight::fromRow(parse(c.json).toObject());
    // Fatal on purpose: the comparison below dereferences both optionals and needs them to agree.
    ASSERT_EQ(h.has_value(), c.rank.has_value());
    if (h) {
      EXPECT_EQ(h->rank, *c.rank);
    }
  }
  // A wrong type in these fields fails the whole answer instead of skipping one row. The last text
  // has no key and would be skipped, yet it must throw as well: the types are checked even for a
  // row that will not be used.
  for (const char* broken : {R"({"item_key":"a","title":"t","rank":"3"})", R"({"item_key":"a","title":"t","subtitle":5})",
                             R"({"item_key":"a","title":"t","icon_key":true})", R"({"item_key":"a","title":"t","cta_label":[]})",
                             R"({"title":"no key, still mistyped","rank":"1"})"}) {
    SCOPED_TRACE(broken);
    EXPECT_ANY_THROW(HomeHighlight::listFromRows(parse((std::string("[") + broken + "]").c_str())));
  }
  // An object where the list should be is an error, while null is simply an empty list.
  EXPECT_ANY_THROW(HomeHighlight::listFromRows(QJsonObject{}));
  EXPECT_TRUE(HomeHighlight::listFromRows(QJsonValue::Null).isEmpty());

  // One row with several odd values at once, to show which fall back and which are taken. An
  // unknown scope becomes league, and as no label is given the action is called "Open".
  const auto h = HomeHighlight::fromRow(parse(R"({"item_key":"k","title":"t","scope":"TEAM","tier":"urgent",
      "source":"discord","cta_route":"stage/4","top_eight":"true"})").toObject());
  ASSERT_TRUE(h);
  EXPECT_EQ(h->scope, HighlightScope::league);  // exact names only
  EXPECT_EQ(h->tier, HighlightTier::urgent);
  EXPECT_TRUE(h->fromDiscord);
  EXPECT_EQ(h->actionLabel, QStringLiteral("Open"));
  EXPECT_FALSE(h->route);     // no leading "/"
  EXPECT_FALSE(h->topEight);  // only the JSON value true

  // The bare 5 is no object and is dropped without failing the rest. The other three come back
  // ordered by rank 1, 2, 3, so a, b, c.
  const QList<HomeHighlight> sorted =
      HomeHighlight::listFromRows(QJsonArray{row("c", "you", 3), 5, row("a", "you", 1), row("b", "team", 2)});
  ASSERT_EQ(sorted.size(), 3);
  EXPECT_EQ(sorted[0].itemKey, QStringLiteral("a"));
  EXPECT_EQ(sorted[2].itemKey, QStringLiteral("c"));
}

TEST(HighlightModel, OnlyDiscordMessageLinksCount) {
  // Accepted are two or three numeric parts after "channels", over https and on exactly that host.
  // A query, a trailing slash, a fourth part or an ID of 26 digits rules a link out, and so does
  // text after a line break, since the whole string has to match.
  const std::pair<const char*, bool> cases[] = {
      {"https://discord.com/channels/1/2", true},
      {"https://discord.com/channels/123/456/789", true},
      {"https://discord.com/channels/1/2/3/4", false},
      {"https://discord.com/channels/1/2?x=1", false},
      {"https://discord.com/channels/1/2/", false},
      {"http://discord.com/channels/1/2", false},
      {"https://discord.evil.com/channels/1/2", false},
      {"https://discord.com/channels/12345678901234567890123456/2", false},
      {"https://discord.com/channels/1/2\nx", false},
  };
  for (const auto& [link, ok] : cases) {
    SCOPED_TRACE(link);
    EXPECT_EQ(isDiscordMessageLink(QString::fromLatin1(link)), ok);
  }
}

TEST(HighlightModel, FoldingAndCounting) {
  QList<HomeHighlight> items;
  // Items 0 to 7 belong to the team and item 8 to "you". The even ones, 0, 2, 4, 6 and 8, are
  // flagged, which makes five.
  for (int i = 0; i < 9; ++i) {
    HomeHighlight h;
    h.itemKey = QString::number(i);
    h.scope = i < 8 ? HighlightScope::team : HighlightScope::you;
    h.topEight = i % 2 == 0;
    items << h;
  }
  EXPECT_EQ(highlightsFor(items, std::nullopt, false).size(), 5);  // the flagged ones
  EXPECT_EQ(highlightsFor(items, std::nullopt, true).size(), 9);
  // With a scope chosen the flag no longer matters: only four team items carry it, yet all eight
  // come back.
  EXPECT_EQ(highlightsFor(items, HighlightScope::team, false).size(), 8);
  EXPECT_EQ(highlightsTotal(items, HighlightScope::team), 8);
  EXPECT_EQ(highlightsTotal(items, std::nullopt), 9);
  // The scopes come in their own fixed order and not in the order of the items, where team is
  // first.
  EXPECT_EQ(highlightScopesPresent(items), (QList<HighlightScope>{HighlightScope::you, HighlightScope::team}));
}

// A source the test answers by hand, in any order.
class ScriptedHighlights final : public HomeHighlightsApi {
 public:
  // What the test left unanswered ends with it, so no read stays suspended.
  ~ScriptedHighlights() override {
    for (auto& c : pending) c.fail(std::make_exception_ptr(std::runtime_error("test over")));
    if (snoozeGate) snoozeGate->fail(std::make_exception_ptr(std::runtime_error("test over")));
  }
  // Works as a queue of open questions: each call adds a completer, and its index stays the same
  // however late it is answered. Tests also use the size as the number of loads started.
  QCoro::Task<QList<HomeHighlight>> fetch() override {
    Completer<QList<HomeHighlight>> c;
    pending.push_back(c);
    co_return co_await c.future();
  }
  QCoro::Task<bool> snooze(QString key) override {
    // Recorded before any waiting, so the list counts snoozes that were sent, including one still
    // without an answer.
    snoozed << key;
    if (snoozeGate) co_return co_await snoozeGate->future();
    co_return snoozeAnswer;
  }
  // The rows pass through the real parser, so a test describes backend data and not finished
  // models. No events are pumped here; the caller has to do that before looking at the card.
  void answer(int index, const QJsonArray& rows) { pending.at(index).complete(HomeHighlight::listFromRows(rows)); }
  void fail(int index) { pending.at(index).fail(std::make_exception_ptr(std::runtime_error("down"))); }
  std::vector<Completer<QList<HomeHighlight>>> pending;
  QStringList snoozed;
  bool snoozeAnswer = true;
  std::optional<Completer<bool>> snoozeGate;  // set: the snooze waits for it
};

// Hosts the card with recorded links in place of a browser. The host gives it a router, so that
// tests can check where a click has led.
class HighlightsCardTest : public test::VirtualTimeTest {
 protected:
  // Most cases show Discord's posts: as once the Discord area is in.
  void SetUp() override {
    VirtualTimeTest::SetUp();
    DiscordAvailability::instance().live().setValue(true);
  }
  void TearDown() override {
    // The card listens to Discord's availability and reads again when it changes, so it has to be
    // gone before that state is reset.
    host.reset();
    DiscordAvailability::instance().resetForTesting();
    VirtualTimeTest::TearDown();
  }
  // The default of 1024 gives the wide layout; the column test passes its own widths. A second
  // call replaces the host and starts another load on the same source.
  void open(int width = 1024) {
    host = std::make_unique<test::HomeCardHost>(
        [this]() -> QWidget* {
          HighlightsCard::Options o;
          o.source = &source;
          o.openLink = [this](QUrl url) -> QCoro::Task<bool> { return opened(url); };
          return new HighlightsCard(std::move(o));
        },
        width);
  }
  // The lambda in open() only forwards to this coroutine. The url is taken by value, so the
  // coroutine has its own copy and does not lean on the caller's.
  QCoro::Task<bool> opened(QUrl url) {
    links << url;
    co_return linkOpens;
  }
  HighlightsCard* card() const { return host->card<HighlightsCard>(); }
  QStringList rowKeys() const {
    QStringList keys;
    for (auto* r : host->window->findChildren<HighlightRow*>())
      if (r->isVisible()) keys << r->highlight().itemKey;
    // Sorted by key, so comparisons say which rows are visible and nothing about the order they
    // stand in.
    keys.sort();
    return keys;
  }
  void click(const QString& name) {
    auto* w = host->find(name);
    // This ends only the helper; the test itself goes on after the call.
    ASSERT_NE(w, nullptr) << name.toStdString();
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    test::pumpEvents();
  }
  QString snack() const {
    auto* label = host->find<QLabel>(QStringLiteral("snack-bar"));
    // An empty string covers both a snack bar that was never made and one that is hidden.
    return label && label->isVisible() ? label->text() : QString();
  }

  ScriptedHighlights source;
  std::unique_ptr<test::HomeCardHost> host;
  QList<QUrl> links;
  // Set to false, it plays a system that could not open the link, which brings the fallback text.
  bool linkOpens = true;
};

TEST_F(HighlightsCardTest, NothingToShowTakesNoSpaceAndAFailureKeepsTheList) {
  open();
  // Building the card has already started one load, without a call from the test.
  ASSERT_EQ(source.pending.size(), 1u);
  source.fail(0);
  test::pumpEvents();
  EXPECT_FALSE(card()->isVisible());
  // The product is 0 for a hidden card whatever height the widget still stores, so this looks at
  // the room taken and not at the geometry.
  EXPECT_EQ(card()->height() * card()->isVisible(), 0);

  startDetached(card()->load());
  source.answer(1, QJsonArray{row("a"), row("b")});
  test::pumpEvents();
  EXPECT_TRUE(card()->isVisible());
  EXPECT_EQ(rowKeys(), (QStringList{"a", "b"}));

  startDetached(card()->load());
  source.fail(2);
  test::pumpEvents();
  // The rows of load 1 outlive the failure of load 2. Clearing them would tell the rider that
  // there is nothing to see.
  EXPECT_EQ(rowKeys(), (QStringList{"a", "b"}));  // the failure is not "no highlights"
}

TEST_F(HighlightsCardTest, OnlyTheLatestStartedLoadApplies) {
  open();
  // Load 0 from the card's construction is still open, so two are now in flight and the newer one
  // is answered first.
  startDetached(card()->load());
  source.answer(1, QJsonArray{row("newer")});
  test::pumpEvents();
  source.answer(0, QJsonArray{row("older")});
  test::pumpEvents();
  EXPECT_EQ(rowKeys(), (QStringList{"newer"}));
}

TEST_F(HighlightsCardTest, ChipsFilterAndShowAllUnfolds) {
  open();
  QJsonArray rows;
  // None of the nine team rows is flagged, so they are missing from the folded "All" view, while
  // the single "you" row is flagged and shows despite its low place at rank 20.
  for (int i = 0; i < 9; ++i) rows << row(QStringLiteral("t%1").arg(i), "team", i, false);
  rows << row("y0", "you", 20, true);
  source.answer(0, rows);
  test::pumpEvents();
  EXPECT_EQ(rowKeys(), (QStringList{"y0"}));  // "All" folded: the flagged top eight only
  ASSERT_NE(host->find(QStringLiteral("highlights-chip-you")), nullptr);
  EXPECT_EQ(host->find(QStringLiteral("highlights-chip-league")), nullptr);  // no league item, no chip

  click(QStringLiteral("highlights-chip-team"));
  EXPECT_EQ(card()->chosenScope(), HighlightScope::team);
  // Folded to eight of nine. The flag is not asked for here, or no row would show.
  EXPECT_EQ(rowKeys().size(), 8);
  auto* showAll = host->find<QPushButton>(QStringLiteral("home-highlights-show-all"));
  ASSERT_NE(showAll, nullptr);
  EXPECT_EQ(showAll->text(), QStringLiteral("Show all (9)"));
  click(QStringLiteral("home-highlights-show-all"));
  EXPECT_EQ(rowKeys().size(), 9);
  EXPECT_EQ(host->find<QPushButton>(QStringLiteral("home-highlights-show-all"))->text(), QStringLiteral("Show fewer"));

  click(QStringLiteral("highlights-chip-you"));  // another chip folds again
  EXPECT_FALSE(card()->expanded());
  EXPECT_EQ(rowKeys(), (QStringList{"y0"}));
  EXPECT_EQ(host->find(QStringLiteral("home-highlights-show-all")), nullptr);  // 1 item: no button

  // A reload without the chosen scope's items goes back to "All".
  startDetached(card()->load());
  // The chosen scope is "you" at this point, and the new answer has a league item only. Keeping
  // the choice would leave an empty list under a chip that no longer exists.
  source.answer(1, QJsonArray{row("l0", "league")});
  test::pumpEvents();
  EXPECT_EQ(card()->chosenScope(), std::nullopt);
  EXPECT_TRUE(host->find<HighlightChip>(QStringLiteral("highlights-chip-all"))->isSelected());
}

TEST_F(HighlightsCardTest, DiscordPostsTakeNoPlaceUntilDiscordIsAvailable) {
  // Undoes what SetUp() switched on, and does so before the card is built, so the first answer is
  // already shown without Discord's posts.
  DiscordAvailability::instance().live().setValue(false);
  open();
  QJsonObject post = row("discord:1");
  post.insert("source", "discord");
  source.answer(0, QJsonArray{post, row("stage")});
  test::pumpEvents();
  EXPECT_EQ(rowKeys(), QStringList{"stage"});
  // Once Discord answers, the list is read again and its posts show.
  DiscordAvailability::instance().live().setValue(true);
  test::pumpEvents();
  // The change of availability alone started this second load; the test did not ask for it.
  ASSERT_EQ(source.pending.size(), 2u);
  source.answer(1, QJsonArray{post, row("stage")});
  test::pumpEvents();
  EXPECT_EQ(rowKeys(), (QStringList{"discord:1", "stage"}));
}

TEST_F(HighlightsCardTest, TheActionOpensWhatTheHighlightNames) {
  open();
  QJsonObject stage = row("stage");
  stage.insert("cta_route", "/stage/s4?tab=lineup");
  QJsonObject mail = row("mail");
  mail.insert("cta_route", "/mail?thread=7");
  // Without a leading "/" this is not taken as a route, so the highlight has nothing to open and a
  // message appears instead.
  QJsonObject none = row("none");
  none.insert("cta_route", "mail");
  QJsonObject discord = row("discord:1");
  discord.insert("source", "discord");
  discord.insert("external_url", "https://discord.com/channels/1/2/3");
  // This one has both a valid message link and a route. The link goes first, so the route is not
  // followed.
  discord.insert("cta_route", "/mail");
  QJsonObject badLink = row("bad");
  // The trailing slash disqualifies the link, which leaves the route beside it as the target.
  badLink.insert("external_url", "https://discord.com/channels/1/2/");
  badLink.insert("cta_route", "/stage/s9");
  source.answer(0, QJsonArray{stage, mail, none, discord, badLink});
  test::pumpEvents();

  click(QStringLiteral("highlight-action-stage"));
  EXPECT_EQ(host->location(), QStringLiteral("/stage/s4?tab=lineup"));
  EXPECT_TRUE(host->router->canPop());  // a nested page goes on top of the home
  // Goes back to the home page, so that the next highlight can be clicked there.
  test::run(host->router->pop(), &clock);
  test::pumpEvents();

  click(QStringLiteral("highlight-action-none"));
  EXPECT_EQ(snack(), QStringLiteral("Nothing to open for this highlight."));

  click(QStringLiteral("highlight-action-discord:1"));
  ASSERT_EQ(links.size(), 1);
  EXPECT_EQ(links[0], QUrl(QStringLiteral("https://discord.com/channels/1/2/3")));
  // The same click again, now with the link refused. The address must then appear in the message,
  // so the rider can copy it.
  linkOpens = false;
  click(QStringLiteral("highlight-action-discord:1"));
  auto* line = host->find<QLabel>(QStringLiteral("snack-bar-text"));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->text(), QStringLiteral("Could not open a browser. Copy the address of the Discord channel: "
                                         "https://discord.com/channels/1/2/3"));

  click(QStringLiteral("highlight-action-bad"));  // the broken link is ignored: the route opens
  EXPECT_EQ(host->location(), QStringLiteral("/stage/s9"));
  test::run(host->router->pop(), &clock);
  test::pumpEvents();

  // Comes last because it leaves the home page for good: the section takes its place instead of
  // lying on top, so there is nothing to pop.
  click(QStringLiteral("highlight-action-mail"));
  EXPECT_EQ(host->location(), QStringLiteral("/mail?thread=7"));
  EXPECT_FALSE(host->router->canPop());  // a main section is gone to
}

TEST_F(HighlightsCardTest, SnoozeAndReportFromTheMoreMenu) {
  open();
  // An urgent item cannot be snoozed, and as it is not from Discord it cannot be reported either.
  // With no entry left, the menu button itself is missing.
  QJsonObject urgent = row("urgent");
  urgent.insert("tier", "urgent");
  // A key with "/" and "&" in it, to see whether it survives being put into a route further down.
  QJsonObject post = row("discord:9/&x");
  post.insert("source", "discord");
  QJsonObject notReportable = row("post");
  notReportable.insert("source", "discord");
  notReportable.insert("tier", "urgent");
  source.answer(0, QJsonArray{urgent, post, notReportable, row("later")});
  test::pumpEvents();
  EXPECT_EQ(host->find(QStringLiteral("highlight-more-urgent")), nullptr);
  EXPECT_EQ(host->find(QStringLiteral("highlight-more-post")), nullptr);  // its key does not say "discord:"

  click(QStringLiteral("highlight-more-later"));
  ASSERT_NE(host->find(QStringLiteral("highlight-snooze-later")), nullptr);
  // An ordinary item offers snoozing but no report, which is kept for Discord's posts.
  EXPECT_EQ(host->find(QStringLiteral("highlight-report-later")), nullptr);
  click(QStringLiteral("highlight-snooze-later"));
  // The menu has to close before its choice is carried out, and on a virtual clock that takes an
  // explicit push.
  clock.advance(std::chrono::seconds(1));
  test::pumpEvents();
  EXPECT_EQ(source.snoozed, (QStringList{"later"}));
  EXPECT_FALSE(rowKeys().contains(QStringLiteral("later")));  // gone at once
  ASSERT_EQ(source.pending.size(), 2u);                         // and the list is read again

  // The answer to the reload. It brings the post back together with a new row for the refused
  // snooze.
  source.answer(1, QJsonArray{post, row("other")});
  test::pumpEvents();
  source.snoozeAnswer = false;
  click(QStringLiteral("highlight-more-other"));
  click(QStringLiteral("highlight-snooze-other"));
  clock.advance(std::chrono::seconds(1));
  test::pumpEvents();
  EXPECT_EQ(snack(), QStringLiteral("Snooze failed — try again later"));
  // A refused snooze leaves the row in place, so the rider can try again.
  EXPECT_TRUE(rowKeys().contains(QStringLiteral("other")));

  click(QStringLiteral("highlight-more-discord:9/&x"));
  click(QStringLiteral("highlight-report-discord:9/&x"));
  clock.advance(std::chrono::seconds(1));
  test::pumpEvents();
  const QUrl report(host->location());
  EXPECT_EQ(report.path(), QStringLiteral("/feedback/submit"));
  // The key travels encoded: its "/" and "&" cannot split the route.
  const QUrlQuery query(report);
  EXPECT_TRUE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded).contains(QStringLiteral("id: discord:9/&x")));
  // An "&" left bare in the key would have started a fourth parameter.
  EXPECT_EQ(query.queryItems().size(), 3);
}

TEST_F(HighlightsCardTest, ASecondSnoozeWhileTheFirstRunsSendsNothing) {
  open();
  source.answer(0, QJsonArray{row("later")});
  test::pumpEvents();
  // From here a snooze waits until the gate is completed, so the second tap falls while the first
  // is still running.
  source.snoozeGate.emplace();
  for (int tap = 0; tap < 2; ++tap) {
    click(QStringLiteral("highlight-more-later"));
    click(QStringLiteral("highlight-snooze-later"));
    clock.advance(std::chrono::seconds(1));
    test::pumpEvents();
  }
  // One entry for two taps: the second never reached the source.
  EXPECT_EQ(source.snoozed, (QStringList{"later"}));
  source.snoozeGate->complete(true);
  test::pumpEvents();
  EXPECT_FALSE(rowKeys().contains(QStringLiteral("later")));
}

TEST_F(HighlightsCardTest, ComingBackFromAPushedPageReloads) {
  open();
  QJsonObject stage = row("stage");
  stage.insert("cta_route", "/stage/s4");
  source.answer(0, QJsonArray{stage});
  test::pumpEvents();
  click(QStringLiteral("highlight-action-stage"));
  // Opening the page on top reads nothing. The second load below comes from returning to the home.
  EXPECT_EQ(source.pending.size(), 1u);
  test::run(host->router->pop(), &clock);
  test::pumpEvents();
  EXPECT_EQ(source.pending.size(), 2u);
}

TEST_F(HighlightsCardTest, RowsStandInTwoColumnsUnlessTheWindowIsCompact) {
  for (int width : {480, 1024}) {
    SCOPED_TRACE(width);
    // The source is shared by both rounds, so the earlier load is removed to let the new card's
    // load be number 0 again.
    source.pending.clear();
    open(width);
    source.answer(0, QJsonArray{row("a"), row("b")});
    test::pumpEvents();
    auto* a = host->find(QStringLiteral("highlight-a"));
    auto* b = host->find(QStringLiteral("highlight-b"));
    ASSERT_TRUE(a && b);
    // The two widths lie on either side of 600: at 480 the rows are stacked, at 1024 they stand
    // side by side.
    if (width < 600) {
      EXPECT_GT(b->y(), a->y());
    } else {
      EXPECT_EQ(b->y(), a->y());
      // Strictly greater, so there must also be a gap between the columns.
      EXPECT_GT(b->x(), a->x() + a->width());
    }
  }
}

// Coming back to the page: a reload after 30 s, none sooner, and none when a
// load already started while the page was away.
TEST(HighlightsRevisit, ThirtySecondsAndNotTwice) {
  // This test does not use the fixture, so it installs its own clock and puts in its own
  // connection status, which it takes out again at the end.
  VirtualClock clock;
  clock.install();
  ConnectionStatus status;
  ConnectionStatus::setInstanceForTesting(&status);
  ScriptedHighlights source;
  {
    // The inner block ends the card, which this widget owns, before the connection status is taken
    // away again.
    QWidget branch;
    HighlightsCard::Options o;
    o.source = &source;
    auto* card = new HighlightsCard(std::move(o), &branch);
    source.answer(0, QJsonArray{row("a")});
    // Plays a visit elsewhere by switching the tickers off and on around the given time. The last
    // millisecond lets work scheduled on return come due.
    auto away = [&](std::chrono::seconds gone) {
      routing::TickerMode::setEnabled(&branch, false);
      clock.advance(gone);
      routing::TickerMode::setEnabled(&branch, true);
      clock.advance(std::chrono::milliseconds(1));
      test::pumpEvents();
    };
    away(std::chrono::seconds(20));
    // 20 s is under the limit of 30 s, so the list counts as fresh enough. The time is not lost:
    // it adds to the next trip.
    EXPECT_EQ(source.pending.size(), 1u);
    away(std::chrono::seconds(11));  // 31 s since the load
    EXPECT_EQ(source.pending.size(), 2u);
    source.answer(1, QJsonArray{row("a")});

    routing::TickerMode::setEnabled(&branch, false);
    startDetached(card->load());  // a trigger while away already read again
    clock.advance(std::chrono::seconds(40));
    routing::TickerMode::setEnabled(&branch, true);
    clock.advance(std::chrono::milliseconds(1));
    test::pumpEvents();
    // The three loads are the first, the one after 31 s and the one started while away. Although
    // 40 s have passed, the return adds no fourth.
    EXPECT_EQ(source.pending.size(), 3u);
    source.answer(2, QJsonArray{row("a")});
  }
  ConnectionStatus::setInstanceForTesting(nullptr);
}

}  // namespace
}  // namespace qor
