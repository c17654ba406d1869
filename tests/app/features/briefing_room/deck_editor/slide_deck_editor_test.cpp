// The slide deck editor clicked through as staff use it: every row's
// controls, moving, switching, captions and note slides with the deck each
// reports, the field limits, the room's deck stepping on while the sheet is
// open, and the sheet drawn at three widths in both palettes.
#include "app/features/briefing_room/widgets/slide_deck_editor.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_type.h"
#include "lib/base/notifier.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/qor_reorder_list.h"
#include "app/core/widgets/qor_switch.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/tap_target.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qor {
namespace {

using namespace std::chrono_literals;

// Builds a note that is switched on. The third argument of the slide is its on flag, which the
// editor offers no switch for on notes.
BriefingSlide note(const QString& id, const QString& title, const QString& text) {
  return BriefingSlide{id, SlideKind::note, true, title, text};
}

// The standard deck with two notes after the plan, the route switched off.
SlideDeck deckWithNotes() {
  // Works by position in the standard deck: the route is at index 2 and the plan at 4. The notes
  // go in at 5 and 6, behind both, so neither insert moves a slide that is addressed by its
  // number.
  QList<BriefingSlide> slides = SlideDeck::standard().slides();
  slides[2].on = false;
  slides.insert(5, note("note-1", "Wind", "Crosswind after the bridge"));
  slides.insert(6, note("note-2", "", "- stay *left*"));
  return SlideDeck(slides, 0);
}

// The briefing room as the editor sees it: it keeps every deck reported and
// hands its own deck back as the current one.
class SlideDeckEditorTest : public test::VirtualTimeTest {
 protected:
  void open(SlideDeck start) {
    // The room takes the deck before the editor exists, so the editor finds a current deck from
    // the first time it asks.
    room = start;
    // The editor gets its starting deck once, but asks the room for the current one through the
    // first callback. A test can therefore change room behind the editor's back, as a presenter
    // would.
    editor = new SlideDeckEditor(
        start, [this] { return room; },
        [this](const SlideDeck& d) {
          // The room is updated along with the list, so the next edit builds on the deck just
          // reported. Without this, a second click would start again from the old deck.
          room = d;
          reported.append(d);
        });
    // Makes the window the editor's parent and owner. A widget takes one layout at a time, so a
    // test that opens a second editor has to delete the old editor and layout first.
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(editor);
    window.resize(560, 1400);
    window.show();
    // Qt reports a focus widget only for an active window, and the keyboard tests read
    // QApplication::focusWidget().
    QApplication::setActiveWindow(&window);
    test::pumpEvents();
  }
  // Lets widgets marked for later deletion go while the window and the decks that the callbacks
  // refer to are still there.
  void TearDown() override { test::pumpEvents(); }

  template <class W = QWidget>
  W* at(const QString& key) const {
    // Rows set again are deleted later: the shown one is the live one.
    if (W* w = test::findShown<W>(editor, key)) return w;
    // Falls back to a widget that exists but is hidden, so at() can reach the title field in
    // caption mode. Checks on whether something is visible have to use shownAt().
    return test::find<W>(editor, key);
  }
  QWidget* shownAt(const QString& key) const { return test::findShown<QWidget>(editor, key); }
  // Clicks as a user would: the control must be shown and enabled. The ASSERT lines leave just
  // this helper, so after a failed click the test itself runs on and its later checks may fail as
  // well.
  void click(const QString& key) {
    QWidget* w = shownAt(key);
    ASSERT_NE(w, nullptr) << key.toStdString();
    ASSERT_TRUE(w->isEnabled()) << key.toStdString();
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    test::pumpEvents();
  }
  // Read from the list widget and not from the deck, so comparing the two shows whether the screen
  // has followed the change.
  QStringList rowIds() const { return editor->findChild<QorReorderList*>()->ids(); }
  QString heading() const { return at<QLabel>("deck-form-heading")->text(); }
  QString saveText() const { return at<QPushButton>("deck-note-save")->text(); }
  QLineEdit* titleField() const { return at<QLineEdit>("deck-note-title"); }
  QPlainTextEdit* textField() const { return at<QPlainTextEdit>("deck-note-text"); }
  // Sends real key presses to the focused field. The text goes in at the cursor and adds to what
  // is there, so tests clear the field where they need to start fresh.
  void type(QWidget* field, const QString& text) {
    field->setFocus();
    QTest::keyClicks(field, text);
  }

  QWidget window;
  SlideDeckEditor* editor = nullptr;
  SlideDeck room;
  // The decks in the order they were reported. Its size shows whether an action reported once,
  // more often or not at all.
  QList<SlideDeck> reported;
};

TEST_F(SlideDeckEditorTest, EveryRowOffersTheControlsOfItsKind) {
  open(deckWithNotes());
  EXPECT_EQ(at<QLabel>("deck-heading")->text(), "Slides on the TV");
  EXPECT_EQ(at<QLabel>("deck-intro")->text(),
            "Switch slides on or off and change their order. Riders see them when you present.");
  QStringList ids;
  for (const BriefingSlide& s : room.slides()) ids << s.id;
  EXPECT_EQ(rowIds(), ids) << "every slide, on or off, in deck order";

  for (const BriefingSlide& s : room.slides()) {
    SCOPED_TRACE(s.id.toStdString());
    ASSERT_TRUE(shownAt("deck-row-" + s.id));
    // Checked for null before use, because a missing label would otherwise crash the loop and hide
    // which slide was at fault.
    auto* label = at<QorTextLine>("deck-label-" + s.id);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), s.label());
    // Slides that are off keep their row and are told apart by the muted colour, here the route.
    EXPECT_EQ(label->color(), s.on ? QorColors::textPrimary() : QorColors::textMuted());
    EXPECT_EQ(at<TapTarget>("deck-up-" + s.id)->toolTip(), "Move up");
    EXPECT_EQ(at<TapTarget>("deck-down-" + s.id)->toolTip(), "Move down");
    // The rule for the controls: notes can be edited and removed but have no switch and no
    // caption; other slides have a switch, and a caption too unless they are the board.
    const bool isNote = s.kind == SlideKind::note;
    EXPECT_EQ(shownAt("deck-on-" + s.id) != nullptr, !isNote);
    EXPECT_EQ(shownAt("deck-caption-" + s.id) != nullptr, !isNote && s.kind != SlideKind::board);
    EXPECT_EQ(shownAt("deck-edit-" + s.id) != nullptr, isNote);
    EXPECT_EQ(shownAt("deck-remove-" + s.id) != nullptr, isNote);
    if (!isNote) {
      EXPECT_EQ(at<QorSwitch>("deck-on-" + s.id)->isChecked(), s.on);
    } else {
      EXPECT_EQ(at<TapTarget>("deck-edit-" + s.id)->toolTip(), "Edit note");
      EXPECT_EQ(at<TapTarget>("deck-remove-" + s.id)->toolTip(), "Remove note");
    }
  }
  EXPECT_EQ(at<QorTextLine>("deck-label-note-2")->text(), "Note") << "a blank title reads as Note";
  EXPECT_EQ(at<TapTarget>("deck-caption-race")->toolTip(), "Add your line to this slide");
  EXPECT_EQ(heading(), "Add a note slide");
  EXPECT_EQ(saveText(), "Add note");
  EXPECT_TRUE(reported.isEmpty()) << "opening reports nothing";
}

TEST_F(SlideDeckEditorTest, TheEndArrowsAreDeadAlsoWhenThoseSlidesAreOff) {
  QList<BriefingSlide> slides = SlideDeck::standard().slides();
  slides.first().on = false;
  slides.last().on = false;
  open(SlideDeck(slides, 0));
  // The arrows go by the position in the whole deck, not among the slides shown. With the board
  // off, race is the first slide riders see, yet its up arrow must work because the board's row is
  // still above it.
  EXPECT_FALSE(at<TapTarget>("deck-up-board")->isEnabled());
  EXPECT_TRUE(at<TapTarget>("deck-down-board")->isEnabled());
  EXPECT_TRUE(at<TapTarget>("deck-up-calls")->isEnabled());
  EXPECT_FALSE(at<TapTarget>("deck-down-calls")->isEnabled());
  EXPECT_TRUE(at<TapTarget>("deck-up-race")->isEnabled());
  EXPECT_TRUE(at<TapTarget>("deck-down-race")->isEnabled());
}

TEST_F(SlideDeckEditorTest, EachListControlReportsItsChangeAndShowsIt) {
  // The expected deck comes from SlideDeck's own operations, so the test checks that a control
  // calls the right one with the right arguments. An empty function marks a control that must be
  // dead.
  struct Case {
    const char* key;
    std::function<SlideDeck(const SlideDeck&)> expected;
  };
  const QList<Case> cases = {
      {"deck-down-board", [](const SlideDeck& d) { return d.move("board", 1); }},
      {"deck-up-note-1", [](const SlideDeck& d) { return d.move("note-1", -1); }},
      {"deck-down-calls", nullptr},  // dead: nothing happens
      {"deck-on-race", [](const SlideDeck& d) { return d.toggle("race", false); }},
      {"deck-on-route", [](const SlideDeck& d) { return d.toggle("route", true); }},
      {"deck-on-board", [](const SlideDeck& d) { return d.toggle("board", false); }},
      {"deck-remove-note-2", [](const SlideDeck& d) { return d.removeNote("note-2"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // The editor goes before the layout that holds it, and the pointer is cleared so that nothing
    // reaches the deleted widget. Without removing the layout, open() could not set a new one on
    // the same window.
    delete editor;
    editor = nullptr;
    delete window.layout();
    reported.clear();
    // Starts at position 3 and not at the first slide, so the expected decks are worked out from
    // the middle of a presentation.
    const SlideDeck start = deckWithNotes().at(3);
    open(start);
    if (!c.expected) {
      EXPECT_FALSE(at<TapTarget>(c.key)->isEnabled());
      continue;
    }
    click(c.key);
    const SlideDeck want = c.expected(start);
    // Guards the table itself: if an operation left the deck as it was, the comparisons below
    // would pass for a control that does nothing.
    ASSERT_NE(want, start) << "the case changes something";
    // One click must make one report. Refreshing the rows afterwards sets the switches again, and
    // that must not come back as another change.
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported.front(), want);
    EXPECT_EQ(editor->deck(), want);
    QStringList ids;
    for (const BriefingSlide& s : want.slides()) ids << s.id;
    EXPECT_EQ(rowIds(), ids);
    // Notes have no switch, so the lookup gives null for them and they are passed over.
    for (const BriefingSlide& s : want.slides())
      if (auto* sw = at<QorSwitch>("deck-on-" + s.id)) {
        EXPECT_EQ(sw->isChecked(), s.on) << s.id.toStdString();
      }
  }
}

TEST_F(SlideDeckEditorTest, ArrowingARowAlongByKeyboardKeepsTheFocus) {
  open(SlideDeck::standard());
  at<TapTarget>("deck-down-race")->setFocus();
  QTest::keyClick(at<TapTarget>("deck-down-race"), Qt::Key_Space);
  test::pumpEvents();
  // Race starts at index 1, behind the board, and one press takes it to 2.
  ASSERT_EQ(rowIds().indexOf("race"), 2);
  // The button is looked up again by its key, because moving the row may have replaced it. The
  // focus has to be on the button shown now, or the next key press would be lost.
  EXPECT_EQ(QApplication::focusWidget(), at<TapTarget>("deck-down-race"));
  // Eight more presses take it to the end of the eleven slides.
  for (int i = 0; i < 8; ++i) {
    // Sent to whatever has the focus and not to a button looked up by key. The row gets on only if
    // the focus has followed it each time, from index 2 over eight presses to index 10.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    test::pumpEvents();
  }
  EXPECT_EQ(rowIds().last(), "race");
  // On the last place the down arrow is disabled and cannot keep the focus. The up arrow of the
  // same row takes it, so a keyboard user stays with the slide being moved.
  EXPECT_EQ(QApplication::focusWidget(), at<TapTarget>("deck-up-race")) << "the dead arrow hands the focus on";
}

TEST_F(SlideDeckEditorTest, ACaptionIsWrittenChangedAndRemovedThroughItsForm) {
  open(deckWithNotes());
  click("deck-caption-race");
  EXPECT_EQ(heading(), "Your line on \"Race\"");
  EXPECT_EQ(saveText(), "Save line");
  EXPECT_EQ(shownAt("deck-note-title"), nullptr) << "a caption has no title";
  EXPECT_EQ(test::findShown<QLabel>(editor, "deck-note-helper")->text(),
            "The slide itself stays automatic. Leave empty to remove your line.");
  // Typed with spaces at both ends to show that the caption is trimmed before it is stored.
  type(textField(), "  Watch the KOM  ");
  click("deck-note-save");
  ASSERT_EQ(reported.size(), 1);
  // Compared with the whole deck, so a change to another slide made along the way would be noticed
  // too.
  EXPECT_EQ(reported.last(), deckWithNotes().setCaption("race", "Watch the KOM"));
  EXPECT_EQ(heading(), "Add a note slide") << "saving ends caption mode";
  EXPECT_TRUE(textField()->toPlainText().isEmpty());
  EXPECT_EQ(at<TapTarget>("deck-caption-race")->toolTip(), "Edit your line");

  // Opened again, the form holds the caption; only spaces remove it.
  click("deck-caption-race");
  EXPECT_EQ(textField()->toPlainText(), "Watch the KOM");
  textField()->setPlainText("   ");
  click("deck-note-save");
  ASSERT_EQ(reported.size(), 2);
  // Equal to the deck before the first caption: spaces are trimmed to nothing, and that removes
  // the line and does not store a blank one.
  EXPECT_EQ(reported.last(), deckWithNotes());
  EXPECT_EQ(at<TapTarget>("deck-caption-race")->toolTip(), "Add your line to this slide");

  // Saving an unchanged caption still reports and ends caption mode.
  click("deck-caption-plan");
  click("deck-note-save");
  // The plan had no caption and gets none, so the deck is the same as before. The report is made
  // all the same, which brings the count from 2 to 3.
  EXPECT_EQ(reported.size(), 3);
  EXPECT_EQ(editor->mode(), SlideDeckEditor::Mode::add);
}

TEST_F(SlideDeckEditorTest, NotesAreAddedEditedAndRemovedThroughTheForm) {
  // The third of five shown slides is current.
  QList<BriefingSlide> slides = SlideDeck::standard().slides();
  for (int i = 5; i < slides.size(); ++i) slides[i].on = false;
  slides[1].on = false;  // shown: board, route, key points, plan, roles
  const SlideDeck start = SlideDeck(slides, 0).goTo("key_points");
  // Makes sure the starting point holds before the form is used, because the place of the new note
  // below depends on the current slide.
  ASSERT_EQ(start.currentSlide()->id, "key_points");
  open(start);

  click("deck-note-save");
  EXPECT_TRUE(reported.isEmpty()) << "an empty form adds nothing";
  // Spaces count as empty here, so a note needs at least one visible character in its title or its
  // text.
  type(titleField(), "   ");
  click("deck-note-save");
  EXPECT_TRUE(reported.isEmpty()) << "a blank form adds nothing";

  titleField()->clear();
  type(titleField(), "Echelon");
  click("deck-note-save");
  ASSERT_EQ(reported.size(), 1);
  // The title alone is enough for a note; the text may stay empty.
  EXPECT_EQ(reported.last(), start.addNote("Echelon", ""));
  EXPECT_EQ(room.currentSlide()->id, "note-1") << "the new note is current";
  // The note goes in straight after the slide that was current, not at the end of the deck, and
  // then becomes current itself.
  EXPECT_EQ(rowIds().indexOf("note-1"), rowIds().indexOf("key_points") + 1);
  EXPECT_TRUE(titleField()->text().isEmpty());

  // A caption being edited gives way to the note's form; the caption stays.
  click("deck-caption-plan");
  type(textField(), "unsaved");
  click("deck-edit-note-1");
  EXPECT_EQ(heading(), "Edit the note");
  EXPECT_EQ(saveText(), "Save note");
  EXPECT_EQ(titleField()->text(), "Echelon");
  EXPECT_EQ(textField()->toPlainText(), "");
  // Leaving a caption unsaved must not report it: the count is still the one from adding the note,
  // and "unsaved" has not been carried over into the note's text.
  EXPECT_EQ(reported.size(), 1);
  textField()->insertPlainText("# Gutter\n- ride *right*");
  click("deck-note-save");
  ASSERT_EQ(reported.size(), 2);
  // The title is passed on unchanged, as it stood in the form, and the markup in the text is kept
  // as typed, line break included.
  const SlideDeck edited = reported.first().editNote("note-1", "Echelon", "# Gutter\n- ride *right*");
  EXPECT_EQ(reported.last(), edited);
  EXPECT_EQ(editor->mode(), SlideDeckEditor::Mode::add);

  // Removing the note the form edits takes the form back to adding.
  click("deck-edit-note-1");
  // The form still holds the note's id at this moment. Had it stayed in edit mode, the next save
  // would be aimed at a slide that no longer exists.
  click("deck-remove-note-1");
  ASSERT_EQ(reported.size(), 3);
  EXPECT_EQ(reported.last(), edited.removeNote("note-1"));
  EXPECT_EQ(editor->mode(), SlideDeckEditor::Mode::add);
  EXPECT_TRUE(titleField()->text().isEmpty());
  EXPECT_FALSE(rowIds().contains("note-1"));
}

TEST_F(SlideDeckEditorTest, FieldsKeepToTheirLimitsByWholeCharacters) {
  open(SlideDeck::standard());
  // This character takes two UTF-16 units in a QString, so a cut made by counting units alone
  // could leave half of it behind.
  const QString thumbs = QStringLiteral("\U0001F44D");
  struct Case {
    const char* slide;  // caption mode for this slide, else the add form
    bool title;
    int limit;
  };
  // The caption comes last because it switches the form to caption mode, while the two cases
  // before it need the form for adding.
  for (const Case& c : {Case{nullptr, true, 60}, Case{nullptr, false, 1000}, Case{"race", false, 140}}) {
    SCOPED_TRACE(c.limit);
    if (c.slide) click(QStringLiteral("deck-caption-") + c.slide);
    // One short of the limit, then a character of two code units that
    // would cross it, then more: none of it past the limit, nothing split.
    const QString typed = QString(c.limit - 1, 'a') + thumbs + "bbb";
    if (c.title) {
      titleField()->setFocus();
      titleField()->insert(typed);
      EXPECT_EQ(titleField()->text(), QString(c.limit - 1, 'a'));
      // One unit is still free, so the first "c" brings the title to 60 and the second is refused:
      // the cut did not leave the field blocked.
      QTest::keyClicks(titleField(), "cc");
      EXPECT_EQ(titleField()->text(), QString(c.limit - 1, 'a') + "c");
    } else {
      textField()->setFocus();
      textField()->insertPlainText(typed);
      EXPECT_EQ(textField()->toPlainText(), QString(c.limit - 1, 'a'));
      QTest::keyClicks(textField(), "cc");
      EXPECT_EQ(textField()->toPlainText(), QString(c.limit - 1, 'a') + "c");
    }
    // Empties both fields whatever the case was; at() finds the title field even while caption
    // mode hides it.
    titleField()->clear();
    textField()->clear();
  }
}

TEST_F(SlideDeckEditorTest, AStepMadeWhileTheSheetIsOpenSurvivesAnEdit) {
  open(SlideDeck::standard());
  // The presenter steps on twice while the sheet is open.
  room = room.next().next();
  // Two steps from the board lead over race to the route. The editor has not been told about them
  // and can learn of them only by asking the room.
  ASSERT_EQ(room.currentSlide()->id, "route");

  click("deck-on-plan");
  ASSERT_EQ(reported.size(), 1);
  EXPECT_EQ(reported.last().currentSlide()->id, "route") << "the step is not undone";
  // Steps first, then the switch: the edit is applied to the room's deck of this moment and not to
  // the one the sheet was opened with.
  EXPECT_EQ(reported.last(), SlideDeck::standard().next().next().toggle("plan", false));

  // A follower's event turns the board off meanwhile; a new note lands after
  // the slide current now, and the board stays off.
  room = room.toggle("board", false).next();
  ASSERT_EQ(room.currentSlide()->id, "key_points");
  type(titleField(), "Bridge");
  click("deck-note-save");
  // The same operations in the order they happened. The order matters for the note, which goes in
  // after the slide that is current when it is added.
  const SlideDeck want = SlideDeck::standard().next().next().toggle("plan", false).toggle("board", false).next()
                             .addNote("Bridge", "");
  EXPECT_EQ(reported.last(), want);
  // The sheet still showed the board as on before this edit, so its rows have to be set from the
  // reported deck and not patched from their own older state.
  EXPECT_EQ(rowIds(), [&] {
    QStringList ids;
    for (const BriefingSlide& s : want.slides()) ids << s.id;
    return ids;
  }()) << "the sheet shows the deck it reported";
}

TEST_F(SlideDeckEditorTest, OutsideTitlesShowAsTheirCharacters) {
  // A title holding markup, as it might arrive from outside. The label, both fields and the
  // heading are to keep it as plain characters and not turn it into bold text or an image.
  const QString odd = QStringLiteral("A <b>B</b><img src=x>");
  QList<BriefingSlide> slides = SlideDeck::standard().slides();
  slides.append(note("note-1", odd, odd));
  open(SlideDeck(slides, 0));
  EXPECT_EQ(at<QorTextLine>("deck-label-note-1")->text(), odd);
  click("deck-edit-note-1");
  EXPECT_EQ(titleField()->text(), odd);
  EXPECT_EQ(textField()->toPlainText(), odd);
  // A QLabel left to itself guesses whether its text is rich text, so the heading needs plain text
  // set explicitly.
  EXPECT_EQ(at<QLabel>("deck-form-heading")->textFormat(), Qt::PlainText);
}

TEST_F(SlideDeckEditorTest, APaletteChangeRecoloursTheSheet) {
  // The active palette is global to the program, so the test remembers it and puts it back at the
  // end for the tests that follow.
  const bool wasDark = QorColors::active().isDark();
  QorColors::activate(QorPalette::light());
  QList<BriefingSlide> slides = SlideDeck::standard().slides();
  slides[1].note = QStringLiteral("Go early");
  open(SlideDeck(slides, 0));
  QorColors::activate(QorPalette::dark());
  // Activating a palette only changes what the colour functions return; widgets already built take
  // the new colours when they are notified.
  qorThemeChanges().notify();
  test::pumpEvents();
  // The expected colours are asked for after the switch and are therefore the dark ones. A label
  // that kept its light colour fails here.
  EXPECT_EQ(at<QLabel>("deck-heading")->palette().color(QPalette::WindowText), QorType::headingStyle().color);
  EXPECT_EQ(at<QLabel>("deck-form-heading")->palette().color(QPalette::WindowText), QorType::headingStyle().color);
  EXPECT_EQ(at<QLabel>("deck-intro")->palette().color(QPalette::WindowText), QorColors::textSecondary());
  EXPECT_EQ(at<QorTextLine>("deck-label-race")->color(), QorColors::textPrimary());
  EXPECT_TRUE(reported.isEmpty());
  QorColors::activate(wasDark ? QorPalette::dark() : QorPalette::light());
  qorThemeChanges().notify();
}

TEST_F(SlideDeckEditorTest, ADeckChangedElsewhereShowsWithoutAReport) {
  open(SlideDeck::standard());
  // Calls goes from index 10 to the front, which pushes race from 1 to 2, and the last move takes
  // it on to 3. Switching race off in between changes no position.
  editor->setDeck(SlideDeck::standard().move("calls", -10).toggle("race", false).move("race", 1));
  test::pumpEvents();
  EXPECT_EQ(rowIds().indexOf("calls"), 0);
  EXPECT_EQ(rowIds().indexOf("race"), 3);
  EXPECT_FALSE(at<QorSwitch>("deck-on-race")->isChecked());
  // A deck set from outside is shown and not sent back. Reporting it would return the room's own
  // change to it as if staff had made it here.
  EXPECT_TRUE(reported.isEmpty());
}

// The sheet over a page, drawn at three widths in both palettes.
TEST(SlideDeckEditorSheetTest, DrawsAtEveryWidthInBothPalettes) {
  // Keeps the sheet from being drawn in the middle of an animation, so that the pictures come out
  // the same on each run.
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  const bool wasDark = QorColors::active().isDark();
  QList<BriefingSlide> slides = SlideDeck::standard(true).slides();
  slides[3].on = false;
  slides[2].note = QStringLiteral("Gap them on the climb");
  // The long title is there for the narrowest page, where the row has to fit it beside its
  // controls.
  slides.insert(5, note("note-1", "Crosswind after the bridge, everyone on the left in the gutter", "- stay *left*"));
  SlideDeck room(slides, 2);
  for (int width : {600, 900, 1400}) {
    // Three widths in two palettes make six pictures. Activating the palette before the page is
    // built means that the widgets start out in its colours.
    for (const QorPalette* palette : {&QorPalette::light(), &QorPalette::dark()}) {
      QorColors::activate(*palette);
      QWidget page;
      page.resize(width, 1000);
      page.show();
      // The callbacks refer to room by reference. It is declared outside the loops and so outlives
      // each page and sheet that uses it.
      AdaptiveSheet* sheet = SlideDeckEditor::show(&page, room, [&] { return room; },
                                                   [&](const SlideDeck& d) { room = d; });
      test::pumpEvents();
      auto* editor = sheet->findChild<SlideDeckEditor*>();
      ASSERT_TRUE(editor);
      // Opens the caption form, so the pictures show the sheet with a slide's line being edited.
      QTest::mouseClick(editor->findChild<TapTarget*>("deck-caption-route"), Qt::LeftButton);
      test::pumpEvents();
      EXPECT_TRUE(editor->findChild<QWidget*>("deck-row-calls")->isVisible());
      // The panel stops growing at 560, so on the wider pages it leaves part of the page beside it
      // in view.
      EXPECT_LE(sheet->panel()->width(), 560);
      // Width and palette go into the name, as in slide_deck_editor_600_light, so that the six
      // pictures do not overwrite one another.
      test::grabAsShownToPng(&page, QStringLiteral("slide_deck_editor_%1_%2").arg(width).arg(palette->isDark() ? "dark" : "light"));
      // The sheet is closed, and its pending events are handled, while the page it belongs to
      // still exists; the page is destroyed at the end of this round.
      sheet->close();
      test::pumpEvents();
    }
  }
  // Palette and reduced motion are both settings of the whole program and are put back here for
  // the tests that run later.
  QorColors::activate(wasDark ? QorPalette::dark() : QorPalette::light());
  setPlatformReduceMotionForTesting(std::nullopt);
}

}  // namespace
}  // namespace qor
