#include "app/core/calendar/calendar_sheets.h"
#include "app/core/feedback/qor_elided_text.h"
#include "app/core/mail/official_mail_badge.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/home/views/form_progress_card.h"
#include "app/features/home/views/quick_answer.h"
#include "app/features/home/views/your_week_card.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace qor::test {
namespace {

QString at(const QDateTime& now, qint64 secs) {
  return now.addSecs(secs).toUTC().toString(Qt::ISODateWithMs);
}

// The week and form cards on their own, against the fake backend.
class RiderCardsTest : public FakeBackendServiceTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    riderId = signIn();
    now = clock.nowDateTime();
    backend.onRpc(QStringLiteral("fn_stage_cards"),
                  [this](const QJsonObject&, const FakeRequest&) { return FakeReply::json(cards); });
    backend.setRpcResult(QStringLiteral("fn_team_calendar"), QJsonObject{{"events", QJsonArray()}});
    backend.onRpc(QStringLiteral("fn_rider_cv"), [this](const QJsonObject& args, const FakeRequest&) {
      cvAsked << args.value("p_rider").toString();
      return FakeReply::json(cv);
    });
  }
  void TearDown() override {
    host.reset();
    installCalendarSheets({});
    OfficialMailBadge::instance().reset();
    FakeBackendServiceTest::TearDown();
  }
  QJsonObject cardsOf(std::initializer_list<std::pair<const char*, qint64>> stages) const {
    QJsonArray list;
    for (const auto& [id, secs] : stages)
      list.append(QJsonObject{{"id", id}, {"kind", "stage"}, {"name", QString::fromLatin1(id)}, {"starts_at", at(now, secs)}});
    return QJsonObject{{"cards", list}};
  }
  template <class W>
  W* mount(W* card) {
    host = std::make_unique<QWidget>();
    host->resize(600, 900);
    auto* layout = new QVBoxLayout(host.get());
    layout->addWidget(card);
    host->show();
    pumpEvents();
    return card;
  }
  YourWeekCard* week(std::optional<QString> heroStage = std::nullopt, std::optional<QString> heroRound = std::nullopt) {
    RiderHomeBoards b;
    b.zrlBoard = &zrl;
    b.boardChanged = &boardChanged;
    b.board = [this] { return board; };
    auto* card = new YourWeekCard(false, b);
    card->setHero(heroStage, heroRound);
    return mount(card);
  }
  bool waitFor(const std::function<bool()>& done) {
    detail::pumpUntil(done, &clock, 10000);
    for (int i = 0; i < 3; ++i) pumpEvents();
    return done();
  }
  // Lets replies already on their way arrive (a short real wait).
  void drain() {
    detail::pumpUntil([] { return false; }, &clock, 300);
    for (int i = 0; i < 3; ++i) pumpEvents();
  }
  template <class W = QWidget>
  W* shown(const QString& key) const {
    for (W* w : host->findChildren<W*>(key))
      if (w->isVisible()) return w;
    return nullptr;
  }
  void selectTab(const char* key) {
    QWidget* tab = shown(QString::fromLatin1(key));
    ASSERT_NE(tab, nullptr);
    QTest::mouseClick(tab, Qt::LeftButton);
    for (int i = 0; i < 3; ++i) pumpEvents();
    clock.advance(std::chrono::seconds(1));  // the tab's cross-fade
    for (int i = 0; i < 3; ++i) pumpEvents();
  }
  ZrlRound round(const QString& id, qint64 secs) const {
    ZrlRound r;
    r.eventId = id;
    r.startsAt = now.addSecs(secs);
    r.canAnswer = true;
    return r;
  }

  QString riderId;
  QDateTime now;
  QJsonValue cards = QJsonObject{{"cards", QJsonArray()}};
  QJsonValue cv;
  QStringList cvAsked;
  ValueNotifier<std::optional<ZrlBoard>> zrl;
  Notifier boardChanged;
  std::optional<HomeBoardModel> board;
  std::unique_ptr<QWidget> host;
};

TEST_F(RiderCardsTest, TheWeekKeepsOnlyItsLatestStartedLoad) {
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_stage_cards"), 1);
  YourWeekCard* card = week();  // the first load waits on its stalled cards
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  cards = cardsOf({{"newer", 3600}});
  card->loadWeek();
  ASSERT_TRUE(waitFor([&] { return card->events().has_value(); }));
  cards = cardsOf({{"older", 7200}});
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return rpcRequests(QStringLiteral("fn_stage_cards")).size() == 2; }));
  clock.advance(std::chrono::seconds(1));
  drain();
  ASSERT_EQ(card->events()->size(), 1);
  EXPECT_EQ(card->events()->first().stageId, QStringLiteral("newer"));
}

TEST_F(RiderCardsTest, AWeekThatNeverLoadedOffersRetryAndALaterFailureKeepsTheEvents) {
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_stage_cards"), 400, R"({"message":"no"})", 1);
  YourWeekCard* card = week();
  ASSERT_TRUE(waitFor([&] { return card->error().has_value(); }));
  selectTab("your-week-tab-calendar");
  auto* retry = shown<QPushButton>(QStringLiteral("your-week-retry"));
  ASSERT_NE(retry, nullptr);
  EXPECT_EQ(shown(QStringLiteral("your-week-empty")), nullptr);  // a failure is not an empty week
  QJsonArray seven;
  for (int i = 0; i < 7; ++i)
    seven.append(QJsonObject{{"id", QStringLiteral("s%1").arg(i)}, {"name", "Loop"}, {"starts_at", at(now, 3600 * (i + 1))}});
  cards = QJsonObject{{"cards", seven}};
  retry->click();
  ASSERT_TRUE(waitFor([&] { return card->events().has_value(); }));
  EXPECT_EQ(shown(QStringLiteral("your-week-retry")), nullptr);
  EXPECT_EQ(host->findChildren<WeekRow*>().size(), 6);  // seven in the week, six shown

  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_stage_cards"), 400, R"({"message":"no"})", 1);
  card->loadWeek();
  waitFor([&] { return rpcRequests(QStringLiteral("fn_stage_cards")).size() == 3; });
  EXPECT_EQ(card->events()->size(), 7);
  EXPECT_FALSE(card->error());
  EXPECT_EQ(shown(QStringLiteral("your-week-retry")), nullptr);
}

// Two open asks or more are one season card, one entry of the week: it
// counts as one also while it shows nothing (here: no team on the board).
TEST_F(RiderCardsTest, TheSeasonCardCountsAsOneAlsoWhenItShowsNothing) {
  ZrlBoard noTeam;
  noTeam.rounds = {round("r1", 3600), round("r2", 7200)};
  zrl.setValue(noTeam);
  YourWeekCard* card = week();
  EXPECT_EQ(shown(QStringLiteral("zrl-season-home-card")), nullptr);  // nothing to show without a team
  EXPECT_EQ(card->todoCount(), 1);
  EXPECT_EQ(card->statusText(), QStringLiteral("1 to do"));
  EXPECT_EQ(shown(QStringLiteral("your-week-all-set")), nullptr);

  ZrlBoard team = noTeam;
  team.teamId = QStringLiteral("t1");
  zrl.setValue(team);
  pumpEvents();
  EXPECT_EQ(card->statusText(), QStringLiteral("1 to do"));
  auto* season = shown(QStringLiteral("zrl-season-home-card"));
  ASSERT_NE(season, nullptr);
  EXPECT_NE(season->findChild<QorElidedText*>()->text().indexOf(QStringLiteral("ZRL season · 2 of 2 races unanswered")), -1);

  // One ask and it is the hero's round: no row and no count.
  team.rounds = {round("r1", 3600)};
  zrl.setValue(team);
  card->setHero(std::nullopt, QStringLiteral("r1"));
  pumpEvents();
  EXPECT_EQ(card->todoCount(), 0);
  EXPECT_EQ(shown(QStringLiteral("your-week-zrl-r1")), nullptr);
  card->setHero(std::nullopt, std::nullopt);
  EXPECT_NE(shown(QStringLiteral("your-week-zrl-r1")), nullptr);
  EXPECT_EQ(card->todoCount(), 1);
}

TEST_F(RiderCardsTest, TheQuickAnswerJoinsTheWeekUnlessTheHeroAsksItAndMailCounts) {
  HomeBoardModel b;
  b.mine.availability = BoardStage{.stageId = QStringLiteral("s3"), .number = 3};
  b.mine.offers = 1;
  board = b;
  OfficialMailBadge::instance().unreadOfficial().setValue(1);
  YourWeekCard* card = week(QStringLiteral("s3"));
  EXPECT_EQ(host->findChildren<NextRaceQuickAnswer*>().size(), 0);  // the hero asks about s3 already
  EXPECT_EQ(card->statusText(), QStringLiteral("2 to do"));        // the offer and the mail
  card->setHero(std::nullopt, std::nullopt);
  EXPECT_EQ(host->findChildren<NextRaceQuickAnswer*>().size(), 1);
  EXPECT_EQ(card->statusText(), QStringLiteral("3 to do"));
  OfficialMailBadge::instance().unreadOfficial().setValue(0);
  EXPECT_EQ(card->statusText(), QStringLiteral("2 to do"));
}

TEST_F(RiderCardsTest, AWeekRowWithoutAStageOpensTheEventSheetOnceThereIsOne) {
  backend.setRpcResult(QStringLiteral("fn_team_calendar"),
                       QJsonObject{{"events", QJsonArray{QJsonObject{{"id", "ev1"},
                                                                     {"title", "Recovery ride"},
                                                                     {"kind", "recovery"},
                                                                     {"starts_at", at(now, 3600)}}}}});
  week();
  waitFor([&] { return !host->findChildren<WeekRow*>().isEmpty(); });
  selectTab("your-week-tab-calendar");
  auto* row = shown<WeekRow>(QStringLiteral("your-week-event-ev1"));
  ASSERT_NE(row, nullptr);
  EXPECT_FALSE(row->isEnabled());  // nothing to open yet
  QStringList opened;
  installCalendarSheets(CalendarSheets{[&](QWidget*, const CalendarEvent& e, auto, auto) { opened << e.id; }, {}});
  auto* card = host->findChild<YourWeekCard*>();
  card->redraw();
  pumpEvents();
  row = host->findChild<WeekRow*>(QStringLiteral("your-week-event-ev1"));
  ASSERT_TRUE(row && row->isEnabled());
  row->click();
  EXPECT_EQ(opened, QStringList{"ev1"});
}

QJsonObject cvWithTraining(double ctl) {
  return QJsonObject{{"rider_id", "r"},
                     {"training", QJsonObject{{"days", QJsonArray{QJsonObject{{"day", "2026-03-30"}, {"ctl", ctl - 2}, {"atl", 30}},
                                                                  QJsonObject{{"day", "2026-03-31"}, {"ctl", ctl}, {"atl", 30}}}}}},
                     {"totals", QJsonObject{{"stages", 4}}},
                     {"milestones", QJsonArray{QJsonObject{{"key", "first_race_completed"}, {"achieved_at", "2026-03-03T20:00:00Z"}}}}};
}

TEST_F(RiderCardsTest, TheFormCardKeepsOnlyItsLatestStartedLoad) {
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_rider_cv"), 1);
  auto* card = mount(new FormProgressCard(false));
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  cv = cvWithTraining(60);
  card->load();
  ASSERT_TRUE(waitFor([&] { return card->cv().has_value(); }));
  cv = cvWithTraining(20);
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return cvAsked.size() == 2; }));
  clock.advance(std::chrono::seconds(1));
  drain();
  EXPECT_EQ(cvAsked.first(), riderId);
  EXPECT_EQ(shown<QorTextLine>(QStringLiteral("form-stat-fitness-value"))->text(), QStringLiteral("60"));
}

TEST_F(RiderCardsTest, AFailedFirstFormLoadIsAnErrorWithRetryNotAnEmptyCv) {
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_rider_cv"), 400, R"({"message":"no"})", 1);
  auto* card = mount(new FormProgressCard(false));
  ASSERT_TRUE(waitFor([&] { return card->loaded(); }));
  EXPECT_TRUE(card->failed());
  EXPECT_EQ(shown(QStringLiteral("form-training-empty")), nullptr);  // not "connect your service"
  QWidget* error = shown(QStringLiteral("form-load-error"));
  ASSERT_NE(error, nullptr);
  for (QLabel* l : host->findChildren<QLabel*>()) EXPECT_NE(l->text(), QStringLiteral("Your first race shows here"));
  cv = cvWithTraining(60);
  QPushButton* retry = nullptr;
  for (QPushButton* b : error->findChildren<QPushButton*>())
    if (b->text() == QStringLiteral("Retry")) retry = b;
  ASSERT_NE(retry, nullptr);
  retry->click();
  ASSERT_TRUE(waitFor([&] { return card->cv().has_value(); }));
  ASSERT_NE(shown<QorTextLine>(QStringLiteral("form-stat-fitness-value")), nullptr);

  // Once loaded, a failure keeps what is shown.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_rider_cv"), 400, R"({"message":"no"})", 1);
  card->load();
  ASSERT_TRUE(waitFor([&] { return rpcRequests(QStringLiteral("fn_rider_cv")).size() == 3; }));
  drain();
  EXPECT_FALSE(card->failed());
  EXPECT_EQ(shown(QStringLiteral("form-load-error")), nullptr);
  ASSERT_NE(shown<QorTextLine>(QStringLiteral("form-stat-fitness-value")), nullptr);
  EXPECT_EQ(shown<QorTextLine>(QStringLiteral("form-stat-fitness-sub"))->text(), QStringLiteral("fitness (CTL)"));
  selectTab("form-tab-milestones");
  EXPECT_EQ(shown<QorTextLine>(QStringLiteral("form-milestone-count"))->text(), QStringLiteral("4 of 10"));
}

}  // namespace
}  // namespace qor::test
