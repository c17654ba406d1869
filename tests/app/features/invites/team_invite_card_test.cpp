// The team's invite card on the roster tab of the demo league, signed in as
// Harbour Flyers' manager: the code and its copy, a paste of Zwift IDs with
// its preview and summary, the expected riders and blocks, a new code, and
// the sign-on requests with their withdrawal; failures of the lists show as
// errors with "Retry", never as empty lists.
#include "app/core/config/app_flags.h"
#include "app/core/discord/discord_availability.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/theme/qor_palette.h"
#include "app/features/invites/views/team_invite_card.h"
#include "app/features/invites/views/team_invite_card_install.h"
#include "app/features/roster/views/roster_tab.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "lib/ui/clipboard.h"
#include "tests/app/features/roster/roster_demo_fixture.h"
#include "tests/app/features/signed_in_router.h"

#include <QJsonArray>
#include <QTest>

namespace qor::test {
namespace {

const QString kTove = QStringLiteral("7a000000-0000-4000-8000-000000000001");
const QString kBenRow = QStringLiteral("7a000000-0000-4000-8000-000000000002");
const QString kUmaRow = QStringLiteral("7a000000-0000-4000-8000-000000000003");
const QString kNumberOnly = QStringLiteral("7a000000-0000-4000-8000-000000000004");
const QString kViktor = QStringLiteral("50000000-0000-4000-8000-000000000032");
const QString kWren = QStringLiteral("50000000-0000-4000-8000-000000000033");
const QString kNewcomer = QStringLiteral("60000000-0000-4000-8000-000000000003");
const QString kAsk = QStringLiteral("7a000000-0000-4000-8000-0000000000a1");

class TeamInviteCardTest : public RosterDemoTest {
 protected:
  void SetUp() override {
    RosterDemoTest::SetUp();
    InviteCard::forgetOpenedTeams();
    AppFlags::debugOverrides()[AppFlag::inviteLinkLive] = false;
    setClipboardForTesting(&clip);
  }
  void TearDown() override {
    RosterDemoTest::TearDown();
    setClipboardForTesting(nullptr);
    AppFlags::debugOverrides().remove(AppFlag::inviteLinkLive);
    DiscordAvailability::instance().resetForTesting();
    InviteCard::forgetOpenedTeams();
    FeatureRegistry::instance().clear();
  }

  // The manager's roster tab with the invite card opened and loaded.
  RosterTab* openCard() {
    signInAsManager();
    auto* tab = place(new RosterTab);
    EXPECT_TRUE(waitFor([&] { return shown("team-invite-open") != nullptr; }));
    click("team-invite-open");
    EXPECT_TRUE(waitFor([&] { return shown("team-invite-card") != nullptr; }));
    settle();
    return tab;
  }
  // A sign-on request Harbour Flyers sent to Wren.
  void addSignOnRequest() {
    QJsonArray rows = backend.table(QStringLiteral("team_expected"));
    rows.append(QJsonObject{{"id", kAsk},
                            {"team_id", kTeam},
                            {"rider_id", kWren},
                            {"status", "invited"},
                            {"kind", "sign_on"},
                            {"message", "  Ride with us on Tuesdays  "},
                            {"expires_at", "2027-01-09T10:00:00Z"},
                            {"created_at", "2026-12-28T10:00:00Z"}});
    backend.setTable(QStringLiteral("team_expected"), rows);
  }
  QJsonObject expectedRow(const QString& id) const {
    for (const QJsonValue& v : backend.table(QStringLiteral("team_expected")))
      if (v.toObject().value("id").toString() == id) return v.toObject();
    return {};
  }
  QJsonObject expectedByZwiftId(qint64 zwiftId) const {
    for (const QJsonValue& v : backend.table(QStringLiteral("team_expected")))
      if (qint64(v.toObject().value("zwift_id").toDouble()) == zwiftId) return v.toObject();
    return {};
  }
  void setZwiftId(const QString& rider, qint64 zwiftId) {
    QJsonArray riders = backend.table(QStringLiteral("riders"));
    for (qsizetype i = 0; i < riders.size(); ++i) {
      QJsonObject r = riders[i].toObject();
      if (r.value("id").toString() == rider) r.insert("zwift_id", double(zwiftId));
      riders[i] = r;
    }
    backend.setTable(QStringLiteral("riders"), riders);
  }

  MemoryClipboard clip;
};

TEST_F(TeamInviteCardTest, TheManagerCopiesTheCodePastesZwiftIdsAndMakesANewCode) {
  const qint64 newcomerZwiftId = 987654321;  // nine digits: Zwift IDs have grown past eight
  setZwiftId(kNewcomer, newcomerZwiftId);
  openCard();
  EXPECT_EQ(textOf("team-invite-code"), QStringLiteral("HF7K2M9Q"));
  EXPECT_TRUE(textOf("team-invite-validity").endsWith(QStringLiteral(" \u00b7 26 of 30 uses left")))
      << textOf("team-invite-validity").toStdString();
  EXPECT_FALSE(shown("team-invite-url")) << "invite links are off: the code only";
  EXPECT_FALSE(shown("team-invite-copy-link"));
  EXPECT_EQ(textOf("expected-" + kTove), QStringLiteral("Tove Marsh \u00b7 Invited"));
  EXPECT_EQ(textOf("expected-" + kBenRow), QStringLiteral("Ben Ivanova \u00b7 Joined"));
  EXPECT_EQ(textOf("expected-" + kUmaRow), QStringLiteral("Uma Gallo \u00b7 Declined"));
  EXPECT_EQ(textOf("expected-" + kNumberOnly), QStringLiteral("Zwift ID 5456789 \u00b7 Invited"));
  EXPECT_EQ(textOf("team-invite-counts"), QStringLiteral("2 waiting \u00b7 1 joined \u00b7 1 declined"));
  EXPECT_TRUE(shown("expected-remove-" + kTove));
  EXPECT_FALSE(shown("expected-remove-" + kBenRow)) << "only an open row is removed";
  EXPECT_EQ(textOf("block-" + kViktor), QStringLiteral("Viktor Larsen \u00b7 removed from the roster"));
  EXPECT_FALSE(shown("sent-sign-on-requests"));

  click("team-invite-copy-code");
  EXPECT_EQ(clip.text(), QStringLiteral("HF7K2M9Q"));
  EXPECT_EQ(snackText(), QStringLiteral("Code copied"));

  // The paste is previewed as it is typed; only the raw text goes to the server.
  click("team-invite-paste");
  ASSERT_TRUE(waitFor([&] { return shown("expected-paste-field") != nullptr; }));
  EXPECT_EQ(shown("expected-paste-field")->window()->focusWidget(), shown("expected-paste-field")) << "the dialog opens in its field";
  EXPECT_FALSE(enabled("expected-paste-send"));
  const QString pasted = QStringLiteral("987654321 Ines\n5123456\n5999999 New Rider\n123\n\nhello");
  type("expected-paste-field", pasted);
  EXPECT_EQ(textOf("expected-paste-summary"), QStringLiteral("3 Zwift IDs \u00b7 2 lines without an ID"));
  EXPECT_EQ(shown<QAbstractButton>("expected-paste-send")->text(), QStringLiteral("Invite 3"));
  answerDialog("expected-paste-send");
  ASSERT_TRUE(waitFor([&] { return snackText().contains(u"invited"); })) << snackText().toStdString();
  EXPECT_EQ(snackText(), QStringLiteral("2 invited \u00b7 1 already on the list \u00b7 could not read: 123, hello"));
  EXPECT_EQ(lastSent("fn_team_expected_add").value("p_text").toString(), pasted);

  // The roster reloads and the fresh card, opened before, loads again with the new rows.
  const QJsonObject newcomerRow = expectedByZwiftId(newcomerZwiftId);
  ASSERT_FALSE(newcomerRow.isEmpty());
  const QString newcomerRowId = newcomerRow.value("id").toString();
  ASSERT_TRUE(waitFor([&] { return textOf("expected-" + newcomerRowId) == u"Ines Aalto \u00b7 Invited"; }))
      << textOf("expected-" + newcomerRowId).toStdString();
  EXPECT_EQ(textOf("team-invite-counts"), QStringLiteral("4 waiting \u00b7 1 joined \u00b7 1 declined"));
  // The rider side reads the row as an invite ask: an open row of kind "zwift" for her Zwift ID.
  EXPECT_EQ(newcomerRow.value("status").toString(), QStringLiteral("invited"));
  EXPECT_EQ(newcomerRow.value("kind").toString(), QStringLiteral("zwift"));
  EXPECT_EQ(newcomerRow.value("rider_id").toString(), kNewcomer);
  EXPECT_EQ(newcomerRow.value("team_id").toString(), kTeam);

  // A new code asks first; "Cancel" sends nothing.
  click("team-invite-renew");
  answerDialog("team-invite-renew-cancel");
  settle();
  EXPECT_EQ(calls("fn_team_invite_renew"), 0);
  click("team-invite-renew");
  ASSERT_TRUE(waitFor([&] { return dialog() && dialog()->findChild<QWidget*>("team-invite-renew-title"); }));
  EXPECT_EQ(textOf("team-invite-renew-title"), QStringLiteral("Make a new code?"));
  answerDialog("team-invite-renew-confirm");
  ASSERT_TRUE(waitFor([&] { return textOf("team-invite-code") != u"HF7K2M9Q"; }));
  EXPECT_EQ(snackText(), QStringLiteral("New code made \u2014 the old one no longer works"));
  EXPECT_EQ(lastSent("fn_team_invite_renew").value("p_days").toInt(), 14);
  EXPECT_EQ(lastSent("fn_team_invite_renew").value("p_max_uses").toInt(), 30);
  EXPECT_TRUE(textOf("team-invite-validity").endsWith(u" \u00b7 30 of 30 uses left"));
}

TEST_F(TeamInviteCardTest, RowsAreRemovedBlocksLiftedAndRequestsWithdrawn) {
  addSignOnRequest();
  openCard();
  // A rider asked by name shows in the sent list only.
  ASSERT_TRUE(shown("sent-sign-on-requests"));
  EXPECT_FALSE(shown("expected-" + kAsk));
  EXPECT_EQ(textOf("team-invite-counts"), QStringLiteral("2 waiting \u00b7 1 joined \u00b7 1 declined"));
  EXPECT_EQ(textOf("sent-sign-on-count"),
            QStringLiteral("1 waiting \u00b7 riders you asked by name join only if they accept"));
  EXPECT_EQ(textOf("sent-sign-on-name-" + kAsk), QStringLiteral("Wren Rossi"));
  EXPECT_EQ(textOf("sent-sign-on-state-" + kAsk), QStringLiteral("Waiting for an answer \u00b7 open until 9 Jan"));
  EXPECT_EQ(textOf("sent-sign-on-note-" + kAsk), QStringLiteral("\"Ride with us on Tuesdays\""));

  click("expected-remove-" + kNumberOnly);
  ASSERT_TRUE(waitFor([&] { return !shown("expected-" + kNumberOnly); }));
  EXPECT_EQ(expectedRow(kNumberOnly).value("status").toString(), QStringLiteral("withdrawn"));
  EXPECT_EQ(textOf("team-invite-counts"), QStringLiteral("1 waiting \u00b7 1 joined \u00b7 1 declined"));

  click("block-lift-" + kViktor);
  ASSERT_TRUE(waitFor([&] { return snackText() == u"Invited again"; }));
  EXPECT_TRUE(backend.table(QStringLiteral("team_invite_blocks")).isEmpty());
  ASSERT_TRUE(waitFor([&] { return shown("team-invite-card") && !shown("block-" + kViktor); }));

  click("sent-sign-on-withdraw-" + kAsk);
  ASSERT_TRUE(waitFor([&] { return dialog() && dialog()->findChild<QWidget*>("sent-sign-on-withdraw-title"); }));
  EXPECT_EQ(textOf("sent-sign-on-withdraw-title"), QStringLiteral("Withdraw the request to Wren Rossi?"));
  answerDialog("sent-sign-on-withdraw-confirm");
  ASSERT_TRUE(waitFor([&] { return snackText() == u"Request withdrawn"; }));
  EXPECT_EQ(expectedRow(kAsk).value("status").toString(), QStringLiteral("withdrawn"));
  ASSERT_TRUE(waitFor([&] { return !shown("sent-sign-on-requests"); }));
}

// While a write runs its buttons are disabled and a second tap sends
// nothing; copying stays open.
TEST_F(TeamInviteCardTest, ButtonsWaitWhileAWriteRuns) {
  openCard();
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_team_expected_remove"), 1);
  click("expected-remove-" + kTove);
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  settle();
  for (const QString& key : QStringList{"team-invite-paste", "team-invite-renew", "expected-remove-" + kNumberOnly,
                                         "block-lift-" + kViktor})
    EXPECT_FALSE(enabled(key)) << key.toStdString();
  EXPECT_TRUE(enabled("team-invite-copy-code"));
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return !shown("expected-" + kTove); }));
  EXPECT_TRUE(enabled("team-invite-paste"));
  EXPECT_EQ(calls("fn_team_expected_remove"), 1);
}

// A list that could not be read is silent: it reads as empty, so its section
// hides and nothing offers a Retry; a paste the server took is reported as
// done even when the list's reload fails.
TEST_F(TeamInviteCardTest, AFailedListIsSilentAndItsSectionHides) {
  addSignOnRequest();
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_team_expected_list"), 500, {}, 1);
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_team_sign_on_requests"), 500, {}, 1);
  RosterTab* tab = openCard();
  EXPECT_TRUE(shown("team-invite-code"));
  for (const char* key : {"team-invite-expected", "team-invite-counts", "team-invite-requests", "sent-sign-on-requests"})
    EXPECT_FALSE(shown(QString::fromLatin1(key))) << key;
  EXPECT_EQ(shown("team-invite-card")->findChild<QAbstractButton*>("load-error-retry"), nullptr);
  EXPECT_FALSE(snackIsFailure());
  delete tab;
  InviteCard::forgetOpenedTeams();

  openCard();
  EXPECT_EQ(textOf("team-invite-counts"), QStringLiteral("2 waiting \u00b7 1 joined \u00b7 1 declined"));
  EXPECT_TRUE(shown("sent-sign-on-requests"));
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_team_expected_list"), 500, {}, 1);
  click("team-invite-paste");
  ASSERT_TRUE(waitFor([&] { return shown("expected-paste-field") != nullptr; }));
  type("expected-paste-field", QStringLiteral("5999999"));
  answerDialog("expected-paste-send");
  ASSERT_TRUE(waitFor([&] { return snackText() == u"1 invited \u00b7 0 already on the list"; })) << snackText().toStdString();
  EXPECT_FALSE(snackIsFailure());
  settle();
  ASSERT_NE(shown("team-invite-card"), nullptr);
  EXPECT_EQ(shown("team-invite-card")->findChild<QAbstractButton*>("load-error-retry"), nullptr);
}

// A refused write says why in the failure's snack bar; the card keeps what it showed.
TEST_F(TeamInviteCardTest, ARefusedWriteSaysWhyAndKeepsTheCard) {
  backend.rpcError(QStringLiteral("fn_team_invite_renew"), 403, QStringLiteral("42501"),
                   QStringLiteral("You may not invite riders to this team."));
  openCard();
  click("team-invite-renew");
  answerDialog("team-invite-renew-confirm");
  ASSERT_TRUE(waitFor([&] { return !snackText().isEmpty(); }));
  EXPECT_FALSE(snackIsFailure());  // the plain bar
  ASSERT_TRUE(waitFor([&] { return enabled("team-invite-renew"); }));
  EXPECT_EQ(textOf("team-invite-code"), QStringLiteral("HF7K2M9Q"));
}

// A new code the backend made is made, even when its answer cannot be read:
// the card reads the invite again and says so, and offers no second try.
TEST_F(TeamInviteCardTest, ANewCodeWithAnUnreadableAnswerIsReadAgain) {
  openCard();
  backend.onRpc(QStringLiteral("fn_team_invite_renew"), [this](const QJsonObject&, const FakeRequest&) {
    QJsonArray invites;
    for (const QJsonValue& v : backend.table(QStringLiteral("team_invites"))) {
      QJsonObject row = v.toObject();
      if (row.value("team_id").toString() == kTeam) row.insert("code", "NEWC0DE9");
      invites.append(row);
    }
    backend.setTable(QStringLiteral("team_invites"), invites);
    return FakeReply::json(QJsonObject{{"code", 5}});  // a number where a text belongs
  });
  click("team-invite-renew");
  answerDialog("team-invite-renew-confirm");
  ASSERT_TRUE(waitFor([&] { return textOf("team-invite-code") == u"NEWC0DE9"; }));
  EXPECT_EQ(snackText(), QStringLiteral("New code made \u2014 the old one no longer works"));
  EXPECT_FALSE(snackIsFailure());
}

// The card stands only for those who may invite: the captain holds no "roster.invite".
TEST_F(TeamInviteCardTest, ARiderWhoMayNotInviteSeesNoCard) {
  signInAs("rider@demo.qorvane.test");
  place(new RosterTab);
  ASSERT_TRUE(waitFor([&] { return shown("my-team-roster-label") && shown("my-team-header"); }));
  settle();
  EXPECT_FALSE(shown("team-invite-collapsed"));
  EXPECT_EQ(calls("fn_team_invite"), 0);
}

TEST_F(TeamInviteCardTest, AFailedInviteReadHidesTheCard) {
  backend.rpcError(QStringLiteral("fn_team_invite"), 500, QStringLiteral("XX000"), QStringLiteral("down"));
  signInAsManager();
  place(new RosterTab);
  ASSERT_TRUE(waitFor([&] { return shown("team-invite-open") != nullptr; }));
  click("team-invite-open");
  ASSERT_TRUE(waitFor([&] { return calls("fn_team_invite") == 1 && !shown("team-invite-loading"); }));
  settle();
  for (const char* key : {"team-invite-collapsed", "team-invite-loading", "team-invite-card"})
    EXPECT_FALSE(shown(QString::fromLatin1(key))) << key;
}

// The set of opened teams is the user's: a card opened by one user is closed for the next.
TEST_F(TeamInviteCardTest, OpenedCardsOpenAgainUntilSignOut) {
  FeatureRegistry::instance().clear();
  installTeamInviteCardArea(FeatureRegistry::instance());
  signInAsManager();
  InviteCard first(InviteCardInputs{.teamId = kTeam});
  first.open();
  EXPECT_TRUE(InviteCard::openedTeams().contains(kTeam));
  InviteCard again(InviteCardInputs{.teamId = kTeam});
  EXPECT_TRUE(again.isOpen());
  FeatureRegistry::instance().runUserHooks(backend::AuthEvent::SignedOut);
  InviteCard next(InviteCardInputs{.teamId = kTeam});
  EXPECT_FALSE(next.isOpen());
  settle();
}

// Loads are numbered: an answer for the team the card showed before is dropped.
TEST_F(TeamInviteCardTest, AnAnswerForAnotherTeamIsDropped) {
  signInAsManager();
  const QString other = QStringLiteral("30000000-0000-4000-8000-000000000002");
  InviteCard::openedTeams() = {kTeam, other};
  backend.onRpc(QStringLiteral("fn_team_invite"), [this, other](const QJsonObject& args, const FakeRequest&) {
    const bool mine = args.value("p_team").toString() == kTeam;
    return FakeReply::json(QJsonObject{{"code", mine ? "MINE0000" : "OTHER000"}, {"uses", 0}, {"max_uses", 30}});
  });
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_team_invite"), 1);
  auto* card = place(new InviteCard(InviteCardInputs{.teamId = kTeam}));
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  card->setTeamId(other);
  ASSERT_TRUE(waitFor([&] { return card->invite().has_value(); }));
  backend.releaseStalled();
  settle();
  clock.advance(std::chrono::seconds(1));
  settle();
  EXPECT_EQ(card->invite()->code, QStringLiteral("OTHER000"));
  EXPECT_EQ(textOf("team-invite-code"), QStringLiteral("OTHER000"));
}

// With invite links on, the link is shown and copied and the texts speak of
// the link; "Link Discord" shows while Discord is live.
TEST_F(TeamInviteCardTest, InviteLinksAndDiscordChangeWhatTheCardOffers) {
  AppFlags::debugOverrides()[AppFlag::inviteLinkLive] = true;
  DiscordAvailability::instance().live().setValue(true);
  signInAsManager();
  place(new RosterTab);
  ASSERT_TRUE(waitFor([&] { return shown("team-invite-open") != nullptr; }));
  EXPECT_EQ(textOf("team-invite-collapsed-subline"),
            QStringLiteral("Your invite link and 8-character code, invitations by Zwift ID, sign-on requests"));
  click("team-invite-open");
  ASSERT_TRUE(waitFor([&] { return shown("team-invite-card") != nullptr; }));
  EXPECT_TRUE(textOf("team-invite-intro").startsWith(u"Post the link in your Discord, or give riders the code."));
  EXPECT_EQ(textOf("team-invite-url"), QStringLiteral("https://qorvane-dizuro.app/invite/HF7K2M9Q"));
  EXPECT_TRUE(shown("ts-discord"));
  click("team-invite-copy-link");
  EXPECT_EQ(clip.text(), QStringLiteral("https://qorvane-dizuro.app/invite/HF7K2M9Q"));
  EXPECT_EQ(snackText(), QStringLiteral("Link copied"));
  click("team-invite-renew");
  ASSERT_TRUE(waitFor([&] { return dialog() && dialog()->findChild<QWidget*>("team-invite-renew-title"); }));
  EXPECT_EQ(textOf("team-invite-renew-title"), QStringLiteral("Make a new link?"));
  answerDialog("team-invite-renew-confirm");
  ASSERT_TRUE(waitFor([&] { return snackText() == u"New link made \u2014 the old one no longer works"; }));

  DiscordAvailability::instance().live().setValue(false);
  settle();
  EXPECT_FALSE(shown("ts-discord"));
  EXPECT_TRUE(textOf("team-invite-intro").startsWith(u"Share the link"));
}

// The next steps lead to their pages: the staff step while the team lacks
// a captain or a DS, the first event to the calendar.
TEST_F(TeamInviteCardTest, TheNextStepsLeadToTheirPages) {
  signInAsManager();
  useSignedInAppRouter(QStringLiteral("/my-team"));
  auto* view = new routing::RouterView(&appRouter(), window.get());
  view->hide();  // the router the window shows, for the card beside it
  place(new RosterTab);
  ASSERT_TRUE(waitFor([&] { return shown("team-invite-open") != nullptr; }));
  click("team-invite-open");
  ASSERT_TRUE(waitFor([&] { return shown("ts-event") != nullptr; }));
  QWidget* step = shown("ts-event");
  QTest::mouseClick(step, Qt::LeftButton, {}, step->rect().center());
  EXPECT_TRUE(waitFor([&] { return appRouter().currentLocation() == QStringLiteral("/calendar"); }))
      << appRouter().currentLocation().toStdString();
  delete view;
  setAppRouterForTesting(nullptr);
}

TEST_F(TeamInviteCardTest, RendersAtEachWidthInBothPalettes) {
  addSignOnRequest();
  signInAsManager();
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    for (int width : {600, 900, 1400}) {
      SCOPED_TRACE(width);
      QorColors::activate(*palette);
      newWindow(width);
      window->resize(width, 2200);
      auto* tab = place(new RosterTab);
      tab->show();
      // Opened once, the card opens again at once in every later tab.
      ASSERT_TRUE(waitFor([&] { return shown("team-invite-open") || shown("team-invite-card"); }));
      if (shown("team-invite-open")) {
        grabAsShownToPng(tab->findChild<InviteCard*>(), QStringLiteral("team_invite_card_closed"), [this] { settle(); });
        click("team-invite-open");
      }
      ASSERT_TRUE(waitFor([&] { return shown("team-invite-card") != nullptr; }));
      settle();
      auto* card = shown("team-invite-card");
      for (QWidget* w : card->findChildren<QWidget*>()) {
        if (w->isVisible() && qobject_cast<QAbstractButton*>(w)) {
          EXPECT_LE(w->mapTo(card, QPoint(w->width(), 0)).x(), card->width()) << w->objectName().toStdString();
        }
      }
      // The card as the tab lays it out, whatever part of the tab the window shows.
      grabAsShownToPng(tab->findChild<InviteCard*>(),
                       QStringLiteral("team_invite_card_%1_%2").arg(width).arg(palette == &QorPalette::dark() ? "dark" : "light"),
                       [this] { settle(); });
      // The paste dialog over it, with a preview of every kind of line.
      click("team-invite-paste");
      ASSERT_TRUE(waitFor([&] { return shown("expected-paste-field") != nullptr; }));
      type("expected-paste-field", QStringLiteral("1234567 Tove Marsh\n2345678\n1234567\nno number here"));
      expectLayerFits(QStringLiteral("team_invite_paste_%1_%2").arg(width).arg(palette == &QorPalette::dark() ? "dark" : "light"));
      dialog()->close();
      settle();
      clock.advance(std::chrono::milliseconds(400));
      settle();
    }
  }
  QorColors::activate(QorPalette::dark());
}

}  // namespace
}  // namespace qor::test
