/*
 * Drives the mail list screen against a fake backend and checks what keys, clicks, the row menu
 * and the bulk bar do to the open mail, the selection and the requests sent. Each test signs in,
 * adds its mails and then opens the screen, in that order. Input goes in as key and mouse events
 * or clicks on named buttons, and results are read back from the screen's state, from snack bars
 * and from the recorded fn_mail_set calls. Folding rows and the Undo offer run on a virtual clock,
 * which the tests move on by hand.
 */
#include "tests/app/features/mail/mail_screen_fixture.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/update/app_restarter.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/mail/views/mail_list_rows.h"
#include "lib/ui/motion/frame_ticker.h"
#include "lib/ui/reduce_motion.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace qor {
namespace {

using namespace std::chrono_literals;

// Adds two helpers to the screen fixture: one archives a row through its menu, the other counts
// refreshes. The tests compare two readings of that count, because opening the screen may already
// have loaded counts.
class MailSelectionTest : public test::MailScreenFixture {
 protected:
  // "Archive" from the row's own menu.
  void archiveFromMenu(MailScreen* screen, const QString& caseKey) {
    // The index depends on the rows as they stand now, so it is looked up for each use and must be
    // checked for a missing row before it is passed to the list.
    const int i = rowIndex(screen, caseKey);
    ASSERT_GE(i, 0);
    // The row has to be scrolled into view before its rectangle is taken, because the click goes
    // to a point of the viewport.
    screen->list()->scrollToIndex(i);
    QTest::mouseClick(screen->list()->viewport(), Qt::RightButton, {}, screen->list()->rowRect(i).center());
    auto* menu = shown<QMenu>("mail-row-menu");
    ASSERT_NE(menu, nullptr);
    QAction* archive = menu->findChild<QAction*>("mail-menu-archive");
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(archive->text(), "Archive");
    // Triggering the action from code does not close the menu as a click on the entry would, so it
    // is closed by hand. A menu left open would also be found by a later check that no menu is
    // shown.
    archive->trigger();
    menu->close();
    settle();
  }
  // Requests for the counts stand for refreshes here: one refresh of the list is expected to raise
  // this number by one. The number runs from the start of the test.
  qsizetype refreshes() const { return rpcRequests("fn_mail_counts").size(); }
};

// Each key press starts from where the one before left the screen, so the order of the steps
// matters. With m0000 to m0003 listed, K opens m0003, J stays there at the end of the list, and K
// then goes back to m0002.
TEST_F(MailSelectionTest, KeysStepThroughRowsAndLeaveOtherHandlersAlone) {
  const QString me = signIn();
  addMails(me, 4);
  MailScreen* screen = open("/mail", 1280);
  // Nothing open: K opens the last row, J the first.
  key(screen, Qt::Key_K);
  EXPECT_EQ(screen->place().caseKey, "result:m0003");
  key(screen, Qt::Key_J);  // at the end: nothing
  EXPECT_EQ(screen->place().caseKey, "result:m0003");
  key(screen, Qt::Key_K);
  EXPECT_EQ(screen->place().caseKey, "result:m0002");
  // Opening marked the row read at once.
  for (const MailListItem& r : screen->rows())
    if (r.caseKey == "result:m0002") {
      EXPECT_FALSE(r.unread);
    }
  key(screen, Qt::Key_Escape);
  EXPECT_FALSE(screen->place().caseKey.has_value());
  // Return with nothing open takes the first row, m0000, and not m0002, which was open before
  // Escape.
  key(screen, Qt::Key_Return);
  EXPECT_EQ(screen->place().caseKey, "result:m0000");
  // Keys with Control, Alt or Meta pass on.
  for (Qt::KeyboardModifier mod : {Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier}) {
    // The event is given straight to onKey because its answer is what counts: false means that the
    // key was not used and may go on to another handler. A J that was used would have moved the
    // place from m0000 to m0001.
    QKeyEvent e(QEvent::KeyPress, Qt::Key_J, mod);
    EXPECT_FALSE(screen->onKey(&e));
  }
  EXPECT_EQ(screen->place().caseKey, "result:m0000");
  // "/" goes to the search field, where J is typed and Escape only leaves the field.
  key(screen, Qt::Key_Slash, {}, "/");
  ASSERT_NE(screen->searchField(), nullptr);
  EXPECT_TRUE(screen->searchField()->hasFocus());
  // This key goes to the field itself, as typing would. The text "j" together with an unchanged
  // place shows that the letter was not also taken as a step to the next row.
  QTest::keyClick(screen->searchField(), Qt::Key_J, {}, 0);
  settle();
  EXPECT_EQ(screen->searchField()->text(), "j");
  EXPECT_EQ(screen->place().caseKey, "result:m0000");
  key(screen, Qt::Key_Escape);
  EXPECT_FALSE(screen->searchField()->hasFocus());
  EXPECT_EQ(screen->place().caseKey, "result:m0000");
  // The typed "j" is still a search, so it is cleared and all four rows are waited for before P
  // and A act on the open mail.
  screen->clearSearch();
  ASSERT_TRUE(waitFor([&] { return screen->rows().size() == 4 && !screen->isLoading(); }));
  // P pins the open mail, A archives it and closes the pane.
  key(screen, Qt::Key_P);
  ASSERT_TRUE(waitFor([&] { return !rpcRequests("fn_mail_set").isEmpty(); }));
  EXPECT_EQ(lastArgs("fn_mail_set").value("p_starred"), true);
  key(screen, Qt::Key_A);
  // The pin is the first fn_mail_set call and the archive the second. A count of exactly 2 also
  // means that opening three mails earlier sent no such call.
  ASSERT_TRUE(waitFor([&] { return rpcRequests("fn_mail_set").size() == 2; }));
  EXPECT_EQ(lastArgs("fn_mail_set").value("p_archived"), true);
  EXPECT_FALSE(screen->place().caseKey.has_value());
}

// Follows one row through three stages: the archive call is sent, the row folds on the virtual
// clock while its key stands in leaving(), and then one refresh takes it out of the rows. Until
// that refresh the row keeps its index in the list.
TEST_F(MailSelectionTest, AnArchivedRowFoldsAwayThenOneSilentRefreshDropsIt) {
  const QString me = signIn();
  addMails(me, 3);
  MailScreen* screen = open("/mail", 1280);
  const QString key = "result:m0001";
  // The full height has to be measured before archiving, as the row has shrunk by the time of the
  // comparison below.
  const int full = screen->list()->rowRect(rowIndex(screen, key)).height();
  const qsizetype before = refreshes();
  archiveFromMenu(screen, key);
  ASSERT_TRUE(waitFor([&] { return screen->leaving().contains(key); }));
  EXPECT_EQ(lastArgs("fn_mail_set").value("p_archived"), true);
  EXPECT_EQ(refreshes(), before) << "the refresh waits for the row to fold";

  // While it leaves, a tap opens nothing and a secondary click offers no menu.
  ui::PaintedList* list = screen->list();
  const int at = rowIndex(screen, key);
  ASSERT_GE(at, 0);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(at).center() - QPoint(60, 0));
  settle();
  EXPECT_FALSE(screen->place().caseKey.has_value());
  QTest::mouseClick(list->viewport(), Qt::RightButton, {}, list->rowRect(at).center());
  EXPECT_EQ(shown<QMenu>("mail-row-menu"), nullptr);

  // Half way through it is fainter and shorter; nothing has been reloaded.
  clock.advance(0ms);
  clock.advance(128ms);
  const double presence = list->model()->presence(at);
  EXPECT_GT(presence, 0);
  EXPECT_LT(presence, 1);
  EXPECT_GT(list->rowRect(at).height(), 0);
  EXPECT_LT(list->rowRect(at).height(), full);
  // QRect::bottom() is the last pixel inside the rectangle, hence the 1. A row at top 100 with
  // height 40 has bottom 139, and the next one starts at 140. The rows below thus move up with the
  // fold and leave no gap.
  EXPECT_EQ(list->rowRect(at + 1).top(), list->rowRect(at).bottom() + 1);
  EXPECT_TRUE(screen->leaving().contains(key));
  EXPECT_EQ(refreshes(), before);

  // Folded: the key leaves, and exactly one silent refresh drops the row.
  clock.advance(200ms);
  EXPECT_TRUE(screen->leaving().isEmpty());
  // Both conditions are needed: the key must be gone from the rows and the load must have ended.
  // Otherwise the refresh count below could be read while the screen is still at work.
  ASSERT_TRUE(waitFor([&] { return !keys(screen->rows()).contains(key) && !screen->isLoading(); }));
  settle();
  EXPECT_EQ(refreshes(), before + 1);
  EXPECT_EQ(keys(screen->rows()), (QStringList{"result:m0000", "result:m0002"}));
  EXPECT_EQ(screen->state(), QorScreen::State::content);
}

TEST_F(MailSelectionTest, WithMotionReducedAnArchivedRowGoesAtOnce) {
  // The override holds for the whole process, so it is set before the screen opens and taken back
  // with nullopt at the end. Otherwise later tests would run without motion too.
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  const QString me = signIn();
  addMails(me, 3);
  MailScreen* screen = open("/mail", 1280);
  const QString key = "result:m0002";
  const qsizetype before = refreshes();
  archiveFromMenu(screen, key);
  ASSERT_TRUE(waitFor([&] { return screen->leaving().contains(key); }));
  // Gone at the end of the frame, with no time passing.
  clock.advance(0ms);
  clock.advance(0ms);
  EXPECT_TRUE(screen->leaving().isEmpty());
  // No client may stay on the frame ticker, which shows that the skipped fold leaves no animation
  // running behind it.
  EXPECT_EQ(FrameTicker::instance().clientCount(), 0);
  ASSERT_TRUE(waitFor([&] { return !keys(screen->rows()).contains(key) && !screen->isLoading(); }));
  settle();
  EXPECT_EQ(refreshes(), before + 1);
  setPlatformReduceMotionForTesting(std::nullopt);
}

// The selection is an optional set with two different empty states: no value means that the screen
// is not selecting, while an empty set means that it is selecting and nothing is chosen yet.
TEST_F(MailSelectionTest, ShiftAndControlClicksSelectAndTheToggleEndsSelecting) {
  const QString me = signIn();
  addMails(me, 6);
  MailScreen* screen = open("/mail", 1280);
  clickRow(screen, "result:m0001", Qt::ControlModifier);
  ASSERT_TRUE(screen->selection().has_value());
  EXPECT_EQ(screen->selection()->size(), 1);
  EXPECT_FALSE(screen->place().caseKey.has_value());  // nothing opened
  // The earlier Control click on m0001 is the start of the range and both ends belong to it, so
  // Shift on m0004 gives 1, 2, 3 and 4, which is four mails.
  clickRow(screen, "result:m0004", Qt::ShiftModifier);
  EXPECT_EQ(*screen->selection(),
            (QSet<QString>{"result:m0001", "result:m0002", "result:m0003", "result:m0004"}));
  auto* count = shown<QorTextLine>("mail-bulk-count");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->text(), "4 selected");
  // The rows show check boxes.
  auto* row = static_cast<const MailRowItem*>(screen->list()->model()->row(rowIndex(screen, "result:m0002")));
  EXPECT_EQ(row->check(), true);
  // A plain click while selecting toggles.
  clickRow(screen, "result:m0002");
  EXPECT_FALSE(screen->selection()->contains("result:m0002"));
  // Escape ends selecting; the header toggle starts it again with nothing.
  key(screen, Qt::Key_Escape);
  EXPECT_FALSE(screen->selection().has_value());
  click("mail-select");
  ASSERT_TRUE(screen->selection().has_value());
  EXPECT_TRUE(screen->selection()->isEmpty());
  // With an empty selection the bulk bar is already shown, but its buttons have nothing to act on
  // and are off.
  auto* pin = shown<QPushButton>("mail-bulk-pin");
  ASSERT_NE(pin, nullptr);
  EXPECT_FALSE(pin->isEnabled());
  clickRow(screen, "result:m0000");
  // The first click chooses m0000 and the second takes it out again. Emptying the set by a row
  // click ends selecting, unlike the header toggle, which starts with an empty set and stays in
  // that mode.
  clickRow(screen, "result:m0000");  // the last row's toggle ends selecting
  EXPECT_FALSE(screen->selection().has_value());
  EXPECT_EQ(shown<QPushButton>("mail-select")->toolTip().contains("Select mail"), true);
}

TEST_F(MailSelectionTest, BulkBarSendsEachFlagForTheSelection) {
  const QString me = signIn();
  addMails(me, 3);
  MailScreen* screen = open("/mail", 1280);
  // The action is the last part of the button's name and also labels a failure; param and value
  // are the one flag expected in the call.
  struct Case {
    const char* action;
    const char* param;
    QJsonValue value;
  };
  // Archive has to come last: it takes m0000 and m0001 out of the inbox, and a further case could
  // not click them. Read and unread send the same parameter with opposite values.
  const std::vector<Case> cases = {
      {"read", "p_read", true}, {"unread", "p_read", false}, {"pin", "p_starred", true}, {"archive", "p_archived", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    click("mail-select");
    clickRow(screen, "result:m0000");
    clickRow(screen, "result:m0001");
    // Calls of the earlier cases stay recorded, so each case waits for one more than it found.
    const qsizetype before = rpcRequests("fn_mail_set").size();
    click(QStringLiteral("mail-bulk-") + QLatin1String(c.action));
    // Busy while it travels: the bar's buttons are off.
    if (auto* again = shown<QPushButton>(QStringLiteral("mail-bulk-") + QLatin1String(c.action))) {
      EXPECT_FALSE(again->isEnabled());
    }
    ASSERT_TRUE(waitFor([&] { return rpcRequests("fn_mail_set").size() == before + 1; }));
    const QJsonObject args = lastArgs("fn_mail_set");
    QStringList sent;
    for (const QJsonValue& k : args.value("p_case_keys").toArray()) sent << k.toString();
    // The selection is a set without a fixed order, so the keys are sorted before they are
    // compared.
    sent.sort();
    EXPECT_EQ(sent, QStringList({"result:m0000", "result:m0001"}));
    EXPECT_EQ(args.value(QLatin1String(c.param)), c.value);
    // The selection ends once the call has succeeded. The next case relies on this, because its
    // first click on mail-select has to start selecting and not end it.
    ASSERT_TRUE(waitFor([&] { return !screen->selection().has_value(); }));
    if (QString::fromLatin1(c.action) == "archive") break;  // the rows left the inbox
    settle();
  }
}

TEST_F(MailSelectionTest, DeletingThreeMailsOffersUndoForFiveSecondsThatRestoresThem) {
  const QString me = signIn();
  addMails(me, 5);
  MailScreen* screen = open("/mail", 1280);
  click("mail-select");
  for (const char* k : {"result:m0000", "result:m0001", "result:m0002"}) clickRow(screen, k);
  click("mail-bulk-hide");
  // Gone from the list at once.
  EXPECT_EQ(screen->rows().size(), 2);
  ASSERT_TRUE(waitFor([&] { return keyed("mail-hidden-snack") != nullptr; }));
  // The wording follows the number of mails: three give a text with the count, while the single
  // delete further down gives a text without one.
  auto* text = keyed("mail-hidden-snack")->findChild<QLabel*>("snack-bar-text");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "3 mails deleted from your inbox");
  // The mails are already hidden in the backend while Undo is on offer. Undo is therefore a second
  // fn_mail_set call with p_hidden false, and not a cancelled first one.
  EXPECT_EQ(hiddenKeys(me).size(), 3);
  QWidget* undo = keyed("mail-hidden-undo");
  ASSERT_NE(undo, nullptr);
  QTest::mouseClick(undo, Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return hiddenKeys(me).isEmpty() && screen->rows().size() == 5; }));
  EXPECT_EQ(lastArgs("fn_mail_set").value("p_hidden"), false);

  // A second delete: its offer goes after 5 s.
  clickRow(screen, "result:m0004", Qt::ControlModifier);
  click("mail-bulk-hide");
  ASSERT_TRUE(waitFor([&] { return keyed("mail-hidden-snack") != nullptr; }));
  EXPECT_EQ(keyed("mail-hidden-snack")->findChild<QLabel*>("snack-bar-text")->text(), "Deleted from your inbox");
  // The offer is still there at 4.9 s and gone at 5.1 s, so the two steps enclose the limit of
  // five seconds.
  clock.advance(4900ms);
  settle();
  EXPECT_NE(keyed("mail-hidden-snack"), nullptr);
  clock.advance(200ms);
  settle();
  EXPECT_EQ(keyed("mail-hidden-snack"), nullptr);
}

// A restart while a delete offers Undo: the delete already stands, so the
// offer goes and the restart has nothing to wait for.
TEST_F(MailSelectionTest, ARestartTakesADeletesUndoAwayAndTheDeleteStands) {
  const QString me = signIn();
  addMails(me, 2);
  MailScreen* screen = open("/mail", 1280);
  clickRow(screen, "result:m0000", Qt::ControlModifier);
  click("mail-bulk-hide");
  ASSERT_TRUE(waitFor([&] { return keyed("mail-hidden-undo") != nullptr; }));
  // settleAll answers with the names of what did not settle in time. Only the name of the Undo is
  // looked for; the whole list is printed if the check fails.
  const QStringList unsettled = qor::test::run(RestartSettlers::instance().settleAll(), &clock);
  EXPECT_FALSE(unsettled.contains(QStringLiteral("a deleted mail's Undo"))) << unsettled.join(", ").toStdString();
  settle();
  EXPECT_EQ(keyed("mail-hidden-undo"), nullptr);
  EXPECT_EQ(hiddenKeys(me).size(), 1);
  // Six seconds is longer than the offer would have stood, so a timer left over from it would have
  // fired by now. The delete must still stand.
  clock.advance(6000ms);
  settle();
  EXPECT_EQ(hiddenKeys(me).size(), 1);
}

TEST_F(MailSelectionTest, ADeleteThatChangedNothingSaysItFailedAndTheResetDropsTheOffer) {
  const QString me = signIn();
  addMails(me, 2);
  MailScreen* screen = open("/mail", 1280);
  // The mail went meanwhile (another device): the backend changes no row.
  QJsonArray rows = backend.table("mail_items");
  QJsonObject first = rows[0].toObject();
  first.insert("rider_id", "someone-else");
  rows[0] = first;
  backend.setTable("mail_items", rows);
  MailListItem row;
  row.caseKey = first.value("case_key").toString();
  // The task is kept and not awaited here; the test waits for the message that the running delete
  // puts up.
  QCoro::Task<> t = screen->hideMails({row});
  ASSERT_TRUE(waitFor([&] { return shown<QLabel>("snack-bar") != nullptr; }));
  EXPECT_TRUE(shown<QLabel>("snack-bar")->text().startsWith("Could not delete the mail. "));
  EXPECT_EQ(keyed("mail-hidden-undo"), nullptr);

  // A real delete, then the user signs out: the offer goes with them.
  QCoro::Task<> t2 = screen->hideMails({screen->rows().first()});
  ASSERT_TRUE(waitFor([&] { return keyed("mail-hidden-snack") != nullptr; }));
  // This is a static call that needs no screen, so the offer can be taken away without knowing
  // which screen made it.
  MailScreen::dropUndo();
  settle();
  EXPECT_EQ(keyed("mail-hidden-snack"), nullptr);
}

TEST_F(MailSelectionTest, MarkAllReadMarksTheFirstTwoHundredLoadedAndTheRowMenuSelects) {
  const QString me = signIn();
  addMails(me, 250);
  MailScreen* screen = open("/mail", 1280);
  // Each click has to be followed by a wait for more rows, or the next click could fall into a
  // load that is still running. The loop works for any page size.
  while (screen->rows().size() < 250) {
    const qsizetype n = screen->rows().size();
    click("mail-load-more");
    ASSERT_TRUE(waitFor([&] { return screen->rows().size() > n; }));
  }
  ASSERT_EQ(screen->rows().size(), 250);
  click("mail-mark-all-read");
  ASSERT_TRUE(waitFor([&] { return !rpcRequests("fn_mail_set").isEmpty(); }));
  // Of the 250 loaded rows, 200 go into the call, so the test has to load more rows than that
  // limit.
  EXPECT_EQ(lastArgs("fn_mail_set").value("p_case_keys").toArray().size(), 200);
  EXPECT_EQ(lastArgs("fn_mail_set").value("p_read"), true);

  // The row menu's "Select" starts selecting with exactly that row.
  const int i = rowIndex(screen, "result:m0000");
  // Loading more rows may have left the list scrolled far down, so the first row is brought back
  // into view before the click.
  screen->list()->scrollToIndex(i);
  QTest::mouseClick(screen->list()->viewport(), Qt::RightButton, {}, screen->list()->rowRect(i).center());
  auto* menu = shown<QMenu>("mail-row-menu");
  ASSERT_NE(menu, nullptr);
  // Seven entries 48 px tall; deleting from the inbox speaks in the error colour.
  for (const char* key : {"mail-menu-pin", "mail-menu-archive", "mail-menu-read", "mail-menu-mute", "mail-menu-label",
                          "mail-menu-select", "mail-menu-hide"}) {
    // The entry's widget and its action share one name. The type given to findChild decides which
    // is found: the widget here for its height, the QAction below to trigger it.
    QWidget* entry = menu->findChild<QWidget*>(QString::fromLatin1(key));
    ASSERT_NE(entry, nullptr) << key;
    EXPECT_EQ(entry->height(), 48) << key;
  }
  EXPECT_EQ(menu->findChild<QorTextLine*>("mail-menu-hide-label")->text(), "Delete from my inbox");
  EXPECT_EQ(menu->findChild<QorTextLine*>("mail-menu-hide-label")->color(), QorColors::error());
  EXPECT_EQ(menu->findChild<QorTextLine*>("mail-menu-pin-label")->color(), QorColors::textPrimary());
  QAction* select = menu->findChild<QAction*>("mail-menu-select");
  ASSERT_NE(select, nullptr);
  select->trigger();
  settle();
  EXPECT_EQ(screen->selection(), (QSet<QString>{"result:m0000"}));
}

}  // namespace
}  // namespace qor
