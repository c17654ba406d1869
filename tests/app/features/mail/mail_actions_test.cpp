#include "tests/app/features/mail/mail_screen_fixture.h"

#include "app/core/feedback/broadcast/qor_result_pill.h"
#include "app/core/lineups/lineup_records.h"
#include "app/core/moments/mail_popup_prefs.h"
#include "app/features/mail/controllers/mail_action_runner.h"
#include "app/features/mail/screens/mail_detail_pane.h"
#include "app/features/mail/views/mail_action_bar.h"
#include "app/features/mail/views/mail_motion.h"
#include "app/features/mail/views/mail_popups_card.h"
#include "app/features/transfers/models/transfer_offer.h"
#include "lib/backend/backend_errors.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/ui/motion/cubic_bezier.h"
#include "lib/ui/reduce_motion.h"

#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QJsonDocument>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace qor {
namespace {

using namespace std::chrono_literals;
using A = MailAction;

MailItem mailWith(const QJsonObject& facts, QList<MailAction> actions = {}) {
  MailItem m;
  m.caseKey = QStringLiteral("x:1");
  m.facts = facts;
  m.actions = std::move(actions);
  return m;
}

TEST(MailActionPlanTest, FactsAndActionsGiveThePlan) {
  struct Case {
    QJsonObject facts;
    MailAction action;
    std::optional<MailActionPlan> plan;
  };
  const QJsonObject stage{{"kind", "stage"}, {"stage_id", "s/1"}, {"stage_number", 4}};
  const std::vector<Case> cases = {
      {stage, A::setLineup, MailRoutePlan{"/stage/s%2F1?tab=tactics"}},
      {stage, A::openResults, MailRoutePlan{"/stage/s%2F1?tab=results"}},
      {stage, A::setAvailability, MailAvailabilityPlan{"s/1", QStringLiteral("Stage 4")}},
      {{{"kind", "briefing"}, {"stage_id", "s1"}}, A::readBriefing, MailRoutePlan{"/stage/s1?tab=briefing"}},
      {{{"kind", "briefing"}, {"stage_id", "s1"}}, A::setLineup, std::nullopt},
      {{{"kind", "debrief"}, {"stage_id", "s1"}}, A::raceReview, MailRoutePlan{"/stage/s1?tab=results"}},
      {{{"kind", "stage"}, {"zwift_event_url", "https://www.zwift.com/events/view/1"}}, A::joinZwift,
       MailExternalUrlPlan{QUrl("https://www.zwift.com/events/view/1")}},
      {{{"kind", "season"}, {"season_id", "se"}, {"team_id", "t"}}, A::readReport,
       MailSeasonReportPlan{"t", "se", "Season", std::nullopt}},
      {{}, A::openFinances, MailRoutePlan{"/finances"}},
      {{}, A::openPrivacy, MailRoutePlan{"/settings/privacy"}},
      {{}, A::connectDiscord, MailRoutePlan{"/settings"}},
      {{{"kind", "transfer_offer"}, {"offer_id", "o"}}, A::acceptCounter, MailOfferPlan{"o", "accept"}},
      {{{"kind", "transfer_offer"}, {"offer_id", "o"}}, A::counterBack, MailOfferPlan{"o", "counter"}},
      {{{"kind", "transfer_offer"}, {"offer_id", "o"}}, A::reject, MailOfferPlan{"o", "reject"}},
      {{{"kind", "transfer_offer"}}, A::accept, std::nullopt},
      {{{"kind", "renewal"}, {"offer_id", "r"}}, A::decline, MailRenewalPlan{"r", "decline"}},
      {{{"kind", "renewal"}, {"offer_id", "r"}}, A::reject, std::nullopt},
      {{{"kind", "application"}, {"application_id", "a"}}, A::acceptApplication,
       MailApplicationPlan{"a", "accept", "The rider"}},
      {{{"kind", "release_request"}, {"request_id", "q"}, {"rider_name", "Ana"}}, A::cancelReleaseRequest,
       MailReleasePlan{"q", "cancel", "Ana"}},
      {{{"kind", "release_request"}, {"request_id", 5}}, A::releaseRider, std::nullopt},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(MailActionRunner::plan(mailWith(cases[i].facts), cases[i].action), cases[i].plan);
  }
}

// The line above the buttons says what the reader's answers mean for this case.
TEST(MailActionPlanTest, TheInfoLineFollowsTheCaseAndItsAnswers) {
  const QJsonObject pending{{"kind", "transfer_offer"}, {"live", true}, {"status", "pending"}};
  QJsonObject named = pending;
  named.insert("from_club_name", "Northgate Racing");
  QJsonObject countered{{"kind", "transfer_offer"}, {"live", true}, {"status", "countered"}, {"rider_name", "Tove"}};
  QJsonObject ended = named;
  ended.insert("live", false);
  const struct {
    QJsonObject facts;
    QList<MailAction> actions;
    std::optional<QString> note;
  } cases[] = {
      {named,
       {A::reject, A::counter, A::accept},
       "Only you can accept. You can counter once; Northgate Racing then accept or decline."},
      {pending,
       {A::reject, A::counter, A::accept},
       "Only you can accept. You can counter once; the club then accept or decline."},
      {named, {A::reject, A::accept}, "Only you can accept."},
      {countered,
       {A::reject, A::withdraw, A::acceptCounter},
       "Tove has used the one counter: accept these terms, decline them, or withdraw the offer (More). Accepting "
       "signs Tove now."},
      {QJsonObject{{"kind", "transfer_offer"}, {"live", true}, {"status", "countered"}},
       {A::acceptCounter},
       "the rider has used the one counter: accept these terms, decline them, or withdraw the offer (More). "
       "Accepting signs the rider now."},
      {ended, {A::reject, A::counter, A::accept}, std::nullopt},
      {named, {A::withdraw}, std::nullopt},
      {QJsonObject{{"kind", "renewal"}}, {A::decline, A::accept}, "Only you can accept. Renewals have no counter."},
      {QJsonObject{{"kind", "renewal"}}, {A::withdraw}, std::nullopt},
      {QJsonObject{{"kind", "application"}}, {A::acceptApplication}, std::nullopt},
  };
  for (const auto& c : cases) {
    const MailItem mail = mailWith(c.facts, c.actions);
    EXPECT_EQ(MailDetailPane::note(mail, mail.actions), c.note) << QJsonDocument(c.facts).toJson().toStdString();
  }
}

TEST(MailActionPlanTest, OnlyZwiftHttpsLinksAreOpened) {
  EXPECT_TRUE(zwiftEventUri("https://zwift.com/events/1"));
  EXPECT_TRUE(zwiftEventUri(" https://www.zwift.com:443/e ").has_value());
  for (const char* bad : {"http://zwift.com/e", "https://user@zwift.com/e", "https://zwift.com:8443/e",
                          "https://evilzwift.com/e", "https://zwift.com.evil.io/e", "javascript:alert(1)"})
    EXPECT_FALSE(zwiftEventUri(QString::fromLatin1(bad))) << bad;
  EXPECT_FALSE(zwiftEventUri(12));
}

TEST(MailActionPlanTest, ErrorTextsAndTheBarsOrder) {
  EXPECT_EQ(mailActionErrorText(std::make_exception_ptr(backend::RestError("no", "42501", {}, {}, 403))),
            "You can't do this any more. The mail may be out of date.");
  EXPECT_EQ(mailActionErrorText(std::make_exception_ptr(backend::RestError("gone", "P0002", {}, {}, 400))),
            "This is no longer available.");
  EXPECT_EQ(mailActionErrorText(std::make_exception_ptr(std::runtime_error("x"))), "That didn't work. Try again in a moment.");
  EXPECT_EQ(mailBarActions({A::accept, A::reject, A::counter}), (QList<MailAction>{A::reject, A::counter, A::accept}));
  EXPECT_EQ(mailBarActions({A::withdraw, A::counterBack}), QList<MailAction>{A::withdraw});
  EXPECT_EQ(mailMoreActions({A::withdraw, A::counterBack}), QList<MailAction>{A::counterBack});
  EXPECT_EQ(mailBarActions({A::withdraw, A::accept}), QList<MailAction>{A::accept});
  EXPECT_EQ(mailBarActions({A::openResults, A::readBriefing, A::openFinances, A::openPrivacy, A::connectDiscord}),
            (QList<MailAction>{A::openResults, A::readBriefing, A::openFinances}));
}

class MailActionRunTest : public test::MailScreenFixture {
 protected:
  void TearDown() override {
    MailActionRunner::resetPartsForTesting();
    MailScreenFixture::TearDown();
  }
  MailDetailPane* openCard(MailScreen*& screen, const QString& kind) {
    const QString me = signIn();
    const QJsonObject row = test::fakeCardMailRow(me, kind, 1, "2026-03-10T12:00:00Z");
    addFakeMail(backend, row);
    screen = open(QStringLiteral("/mail?case=") + QString::fromLatin1(QUrl::toPercentEncoding(row.value("case_key").toString())), 1280);
    EXPECT_TRUE(waitFor([&] { return screen->detailPane() && screen->detailPane()->mail().has_value(); }));
    settle();
    return screen->detailPane();
  }
};

TEST_F(MailActionRunTest, AnActionIsBusyUntilItEndsAndTheCaseReloads) {
  Completer<bool> answer;
  int calls = 0;
  MailActionRunner::parts().renewalRespond = [&](QWidget*, QString verb, QString id) -> QCoro::Task<bool> {
    ++calls;
    EXPECT_EQ(verb, "accept");
    EXPECT_EQ(id, "renewal-1");
    auto f = answer.future();
    co_return co_await std::move(f);
  };
  MailScreen* screen = nullptr;
  MailDetailPane* pane = openCard(screen, "renewal");
  // Decline is quiet and first, accept filled and last.
  ASSERT_NE(shown("mail-action-decline"), nullptr);
  click("mail-action-accept");
  EXPECT_TRUE(pane->isActionBusy());
  ASSERT_NE(shown("mail-action-busy"), nullptr);
  EXPECT_FALSE(shown<QPushButton>("mail-action-accept")->isEnabled());
  QTest::mouseClick(shown<QPushButton>("mail-action-accept"), Qt::LeftButton);  // ignored
  EXPECT_EQ(calls, 1);
  const qsizetype loads = rpcRequests("fn_mail_item").size() + rpcRequests("fn_mail_items").size();
  answer.complete(true);
  ASSERT_TRUE(waitFor([&] { return !pane->isActionBusy(); }));
  EXPECT_GT(rpcRequests("fn_mail_item").size() + rpcRequests("fn_mail_items").size(), loads);
  EXPECT_EQ(shown("mail-action-busy"), nullptr);
}

TEST_F(MailActionRunTest, AFailureThatEscapesIsShownAndTheMailReloads) {
  MailActionRunner::parts().applicationDecide = [](QWidget*, bool, QString, QString) -> QCoro::Task<bool> {
    throw backend::RestError("denied", "42501", {}, {}, 403);
    co_return false;
  };
  MailScreen* screen = nullptr;
  MailDetailPane* pane = openCard(screen, "application");
  click("mail-action-accept_application");
  ASSERT_TRUE(waitFor([&] { return !pane->isActionBusy() && shown<QLabel>("snack-bar"); }));
  EXPECT_EQ(shown<QLabel>("snack-bar")->text(), "You can't do this any more. The mail may be out of date.");
}

TEST_F(MailActionRunTest, NavigationRoutesAndClosedAvailabilitySaySo) {
  MailActionRunner::parts().stageStatus = [](QString id) -> QCoro::Task<std::optional<MyStageStatus>> {
    EXPECT_EQ(id, "stage-2");
    MyStageStatus s;
    s.canAnswer = false;
    co_return s;
  };
  MailScreen* screen = nullptr;
  MailDetailPane* pane = openCard(screen, "stage");
  click("mail-action-set_availability");
  ASSERT_TRUE(waitFor([&] { return !pane->isActionBusy() && shown<QLabel>("snack-bar"); }));
  EXPECT_EQ(shown<QLabel>("snack-bar")->text(), "Answers for this stage are closed.");
  // Its other actions are there; a result with a full podium offers the ceremony.
  EXPECT_NE(shown("mail-action-set_lineup"), nullptr);
  EXPECT_NE(shown("mail-action-read_briefing"), nullptr);
}

TEST_F(MailActionRunTest, ControlsToOtherPlacesShow) {
  // The rail's pop-ups entry, the mail's route button and the actions that
  // open another page (Settings, Finances) all show: every place has its screen.
  struct Case {
    const char* name;
    bool built;
  };
  const QString me = signIn();
  int n = 0;
  for (const Case& c : {Case{"every place", true}}) {
    SCOPED_TRACE(c.name);
    QJsonObject row = test::fakeCardMailRow(me, "data_export", ++n, "2026-03-10T12:00:00Z");
    row.insert("actions", QJsonArray{"open_privacy", "connect_discord", "open_finances"});
    row.insert("route", "/settings");
    addFakeMail(backend, row);
    MailScreen* screen = open(
        QStringLiteral("/mail?case=") + QString::fromLatin1(QUrl::toPercentEncoding(row.value("case_key").toString())),
        1280);
    ASSERT_TRUE(waitFor([&] { return screen->detailPane() && screen->detailPane()->mail().has_value(); }));
    settle();
    EXPECT_EQ(shown("mail-rail-popups") != nullptr, c.built);
    EXPECT_EQ(shown("mail-open-route") != nullptr, c.built);
    EXPECT_EQ(shown("mail-action-open_privacy") != nullptr, c.built);
    EXPECT_EQ(shown("mail-action-connect_discord") != nullptr, c.built);
    EXPECT_EQ(shown("mail-action-open_finances") != nullptr, c.built);
    delete screen;
    settle();
  }
}

TEST_F(MailActionRunTest, AResultWithAFullPodiumPlaysTheCeremony) {
  MailScreen* screen = nullptr;
  openCard(screen, "result");
  ASSERT_NE(shown("mail-podium"), nullptr);
  click("mail-ceremony");
  ASSERT_TRUE(waitFor([&] { return shown("podium-close") != nullptr; }));
  click("podium-close");
  ASSERT_TRUE(waitFor([&] { return shown("podium-close") == nullptr; }));
  // Its "Open results" action goes to the stage's results.
  EXPECT_NE(shown("mail-action-open_results"), nullptr);
}

TEST_F(MailActionRunTest, AVanishedOfferSaysSoAndReloads) {
  MailActionRunner::parts().offerFetch = [](QString) -> QCoro::Task<std::optional<TransferOffer>> { co_return std::nullopt; };
  const QString me = signIn();
  QJsonObject row = test::fakeMailRow(me, "offer:9", "offer", "2026-03-10T12:00:00Z");
  row.insert("facts", QJsonObject{{"kind", "transfer_offer"}, {"offer_id", "o9"}});
  row.insert("actions", QJsonArray{"accept", "reject"});
  addFakeMail(backend, row);
  MailScreen* screen = open("/mail?case=offer%3A9", 1280);
  ASSERT_TRUE(waitFor([&] { return screen->detailPane() && screen->detailPane()->mail().has_value(); }));
  settle();
  click("mail-action-accept");
  ASSERT_TRUE(waitFor([&] { return !screen->detailPane()->isActionBusy() && shown<QLabel>("snack-bar"); }));
  EXPECT_EQ(shown<QLabel>("snack-bar")->text(), "This offer is no longer available");
}

TEST_F(MailActionRunTest, ASendButtonSendsOnceAndRecoversFromAFailure) {
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  Completer<bool> answer;
  int sends = 0, done = 0;
  MailSendButton::Options o;
  o.label = "Send counter";
  o.sentLabel = "Counter sent";
  o.key = "mail-counter-send";
  o.send = [&]() -> QCoro::Task<bool> {
    ++sends;
    auto f = answer.future();
    co_return co_await std::move(f);
  };
  o.done = [&] { ++done; };
  auto* button = new MailSendButton(o);
  window->layout()->addWidget(button);
  settle();
  click("mail-counter-send");
  EXPECT_TRUE(button->isBusy());
  QTest::mouseClick(button->button(), Qt::LeftButton);
  EXPECT_EQ(sends, 1);
  answer.fail(std::make_exception_ptr(std::runtime_error("x")));
  ASSERT_TRUE(waitFor([&] { return !button->isBusy(); }));
  EXPECT_TRUE(button->button()->isEnabled());
  EXPECT_FALSE(button->isSent());
  Completer<bool> second;
  MailSendButton::Options o2 = o;
  o2.send = [&]() -> QCoro::Task<bool> {
    ++sends;
    auto f = second.future();
    co_return co_await std::move(f);
  };
  auto* again = new MailSendButton(o2);
  window->layout()->addWidget(again);
  settle();
  QCoro::Task<> t = again->press();
  second.complete(true);
  ASSERT_TRUE(waitFor([&] { return again->isSent(); }));
  EXPECT_EQ(done, 1);
  setPlatformReduceMotionForTesting(std::nullopt);
}

// A view of one height.
class Block : public QWidget {
 public:
  explicit Block(int h) : h_(h) {}
  QSize sizeHint() const override { return {100, h_}; }

 private:
  int h_;
};

TEST_F(MailActionRunTest, TheFoldSwapsCardAndNoteWithAFadeAndAChangeOfHeight) {
  auto* card = new Block(120);
  auto* note = new Block(40);
  auto* fold = new MailFoldAway(false, card, note);
  window->layout()->addWidget(fold);
  settle();
  EXPECT_TRUE(card->isVisible());
  EXPECT_FALSE(note->isVisible());
  EXPECT_EQ(fold->heightForWidth(300), 120);

  fold->setFolded(true);
  EXPECT_EQ(fold->shown(), note);
  clock.advance(128ms);  // eight frames: linear progress 0.512
  const double p = 128.0 / 250.0;
  EXPECT_NEAR(fold->noteShown(), CubicBezier::emphasizedDecelerate()(p), 1e-9);
  EXPECT_NEAR(fold->cardShown(), 1 - CubicBezier::emphasizedAccelerate()(p), 1e-9);
  EXPECT_TRUE(card->isVisible());
  EXPECT_TRUE(note->isVisible());
  // Each opens or closes from its top edge; the fold is as tall as the taller part.
  const int cardPart = int(std::ceil(120 * fold->cardShown()));
  EXPECT_EQ(card->parentWidget()->height(), cardPart);
  EXPECT_EQ(card->height(), 120);
  EXPECT_EQ(fold->heightForWidth(300), std::max(cardPart, int(std::ceil(40 * fold->noteShown()))));
  auto* fade = qobject_cast<QGraphicsOpacityEffect*>(note->parentWidget()->graphicsEffect());
  ASSERT_NE(fade, nullptr);
  EXPECT_NEAR(fade->opacity(), fold->noteShown(), 1e-9);

  clock.advance(200ms);
  EXPECT_FALSE(fold->isSwitching());
  EXPECT_FALSE(card->isVisible());
  EXPECT_TRUE(note->isVisible());
  EXPECT_EQ(fold->heightForWidth(300), 40);

  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  fold->setFolded(false);
  EXPECT_FALSE(fold->isSwitching());
  EXPECT_TRUE(card->isVisible());
  EXPECT_FALSE(note->isVisible());
  EXPECT_EQ(fold->heightForWidth(300), 120);
  setPlatformReduceMotionForTesting(std::nullopt);
}

// Declining an offer folds its card into the ended note in the pane with the
// fold's motion, though the pane builds its content again for the answer.
TEST_F(MailActionRunTest, DecliningFoldsTheCardAwayInThePane) {
  MailScreen* screen = nullptr;
  QString caseKey;
  MailActionRunner::parts().renewalRespond = [&](QWidget*, QString, QString) -> QCoro::Task<bool> {
    // The server's answer: the offer is declined.
    QJsonArray rows = backend.table(QStringLiteral("mail_items"));
    for (qsizetype i = 0; i < rows.size(); ++i) {
      QJsonObject row = rows[i].toObject();
      if (row.value("case_key").toString() != caseKey) continue;
      QJsonObject facts = row.value("facts").toObject();
      facts.insert("status", "declined");
      row.insert("facts", facts);
      rows[i] = row;
    }
    backend.setTable(QStringLiteral("mail_items"), rows);
    co_return true;
  };
  MailDetailPane* pane = openCard(screen, "renewal");
  ASSERT_NE(pane, nullptr);
  caseKey = pane->mail()->caseKey;
  click("mail-action-decline");
  ASSERT_TRUE(waitFor([&] { return pane->endedNote().has_value(); }));
  // Each build of the pane leaves its older body to a deferred delete: the fold is the one on show.
  QPointer<MailFoldAway> fold;
  for (auto* f : pane->findChildren<MailFoldAway*>())
    if (f->isVisible()) fold = f;
  ASSERT_NE(fold, nullptr);
  EXPECT_TRUE(fold->folded());
  EXPECT_TRUE(fold->isSwitching()) << "the card folds away rather than vanishing";
  clock.advance(300ms);
  EXPECT_FALSE(fold->isSwitching());
  EXPECT_TRUE(fold->findChild<QWidget*>(QStringLiteral("mail-ended-note"))->isVisible());
}

TEST_F(MailActionRunTest, ChangeSweepsRunOneAfterAnotherOnTheStandardCurve) {
  auto* first = new MailChangeSweep(new QLabel("3 seasons"), 0);
  auto* third = new MailChangeSweep(new QLabel("1,250 credits"), 2);
  window->layout()->addWidget(first);
  window->layout()->addWidget(third);
  settle();
  ASSERT_TRUE(first->sweeps());
  // Each is still for its delay and 250 ms, then crosses in 400 ms on the
  // standard curve; the third starts 180 ms after the first. Times are on
  // frames (16 ms).
  const auto expected = [](std::chrono::milliseconds at, std::chrono::milliseconds delay) {
    const double into = double((at - delay - 250ms).count()) / 400.0;
    return into <= 0 ? 0.0 : CubicBezier::standard()(std::min(1.0, into));
  };
  std::chrono::milliseconds now{0};
  for (const std::chrono::milliseconds at : {240ms, 432ms, 448ms, 624ms, 672ms, 1104ms}) {
    clock.advance(at - now);
    now = at;
    EXPECT_NEAR(first->sweep(), expected(at, 0ms), 1e-6) << at.count();
    EXPECT_NEAR(third->sweep(), expected(at, 180ms), 1e-6) << at.count();
  }
  EXPECT_EQ(third->sweep(), 1.0);
}

TEST_F(MailActionRunTest, TheSendButtonsPlaneFliesOffAsItsLabelFadesThenThePillShows) {
  int done = 0;
  MailSendButton::Options o;
  o.label = "Send debrief";
  o.sentLabel = "Debrief sent";
  o.key = "debrief-mail-send";
  o.send = []() -> QCoro::Task<bool> { co_return true; };
  o.done = [&] { ++done; };
  auto* button = new MailSendButton(o);
  window->layout()->addWidget(button);
  settle();
  EXPECT_EQ(button->flight().labelOpacity, 1.0);
  click("debrief-mail-send");
  ASSERT_TRUE(button->isFlying());
  // Pressing again while it flies sends nothing more.
  QTest::mouseClick(button->button(), Qt::LeftButton);

  // Half the time of the flight on the accelerating curve.
  clock.advance(200ms);
  const double t = CubicBezier::emphasizedAccelerate()(0.5);
  const MailSendButton::Flight mid = button->flight();
  EXPECT_NEAR(mid.labelOpacity, 1 - t, 0.02);
  EXPECT_NEAR(mid.iconOpacity, 1 - 0.8 * t, 0.02);
  EXPECT_NEAR(mid.iconOffset.x(), 160 * t, 3);
  EXPECT_NEAR(mid.iconOffset.y(), -10 * t, 0.2);
  EXPECT_NEAR(mid.iconTurn, -0.35 * t, 0.01);
  EXPECT_LT(mid.labelOpacity, mid.iconOpacity);  // the label goes faster than the plane
  EXPECT_FALSE(button->isSent());
  EXPECT_EQ(done, 0);

  // Landed: sent, done once, and the face gives way to the centred pill.
  clock.advance(250ms);
  EXPECT_TRUE(button->isSent());
  EXPECT_EQ(done, 1);
  EXPECT_EQ(button->flight().labelOpacity, 0.0);
  clock.advance(300ms);
  settle();
  EXPECT_FALSE(button->button()->isVisible());
  auto* pill = button->findChild<QorResultPill*>();
  ASSERT_NE(pill, nullptr);
  ASSERT_TRUE(pill->isVisible());
  EXPECT_NEAR(pill->mapTo(button, pill->rect().center()).x(), button->rect().center().x(), 2);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(done, 1);
}

TEST_F(MailActionRunTest, ThePopUpsCardSwitchesEachCategory) {
  auto* card = new MailPopupsCard;
  window->layout()->addWidget(card);
  settle();
  ASSERT_TRUE(waitFor([&] { return MailPopupPrefs::instance().isLoaded(); }));
  settle();
  auto* team = shown<QCheckBox>("mail-popups-team");
  ASSERT_NE(team, nullptr);
  EXPECT_FALSE(team->isChecked());
  EXPECT_TRUE(shown<QCheckBox>("mail-popups-contracts")->isChecked());
  team->click();
  settle();
  EXPECT_TRUE(MailPopupPrefs::instance().isOn(MailCategory::team));
  ASSERT_TRUE(waitFor([&] { return shown<QCheckBox>("mail-popups-team") && shown<QCheckBox>("mail-popups-team")->isChecked(); }));
  shown<QCheckBox>("mail-popups-results")->click();
  settle();
  EXPECT_FALSE(MailPopupPrefs::instance().isOn(MailCategory::results));
}

}  // namespace
}  // namespace qor
