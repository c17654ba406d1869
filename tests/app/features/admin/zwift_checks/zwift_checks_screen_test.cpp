// The Zwift ID checks screen against the fake backend's queue: what a card
// says, each decision with its note prompt, the refusals for someone who is
// no league admin, the profile links, and the pictures at three widths.
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/widgets/qor_chip.h"
#include "app/features/admin/zwift_checks/zwift_checks_screen.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/fake_backend/fake_zwift_checks.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTest>
#include <QPlainTextEdit>

namespace qor::test {
namespace {

using namespace std::chrono_literals;

// Puts the screen on the fake backend with a team context the test controls. A typical test signs
// in, seeds, calls open(), clicks a card's button, answers the prompt and then looks at the
// request sent, the table and the snack bar.
class ZwiftChecksScreenTest : public ViewWindowTest {
 protected:
  // The context service and the fake's functions are in place before the window opens, so a screen
  // placed in it finds both.
  void SetUp() override {
    ViewWindowTest::SetUp();
    TeamContextService::setInstanceForTesting(&contexts);
    installFakeZwiftChecks(backend);
    openWindow({1000, 1000});
  }
  // The window closes first, while its widgets can still reach the context. The instance is then
  // reset because contexts is a member and dies with the fixture; the pointer would otherwise
  // outlive it.
  void TearDown() override {
    closeWindow();
    TeamContextService::setInstanceForTesting(nullptr);
    ViewWindowTest::TearDown();
  }
  // The signed-in user's team context as the app would have read it.
  void publishContext(const QString& id, bool admin) {
    // The value is set straight on the notifier, with no load. isLeagueAdmin and leagueRoles are
    // filled together so that they agree.
    TeamContext context;
    context.riderId = id;
    context.isLeagueAdmin = admin;
    if (admin) context.leagueRoles = {QStringLiteral("admin")};
    contexts.contextNotifier().setValue(context);
  }
  // The demo league's tests meet the app's own team context.
  void useRealContext() {
    // The override has to go first: instance() would otherwise return the test's own service and
    // clear that one. The clear drops whatever context an earlier test loaded.
    TeamContextService::setInstanceForTesting(nullptr);
    TeamContextService::instance().clear();
  }
  // Built with empty sources, so it gets its context from publishContext.
  TeamContextService contexts{TeamContextService::Sources{}};
  // The role is stored twice: in rider_roles, which the backend goes by, and in the context. The
  // refusal test relies on the two being separate and removes only the first.
  QString signInAdmin() {
    const QString id = signIn();
    backend.setTable("rider_roles", QJsonArray{QJsonObject{{"rider_id", id}, {"role", "admin"}, {"scope_type", "league"}}});
    publishContext(id, true);
    return id;
  }
  // Gives three pending claims (Tomas, Greta and the disputed Dario), one confirmed by an admin
  // (Cleo), one confirmed automatically (Hugo), and two checks. Greta's name contains tags to
  // prove that names are shown as plain text.
  void seed() {
    backend.setTable("riders", QJsonArray{QJsonObject{{"id", "tomas"}, {"display_name", "Tomas Reyes"}},
                                          QJsonObject{{"id", "greta"}, {"display_name", "Greta <i>Larsen</i>"}},
                                          QJsonObject{{"id", "cleo"}, {"display_name", "Cleo Petit"}},
                                          QJsonObject{{"id", "dario"}, {"display_name", "Dario Gallo"}},
                                          QJsonObject{{"id", "hugo"}, {"display_name", "Hugo Costa"}}});
    const QJsonObject oneName{{"names", QJsonArray{QJsonObject{{"name", "Tomas Reyes"}, {"results", 1}}}}, {"held", 3}};
    backend.setTable(
        "zwift_id_claims",
        QJsonArray{QJsonObject{{"rider_id", "tomas"}, {"zwift_id", 111}, {"status", "pending"}, {"names_match", true},
                               {"claimed_at", "2027-01-01T10:00:00Z"}, {"evidence", oneName}},
                   QJsonObject{{"rider_id", "greta"}, {"zwift_id", 222}, {"status", "pending"}},
                   QJsonObject{{"rider_id", "dario"}, {"zwift_id", 333}, {"status", "pending"}, {"disputed", true}},
                   QJsonObject{{"rider_id", "cleo"}, {"zwift_id", 333}, {"status", "verified"}, {"method", "admin"}},
                   QJsonObject{{"rider_id", "hugo"}, {"zwift_id", 444}, {"status", "verified"}, {"method", "auto"}}});
    // In d1 Cleo is the holder now and was at the opening. In d2 the holder is Hugo but was Greta,
    // which is the case where the holder has changed.
    backend.setTable("zwift_id_disputes",
                     QJsonArray{QJsonObject{{"dispute_id", "d1"}, {"zwift_id", 333}, {"claimant_id", "dario"},
                                            {"holder_id", "cleo"}, {"holder_when_opened", "cleo"}, {"kind", "claim"},
                                            {"note", "It's mine"},
                                            {"evidence", QJsonObject{{"linked_other", 2}}}},
                                QJsonObject{{"dispute_id", "d2"}, {"zwift_id", 555}, {"claimant_id", "tomas"},
                                            {"holder_id", "hugo"}, {"holder_when_opened", "greta"}, {"kind", "report"}}});
  }
  // Waits for the state to leave idle as well as for loading to end: before the load starts
  // isLoading() is false too, and that test alone could pass too early. The checks are EXPECT
  // because ASSERT cannot be used in a function that returns a value.
  ZwiftChecksScreen* open(ZwiftChecksScreen::LinkOpener opener = {}) {
    screen = place(new ZwiftChecksScreen(nullptr, std::move(opener)));
    screen->show();
    EXPECT_TRUE(waitFor([&] { return screen->state() != QorScreen::State::idle && !screen->isLoading(); }));
    settle();
    return screen;
  }
  // Waits for the dialog's button `name` and clicks it.
  void answerDialog(const QString& name) {
    // The button may exist before it is visible, so both are waited for before the click. A failed
    // ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(waitFor([&] { return dialog() && dialog()->findChild<QAbstractButton*>(name); })) << name.toStdString();
    auto* button = dialog()->findChild<QAbstractButton*>(name);
    ASSERT_TRUE(waitFor([&] { return button->isVisible(); }));
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
  }
  // Answers the note prompt: types `note` and confirms, or cancels.
  void answer(const std::optional<QString>& note) {
    // nullopt cancels, while an empty text confirms without a note, so QString() and std::nullopt
    // are not interchangeable here. The test clock is moved 400 ms before the answer and again
    // after it, so that the dialog's timed steps are over when the test goes on.
    ASSERT_TRUE(waitFor([&] { return dialog() && dialog()->findChild<QPlainTextEdit*>("zwift-decision-note"); }));
    clock.advance(400ms);
    settle();
    if (note) {
      dialog()->findChild<QPlainTextEdit*>("zwift-decision-note")->setPlainText(*note);
      answerDialog("zwift-decision-confirm");
    } else {
      answerDialog("zwift-decision-cancel");
    }
    clock.advance(400ms);
    settle();
  }
  // Takes the rider's first row, and gives an empty text when there is none.
  QString claimStatus(const QString& rider) const {
    for (const QJsonValue& v : backend.table("zwift_id_claims"))
      if (v.toObject().value("rider_id") == rider) return v.toObject().value("status").toString();
    return {};
  }
  // The screen open() placed last; a test that deletes it must also reset the pointer.
  ZwiftChecksScreen* screen = nullptr;
};

TEST_F(ZwiftChecksScreenTest, AnEmptyQueueSaysThereIsNothingToCheck) {
  signInAdmin();
  open();
  EXPECT_TRUE(shown("zwift-checks-intro"));
  EXPECT_TRUE(shown("zwift-checks-empty"));
  // With no rows a section leaves out its heading too, instead of showing a count of 0.
  for (const char* key : {"zwift-checks-disputes", "zwift-checks-pending", "zwift-checks-auto"}) EXPECT_FALSE(shown(key));
}

TEST_F(ZwiftChecksScreenTest, CardsShowTheirSectionsChipsAndButtons) {
  signInAdmin();
  seed();
  open();
  // Dario's disputed claim is counted among the three waiting as well as having its check above.
  // Cleo's was confirmed by an admin, so the automatic section lists Hugo alone.
  EXPECT_EQ(textOf("zwift-checks-disputes"), "TWO RIDERS, ONE ZWIFT ID (2)");
  EXPECT_EQ(textOf("zwift-checks-pending"), "WAITING FOR A CHECK (3)");
  EXPECT_EQ(textOf("zwift-checks-auto"), "CHECKED AUTOMATICALLY — LAST 14 DAYS (1)");
  QWidget* dario = shown("zwift-claim-dario");
  ASSERT_TRUE(dario);
  EXPECT_EQ(findShown<QorChip>(dario, "zwift-claim-chip")->label(), "Disputed");
  EXPECT_TRUE(findShown<QWidget>(dario, "zwift-claim-disputed"));
  // A disputed claim cannot be confirmed from its own card; it is settled by the ruling on d1.
  EXPECT_FALSE(enabled("zwift-verify-dario"));
  EXPECT_TRUE(enabled("zwift-verify-tomas"));
  EXPECT_EQ(findShown<QorChip>(shown("zwift-claim-tomas"), "zwift-claim-chip")->label(), "Waiting");
  EXPECT_EQ(textOfView(findShown<QWidget>(shown("zwift-claim-greta"), "zwift-claim-name")), "Greta <i>Larsen</i>");
  EXPECT_FALSE(shown("zwift-verify-hugo"));  // confirmed automatically: no Confirm
  EXPECT_EQ(findShown<QorChip>(shown("zwift-auto-hugo"), "zwift-claim-chip")->label(), "Name match");
  // The check whose holder is not the one of when it was opened offers no "Keep with".
  EXPECT_TRUE(shown("zwift-keep-d1"));
  EXPECT_FALSE(shown("zwift-keep-d2"));
  EXPECT_TRUE(textOfView(findShown<QWidget>(shown("zwift-check-d2"), "zwift-check-holder"))
                  .endsWith(" (not the rider who held it when this was opened)"));
  EXPECT_EQ(findShown<QorChip>(shown("zwift-check-d2"), "zwift-check-kind")->label(), "Reported");
  // The 2 is linked_other from d1's evidence.
  EXPECT_EQ(textOfView(findShown<QWidget>(shown("zwift-check-d1"), "zwift-linked-other")),
            "2 results of this ID stay with an earlier rider (finished seasons)");
}

TEST_F(ZwiftChecksScreenTest, ConfirmingAndRejectingAskForANoteAndReadTheQueueAgain) {
  signInAdmin();
  seed();
  open();
  // Cancelled: nothing is sent and the card stays enabled.
  click("zwift-verify-tomas");
  answer(std::nullopt);
  // Checked before the second click, as that one does send a request.
  EXPECT_TRUE(rpcRequests("fn_admin_verify_zwift_claim").isEmpty());
  EXPECT_TRUE(enabled("zwift-verify-tomas"));

  click("zwift-verify-tomas");
  // The dialog is awaited here by hand because its body has to be read before answer() closes it.
  ASSERT_TRUE(waitFor([&] { return dialog() != nullptr; }));
  clock.advance(400ms);
  settle();
  // The 3 is the held count from the claim's evidence, not the 1 result listed beside the name.
  EXPECT_EQ(textOfView(dialog()->findChild<QWidget*>("zwift-decision-body")),
            "Tomas Reyes's results count from now on, and the 3 that waited for this check. They are told by Mail.");
  answer(QString("  ZwiftPower name and races match  "));
  // The card can only go once the queue has been read again, so its absence marks the end of both
  // the request and the reload.
  ASSERT_TRUE(waitFor([&] { return !shown("zwift-claim-tomas"); }));
  EXPECT_EQ(rpcRequests("fn_admin_verify_zwift_claim").last().json().toObject(),
            (QJsonObject{{"p_rider", "tomas"}, {"p_zwift_id", 111}, {"p_note", "ZwiftPower name and races match"}}));
  EXPECT_EQ(claimStatus("tomas"), "verified");
  EXPECT_EQ(snackText(), "Tomas Reyes's Zwift ID is confirmed.");

  click("zwift-reject-greta");
  // A note of blanks still confirms, but is sent as null.
  answer(QString("   "));
  ASSERT_TRUE(waitFor([&] { return !shown("zwift-claim-greta"); }));
  EXPECT_EQ(rpcRequests("fn_admin_reject_zwift_claim").last().json().toObject().value("p_note"),
            QJsonValue(QJsonValue::Null));
  EXPECT_EQ(claimStatus("greta"), "rejected");
  EXPECT_EQ(snackText(), "Greta <i>Larsen</i>'s Zwift ID was removed. They have been told why.");
}

TEST_F(ZwiftChecksScreenTest, RulingsSendTheOutcomeAndTheHolder) {
  signInAdmin();
  seed();
  open();
  click("zwift-give-d1");
  answer(QString());
  ASSERT_TRUE(waitFor([&] { return !shown("zwift-check-d1"); }));
  // p_holder names the holder the card showed, Cleo, next to the outcome.
  EXPECT_EQ(rpcRequests("fn_admin_resolve_zwift_dispute").last().json().toObject(),
            (QJsonObject{{"p_dispute", "d1"}, {"p_outcome", "claimant"}, {"p_holder", "cleo"}, {"p_note", QJsonValue::Null}}));
  EXPECT_EQ(snackText(), "Zwift ID 333 now belongs to Dario Gallo.");
  // An ID has one owner: giving 333 to Dario also ends Cleo's confirmed claim.
  EXPECT_EQ(claimStatus("cleo"), "rejected");

  // d2 is still on show after the first ruling, so the reload took away only the settled check.
  click("zwift-neither-d2");
  answer(QString("holder changed since"));
  ASSERT_TRUE(waitFor([&] { return !shown("zwift-check-d2"); }));
  EXPECT_EQ(snackText(), "Tomas Reyes does not get Zwift ID 555.");
}

TEST_F(ZwiftChecksScreenTest, SomeoneWhoIsNoLeagueAdminIsToldSo) {
  // Signed in, but with neither a row in rider_roles nor the admin flag in the context.
  publishContext(signIn(), false);
  open();
  EXPECT_EQ(textOf("zwift-checks-error"), "Only league admins can check Zwift IDs.");
  EXPECT_TRUE(shown("zwift-checks-retry"));
}

TEST_F(ZwiftChecksScreenTest, ARefusedDecisionSaysWhyAndTheCardComesBack) {
  signInAdmin();
  seed();
  open();
  // The role goes only after the queue has loaded. The context still says admin and the card is
  // still there, so the refusal comes from the backend in answer to the click.
  backend.setTable("rider_roles", QJsonArray{});
  click("zwift-verify-tomas");
  answer(QString());
  // The button is enabled again only when the refused decision is over, which makes it the signal
  // to wait for.
  ASSERT_TRUE(waitFor([&] { return enabled("zwift-verify-tomas"); }));
  EXPECT_EQ(snackText(), "Only league admins can check Zwift IDs.");
  EXPECT_FALSE(snackIsFailure());  // the plain bar
  EXPECT_TRUE(shown("zwift-claim-tomas"));  // a failed quiet load keeps the queue on show
}

TEST_F(ZwiftChecksScreenTest, TheProfileOpensOrSaysItCouldNot) {
  signInAdmin();
  seed();
  QList<QUrl> opened;
  // The opener reads this by reference, so changing it later makes the same screen's next link
  // fail.
  bool works = true;
  open([&](QUrl url) -> QCoro::Task<bool> {
    opened << url;
    co_return works;
  });
  click("zwift-open-tomas");
  settle();
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0].toString(), "https://zwiftpower.com/profile.php?z=111");
  works = false;
  click("zwift-open-d1");
  ASSERT_TRUE(waitFor([&] { return !textOf("snack-bar-text").isEmpty(); }));
  // When no browser opens, the bar gives the full address, so the reader can still get to the page
  // of ID 333.
  EXPECT_EQ(textOf("snack-bar-text"),
            "Could not open a browser. Copy the address of the page: https://zwiftpower.com/profile.php?z=333");
}

// On the demo league the newcomer claims the ID the demo rider has: the
// check reads him as his own pages do (his ID confirmed, his eight counted
// races), and keeping it with him is worded for a confirmed holder.
TEST_F(ZwiftChecksScreenTest, AClaimOfTheDemoRidersIdReadsHimAsHisPagesDo) {
  // The window of SetUp is closed while the demo data replaces the tables, then opened again,
  // taller.
  closeWindow();
  loadDemoLeague();
  openWindow({1000, 1400});
  useRealContext();
  signInAs("newcomer@demo.qorvane.test");
  const QJsonValue claimed =
      await(SupabaseService::client().rpc(QStringLiteral("fn_claim_my_zwift_id"), {{"p_zwift_id", 5530291}}));
  // The ID already belongs to the demo rider, so the answer is "disputed" and a check is opened; a
  // free ID gives "claimed", as in the next test.
  ASSERT_EQ(claimed.toObject().value("result").toString(), "disputed") << QJsonDocument(claimed.toObject()).toJson().constData();
  // The id of the new check is made by the backend, so it is looked up by Zwift ID; the names of
  // the card and its buttons are built from it.
  QString dispute;
  for (const QJsonValue& v : backend.table("zwift_id_disputes"))
    if (v.toObject().value("zwift_id").toInteger() == 5530291) dispute = v.toObject().value("dispute_id").toString();
  ASSERT_FALSE(dispute.isEmpty());
  // What his own pages read: his Zwift ID confirmed, and his counted races.
  signInAs("rider@demo.qorvane.test");
  const QJsonObject status = await(SupabaseService::client().rpc(QStringLiteral("fn_my_zwift_status"))).toObject();
  EXPECT_EQ(status.value("status").toString(), "verified");
  qsizetype races = 0;
  // Each comparison adds 1 or 0, so this counts the demo rider's rows. The 8 has to match the "8
  // results" on the card below.
  for (const QJsonValue& v : backend.table("race_results"))
    races += v.toObject().value("rider_id").toString() == QStringLiteral("60000000-0000-4000-8000-000000000002");
  ASSERT_EQ(races, 8);

  signInAs("admin@demo.qorvane.test");
  // The app's own context is in use here, so the admin's has to be loaded after the sign-in and
  // before the screen opens.
  run(TeamContextService::instance().load());
  open();
  const QString card = QStringLiteral("zwift-check-") + dispute;
  ASSERT_TRUE(waitFor([&] { return shown(card) != nullptr; }));
  QWidget* check = shown(card);
  // Searches inside this one card, because other cards use the same object names, and skips labels
  // that are hidden.
  const auto inCard = [&](const char* key) {
    QStringList texts;
    for (QLabel* l : check->findChildren<QLabel*>(QString::fromLatin1(key)))
      if (l->isVisible()) texts << l->text();
    return texts;
  };
  EXPECT_EQ(inCard("zwift-check-holder"), QStringList{"Held by Tomas Reyes · confirmed"});
  EXPECT_TRUE(inCard("zwift-no-results").isEmpty());
  ASSERT_EQ(inCard("zwift-seen-name").size(), 1);
  EXPECT_TRUE(inCard("zwift-seen-name").first().startsWith(QStringLiteral("\"Tomas Reyes\" · 8 results")))
      << inCard("zwift-seen-name").first().toStdString();
  // The holder's name is the one his races carry on ZwiftPower; the newcomer's is not.
  EXPECT_EQ(inCard("zwift-match"),
            (QStringList{"Ines Aalto's Qorvane Dizuro name does not match — compare on ZwiftPower",
                         "Tomas Reyes's Qorvane Dizuro name matches"}));
  click(QStringLiteral("zwift-keep-") + dispute);
  ASSERT_TRUE(waitFor([&] { return dialog() && dialog()->findChild<QLabel*>("zwift-decision-body"); }));
  // His claim is confirmed already, so the text does not say that he is told by Mail, unlike the
  // one for a pending holder.
  EXPECT_EQ(dialog()->findChild<QLabel*>("zwift-decision-body")->text(),
            "Tomas Reyes keeps it, confirmed. Ines Aalto is told by Mail that it stays with the other rider.");
  // Cancels, so the check stays unsettled.
  answer(std::nullopt);
}

// The demo rider links a new Zwift ID: the admins' queue lists his claim with
// the ZwiftPower name his races carry and says his name matches it, and the
// console's home counts the queue as it stands, his claim with it.
TEST_F(ZwiftChecksScreenTest, ANewIdOfTheDemoRiderMatchesHisNameAndTheHomeCountsTheQueue) {
  closeWindow();
  loadDemoLeague();
  openWindow({1000, 1400});
  useRealContext();
  // Signs in as the admin on every call and leaves that user signed in. The test therefore signs
  // in as the rider after the first count, and can load the context and open the screen as admin
  // straight after the second.
  const auto waiting = [this] {
    signInAs("admin@demo.qorvane.test");
    return await(SupabaseService::client().rpc(QStringLiteral("fn_admin_console_summary")))
        .toObject()
        .value("queues")
        .toObject()
        .value("zwift_checks")
        .toInt();
  };
  const int before = waiting();
  signInAs("rider@demo.qorvane.test");
  const QJsonValue claimed =
      await(SupabaseService::client().rpc(QStringLiteral("fn_claim_my_zwift_id"), {{"p_zwift_id", 7712345}}));
  ASSERT_EQ(claimed.toObject().value("result").toString(), "claimed");
  // Compared with the count taken before, so the test does not depend on how many checks the demo
  // league starts with.
  EXPECT_EQ(waiting(), before + 1);
  run(TeamContextService::instance().load());
  open();
  // His claim's card: the name his races carry on ZwiftPower, and the match line under it.
  QWidget* card = nullptr;
  // The claim's id is not known here, so the card is found by the name on it. From that label the
  // search climbs to the nearest ancestor that also contains a match line. If there is none, the
  // climb ends at null and the ASSERT below stops the test.
  for (QLabel* l : window->findChildren<QLabel*>(QStringLiteral("zwift-claim-name")))
    if (l->isVisible() && l->text() == u"Tomas Reyes") card = l->parentWidget();
  while (card && card->findChildren<QLabel*>(QStringLiteral("zwift-match")).isEmpty()) card = card->parentWidget();
  ASSERT_NE(card, nullptr);
  QStringList matches, seen;
  for (QLabel* l : card->findChildren<QLabel*>(QStringLiteral("zwift-match"))) matches << l->text();
  // Keeps what stands between the first two quotation marks: "Tomas Reyes" · 8 results gives Tomas
  // Reyes.
  for (QLabel* l : card->findChildren<QLabel*>(QStringLiteral("zwift-seen-name"))) seen << l->text().section(u'"', 1, 1);
  EXPECT_EQ(seen, QStringList{QStringLiteral("Tomas Reyes")});
  EXPECT_EQ(matches, QStringList{QStringLiteral("The Qorvane Dizuro name matches")});
}

TEST_F(ZwiftChecksScreenTest, RendersAtThreeWidthsInBothPalettes) {
  signInAdmin();
  seed();
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    // Activated before open(), so that each screen is built in the palette it is pictured in.
    QorColors::activate(*palette);
    for (int width : {600, 900, 1400}) {
      // The width is set before the screen is placed, so it is laid out at that size from the
      // start.
      window->resize(width, 1400);
      open();
      for (QAbstractButton* b : screen->findChildren<QAbstractButton*>())
        if (b->isVisible()) {
          // The button's right edge, in window coordinates, must not pass the window's width; at
          // 600 this catches a row of buttons that does not wrap.
          EXPECT_LE(b->mapTo(window.get(), QPoint(b->width(), 0)).x(), width) << b->objectName().toStdString();
        }
      // Gives six pictures, with names such as zwift_checks_600_dark.
      grabAsShown(QStringLiteral("zwift_checks_%1_%2").arg(width).arg(palette == &QorPalette::dark() ? "dark" : "light"));
      // Removed before the next round so that two screens never share the window, and reset so
      // that the member does not point to a deleted one.
      delete screen;
      screen = nullptr;
    }
  }
  // The active palette is shared by the whole process, so dark is put back for the tests that run
  // after this one.
  QorColors::activate(QorPalette::dark());
}

}  // namespace
}  // namespace qor::test
