// Every kind of mail the demo league's accounts can write, through the
// compose page against the local backend: what the backend then holds and
// what the receiver sees once signed in.
#include "app/core/discord/discord_availability.h"
#include "app/core/discord/discord_service.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/feedback/qor_elided_text.h"
#include "app/core/mail/official_mail_badge.h"
#include "app/core/shell/shell_services.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/mail/controllers/mail_compose_send.h"
#include "app/features/mail/screens/mail_compose_screen.h"
#include "app/features/mail/screens/mail_detail_pane.h"
#include "app/features/mail/screens/mail_screen.h"
#include "app/features/mail/services/mail_badge.h"
#include "app/features/mail/services/mail_cache.h"
#include "app/features/mail/services/supabase_mail_service.h"
#include "app/features/mail_dm/controllers/dm_thread_state.h"
#include "app/features/mail_dm/screens/dm_thread_screen.h"
#include "app/features/race_review/race_review_api.h"
#include "lib/backend/backend_errors.h"
#include "lib/base/async.h"
#include "tests/app/features/mail/mail_feature_for_test.h"
#include "tests/app/features/view_window_fixture.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>

namespace qor::test {
namespace {

using std::chrono::milliseconds;

const QString kMara = QStringLiteral("60000000-0000-4000-8000-000000000001");
const QString kTomas = QStringLiteral("60000000-0000-4000-8000-000000000002");
const QString kInes = QStringLiteral("60000000-0000-4000-8000-000000000003");
const QString kBen = QStringLiteral("50000000-0000-4000-8000-000000000001");
const QString kRidgeOffer = QStringLiteral("79000000-0000-4000-8000-000000000005");
const QString kUmaCounter = QStringLiteral("79000000-0000-4000-8000-000000000002");

const char* const kManagerEmail = "manager@demo.qorvane.test";
const char* const kRiderEmail = "rider@demo.qorvane.test";
const char* const kNewcomerEmail = "newcomer@demo.qorvane.test";
const char* const kAdminEmail = "admin@demo.qorvane.test";

class MailComposeE2eTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    clock.setNow(fromDateTime(QDateTime::currentDateTimeUtc()));
    loadDemoLeague();
    ComposeDrafts::instance().clear();
    openWindow(QSize(1280, 860));
  }
  void TearDown() override {
    closeWindow();
    ComposeDrafts::instance().clear();
    MailCache::instance().clear();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }

  // Signs in as the app does: the user's own drafts and team context, no one else's mail.
  void signIn(const char* email) {
    closeWindow();
    openWindow(QSize(1280, 860));
    MailCache::instance().clear();
    ComposeDrafts::instance().clear();
    signInAs(email);
    ASSERT_TRUE(await(TeamContextService::instance().load()));
    run(ComposeDrafts::instance().load(), &clock);
  }
  MailComposeScreen* open(const QString& link) {
    auto* screen = place(MailComposeScreen::fromUri(link));
    EXPECT_TRUE(waitFor([screen] { return screen->state().powers().has_value(); }));
    settle();
    return screen;
  }
  // Presses Send as the user does: a quiet mail goes when its undo window
  // passes (or not, with Undo); an offer or invite is confirmed first.
  void send(MailComposeScreen* raw, bool confirmed, bool undo = false, bool leave = true) {
    QPointer<MailComposeScreen> screen = raw;
    QCoro::Task<> sending = screen->send();
    if (confirmed) {
      ASSERT_TRUE(waitFor([&] { return dialog() != nullptr; }));
      click(QStringLiteral("compose-confirm-send"));
    } else {
      settle();
      EXPECT_TRUE(snack().startsWith(QStringLiteral("Sending "))) << snack().toStdString();
      if (undo) click(QStringLiteral("snack-bar-action"));
      clock.advance(milliseconds(5500));
    }
    run(std::move(sending), &clock);
    settle();
    if (!leave) return;
    delete screen.data();
    settle();
  }
  // The text of the newest snack bar, plain or with an action.
  QString snack() const {
    QString text = snackText();
    for (QLabel* l : allShown<QLabel>(QStringLiteral("snack-bar-text"))) text = l->text();
    return text;
  }
  QSet<QString> mailKeysOf(const QString& rider) const {
    QSet<QString> out;
    for (const QJsonValue& v : backend.table("mail_items"))
      if (v.toObject().value("rider_id").toString() == rider) out.insert(v.toObject().value("case_key").toString());
    return out;
  }
  QJsonArray rowsWhere(const char* table, const char* key, const QString& value) const {
    QJsonArray out;
    for (const QJsonValue& v : backend.table(QString::fromLatin1(table)))
      if (v.toObject().value(QLatin1String(key)).toString() == value) out.append(v);
    return out;
  }
  // The mail of `caseKey` as the signed-in user opens it from a link; its subject.
  QString openedSubject(const QString& caseKey) {
    SupabaseMailService mail;
    auto* screen = place(MailScreen::fromUri(
        QStringLiteral("/mail?case=") + QString::fromLatin1(QUrl::toPercentEncoding(caseKey)), &mail));
    EXPECT_TRUE(waitFor([&] { return screen->detailPane() && screen->detailPane()->mail().has_value(); }));
    settle();
    const QString subject = textOf(QStringLiteral("mail-detail-subject"));
    delete screen;
    settle();
    return subject;
  }
  // The conversation's bodies as the signed-in user's thread shows them.
  QStringList threadBodies(const QString& conversation) {
    auto* screen = place(new DmThreadScreen(conversation));
    EXPECT_TRUE(waitFor([&] { return !screen->state()->loading(); }));
    QStringList out;
    for (const DmMessage& m : screen->state()->messages()) out << m.body;
    delete screen;
    settle();
    return out;
  }
  // The signed-in user's mail of one folder, as the mail page lists it.
  MailScreen* openFolder(const QString& folder, SupabaseMailService& mail) {
    auto* screen = place(MailScreen::fromUri(QStringLiteral("/mail?folder=") + folder, &mail));
    EXPECT_TRUE(waitFor([&] { return screen->state() != QorScreen::State::loading; }));
    settle();
    return screen;
  }
  static std::optional<MailListItem> rowOfThread(const MailScreen* screen, const QString& conversation) {
    for (const MailListItem& r : screen->rows())
      if (r.conversationId() == conversation) return r;
    return std::nullopt;
  }
  QString conversationWith(const QString& a, const QString& b) const {
    QHash<QString, QSet<QString>> members;
    for (const QJsonValue& v : backend.table("conversation_members"))
      members[v.toObject().value("conversation_id").toString()].insert(v.toObject().value("rider_id").toString());
    for (auto it = members.cbegin(); it != members.cend(); ++it)
      if (it.value() == QSet<QString>{a, b}) return it.key();
    return {};
  }
};

// One mail of every template, from the demo account that may write it, to
// one who reads it; "what" is how the backend holds it.
TEST_F(MailComposeE2eTest, EveryTemplateIsSentAndReachesItsReceiver) {
  struct Case {
    const char* name;
    const char* sender;
    ComposeLinkArgs link;
    const char* subject;  // typed, for the League Office
    const char* letter;
    bool confirmed;
    const char* line;      // the snack bar once sent
    const char* receiver;  // the account that reads it, or none
    QString receiverId;
    const char* seenSubject;  // the receiver's copy; none: a direct message
  };
  const auto link = [](ComposeTemplate t, QStringList to, std::optional<QString> caseKey = {},
                       std::optional<QString> audience = {}) {
    ComposeLinkArgs a;
    a.composeTemplate = t;
    a.to = std::move(to);
    a.caseKey = std::move(caseKey);
    a.audience = std::move(audience);
    return a;
  };
  const QList<Case> cases = {
      {"message", kManagerEmail, link(ComposeTemplate::message, {kTomas}), nullptr, "Recon on Thursday?", false,
       "Message sent", kRiderEmail, kTomas, nullptr},
      {"contract offer", kManagerEmail, link(ComposeTemplate::contractOffer, {kInes}), nullptr,
       "Ride for the Flyers next season.", true, "Offer sent", kNewcomerEmail, kInes, "Harbour Flyers want you"},
      {"renewal offer", kManagerEmail, link(ComposeTemplate::renewalOffer, {kBen}), nullptr, "Stay with us, Ben.", true,
       "Renewal offer sent", nullptr, kBen, nullptr},
      {"invite to apply", kManagerEmail, link(ComposeTemplate::inviteToApply, {kInes}), nullptr, "Apply to the Flyers.",
       true, "Invite sent", kNewcomerEmail, kInes, "Harbour Flyers invites you to apply"},
      {"team message", kManagerEmail, link(ComposeTemplate::teamMessage, {}, {}, QStringLiteral("team")), nullptr,
       "Team dinner after stage five.", false, "Sent to 6 people", kRiderEmail, kTomas, "Team message"},
      {"race call-up", kManagerEmail, link(ComposeTemplate::callUp, {kTomas}), nullptr, "You start on Sunday.", false,
       "Sent to 1 person", kRiderEmail, kTomas, "Race call-up"},
      {"training note", kManagerEmail, link(ComposeTemplate::trainingNote, {kTomas}), nullptr, "Two hours in zone two.",
       false, "Sent to 1 person", kRiderEmail, kTomas, "Training note"},
      {"league office", kAdminEmail, link(ComposeTemplate::leagueOffice, {}, {}, QStringLiteral("owners")),
       "Calendar change", "Stage six moves to Saturday.", false, "Sent to 1 person", kManagerEmail, kMara,
       "Calendar change"},
      {"forward", kManagerEmail,
       link(ComposeTemplate::forward, {kTomas}, QStringLiteral("transfer_offers:") + kRidgeOffer), nullptr,
       "For your answer.", false, "Forwarded to 1 teammate", kRiderEmail, kTomas,
       "Fwd: Ridge Runners bid for Tomas Reyes"},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    signIn(c.sender);
    const QSet<QString> before = mailKeysOf(c.receiverId);
    const int offers = int(backend.table("transfer_offers").size());
    const int renewals = int(backend.table("renewal_offers").size());
    MailComposeScreen* screen = open(mailComposeRoute(c.link));
    if (c.subject) screen->subjectField()->setText(QString::fromLatin1(c.subject));
    screen->letterField()->setPlainText(QString::fromLatin1(c.letter));
    ASSERT_TRUE(waitFor([&] { return screen->state().blocker() == std::nullopt; }))
        << screen->state().blocker().value_or(QString()).toStdString();
    const QString draftId = screen->state().draft().id;
    send(screen, c.confirmed);
    EXPECT_EQ(snack().toStdString(), c.line);
    EXPECT_FALSE(ComposeDrafts::instance().byId(draftId)) << "a sent mail leaves the drafts";

    // What the backend now holds.
    if (c.link.composeTemplate == ComposeTemplate::contractOffer) {
      ASSERT_EQ(backend.table("transfer_offers").size(), offers + 1);
      const QJsonObject offer = backend.table("transfer_offers").last().toObject();
      EXPECT_EQ(offer.value("rider_id").toString(), kInes);
      // The local backend's own price: her market value for each season.
      EXPECT_EQ(offer.value("offered_fee").toInt(), 6200 * offer.value("seasons").toInt());
      EXPECT_EQ(offer.value("message").toString(), QString::fromLatin1(c.letter));
    }
    if (c.link.composeTemplate == ComposeTemplate::renewalOffer) {
      ASSERT_EQ(backend.table("renewal_offers").size(), renewals + 1);
      EXPECT_EQ(backend.table("renewal_offers").last().toObject().value("status").toString(), "pending");
    }
    if (!c.receiver) continue;
    QString newKey;
    for (const QString& key : mailKeysOf(c.receiverId))
      if (!before.contains(key)) newKey = key;

    // What the receiver sees once signed in.
    signIn(c.receiver);
    if (!c.seenSubject) {
      const QString conversation = conversationWith(kMara, c.receiverId);
      ASSERT_FALSE(conversation.isEmpty());
      EXPECT_EQ(threadBodies(conversation).last(), QString::fromLatin1(c.letter));
      continue;
    }
    ASSERT_FALSE(newKey.isEmpty()) << "no new mail for the receiver";
    EXPECT_EQ(openedSubject(newKey), QString::fromLatin1(c.seenSubject));
  }
}

// A send that does not happen keeps the draft: Undo keeps it as it was, a
// refusal (a rule of the backend, or the backend failing) keeps it marked
// failed with "Not sent: "; the receiver gets nothing either way.
TEST_F(MailComposeE2eTest, AnUndoneOrRefusedSendReachesNoOneAndStaysInDrafts) {
  struct Case {
    const char* name;
    ComposeTemplate templ;
    bool undo;
    std::optional<FakeFault> fault;
    bool failed;
    const char* snackStart;
  };
  FakeFault down;
  down.pathPrefix = QStringLiteral("/rest/v1/rpc/fn_send_staff_note");
  down.times = 1;
  down.status = 503;
  down.body = R"({"code":"PGRST002","message":"Could not query the database for the schema cache. Retrying."})";
  const QList<Case> cases = {
      {"undone call-up", ComposeTemplate::callUp, true, std::nullopt, false, ""},
      {"call-up while the backend is down", ComposeTemplate::callUp, false, down, true, "Not sent: "},
      // Ines has had the team's invite since the send above the table.
      {"a second invite to the same rider", ComposeTemplate::inviteToApply, false, std::nullopt, true, "Not sent: "},
  };
  signIn(kManagerEmail);
  {
    // The invite the third case repeats.
    MailComposeScreen* first = open(mailComposeRoute({ComposeTemplate::inviteToApply, {kInes}, {}}));
    first->letterField()->setPlainText(QStringLiteral("Apply to the Flyers."));
    ASSERT_TRUE(waitFor([&] { return first->state().blocker() == std::nullopt; }));
    send(first, true);
    ASSERT_EQ(rowsWhere("team_invites", "rider_id", kInes).size(), 1);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString receiver = c.templ == ComposeTemplate::callUp ? kTomas : kInes;
    const QSet<QString> before = mailKeysOf(receiver);
    const int invites = int(backend.table("team_invites").size());
    backend.clearFaults();
    if (c.fault) backend.addFault(*c.fault);
    hideSnackBar(window.get());
    MailComposeScreen* screen = open(mailComposeRoute({c.templ, {receiver}, {}}));
    screen->letterField()->setPlainText(QStringLiteral("Not for you after all."));
    ASSERT_TRUE(waitFor([&] { return screen->state().blocker() == std::nullopt; }))
        << screen->state().blocker().value_or(QString()).toStdString();
    const QString id = screen->state().draft().id;
    // The page of a refused offer or invite stays open with the draft.
    QPointer<MailComposeScreen> page = screen;
    send(screen, c.templ == ComposeTemplate::inviteToApply, c.undo, false);
    if (*c.snackStart) {
      EXPECT_TRUE(waitFor([&] { return snack().startsWith(QString::fromLatin1(c.snackStart)); }))
          << snack().toStdString();
    }
    EXPECT_EQ(mailKeysOf(receiver), before);
    EXPECT_EQ(backend.table("team_invites").size(), invites);
    ASSERT_TRUE(waitFor([&] {
      const std::optional<ComposeDraft> d = ComposeDrafts::instance().byId(id);
      return d && d->failed == c.failed;
    }));
    const std::optional<ComposeDraft> kept = ComposeDrafts::instance().byId(id);
    EXPECT_EQ(kept->text, QStringLiteral("Not for you after all."));
    // Leaving the page saves the draft once more, and keeps its mark.
    delete page.data();
    settle();
    ASSERT_TRUE(ComposeDrafts::instance().byId(id));
    EXPECT_EQ(ComposeDrafts::instance().byId(id)->failed, c.failed);
  }
}

// A direct message whose answer was lost is looked for in the thread
// before it counts as failed: there, it was sent; not there (yet), its
// outcome is unknown rather than a second send invited.
TEST_F(MailComposeE2eTest, AMessageWhoseAnswerWasLostIsLookedForInTheThread) {
  struct Case {
    const char* name;
    bool written;  // the backend wrote the message before the answer was lost
    bool reReadFails;
    const char* snackStart;
  };
  const QList<Case> cases = {
      {"written", true, false, "Message sent"},
      {"not written", false, false, "The outcome is unknown: "},
      {"written, and the re-read fails", true, true, "The outcome is unknown: "},
  };
  signIn(kManagerEmail);
  const QString conversation = conversationWith(kMara, kTomas);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString text = QStringLiteral("Lost on the way: ") + QString::fromLatin1(c.name);
    hideSnackBar(window.get());
    MailComposeScreen* screen = open(mailComposeRoute({ComposeTemplate::message, {kTomas}, {}}));
    screen->letterField()->setPlainText(text);
    const QString id = screen->state().draft().id;
    backend.clearFaults();
    if (c.written)
      backend.dropAfterHeaders(QStringLiteral("/rest/v1/messages"), 1);
    else
      backend.dropBeforeHeaders(QStringLiteral("/rest/v1/messages"), 1);
    if (c.reReadFails) backend.failWith(QStringLiteral("/rest/v1/messages"), 503, R"({"message":"down"})", 1);
    send(screen, false);
    // The outcome shows once the thread was read again.
    EXPECT_TRUE(waitFor([&] { return snack().startsWith(QString::fromLatin1(c.snackStart)); }))
        << snack().toStdString();
    backend.clearFaults();
    EXPECT_EQ(rowsWhere("messages", "body", text).size(), c.written ? 1 : 0);
    const bool sent = QString::fromLatin1(c.snackStart) == u"Message sent";
    // A sent message leaves the drafts; one that may not have gone stays, marked failed.
    const std::optional<ComposeDraft> kept = ComposeDrafts::instance().byId(id);
    EXPECT_EQ(kept.has_value(), !sent);
    if (kept) {
      EXPECT_TRUE(kept->failed);
    }
  }
  EXPECT_FALSE(conversation.isEmpty());
}

// Two users of one device, one after the other: each sees only their own
// drafts and recent recipients.
TEST_F(MailComposeE2eTest, EachUserSeesOnlyTheirOwnDraftsAndRecentRecipients) {
  signIn(kManagerEmail);
  MailComposeScreen* screen = open(mailComposeRoute({ComposeTemplate::message, {kTomas}, {}}));
  screen->letterField()->setPlainText(QStringLiteral("Mara's note to Tomas"));
  const QString maras = screen->state().draft().id;
  send(screen, false, true);  // undone: it stays a draft, and Tomas is a recent recipient
  ASSERT_TRUE(ComposeDrafts::instance().byId(maras));
  const auto recentIds = [this] {
    QStringList out;
    for (const Recipient& r : await(RecipientDirectory::instance().recent())) out << r.id;
    return out;
  };
  EXPECT_EQ(recentIds(), QStringList{kTomas});

  signIn(kRiderEmail);
  EXPECT_FALSE(ComposeDrafts::instance().byId(maras));
  EXPECT_TRUE(recentIds().isEmpty());
  screen = open(composeDraftRoute(maras));
  EXPECT_TRUE(screen->state().draft().text.isEmpty()) << "another user's draft does not open";
  delete screen;
  settle();

  signIn(kManagerEmail);
  const std::optional<ComposeDraft> back = ComposeDrafts::instance().byId(maras);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->text, QStringLiteral("Mara's note to Tomas"));
  EXPECT_EQ(recentIds(), QStringList{kTomas});
}

// The demo's story in the app (tools/run): the manager accepts a rider's
// counter from its mail and writes to one of her riders; he answers in the
// thread, and she reads the answer there.
TEST_F(MailComposeE2eTest, TheManagerSettlesACounterAndWritesToARiderWhoAnswersInTheThread) {
  signIn(kManagerEmail);
  {
    SupabaseMailService mail;
    auto* screen = place(MailScreen::fromUri(QStringLiteral("/mail?case=transfer_offers%3A") + kUmaCounter, &mail));
    ASSERT_TRUE(waitFor([&] { return screen->detailPane() && screen->detailPane()->mail().has_value(); }));
    settle();
    EXPECT_EQ(textOf(QStringLiteral("mail-detail-subject")), QStringLiteral("Uma Gallo countered your offer"));
    click(QStringLiteral("mail-action-accept_counter"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("accept-confirm")) != nullptr; }));
    click(QStringLiteral("accept-confirm"));
    ASSERT_TRUE(waitFor([&] {
      return rowsWhere("transfer_offers", "id", kUmaCounter).first().toObject().value("status").toString() ==
             u"accepted";
    }));
    delete screen;
    settle();
  }

  const QString letter = QStringLiteral("Uma signed for three seasons. Lead her out on Sunday?");
  MailComposeScreen* compose = open(mailComposeRoute({ComposeTemplate::message, {kTomas}, {}}));
  compose->letterField()->setPlainText(letter);
  send(compose, false);
  EXPECT_EQ(snack(), QStringLiteral("Message sent"));
  const QString conversation = conversationWith(kMara, kTomas);

  // He answers a while later: the thread orders its messages by when they were sent.
  clock.advance(std::chrono::minutes(1));
  signIn(kRiderEmail);
  auto* thread = place(new DmThreadScreen(conversation));
  ASSERT_TRUE(waitFor([&] { return !thread->state()->loading(); }));
  EXPECT_EQ(thread->state()->messages().last().body, letter);
  const QString answer = QStringLiteral("Happy to. I'll wait for him at the last corner.");
  auto* field = shown<QPlainTextEdit>(QStringLiteral("dm-composer"));
  ASSERT_NE(field, nullptr);
  field->setPlainText(answer);
  click(QStringLiteral("dm-send"));
  ASSERT_TRUE(waitFor([&] { return rowsWhere("messages", "body", answer).size() == 1; }));
  EXPECT_EQ(rowsWhere("messages", "body", answer).first().toObject().value("sender_id").toString(), kTomas);
  delete thread;
  settle();

  signIn(kManagerEmail);
  EXPECT_EQ(threadBodies(conversation).last(), answer);
}

// The local backend refuses as the hosted one does, whatever a client
// sends: each send needs the sender's powers, a forward goes only from
// one's own mail to one's teammates, an offer needs an open window and the
// price quoted, and a rider counters an offer once.
TEST_F(MailComposeE2eTest, TheBackendRefusesWhatTheSenderMayNotSend) {
  const QString harbour = QStringLiteral("30000000-0000-4000-8000-000000000001");
  const QString ridge = QStringLiteral("transfer_offers:") + kRidgeOffer;
  const QString uma = QStringLiteral("transfer_offers:") + kUmaCounter;
  QStringList eleven;
  for (int i = 0; i < 11; ++i) eleven << QStringLiteral("50000000-0000-4000-8000-0000000000%1").arg(10 + i);
  struct Case {
    const char* name;
    const char* sender;
    const char* procedure;
    QJsonObject args;
    int status;  // 0: accepted
    const char* message;
    bool windowClosed = false;
  };
  const QList<Case> cases = {
      {"a rider's contract offer",
       kRiderEmail,
       "make_transfer_offer",
       {{"p_rider", kInes}, {"p_seasons", 1}},
       403,
       "Only a team owner can make transfer offers"},
      {"an offer while the window is closed",
       kManagerEmail,
       "make_transfer_offer",
       {{"p_rider", kInes}, {"p_seasons", 1}},
       400,
       "No transfer window is open",
       true},
      {"a team message from outside the staff",
       kNewcomerEmail,
       "fn_send_team_message",
       {{"p_team", harbour}, {"p_audience", "team"}, {"p_text", "Hello team"}},
       403,
       "You may not message this team."},
      {"a call-up from outside the staff",
       kNewcomerEmail,
       "fn_send_staff_note",
       {{"p_team", harbour}, {"p_kind", "callup"}, {"p_text", "You start"}},
       403,
       "You may not call up riders of this team."},
      {"a training note from outside the staff",
       kNewcomerEmail,
       "fn_send_staff_note",
       {{"p_team", harbour}, {"p_kind", "training"}, {"p_text", "Zone two"}},
       403,
       "You may not write training notes for this team."},
      {"a league-office mail from an owner",
       kManagerEmail,
       "fn_league_office_send",
       {{"p_audience", "all"}, {"p_subject", "News"}, {"p_body", "Hello all"}},
       403,
       "Only the League Office can send this."},
      {"a forward of another's mail",
       kRiderEmail,
       "fn_mail_forward",
       {{"p_case_key", uma}, {"p_to", QJsonArray{kMara}}},
       404,
       "Mail not found"},
      {"a forward outside the team",
       kRiderEmail,
       "fn_mail_forward",
       {{"p_case_key", ridge}, {"p_to", QJsonArray{kInes}}},
       400,
       "You can only forward to your teammates."},
      {"a forward to more than ten",
       kRiderEmail,
       "fn_mail_forward",
       {{"p_case_key", ridge}, {"p_to", QJsonArray::fromStringList(eleven)}},
       400,
       "Forward to at most 10 teammates."},
      {"a rider's counter",
       kRiderEmail,
       "respond_to_offer",
       {{"p_offer", kRidgeOffer}, {"p_action", "counter"}, {"p_counter_seasons", 3}},
       0,
       nullptr},
      {"a second counter",
       kRiderEmail,
       "respond_to_offer",
       {{"p_offer", kRidgeOffer}, {"p_action", "counter"}, {"p_counter_seasons", 4}},
       403,
       "Only the rider can counter a pending offer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QJsonObject settings = backend.table("league_settings").first().toObject();
    settings.insert("transfer_window_open", !c.windowClosed);
    backend.setTable("league_settings", QJsonArray{settings});
    signInAs(c.sender);
    const QSet<QString> inboxes = mailKeysOf(kMara) + mailKeysOf(kTomas) + mailKeysOf(kInes);
    Settled<QJsonValue> answer =
        await(qor::settle(SupabaseService::client().rpc(QString::fromLatin1(c.procedure), c.args)));
    if (c.status == 0) {
      EXPECT_FALSE(answer.failure);
      continue;
    }
    ASSERT_TRUE(answer.failure);
    try {
      std::rethrow_exception(answer.failure);
    } catch (const backend::RestError& e) {
      EXPECT_EQ(e.status(), c.status);
      EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
    } catch (...) {
      ADD_FAILURE() << "not a refusal of the backend";
    }
    EXPECT_EQ(mailKeysOf(kMara) + mailKeysOf(kTomas) + mailKeysOf(kInes), inboxes) << "nothing was delivered";
  }
}

// A message written from New mail is a conversation in both riders' Messages:
// each sees the other's name (never their own) over the message, unread until opened, and
// opens its thread with the other named; the backend has every column the
// thread and its Discord strip read.
TEST_F(MailComposeE2eTest, AMessageFromNewMailIsListedInBothMessagesFoldersAndOpensItsThread) {
  MailFeatureForTest mailFeature;
  signIn(kManagerEmail);
  const QString letter = QStringLiteral("Welcome to the league, Ines. Ride with us on Sunday?");
  MailComposeScreen* compose = open(mailComposeRoute({ComposeTemplate::message, {kInes}, {}}));
  compose->letterField()->setPlainText(letter);
  ASSERT_TRUE(waitFor([&] { return compose->state().blocker() == std::nullopt; }));
  send(compose, false);
  const QString conversation = conversationWith(kMara, kInes);
  ASSERT_FALSE(conversation.isEmpty());

  struct Side {
    const char* email;
    QString me;
    const char* myName;
    const char* otherName;
    const char* header;
    bool unread;
  };
  const QList<Side> sides = {
      {kManagerEmail, kMara, "Mara Lind", "Ines Aalto", "I. Aalto", false},
      {kNewcomerEmail, kInes, "Ines Aalto", "Mara Lind", "M. Lind", true},
  };
  for (const Side& side : sides) {
    SCOPED_TRACE(side.email);
    signIn(side.email);
    SupabaseMailService mail;
    MailScreen* screen = openFolder(QStringLiteral("messages"), mail);
    std::optional<MailListItem> row = rowOfThread(screen, conversation);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->sender.name, QString::fromUtf8(side.otherName));
    // Under the name, the newest message: the letter, "You: " first where it is one's own.
    EXPECT_EQ(row->subject, side.me == kMara ? QStringLiteral("You: ") + letter : letter);
    EXPECT_EQ(row->unread, side.unread);
    // Every conversation of the user is listed, each under the other rider's name.
    QSet<QString> listed;
    for (const MailListItem& r : screen->rows()) {
      listed.insert(*r.conversationId());
      EXPECT_NE(r.sender.name, QString::fromUtf8(side.myName));
    }
    QSet<QString> members;
    for (const QJsonValue& v : backend.table("conversation_members"))
      if (v.toObject().value("rider_id").toString() == side.me)
        members.insert(v.toObject().value("conversation_id").toString());
    EXPECT_EQ(listed, members);

    screen->open(*row);
    DmThreadScreen* thread = nullptr;
    ASSERT_TRUE(waitFor([&] {
      thread = window->findChild<DmThreadScreen*>();
      return thread && !thread->state()->loading();
    }));
    settle();
    EXPECT_FALSE(thread->state()->loadError());
    EXPECT_EQ(textOf(QStringLiteral("dm-header-name")), QString::fromUtf8(side.header));
    ASSERT_FALSE(thread->state()->messages().isEmpty());
    EXPECT_EQ(thread->state()->messages().last().body, letter);
    // What the thread's Discord strip reads of the membership is there.
    EXPECT_EQ(await(SupabaseDiscordService::instance().conversationMuted(conversation)), std::optional<bool>(false));
    // Opened, it is read: the row and the Messages count say so.
    ASSERT_TRUE(waitFor([&] {
      const std::optional<MailListItem> now = rowOfThread(screen, conversation);
      return now && !now->unread;
    }));
    delete screen;
    settle();
  }
}

// Sent holds what the user sent (their own name on every row, the receiver
// beside it); a team message carries its sender's role to the riders; the
// compose preview shows the letter as the receiver will read it.
TEST_F(MailComposeE2eTest, SentHoldsWhatTheUserSentAndTheTeamReadsTheSendersRole) {
  signIn(kManagerEmail);
  const QString letter = QStringLiteral("Team dinner after stage five.\nBring your stories.");
  MailComposeScreen* compose =
      open(mailComposeRoute({ComposeTemplate::teamMessage, {}, {}, QStringLiteral("team")}));
  compose->letterField()->setPlainText(letter);
  ASSERT_TRUE(waitFor([&] { return compose->state().blocker() == std::nullopt; }));
  settle();
  EXPECT_EQ(textOf(QStringLiteral("compose-preview-text")), letter.trimmed());
  send(compose, false);

  struct Side {
    const char* email;
    QString me;
  };
  for (const Side& side : {Side{kManagerEmail, kMara}, Side{kRiderEmail, kTomas}}) {
    SCOPED_TRACE(side.email);
    signIn(side.email);
    SupabaseMailService mail;
    MailScreen* screen = openFolder(QStringLiteral("sent"), mail);
    ASSERT_FALSE(screen->rows().isEmpty());
    for (const MailListItem& r : screen->rows())
      EXPECT_EQ(r.sender.id.value_or(QString()), side.me) << r.subject.toStdString() << " from " << r.sender.name.toStdString();
    delete screen;
    settle();
  }
  {
    // The manager's copy names the team it went to.
    signIn(kManagerEmail);
    SupabaseMailService mail;
    MailScreen* screen = openFolder(QStringLiteral("sent"), mail);
    std::optional<MailListItem> mine;
    for (const MailListItem& r : screen->rows())
      if (r.subject == u"Team message") mine = r;
    ASSERT_TRUE(mine);
    screen->open(*mine);
    ASSERT_TRUE(waitFor([&] { return screen->detailPane() && screen->detailPane()->mail().has_value(); }));
    settle();
    EXPECT_EQ(textOf(QStringLiteral("mail-detail-sender-sub")), QStringLiteral("Manager · to Harbour Flyers"));
    delete screen;
    settle();
  }
  // The rider reads who wrote it, with her role.
  signIn(kRiderEmail);
  QString key;
  for (const QJsonValue& v : backend.table("mail_items")) {
    const QJsonObject row = v.toObject();
    if (row.value("rider_id").toString() == kTomas && row.value("subject").toString() == u"Team message") key = row.value("case_key").toString();
  }
  ASSERT_FALSE(key.isEmpty());
  SupabaseMailService mail;
  auto* screen = place(MailScreen::fromUri(
      QStringLiteral("/mail?case=") + QString::fromLatin1(QUrl::toPercentEncoding(key)), &mail));
  ASSERT_TRUE(waitFor([&] { return screen->detailPane() && screen->detailPane()->mail().has_value(); }));
  settle();
  EXPECT_EQ(textOf(QStringLiteral("mail-detail-sender")), QStringLiteral("Mara Lind"));
  EXPECT_EQ(textOf(QStringLiteral("mail-detail-sender-sub")), QStringLiteral("Manager"));
  delete screen;
  settle();

  // On a narrow window the preview is folded under "How Tomas sees it"; opened, it shows the letter.
  signIn(kManagerEmail);
  window->resize(900, 860);
  settle();
  compose = open(mailComposeRoute({ComposeTemplate::message, {kTomas}, {}}));
  compose->letterField()->setPlainText(QStringLiteral("Recon on Thursday?"));
  settle();
  // The recipient's name arrives with the directory's read.
  QorCollapsibleSection* fold = nullptr;
  EXPECT_TRUE(waitFor([&] {
    fold = window->findChild<QorCollapsibleSection*>(QStringLiteral("compose-preview-fold"));
    return fold && fold->options().subtitle == QStringLiteral("How Tomas sees it");
  }));
  ASSERT_NE(fold, nullptr);
  EXPECT_EQ(fold->options().subtitle, QStringLiteral("How Tomas sees it"));
  fold->toggle();
  clock.advance(std::chrono::milliseconds(400));
  settle();
  EXPECT_EQ(textOf(QStringLiteral("compose-preview-text")), QStringLiteral("Recon on Thursday?"));
  delete compose;
  settle();
}

// An offer whose price could not be read says so in the cost card; the note
// beside Send names who answers, read or not.
TEST_F(MailComposeE2eTest, AnOfferWhosePriceCouldNotBeReadSaysSoInTheCostCard) {
  signIn(kManagerEmail);
  backend.failWith(QStringLiteral("/rest/v1/rpc/quote_transfer_offer"), 503,
                   R"({"code":"PGRST002","message":"Could not query the database for the schema cache. Retrying."})");
  MailComposeScreen* compose = open(mailComposeRoute({ComposeTemplate::contractOffer, {kInes}, {}}));
  compose->letterField()->setPlainText(QStringLiteral("Ride for the Flyers next season."));
  ASSERT_TRUE(waitFor([&] { return compose->state().quoteError() && !compose->state().quoting(); }));
  settle();
  auto* note = shown<QorElidedText>(QStringLiteral("compose-note"));
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->text().startsWith(QStringLiteral("Ines answers"))) << note->text().toStdString();
  EXPECT_FALSE(note->property("warning").toBool());
  EXPECT_TRUE(textOf(QStringLiteral("compose-cost-error")).startsWith(QStringLiteral("Could not read the price. ")));
  delete compose;
  settle();

  backend.clearFaults();
  compose = open(mailComposeRoute({ComposeTemplate::contractOffer, {kInes}, {}}));
  compose->letterField()->setPlainText(QStringLiteral("Ride for the Flyers next season."));
  ASSERT_TRUE(waitFor([&] { return compose->state().quote().has_value() && !compose->state().quoting(); }));
  settle();
  note = shown<QorElidedText>(QStringLiteral("compose-note"));
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->text().startsWith(QStringLiteral("Ines answers"))) << note->text().toStdString();
  EXPECT_FALSE(note->property("warning").toBool());
  delete compose;
  settle();
}

// The empty Messages folder offers a new message, and Discord to a user who
// has not linked it (or whose link could not be read) while the league's
// Discord is live; without it, only the new message.
TEST_F(MailComposeE2eTest, TheEmptyMessagesFolderOffersANewMessageAndDiscordWhenNotLinked) {
  struct Case {
    const char* name;
    bool live;
    bool linked;
    bool readFails;
    const char* message;
    bool connect;
  };
  const QList<Case> cases = {
      {"not linked", true, false, false, "No conversations yet. Link Discord to get replies on your phone.", true},
      {"linked", true, true, false, "No conversations yet.", false},
      {"link unknown", true, false, true, "No conversations yet.", true},
      {"Discord not live", false, false, false, "No conversations yet.", false},
  };
  const QJsonArray links = backend.table("discord_links");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DiscordAvailability::instance().resetForTesting();
    if (c.live) DiscordAvailability::instance().setReader([]() -> QCoro::Task<bool> { co_return true; });
    QJsonArray now = links;
    if (c.linked) {
      QJsonObject row = links.first().toObject();
      row.insert("rider_id", kInes);
      now.append(row);
    }
    backend.setTable("discord_links", now);
    backend.clearFaults();
    if (c.readFails) backend.failWith(QStringLiteral("/rest/v1/rpc/fn_discord_my_link"), 400, R"({"code":"XX000","message":"down"})");
    signIn(kNewcomerEmail);
    run(DiscordAvailability::instance().refresh(), &clock);
    SupabaseMailService mail;
    MailScreen* screen = openFolder(QStringLiteral("messages"), mail);
    // Whether the rider's Discord is linked is read over the wire after the
    // folder shows: the offer to connect follows that answer, waited for.
    const auto connectShown = [&] { return shown(QStringLiteral("mail-empty-connect-discord")) != nullptr; };
    ASSERT_TRUE(waitFor([&] {
      return textOf(QStringLiteral("mail-empty")) == QString::fromUtf8(c.message) && connectShown() == c.connect;
    })) << textOf(QStringLiteral("mail-empty")).toStdString();
    EXPECT_TRUE(shown(QStringLiteral("mail-empty-new-message")));
    EXPECT_EQ(connectShown(), c.connect);
    delete screen;
    settle();
  }
  DiscordAvailability::instance().resetForTesting();
  backend.setTable("discord_links", links);
}

// "Unread" is one figure: the sidebar's badge, the inbox and the home's desk
// read the inbox's count, unread conversations beside it or not.
TEST_F(MailComposeE2eTest, TheUnreadCountIsOneFigureOnTheSidebarTheInboxAndTheHome) {
  for (const char* email : {kManagerEmail, kRiderEmail}) {
    SCOPED_TRACE(email);
    signIn(email);
    SupabaseMailService mail;
    run(MailBadge::instance().attach(&mail), &clock);
    MailScreen* screen = openFolder(QStringLiteral("inbox"), mail);
    ASSERT_TRUE(waitFor([&] { return screen->counts().unread > 0; }));
    const MailCounts counts = screen->counts();
    ASSERT_GT(counts.messagesUnread, 0) << "a conversation is unread too";
    EXPECT_EQ(ShellMailBadge::instance().unreadTotal().value(), counts.unread);
    EXPECT_EQ(OfficialMailBadge::instance().unreadOfficial().value(), counts.unread);
    delete screen;
    settle();
    run(MailBadge::instance().detach(), &clock);
  }
}

}  // namespace
}  // namespace qor::test
