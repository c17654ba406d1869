/*
 * Exercises what narrows and sorts the mail list: the search field, the filter sheet with its
 * chips, and labels. Tests start from the same three mails and two labels, act through named
 * widgets, then compare the screen's state with the arguments of the last recorded call. Typing
 * waits on the test clock, so a search starts when a test advances it or presses Return. The label
 * tests also check that a refused change or a failed load shows as such, and that names are sent
 * trimmed.
 */
#include "tests/app/features/mail/mail_screen_fixture.h"

#include "app/core/widgets/plain_tool_tip.h"

#include "app/core/widgets/qor_sheet.h"
#include "app/features/mail/views/mail_label_sheet.h"

#include "app/core/widgets/qor_state_text.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace qor {
namespace {

using namespace std::chrono_literals;

class MailSearchTest : public test::MailScreenFixture {
 protected:
  // Three mails by sender: two from the race desk, one from a club.
  QString seed() {
    const QString me = signIn();
    addMails(me, 2);
    // The filter test looks for this mail with p_unread false, so it has to be stored as read,
    // unlike the two from addMails().
    QJsonObject club = test::fakeMailRow(me, "offer:c1", "offer", "2026-03-10T13:00:00Z", false);
    club.insert("sender", QJsonObject{{"kind", "club"}, {"id", "c1"}, {"name", "Ridge Runners"}, {"tag", "RDG"}});
    club.insert("subject", "Ridge Runners want you");
    club.insert("labels", QJsonArray{"l1"});
    addFakeMail(backend, club);
    // l1 is on the club's mail and l2 on none of the three. Tests lean on both: filtering by l2
    // must come up empty, and l1 must start ticked for the club's mail alone.
    backend.setTable("mail_labels", QJsonArray{QJsonObject{{"id", "l1"}, {"rider_id", me}, {"name", "Scouting"}},
                                               QJsonObject{{"id", "l2"}, {"rider_id", me}, {"name", "Sponsors"}}});
    return me;
  }
  void type(MailScreen* screen, const QString& text) {
    QLineEdit* field = screen->searchField();
    field->setFocus();
    // Sends one key per character, added to what the field already holds. The text has to fit
    // Latin-1, as toLatin1() turns other characters into 0.
    for (QChar c : text) QTest::keyClick(field, c.toLatin1());
  }
  QorModal* sheet() const { return QorModal::topmost(window.get()); }
};

TEST_F(MailSearchTest, TypingLoadsOnceAfterThePauseAndAnEmptyAnswerOffersClearSearch) {
  seed();
  MailScreen* screen = open("/mail", 1280);
  ASSERT_EQ(screen->rows().size(), 3);
  // Taken after opening, so loads made by typing stand out from the first one.
  const qsizetype before = rpcRequests("fn_mail_list").size();
  type(screen, "rid");
  // Nothing is sent at 399 ms, and the load follows by 401 ms, which places the pause at about 400
  // ms after the last key.
  clock.advance(399ms);
  settle();
  EXPECT_EQ(rpcRequests("fn_mail_list").size(), before);
  clock.advance(2ms);
  ASSERT_TRUE(waitFor([&] { return screen->rows().size() == 1; }));
  EXPECT_EQ(lastArgs("fn_mail_list").value("p_query"), "rid");
  EXPECT_EQ(screen->query(), "rid");
  // Filtered lists are never cached, and show no pinned section.
  EXPECT_FALSE(screen->showPinned());
  // Submitting the same text loads again.
  const qsizetype loads = rpcRequests("fn_mail_list").size();
  // Return does not wait for the pause: the clock is not advanced here, and the unchanged text
  // still loads again.
  QTest::keyClick(screen->searchField(), Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return rpcRequests("fn_mail_list").size() > loads; }));
  // Nothing matches: the empty view says so and clears the search.
  type(screen, "zzz");
  QTest::keyClick(screen->searchField(), Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return screen->rows().isEmpty() && shown("mail-empty-clear"); }));
  auto* message = shown<QorStateText>("mail-empty");
  ASSERT_NE(message, nullptr);
  // The field still held "rid" when "zzz" was typed, so the search is for both together.
  EXPECT_EQ(message->text(), "No mail matches 'ridzzz'.");
  click("mail-empty-clear");
  ASSERT_TRUE(waitFor([&] { return screen->rows().size() == 3; }));
  // Clearing has to empty the field as well as the query; text left in the field would no longer
  // match the full list below it.
  EXPECT_TRUE(screen->query().isEmpty());
  EXPECT_TRUE(screen->searchField()->text().isEmpty());
}

TEST_F(MailSearchTest, BlanksSetNoQueryButShowTheClearButton) {
  seed();
  MailScreen* screen = open("/mail", 1280);
  type(screen, "   ");
  // Well past the typing pause, so a query made of blanks would have been set by now.
  clock.advance(500ms);
  settle();
  EXPECT_TRUE(screen->query().isEmpty());
  // The button follows the text in the field, not the query, so blanks can be cleared too.
  EXPECT_NE(shown("mail-search-clear"), nullptr);
  click("mail-search-clear");
  EXPECT_EQ(shown("mail-search-clear"), nullptr);
}

TEST_F(MailSearchTest, TheFilterSheetNarrowsTheListAndChipsTakeFiltersOff) {
  seed();
  MailScreen* screen = open("/mail", 1280);
  click("mail-filter");
  ASSERT_TRUE(waitFor([&] { return sheet() && shown("mail-filter-sheet"); }));
  auto* from = shown<QLineEdit>("mail-filter-from");
  ASSERT_NE(from, nullptr);
  // Typed with blanks around it on purpose; the call below has to carry the bare word.
  QTest::keyClicks(from, "  ridge ");
  click("mail-filter-read");
  click("mail-filter-date-month");
  click("mail-filter-apply");
  ASSERT_TRUE(waitFor([&] { return screen->rows().size() == 1; }));
  const QJsonObject args = lastArgs("fn_mail_list");
  EXPECT_EQ(args.value("p_from"), "ridge");
  // False asks for read mail only. That differs from leaving the argument out, which asks for read
  // and unread alike.
  EXPECT_EQ(args.value("p_unread"), false);
  EXPECT_TRUE(args.value("p_since").isString());
  // A part that is not set is left out of the call altogether, not sent as null.
  EXPECT_FALSE(args.contains("p_label"));
  // Sender, read state and date: three parts, each with a chip of its own.
  EXPECT_EQ(screen->filters().count(), 3);
  auto* chipFrom = shown<QPushButton>("mail-chip-from");
  ASSERT_NE(chipFrom, nullptr);
  EXPECT_TRUE(chipFrom->text().startsWith("From ridge"));
  ASSERT_NE(shown("mail-chip-unread"), nullptr);
  ASSERT_NE(shown("mail-chip-date"), nullptr);
  // Removing the sender chip widens the list to every read mail this month.
  click("mail-chip-from");
  ASSERT_TRUE(waitFor([&] { return !screen->filters().from.has_value(); }));
  EXPECT_FALSE(lastArgs("fn_mail_list").contains("p_from"));
  click("mail-chip-unread");
  click("mail-chip-date");
  // Without filters the two unread mails are back beside the club's, three in all, and the row of
  // chips goes too.
  ASSERT_TRUE(waitFor([&] { return screen->filters().isEmpty() && screen->rows().size() == 3; }));
  EXPECT_EQ(shown("mail-filter-chips"), nullptr);
}

TEST_F(MailSearchTest, ALabelFilterWithNoMatchShowsTheEmptyViewAndClearFilters) {
  seed();
  MailScreen* screen = open("/mail", 1280);
  // The rail's label entry sets the label part.
  click("mail-side-label-l2");
  ASSERT_TRUE(waitFor([&] { return screen->filters().label == "l2" && !screen->isLoading() && shown("mail-empty"); }));
  settle();
  EXPECT_EQ(shown<QorStateText>("mail-empty")->text(), "No mail matches the filters.");
  // The filter holds the id l2, while the chip shows the label's name.
  EXPECT_EQ(shown<QPushButton>("mail-chip-label")->text().startsWith("Sponsors"), true);
  click("mail-empty-clear-filters");
  // The list's answer brings the starred peek after it: counted once both are in.
  ASSERT_TRUE(waitFor([&] { return screen->filters().isEmpty() && screen->rows().size() == 3 && !test::replyOnItsWay(); }));
  // A dismissed sheet and an unchanged answer do nothing.
  const qsizetype loads = rpcRequests("fn_mail_list").size();
  // The sheet is opened and applied with nothing changed, so the answer equals the filters already
  // set and must not load again.
  click("mail-filter");
  ASSERT_TRUE(waitFor([&] { return shown("mail-filter-apply"); }));
  click("mail-filter-apply");
  settle();
  // Gives a delayed load the time to show up before the calls are compared.
  clock.advance(500ms);
  settle();
  EXPECT_EQ(rpcRequests("fn_mail_list").size(), loads);
}

TEST_F(MailSearchTest, LabelsArePutOnAndTakenOffAndAFailedTickGoesBack) {
  const QString me = seed();
  MailScreen* screen = open("/mail", 1280);
  click("mail-select");
  // With selecting on, a click picks the row instead of opening its mail, so these two clicks make
  // a selection of two.
  clickRow(screen, "offer:c1");
  clickRow(screen, "result:m0000");
  click("mail-bulk-label");
  ASSERT_TRUE(waitFor([&] { return shown<QCheckBox>("mail-label-l1") != nullptr; }));
  auto* title = shown<QLabel>("mail-label-title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), "Labels for 2 mails");
  // Only what both carry starts ticked.
  EXPECT_FALSE(shown<QCheckBox>("mail-label-l1")->isChecked());
  // l1 started unticked, as one of the two mails lacks it. l2 is on neither, so this tick has to
  // put it on both in one call.
  shown<QCheckBox>("mail-label-l2")->click();
  ASSERT_TRUE(waitFor([&] { return !rpcRequests("fn_mail_label_set").isEmpty(); }));
  QJsonObject args = lastArgs("fn_mail_label_set");
  EXPECT_EQ(args.value("p_label"), "l2");
  EXPECT_EQ(args.value("p_on"), true);
  EXPECT_EQ(args.value("p_case_keys").toArray().size(), 2);
  // Waits until the box can be used again: click() on a disabled check box does nothing, and the
  // second call would never be sent.
  ASSERT_TRUE(waitFor([&] { return shown<QCheckBox>("mail-label-l2") && shown<QCheckBox>("mail-label-l2")->isEnabled(); }));
  // Taking it off again.
  shown<QCheckBox>("mail-label-l2")->click();
  ASSERT_TRUE(waitFor([&] { return rpcRequests("fn_mail_label_set").size() == 2; }));
  EXPECT_EQ(lastArgs("fn_mail_label_set").value("p_on"), false);
  ASSERT_TRUE(waitFor([&] { return shown<QCheckBox>("mail-label-l2") && shown<QCheckBox>("mail-label-l2")->isEnabled(); }));
  // A refused tick unticks itself.
  backend.rpcError("fn_mail_label_set", 500, "XX000", "boom");
  shown<QCheckBox>("mail-label-l1")->click();
  // The refused call is recorded like the others and makes the third. The box is read only once it
  // is enabled again, when the answer has been dealt with.
  ASSERT_TRUE(waitFor([&] {
    auto* box = shown<QCheckBox>("mail-label-l1");
    return rpcRequests("fn_mail_label_set").size() == 3 && box && box->isEnabled();
  }));
  EXPECT_FALSE(shown<QCheckBox>("mail-label-l1")->isChecked());
  click("mail-label-close");
  // A change was made: selecting ends and the list reloads.
  ASSERT_TRUE(waitFor([&] { return !screen->selection().has_value(); }));
}

TEST_F(MailSearchTest, AFailedLabelLoadIsAnErrorWithRetryAndANewLabelIsTicked) {
  const QString me = seed();
  MailScreen* screen = open("/mail", 1280);
  backend.rpcError("fn_mail_labels", 500, "XX000", "boom");
  // Not awaited here, since the test has to work the sheet that this call opens while the call is
  // still under way.
  QCoro::Task<> t = screen->labelCases({screen->rows().first()});
  ASSERT_TRUE(waitFor([&] { return shown("mail-label-error") != nullptr; }));
  // A failed load must not pass for having no labels, nor offer to make a new one before the
  // existing ones are known.
  EXPECT_EQ(shown("mail-label-none"), nullptr);
  EXPECT_EQ(shown("mail-label-new"), nullptr);
  backend.rpc().remove("fn_mail_labels");
  test::installFakeMail(backend);  // the working procedure again
  click("mail-label-retry");
  ASSERT_TRUE(waitFor([&] { return shown("mail-label-new") != nullptr; }));
  click("mail-label-new");
  ASSERT_TRUE(waitFor([&] { return shown<QLineEdit>("mail-label-name") != nullptr; }));
  EXPECT_EQ(shown<QLineEdit>("mail-label-name")->window()->focusWidget(), shown<QLineEdit>("mail-label-name")) << "the dialog opens in its field";
  QTest::keyClicks(shown<QLineEdit>("mail-label-name"), "  To answer  ");
  click("mail-label-save");
  ASSERT_TRUE(waitFor([&] { return !rpcRequests("fn_mail_label_set").isEmpty(); }));
  EXPECT_EQ(lastArgs("fn_mail_label_save").value("p_name"), "To answer");
  // Nobody ticked the new label: saving it also puts it on the mail the sheet was opened for.
  EXPECT_EQ(lastArgs("fn_mail_label_set").value("p_on"), true);
}

TEST_F(MailSearchTest, TheRailMakesLabelsAndTheOtherLabelAndFilterEntriesReachTheirSheets) {
  seed();
  MailScreen* screen = open("/mail", 1280);
  // The rail's "New label": a blank name sends nothing, a real one is saved trimmed.
  click("mail-rail-new-label");
  ASSERT_TRUE(waitFor([&] { return shown<QLineEdit>("mail-label-name") != nullptr; }));
  QTest::keyClicks(shown<QLineEdit>("mail-label-name"), "   ");
  click("mail-label-save");
  // The dialog closes on a blank name without saving. Pending deletes are run on each try, so a
  // dialog that is only waiting to be deleted does not count as open.
  ASSERT_TRUE(waitFor([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return shown("mail-label-name") == nullptr;
  }));
  EXPECT_TRUE(rpcRequests("fn_mail_label_save").isEmpty());
  click("mail-rail-new-label");
  ASSERT_TRUE(waitFor([&] { return shown<QLineEdit>("mail-label-name") != nullptr; }));
  QTest::keyClicks(shown<QLineEdit>("mail-label-name"), " Press ");
  // Return in the field saves just as the button does.
  QTest::keyClick(shown<QLineEdit>("mail-label-name"), Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return !rpcRequests("fn_mail_label_save").isEmpty(); }));
  EXPECT_EQ(lastArgs("fn_mail_label_save").value("p_name"), "Press");
  // The two seeded labels and "Press".
  ASSERT_TRUE(waitFor([&] { return screen->labels().size() == 3; }));
  // The row menu's "Labels…" opens the sheet for that one mail, ticked as it is.
  const int i = rowIndex(screen, "offer:c1");
  // The menu has to open without blocking, as the test goes on to pick an action from it once the
  // click returns.
  QTest::mouseClick(screen->list()->viewport(), Qt::RightButton, {}, screen->list()->rowRect(i).center());
  auto* menu = shown<QMenu>("mail-row-menu");
  ASSERT_NE(menu, nullptr);
  menu->findChild<QAction*>("mail-menu-label")->trigger();
  ASSERT_TRUE(waitFor([&] { return shown<QCheckBox>("mail-label-l1") != nullptr; }));
  // For a single mail the title has no count, unlike "Labels for 2 mails".
  EXPECT_EQ(shown<QLabel>("mail-label-title")->text(), "Labels");
  EXPECT_TRUE(shown<QCheckBox>("mail-label-l1")->isChecked());
  click("mail-label-close");
  settle();
  // The filter sheet's "Clear all" answers empty filters.
  EXPECT_FALSE(shown("mail-filter-badge")) << "no filters, no badge";
  // Set directly on the screen, so the sheet opens with something to clear.
  screen->setFilters(MailListFilters().copyWith({.unread = true}));
  ASSERT_TRUE(waitFor([&] { return !screen->isLoading() && shown("mail-chip-unread"); }));
  // The filter button keeps its tooltip; the count stands in its badge.
  EXPECT_EQ(shown<QPushButton>("mail-filter")->toolTip(), plainToolTipMarkup(QStringLiteral("Filter mail")));
  EXPECT_TRUE(shown<QPushButton>("mail-filter")->text().isEmpty());
  ASSERT_TRUE(shown("mail-filter-badge"));
  // The badge's number is read from its accessible name: one filter part is set, so "1".
  EXPECT_EQ(shown("mail-filter-badge")->accessibleName(), "1");
  click("mail-filter");
  ASSERT_TRUE(waitFor([&] { return shown("mail-filter-clear") != nullptr; }));
  click("mail-filter-clear");
  ASSERT_TRUE(waitFor([&] { return screen->filters().isEmpty(); }));
  // The bulk bar's close button ends selecting.
  click("mail-select");
  // The bar shows as soon as selecting begins, before a row is picked.
  ASSERT_NE(shown("mail-bulk-bar"), nullptr);
  click("mail-bulk-cancel");
  // Having no selection means selecting is off, which is not the same as an empty selection.
  EXPECT_FALSE(screen->selection().has_value());
  EXPECT_EQ(shown("mail-bulk-bar"), nullptr);
}

}  // namespace
}  // namespace qor
