/*
 * Checks how the mail compose page lays itself out and reacts at different window widths, user
 * powers, templates and draft counts, by driving a real screen in a test window. The fixture puts
 * a stub mail API in place, signs in the demo league's manager and then opens pages, either
 * directly from a link or on a small router where Mail lies underneath. Tests find widgets by
 * object name among those now visible, so a page has to be deleted before the next one is opened
 * in a loop. After a resize, a click or a change of state they let the window settle before
 * looking, since the page updates itself in between. The stub API, the clock and the draft store
 * are shared by a test and its pages, and the store is emptied before and after each test.
 */
#include "app/core/feedback/qor_elided_text.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/core/widgets/people/person_ref.h"
#include "app/features/mail/controllers/mail_compose_send.h"
#include "app/features/mail/screens/mail_compose_screen.h"
#include "app/features/mail/views/compose_rail.h"
#include "lib/routing/navigator.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/features/mail/compose_test_stubs.h"
#include "tests/app/features/view_window_fixture.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

namespace qor::test {
namespace {

using std::chrono::milliseconds;

// The one recipient in the links that offer() builds. The name travels in the link beside this id,
// and checks such as "How Tomas sees it" depend on it.
const QString kTomas = QStringLiteral("60000000-0000-4000-8000-000000000002");

// Prices every rider alike (a window that `windowOpen` says) and answers an
// offer after 100 ms.
class QuotingComposeApi : public ComposeApiStub {
 public:
  // Read afresh for each price, so changing it does nothing to a page until that page asks for the
  // price again.
  bool windowOpen = true;
  int offers = 0;

  // Never suspends, so a price is ready as soon as it is asked for. The fee of 100 is far below
  // the balance of 10000, which leaves the transfer window as the thing a test varies.
  QCoro::Task<ComposeQuote> quote(QString, int) override {
    ComposeQuote q;
    q.kind = QStringLiteral("free_agent");
    q.fee = 100;
    q.clubBalance = 10000;
    q.windowOpen = windowOpen;
    co_return q;
  }
  // The count goes up before the wait. A test that sees offers == 1 therefore knows the offer has
  // started and that its answer is still to come, which is the state needed to try leaving the
  // page.
  QCoro::Task<ComposeSent> offer(QString, OfferTerms, QString, bool) override {
    ++offers;
    co_await delay(milliseconds(100));
    co_return ComposeSent{QStringLiteral("Offer sent"), std::nullopt};
  }
};

// The index is padded with zeros to 12 digits, so the ids are distinct and keep the usual shape: i
// = 0 gives an id ending in 000000000000 and the name "Rider 1", i = 29 one ending in 000000000029
// and "Rider 30". With n = 0 the list is empty.
QList<Recipient> riders(int n) {
  QList<Recipient> out;
  for (int i = 0; i < n; ++i) {
    Recipient r;
    r.id = QStringLiteral("70000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
    r.name = QStringLiteral("Rider %1").arg(i + 1);
    out << r;
  }
  return out;
}

// The compose page of the demo league's manager, at the widths of the window.
class MailComposeLayoutTest : public ViewWindowTest {
 protected:
  // The stub goes in before a test can open a page. The draft store is a singleton that outlives a
  // test, so drafts left by an earlier one would change counts such as "11 on this device".
  // Signing in comes before the team context is loaded and awaited.
  void SetUp() override {
    ViewWindowTest::SetUp();
    MailComposeApi::setInstanceForTesting(&api);
    openWindow(QSize(1400, 800));
    loadDemoLeague();
    ComposeDrafts::instance().clear();
    signInAs("manager@demo.qorvane.test");
    ASSERT_TRUE(await(TeamContextService::instance().load()));
  }
  void TearDown() override {
    ComposeDrafts::instance().clear();
    router.reset();
    closeWindow();
    leaveDemoLeague();
    setCurrentUserIdForTesting({});
    // The stub is a member of this fixture and is destroyed with it, so the global pointer has to
    // be cleared here or later code would reach a dead object.
    MailComposeApi::setInstanceForTesting(nullptr);
    ViewWindowTest::TearDown();
  }
  // Returns once the powers have been read, which happens asynchronously after the screen is
  // built; until then there is nothing to tell which templates the user may write. A test passes
  // its own source when it needs a user with other powers than the signed-in manager.
  MailComposeScreen* open(const QString& link, MailComposeState::PowersSource powers = {}) {
    auto* screen = place(new MailComposeScreen(ComposeLink::fromUri(link), nullptr, std::move(powers)));
    waitFor([screen] { return screen->state().powers().has_value(); });
    settle();
    return screen;
  }
  // Mail under the compose page on a router of their own.
  MailComposeScreen* openOnRouter(const QString& link) {
    routing::RouterConfig config;
    routing::Route mail;
    mail.path = QStringLiteral("/mail");
    mail.kind = routing::PageKind::instant;
    mail.builder = [](const routing::RouteState&) -> QWidget* { return new QWidget; };
    routing::Route newMail;
    newMail.path = QStringLiteral("/mail/new");
    newMail.kind = routing::PageKind::instant;
    newMail.builder = [](const routing::RouteState& s) -> QWidget* { return MailComposeScreen::fromUri(s.location); };
    config.routes = {mail, newMail};
    // Starting on Mail and then pushing the link puts two pages on the stack, so leaving the
    // compose page has somewhere to go.
    config.initialLocation = QStringLiteral("/mail");
    router = std::make_unique<routing::Router>(std::move(config));
    place(new routing::RouterView(router.get()));
    // The push is not awaited. The page is found instead by waiting for a visible compose screen
    // whose powers have been read.
    QCoro::Task<QVariant> pushing = router->push(link);
    Q_UNUSED(pushing);
    settle();
    waitFor([this] { return compose() && compose()->state().powers().has_value(); });
    settle();
    return compose();
  }
  // Hidden compose screens are passed over, because a page that has been replaced or covered may
  // still be among the window's children. Null when none is visible, so callers that wait must
  // test the pointer first.
  MailComposeScreen* compose() const {
    for (auto* s : window->findChildren<MailComposeScreen*>())
      if (s->isVisible()) return s;
    return nullptr;
  }
  // Null when no visible section has that name; the width test uses this to tell that the preview
  // fold is absent from the wide layout.
  QorCollapsibleSection* fold(const QString& key) const { return shown<QorCollapsibleSection>(key); }
  static QString offer() {
    return mailComposeRoute({ComposeTemplate::contractOffer, {kTomas}, QStringLiteral("Tomas")});
  }

  QuotingComposeApi api;
  std::unique_ptr<routing::Router> router;
};

// The breakpoint lies exactly at 1024: that width is still wide and 1023 is not. The page opens at
// 1024, and the widths after the first case each cross the breakpoint, so the layout switches
// three times with the same screen.
TEST_F(MailComposeLayoutTest, TheRailAndPreviewColumnNeedAnExpandedWindowAndTheFieldsSurviveTheSwitch) {
  struct Case {
    int width;
    bool wide;
  };
  window->resize(1024, 800);
  MailComposeScreen* screen = open(offer());
  QPlainTextEdit* letter = screen->letterField();
  letter->insertPlainText(QStringLiteral("Ride for us. "));
  // Read back from the field instead of repeating the literal, because the letter may hold other
  // text besides what was inserted.
  const QString typed = letter->toPlainText();
  for (const Case& c : {Case{1024, true}, Case{1023, false}, Case{1400, true}, Case{600, false}}) {
    SCOPED_TRACE(c.width);
    window->resize(c.width, 800);
    settle();
    EXPECT_EQ(screen->isWide(), c.wide);
    EXPECT_EQ(shown(QStringLiteral("compose-rail")) != nullptr, c.wide);
    EXPECT_EQ(shown(QStringLiteral("compose-preview-column")) != nullptr, c.wide);
    EXPECT_EQ(shown(QStringLiteral("compose-header")) != nullptr, !c.wide);
    EXPECT_EQ(shown(QStringLiteral("compose-discard")) != nullptr, !c.wide);
    EXPECT_EQ(fold(QStringLiteral("compose-preview-fold")) != nullptr, !c.wide);
    if (!c.wide) {
      EXPECT_FALSE(fold(QStringLiteral("compose-preview-fold"))->isOpen());
      EXPECT_EQ(fold(QStringLiteral("compose-preview-fold"))->options().subtitle, QStringLiteral("How Tomas sees it"));
    }
    // The same field, with what was typed and its undo history.
    EXPECT_EQ(screen->letterField(), letter);
    EXPECT_EQ(letter->toPlainText(), typed);
    EXPECT_TRUE(letter->document()->isUndoAvailable());
    EXPECT_EQ(letter->isVisible(), true);
  }
}

// The preview column is built again at every keystroke; a reader scrolled
// down in it stays where they were.
TEST_F(MailComposeLayoutTest, TypingKeepsThePreviewColumnWhereItWasScrolled) {
  // A height of 300 makes the column overflow, without which there would be nothing to scroll.
  window->resize(1400, 300);
  MailComposeScreen* screen = open(offer());
  settle();
  // Looks the scroll bar up anew at each call. Typing replaces the column, so a plain pointer kept
  // from before would no longer be valid.
  const auto bar = [&] {
    QWidget* column = shown(QStringLiteral("compose-preview-column"));
    auto* area = column ? column->findChild<QAbstractScrollArea*>() : nullptr;
    return area ? area->verticalScrollBar() : nullptr;
  };
  ASSERT_NE(bar(), nullptr);
  // setValue clamps to the maximum, so with a shorter range the bar would never reach 20 and the
  // last check would fail for the wrong reason.
  ASSERT_GT(bar()->maximum(), 20) << "the column must be taller than the window for this test";
  bar()->setValue(20);
  // A QPointer turns null when its object is deleted. Either that or a different bar proves that
  // the column was really rebuilt; if it were not, an unchanged scroll position would show
  // nothing.
  QPointer<QScrollBar> before = bar();
  screen->letterField()->insertPlainText(QStringLiteral("More. "));
  settle();
  ASSERT_NE(bar(), nullptr);
  EXPECT_TRUE(before.isNull() || before != bar()) << "the column was built again";
  EXPECT_EQ(bar()->value(), 20);
}

// Powers whose owned-club lookup failed get no Retry of their own on the
// page (leaving and coming back reads them again).
TEST_F(MailComposeLayoutTest, PowersWithAnUnknownClubOfferNoRetry) {
  const MailComposeState::PowersSource unsure = []() -> QCoro::Task<ComposerPowers> {
    ComposerPowers p;
    p.riderId = QStringLiteral("60000000-0000-4000-8000-000000000009");
    p.ownedClubUnknown = true;
    co_return p;
  };
  MailComposeScreen* screen = open(QStringLiteral("/mail/new"), unsure);
  ASSERT_TRUE(screen->state().powers()->ownedClubUnknown);
  settle();
  // findChild also finds hidden widgets, so this asks that the button does not exist at all, not
  // merely that it is out of sight.
  EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("compose-powers-retry")), nullptr);
  auto* send = shown<QPushButton>(QStringLiteral("compose-send"));
  ASSERT_NE(send, nullptr);
  EXPECT_FALSE(send->isEnabled());
}

TEST_F(MailComposeLayoutTest, AUserWhoCanOnlyWriteAMessageSeesOnePersonalGroupAndOneMenuEntry) {
  // Only the rider is set, with no team and no owned club, which leaves message as the single
  // template.
  const MailComposeState::PowersSource onlyMessage = []() -> QCoro::Task<ComposerPowers> {
    ComposerPowers p;
    p.riderId = QStringLiteral("60000000-0000-4000-8000-000000000009");
    co_return p;
  };
  MailComposeScreen* screen = open(QStringLiteral("/mail/new"), onlyMessage);
  ASSERT_EQ(screen->state().powers()->templates(), QList<ComposeTemplate>{ComposeTemplate::message});
  EXPECT_EQ(textOf(QStringLiteral("compose-rail-caption")), QStringLiteral("Templates for you"));
  QList<QorCollapsibleSection*> groups;
  for (auto* s : window->findChildren<QorCollapsibleSection*>())
    if (s->isVisible() && s->objectName().startsWith(QStringLiteral("compose-group-"))) groups << s;
  ASSERT_EQ(groups.size(), 1);
  EXPECT_EQ(groups[0]->objectName(), QStringLiteral("compose-group-personal"));
  EXPECT_TRUE(groups[0]->isOpen());
  EXPECT_EQ(groups[0]->options().subtitle, QStringLiteral("Message"));

  // 900 is below the 1024 breakpoint, so the rail gives way to the template menu, which has to
  // offer the same single choice.
  window->resize(900, 800);
  settle();
  auto* menu = window->findChild<QMenu*>(QStringLiteral("compose-template-menu-list"));
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->actions().size(), 1);
  EXPECT_EQ(menu->actions()[0]->objectName(), QStringLiteral("compose-menu-message"));
}

// The personal group is open whatever the template, and the group holding the current template is
// open as well. A message belongs to the personal group itself, so its case expects one open group
// where the others expect two.
TEST_F(MailComposeLayoutTest, TheRailOpensTheGroupOfTheCurrentTemplateAndThePersonalOne) {
  struct Case {
    ComposeTemplate templ;
    QStringList open;
  };
  const QStringList all = {QStringLiteral("compose-group-contracts"), QStringLiteral("compose-group-team"),
                           QStringLiteral("compose-group-personal")};
  for (const Case& c : {Case{ComposeTemplate::renewalOffer, {QStringLiteral("compose-group-contracts"), all[2]}},
                        Case{ComposeTemplate::callUp, {QStringLiteral("compose-group-team"), all[2]}},
                        Case{ComposeTemplate::message, {all[2]}}}) {
    SCOPED_TRACE(composeTemplateCode(c.templ).toStdString());
    MailComposeScreen* screen = open(mailComposeRoute({c.templ}));
    ASSERT_EQ(screen->state().draft().templ, c.templ);
    for (const QString& key : all) {
      QorCollapsibleSection* group = fold(key);
      ASSERT_NE(group, nullptr) << key.toStdString();
      EXPECT_EQ(group->isOpen(), c.open.contains(key)) << key.toStdString();
    }
    EXPECT_TRUE(fold(QStringLiteral("compose-group-contracts"))
                    ->options()
                    .subtitle.startsWith(QStringLiteral("Contract offer · Renewal offer")));
    // The current template is the highlighted item.
    auto* item = shown<ComposeTemplateItem>(QStringLiteral("compose-template-") + composeTemplateCode(c.templ));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->selected());
    EXPECT_GE(item->height(), 44);
    // Removed before the next case, so that lookups by object name cannot find the widgets of the
    // old page.
    delete screen;
    settle();
  }
}

TEST_F(MailComposeLayoutTest, ATemplateItemAndAMenuEntrySwitchTheTemplate) {
  MailComposeScreen* screen = open(mailComposeRoute({ComposeTemplate::callUp}));
  click(QStringLiteral("compose-template-training"));
  settle();
  EXPECT_EQ(screen->state().draft().templ, ComposeTemplate::trainingNote);
  EXPECT_TRUE(shown<ComposeTemplateItem>(QStringLiteral("compose-template-training"))->selected());
  EXPECT_FALSE(shown<ComposeTemplateItem>(QStringLiteral("compose-template-callup"))->selected());

  // The same screen is narrowed, so the menu now works on the draft that the rail has just changed
  // to a training note.
  window->resize(700, 800);
  settle();
  auto* menu = window->findChild<QMenu*>(QStringLiteral("compose-template-menu-list"));
  ASSERT_NE(menu, nullptr);
  QAction* team = menu->findChild<QAction*>(QStringLiteral("compose-menu-team"));
  ASSERT_NE(team, nullptr);
  EXPECT_GE(menu->findChild<QWidget*>(QStringLiteral("compose-menu-entry-team"))->minimumHeight(), 48);
  // Triggers the action without opening the menu, so no popup has to be shown or closed.
  team->trigger();
  settle();
  EXPECT_EQ(screen->state().draft().templ, ComposeTemplate::teamMessage);
  EXPECT_EQ(textOf(QStringLiteral("compose-template-menu-label")), QStringLiteral("Team message"));
  EXPECT_TRUE(shown(QStringLiteral("compose-audience-team")));
  EXPECT_TRUE(shown(QStringLiteral("compose-audience-staff")));
}

// A call-up takes 30 riders and a forward 10. With nobody chosen the button names the task, one
// short of the limit (29 or 9) it says "Add", and at the limit it is gone. Only an empty call-up
// states that it goes to the whole team.
TEST_F(MailComposeLayoutTest, ThePickButtonSaysWhatItAddsUntilTheLimit) {
  struct Case {
    ComposeTemplate templ;
    int recipients;
    QString button;  // empty: none
    bool wholeTeam;
  };
  for (const Case& c :
       {Case{ComposeTemplate::callUp, 0, QStringLiteral("Pick riders"), true},
        Case{ComposeTemplate::callUp, 29, QStringLiteral("Add"), false}, Case{ComposeTemplate::callUp, 30, {}, false},
        Case{ComposeTemplate::forward, 0, QStringLiteral("Choose"), false},
        Case{ComposeTemplate::forward, 9, QStringLiteral("Add"), false},
        Case{ComposeTemplate::forward, 10, {}, false}}) {
    SCOPED_TRACE(composeTemplateCode(c.templ).toStdString() + " " + std::to_string(c.recipients));
    MailComposeScreen* screen = open(mailComposeRoute({c.templ}));
    ASSERT_EQ(screen->state().draft().templ, c.templ);
    screen->state().setRecipients(riders(c.recipients));
    settle();
    auto* pick = shown<QPushButton>(QStringLiteral("compose-pick"));
    // A missing button is read as an empty string, so one comparison covers both the wording and
    // the cases that expect no button.
    EXPECT_EQ(pick ? pick->text() : QString(), c.button);
    EXPECT_EQ(textOf(QStringLiteral("compose-whole-team")).startsWith(QStringLiteral("The whole team")), c.wholeTeam);
    // Other widgets may share the name prefix, so the cast counts real chips only.
    int chips = 0;
    for (QWidget* w : window->findChildren<QWidget*>())
      if (w->isVisible() && w->objectName().startsWith(QStringLiteral("recipient-chip-")) &&
          qobject_cast<RecipientChip*>(w))
        ++chips;
    EXPECT_EQ(chips, c.recipients);
    delete screen;
    settle();
  }
}

TEST_F(MailComposeLayoutTest, ABlockedOfferCannotBeSentAndSaysWhyInTheWarningColour) {
  // Has to be set before the page opens, because the price the page asks for carries this value.
  api.windowOpen = false;
  MailComposeScreen* screen = open(offer());
  ASSERT_TRUE(waitFor([&] { return screen->state().quote().has_value(); }));
  settle();
  const QString reason = QStringLiteral("No transfer window is open right now.");
  ASSERT_EQ(screen->state().blocker(), reason);
  // The same label is checked again after the window opens, so the page is expected to change its
  // text and colour in place and not to build a new one.
  auto* note = shown<QorElidedText>(QStringLiteral("compose-note"));
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->text(), reason);
  EXPECT_EQ(note->color(), QorColors::warning());
  EXPECT_FALSE(enabled(QStringLiteral("compose-send")));
  EXPECT_EQ(shown<QPushButton>(QStringLiteral("compose-send"))->text(), QStringLiteral("Send offer"));

  // The flag alone leaves the page blocked. Setting the recipients to the list they already hold
  // is what fetches a new price and lifts the blocker.
  api.windowOpen = true;
  screen->state().setRecipients(screen->state().draft().to);  // asks the price again
  ASSERT_TRUE(waitFor([&] { return !screen->state().blocker(); }));
  settle();
  EXPECT_TRUE(note->text().startsWith(QStringLiteral("Tomas answers"))) << note->text().toStdString();
  EXPECT_EQ(note->color(), QorColors::textMuted());
  EXPECT_TRUE(enabled(QStringLiteral("compose-send")));
}

// Eleven drafts, d100 to d110, are saved and the last is marked as failed. The subtitle counts all
// of them while the open fold shows eight rows, and the failed one must be among those eight.
TEST_F(MailComposeLayoutTest, TheDraftsFoldCountsTheOtherDraftsAndListsEight) {
  for (int i = 0; i < 11; ++i) {
    ComposeDraft d;
    d.id = QStringLiteral("d%1").arg(100 + i);
    d.templ = ComposeTemplate::message;
    d.text = QStringLiteral("Draft number %1").arg(i + 1);
    d.failed = i == 10;
    d.savedAt = clock.nowDateTime();
    run(ComposeDrafts::instance().save(d), &clock);
  }
  for (const int width : {1400, 800}) {
    SCOPED_TRACE(width);
    window->resize(width, 800);
    MailComposeScreen* screen = open(QStringLiteral("/mail/new"));
    QorCollapsibleSection* drafts = fold(QStringLiteral("compose-drafts"));
    ASSERT_NE(drafts, nullptr);
    EXPECT_EQ(drafts->options().subtitle, QStringLiteral("11 on this device"));
    EXPECT_FALSE(drafts->isOpen());
    drafts->toggle();
    settle();
    // The prefix ends in the "d" that starts the ids used here, which keeps out parts of a row
    // such as compose-draft-headline and compose-draft-failed.
    QStringList rows;
    for (QWidget* w : window->findChildren<QWidget*>())
      if (w->isVisible() && w->objectName().startsWith(QStringLiteral("compose-draft-d"))) rows << w->objectName();
    EXPECT_EQ(rows.size(), 8);
    const QStringList heads = textsOf(QStringLiteral("compose-draft-headline"));
    ASSERT_FALSE(heads.isEmpty());
    EXPECT_TRUE(heads.filter(QStringLiteral("Not sent · ")).size() == 1) << heads.join(u'|').toStdString();
    EXPECT_EQ(allShown(QStringLiteral("compose-draft-failed")).size(), 1);
    // The store notifies: the fold follows.
    run(ComposeDrafts::instance().remove(QStringLiteral("d105")), &clock);
    settle();
    ASSERT_NE(fold(QStringLiteral("compose-drafts")), nullptr);
    EXPECT_EQ(fold(QStringLiteral("compose-drafts"))->options().subtitle, QStringLiteral("10 on this device"));
    delete screen;
    settle();
    // Puts back the draft removed above, so that the second width starts with eleven again. d105
    // was saved at i = 5, hence "Draft number 6".
    ComposeDraft back;
    back.id = QStringLiteral("d105");
    back.text = QStringLiteral("Draft number 6");
    run(ComposeDrafts::instance().save(back), &clock);
  }
}

TEST_F(MailComposeLayoutTest, ADraftRowReplacesThePageByThatDraft) {
  ComposeDraft d;
  d.id = QStringLiteral("d-kept");
  d.templ = ComposeTemplate::message;
  d.text = QStringLiteral("Half a thought");
  run(ComposeDrafts::instance().save(d), &clock);
  MailComposeScreen* first = openOnRouter(QStringLiteral("/mail/new"));
  ASSERT_NE(first, nullptr);
  fold(QStringLiteral("compose-drafts"))->toggle();
  settle();
  click(QStringLiteral("compose-draft-d-kept"));
  // The old page may be deleted by now, so its pointer is only compared and not followed. The wait
  // ends when another compose page is visible and has read its powers.
  ASSERT_TRUE(waitFor([&] { return compose() && compose() != first && compose()->state().powers(); }));
  settle();
  EXPECT_EQ(compose()->state().draft().id, QStringLiteral("d-kept"));
  EXPECT_EQ(compose()->letterField()->toPlainText(), QStringLiteral("Half a thought"));
  // Opening the draft as a further page would give a depth of 3, and Back would then return to the
  // blank page.
  EXPECT_EQ(router->rootNavigator().depth(), 2);  // Mail, then this draft
}

// Four ways out are tried while the offer is under way: the router's Back, Alt+Left, Escape and
// the screen's own leave(). None may close the page; the answer to the offer does that.
TEST_F(MailComposeLayoutTest, BackIsIgnoredWhileAnOfferIsOnItsWay) {
  MailComposeScreen* screen = openOnRouter(offer());
  ASSERT_NE(screen, nullptr);
  // A blocked offer cannot be sent, so the price must have arrived and the blocker be gone first.
  ASSERT_TRUE(waitFor([&] { return screen->state().quote() && !screen->state().blocker(); }));
  // The task is kept so that the test can act while sending waits, first for the confirmation
  // dialog and then for the API. It is run to its end only after the attempts to leave.
  QCoro::Task<> sending = screen->send();
  ASSERT_TRUE(waitFor([&] { return dialog() != nullptr; }));
  click(QStringLiteral("compose-confirm-send"));
  ASSERT_TRUE(waitFor([&] { return api.offers == 1; }));
  // Turns null if the page is deleted, which lets the test notice a page that closed without
  // touching freed memory.
  QPointer<MailComposeScreen> kept(screen);
  router->handleBack();
  QKeyEvent altLeft(QEvent::KeyPress, Qt::Key_Left, Qt::AltModifier);
  QApplication::sendEvent(screen->letterField(), &altLeft);
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(screen->letterField(), &escape);
  screen->leave();
  settle();
  ASSERT_TRUE(kept);
  EXPECT_EQ(compose(), screen);
  // The offer link has a query with the template and recipient, so only the part before the
  // question mark is compared.
  EXPECT_EQ(router->currentLocation().section(u'?', 0, 0), QStringLiteral("/mail/new"));
  // The answer comes: the page goes.
  run(std::move(sending), &clock);
  settle();
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/mail"));
}

TEST_F(MailComposeLayoutTest, TheLetterFieldTakesItsTemplatesLabelLinesAndLimit) {
  struct Case {
    ComposeTemplate templ;
    QString label;
    int limit;
    int lines;
    bool subject;
  };
  for (const Case& c :
       {Case{ComposeTemplate::forward, QStringLiteral("Note to your teammates (optional)"), 500, 2, false},
        Case{ComposeTemplate::contractOffer, QStringLiteral("Letter"), 1000, 5, false},
        Case{ComposeTemplate::leagueOffice, QStringLiteral("Message"), 2000, 5, true}}) {
    SCOPED_TRACE(composeTemplateCode(c.templ).toStdString());
    // One user who may write all three kinds of letter: the owned club, which is also the user's
    // team, is there for the offer and the admin flag for the league office.
    const MailComposeState::PowersSource admin = []() -> QCoro::Task<ComposerPowers> {
      ComposerPowers p;
      p.riderId = QStringLiteral("60000000-0000-4000-8000-000000000009");
      p.teamId = QStringLiteral("30000000-0000-4000-8000-000000000001");
      p.ownedClubId = p.teamId;
      p.isLeagueAdmin = true;
      co_return p;
    };
    MailComposeScreen* screen = open(mailComposeRoute({c.templ}), admin);
    ASSERT_EQ(screen->state().draft().templ, c.templ);
    EXPECT_EQ(textOf(QStringLiteral("compose-letter-label")), c.label);
    EXPECT_EQ(shown(QStringLiteral("compose-subject")) != nullptr, c.subject);
    QPlainTextEdit* letter = screen->letterField();
    // A template may come with text of its own, and the smallest height can only be measured on an
    // empty field.
    letter->clear();
    settle();
    // Heights are measured in lines of the field's own font, so the test holds for whatever font
    // is in use. With a spacing of 20 and five lines, the empty field must be at least 100 and
    // less than 136 pixels high, the 16 leaving room for margins.
    const int lineHeight = QFontMetrics(letter->document()->defaultFont()).lineSpacing();
    EXPECT_GE(letter->height(), c.lines * lineHeight);
    EXPECT_LT(letter->height(), (c.lines + 1) * lineHeight + 16);
    // It grows with its text, and takes no more than the limit.
    letter->insertPlainText(QString(c.limit + 10, u'x'));
    settle();
    // Ten characters too many are inserted and cut off: for a forward 510 go in and 500 stay. Both
    // %1 marks are filled by the same number, so the counter reads "500/500".
    EXPECT_EQ(letter->toPlainText().size(), c.limit);
    EXPECT_EQ(textOf(QStringLiteral("compose-letter-counter")), QStringLiteral("%1/%1").arg(c.limit));
    EXPECT_GT(letter->height(), (c.lines + 1) * lineHeight);
    // A maximum of 0 means there is nothing to scroll, so the field has grown enough to show its
    // whole text.
    EXPECT_LE(letter->verticalScrollBar()->maximum(), 0) << "the text is taller than its field";
    delete screen;
    settle();
  }
}

// A contract offer and a team message at the app's widths in both palettes
// (pictures under QOR_TEST_OUTPUT).
TEST_F(MailComposeLayoutTest, PicturesOfAnOfferAndATeamMessage) {
  // Two palettes, two templates and three widths give twelve pictures. 600 and 900 show the narrow
  // layout, 1400 the one with the rail and preview column.
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*palette);
    for (const ComposeTemplate t : {ComposeTemplate::contractOffer, ComposeTemplate::teamMessage}) {
      for (const int width : {600, 900, 1400}) {
        const QString name = QStringLiteral("compose_layout_%1_%2_%3")
                                 .arg(composeTemplateCode(t), palette->isDark() ? "dark" : "light")
                                 .arg(width);
        window->resize(width, 800);
        MailComposeScreen* screen =
            open(t == ComposeTemplate::contractOffer ? offer() : mailComposeRoute({ComposeTemplate::teamMessage}));
        settle();
        // Content with too large a minimum width would push the window wider than asked, which
        // this catches.
        EXPECT_EQ(window->size(), QSize(width, 800)) << name.toStdString();
        auto* send = shown<QPushButton>(QStringLiteral("compose-send"));
        ASSERT_NE(send, nullptr) << name.toStdString();
        // Maps the button's right edge into window coordinates, so a button that runs past the
        // window's side fails even though it counts as visible.
        EXPECT_LE(send->mapTo(window.get(), QPoint(send->width(), 0)).x(), window->width()) << name.toStdString();
        grabAsShown(name);
        delete screen;
        settle();
      }
    }
  }
  // The active palette is shared by the whole program, so without this the light one would stay on
  // for the tests that follow.
  QorColors::activate(QorPalette::dark());
}

}  // namespace
}  // namespace qor::test
