/*
 * Checks how the answer of "fn_rider_notes" becomes records, then drives the notes sheet over a
 * scripted backend. The record test needs no window. The sheet tests sign in and script the reply
 * before they open the sheet, because opening waits for the first read to finish. From there they
 * find widgets by object name, click, and compare what the sheet shows with what the backend was
 * sent.
 */
#include "app/features/rider_notes/models/rider_notes.h"
#include "app/features/rider_notes/rider_notes_api.h"
#include "app/features/rider_notes/views/rider_notes_view.h"

#include "lib/base/unhandled.h"
#include "tests/app/features/economy/economy_view_fixture.h"

#include <QPlainTextEdit>

namespace qor {
namespace {

// The team is a QJsonValue so that a test can pass null for a nameless team.
QJsonObject note(const QString& id, const QJsonValue& team, bool canRetire = true) {
  QJsonObject n;
  n.insert("id", id);
  n.insert("text", QString(QStringLiteral("Work on the sprint ") + id));
  n.insert("created_at", "2026-03-04T10:00:00Z");
  n.insert("author_name", "Mara Lind");
  n.insert("team_name", team);
  n.insert("can_retire", canRetire);
  return n;
}

TEST(RiderNotesRecordTest, AnswersReadAsOneObjectAndTeamsAreCountedWithTheNameless) {
  // The object lacks "rider_name", so the name falls back to "Rider". The 4 among the notes is no
  // object and is dropped, which leaves one note.
  const QJsonObject answer{{"rider_id", "r-1"}, {"is_self", true}, {"can_add", "yes"},
                           {"notes", QJsonArray{note("n-1", "Harbour Flyers"), 4}}};
  const RiderNotes read = RiderNotes::fromResponse(QJsonArray{answer});
  EXPECT_EQ(read.riderName, "Rider");
  EXPECT_TRUE(read.isSelf);
  EXPECT_FALSE(read.canAdd);  // true only when the value is true
  ASSERT_EQ(read.notes.size(), 1);
  EXPECT_FALSE(read.fromSeveralTeams());
  // None of these holds an object to read: an empty array, a plain string, null. Reading must
  // throw, so reaching the line after the call is itself the failure.
  for (const QJsonValue& bad : {QJsonValue(QJsonArray()), QJsonValue("notes"), QJsonValue()}) {
    try {
      RiderNotes::fromResponse(bad);
      ADD_FAILURE() << "read a non-answer";
    } catch (const std::exception& e) {
      EXPECT_NE(QString::fromUtf8(e.what()).indexOf("fn_rider_notes: no answer"), -1) << e.what();
    }
  }
  // A missing team name counts as a team of its own: "Harbour Flyers" and null make two.
  RiderNotes two;
  two.notes = {RiderNote::fromJson(note("a", "Harbour Flyers")), RiderNote::fromJson(note("b", QJsonValue()))};
  EXPECT_TRUE(two.fromSeveralTeams());
  // A missing time is tolerated and reads as the epoch, while an author name of the wrong type
  // below makes the whole note throw.
  QJsonObject timeless = note("c", "x");
  timeless.remove("created_at");
  EXPECT_EQ(RiderNote::fromJson(timeless).createdAt.toMSecsSinceEpoch(), 0);
  QJsonObject wrong = note("d", "x");
  wrong.insert("author_name", 3);
  EXPECT_ANY_THROW(RiderNote::fromJson(wrong));
}

class RiderNotesSheetTest : public test::EconomyViewTest {
 protected:
  // The sheet's task runs detached, so the sheet is closed and pending events run before the base
  // takes down what the task uses.
  void TearDown() override {
    if (dialog()) dialog()->close();
    settle();
    EconomyViewTest::TearDown();
  }
  // An ASSERT in a helper leaves only the helper: after a failed wait the calling test still goes
  // on.
  void openSheet(const QString& name = QStringLiteral("Tomas Reyes")) {
    startDetached(showRiderNotesSheet(window.get(), "r-1", name));
    ASSERT_TRUE(waitFor([&] { return view() && !view()->isLoading(); }));
    settle();
  }
  // Looked up afresh on each call and null without a dialog, so wait conditions can poll it while
  // the sheet opens.
  RiderNotesView* view() const {
    QorModal* modal = dialog();
    return modal ? modal->findChild<RiderNotesView*>("rider-notes") : nullptr;
  }
  // Null for a hidden field as well as for a missing one, so a test for "no field" covers both.
  QPlainTextEdit* field() const {
    auto* f = view() ? view()->findChild<QPlainTextEdit*>("rider-note-field") : nullptr;
    return f && f->isVisibleTo(view()) ? f : nullptr;
  }
  void answer(const QJsonArray& notes, bool self = false, bool canAdd = true) {
    backend.setRpcResult("fn_rider_notes", QJsonObject{{"rider_id", "r-1"}, {"rider_name", "Tomas Reyes"},
                                                       {"is_self", self}, {"can_add", canAdd}, {"notes", notes}});
  }
};

TEST_F(RiderNotesSheetTest, StaffAddANoteOfThreeCharactersOrMore) {
  signIn();
  answer(QJsonArray{note("n-1", "Harbour Flyers")});
  backend.setRpcResult("fn_add_rider_note", QJsonValue());
  openSheet();
  EXPECT_EQ(textOf("rider-notes-heading"), "Tomas Reyes");
  EXPECT_TRUE(textOf("rider-notes-hint").startsWith("The rider sees this note."));
  EXPECT_EQ(field()->placeholderText(), "What should Tomas work on?");
  EXPECT_EQ(textOf("rider-note-meta"), "Mara Lind · 4 Mar 2026");
  // The length is taken after trimming: "   ab" has five characters but counts as two, one short
  // of the minimum.
  for (const auto& [text, ok] : std::vector<std::pair<QString, bool>>{{"ab", false}, {"   ab", false}, {"abc", true}}) {
    field()->setPlainText(text);
    EXPECT_EQ(enabled("rider-note-add"), ok) << text.toStdString();
  }
  // Shows the cut only while kMaxLength stays below 1200.
  field()->setPlainText(QString(1200, QLatin1Char('x')));
  EXPECT_EQ(field()->toPlainText().size(), RiderNotesView::kMaxLength);
  // The padding tells two rules apart: a failed save leaves the text as typed, and the request
  // carries it trimmed.
  field()->setPlainText("  Hold the wheel in the crosswind  ");
  backend.rpcError("fn_add_rider_note", 400, "P0001", "Notes are closed for this rider");
  click("rider-note-add");
  ASSERT_TRUE(waitFor([&] { return !view()->isSaving(); }));
  EXPECT_TRUE(snackText().startsWith("The note was not saved. "));
  ASSERT_NE(field(), nullptr);
  EXPECT_EQ(field()->toPlainText(), "  Hold the wheel in the crosswind  ");  // kept for another try
  backend.setRpcResult("fn_add_rider_note", QJsonValue());
  // Counted before the click, so the wait below needs a further read. The loading flag alone could
  // pass before the reload has begun.
  const int reads = calls("fn_rider_notes");
  click("rider-note-add");
  ASSERT_TRUE(waitFor([&] { return calls("fn_rider_notes") > reads && !view()->isLoading(); }));
  EXPECT_EQ(lastSent("fn_add_rider_note"), (QJsonObject{{"p_rider", "r-1"}, {"p_text", "Hold the wheel in the crosswind"}}));
  settle();
  ASSERT_NE(field(), nullptr);
  EXPECT_TRUE(field()->toPlainText().isEmpty());
}

TEST_F(RiderNotesSheetTest, RetiringAsksFirstAndKeepLeavesTheNote) {
  signIn();
  // The second note serves two checks: its null team makes the teams differ, and its false
  // "can_retire" takes away the retire button.
  answer(QJsonArray{note("n-1", "Harbour Flyers"), note("n-2", QJsonValue(), false)});
  backend.setRpcResult("fn_retire_rider_note", QJsonValue());
  openSheet();
  // Two teams (one nameless): the named team shows on its note.
  EXPECT_TRUE(shown("rider-note-n-1")->findChild<QorTextLine*>("rider-note-meta")->text().endsWith("· Harbour Flyers"));
  EXPECT_FALSE(shown("rider-note-retire-n-2"));
  click("rider-note-retire-n-1");
  answerDialog("rider-note-retire-confirm-cancel");
  settle();
  EXPECT_EQ(calls("fn_retire_rider_note"), 0);
  click("rider-note-retire-n-1");
  answerDialog("rider-note-retire-confirm");
  ASSERT_TRUE(waitFor([&] { return calls("fn_retire_rider_note") == 1; }));
  EXPECT_EQ(lastSent("fn_retire_rider_note"), (QJsonObject{{"p_id", "n-1"}}));
}

TEST_F(RiderNotesSheetTest, TheRiderReadsAboutThemselvesAndAFailureOffersRetry) {
  signIn();
  answer(QJsonArray(), true, false);
  openSheet();
  EXPECT_EQ(textOf("rider-notes-heading"), "About you");
  EXPECT_TRUE(textOf("rider-notes-hint").startsWith("Notes your team's coaching staff wrote"));
  EXPECT_EQ(field(), nullptr);
  EXPECT_EQ(textOf("rider-notes-empty"), "No notes about you yet.");
  // A bare string is no answer, so the next read fails. The sheet is closed and opened again to
  // cause that read.
  backend.setRpcResult("fn_rider_notes", "nothing");
  click("rider-notes-close");
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  settle();
  openSheet();
  EXPECT_TRUE(textOf("rider-notes-error").startsWith("The notes could not be loaded: "));
  // This reply has "is_self" false, so the retry also changes the empty line from "No notes about
  // you yet." to the wording for staff.
  answer(QJsonArray());
  click("rider-notes-retry");
  ASSERT_TRUE(waitFor([&] { return !textOf("rider-notes-empty").isEmpty(); }));
  EXPECT_EQ(textOf("rider-notes-empty"), "No notes yet.");
}

}  // namespace
}  // namespace qor
