/*
 * Builds the sheet's list of slides and, below it, one form that serves for adding a note, editing
 * a note and writing a caption. Two optional ids choose the form's mode, and refreshForm turns
 * that mode into headings, labels and visibility. Switches, moves, removals and saves go through
 * apply, which works out a new deck, and then through set, which stores it, redraws list and form
 * and reports it last. A deck that changed elsewhere comes in through setDeck, which redraws but
 * does not report.
 */
#include "app/features/briefing_room/widgets/slide_deck_editor.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_reorder_list.h"
#include "app/core/widgets/qor_switch.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/tap_target.h"
#include "lib/base/notifier.h"
#include "lib/ui/layout/layout_builder.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBlock>

#include <algorithm>

namespace qor {

namespace {

namespace icon {
constexpr char16_t editNote = 0xe745;
constexpr char16_t edit = 0xe3c9;
constexpr char16_t deleteOutline = 0xe92e;
}  // namespace icon

constexpr int kMargin = 16;

const QString kNoteHelper =
    QStringLiteral("**bold**, *italic*, \"- \" for a bullet, \"# \" for a heading");
const QString kCaptionLabel = QStringLiteral("Your line (riders see it under the slide)");
const QString kCaptionHelper = QStringLiteral("The slide itself stays automatic. Leave empty to remove your line.");

// A caption lives in the same `note` field that holds a note slide's text. Absent and empty both
// count as no caption.
bool hasCaption(const BriefingSlide& slide) {
  return slide.note && !slide.note->isEmpty();
}

// Keeps a field within its limit by cutting whole characters off the end,
// wherever the new text came in (typed or pasted).
void keepWithin(QLineEdit* field, int limit) {
  // Calling setText here emits textChanged again; that second pass ends at the size check, because
  // the text now fits. The cursor is read first, since setText moves it to the end, and is then
  // held within the shortened text.
  QObject::connect(field, &QLineEdit::textChanged, field, [field, limit](const QString& text) {
    if (text.size() <= limit) return;
    const int cursor = field->cursorPosition();
    const QString cut = slide_text::cut(text, limit);
    field->setText(cut);
    field->setCursorPosition(std::min<int>(cursor, int(cut.size())));
  });
}

// The sheet's scroll area asks for the whole height of the editor, so that
// the sheet grows to the window before it scrolls (a plain scroll area asks
// for a fixed few hundred pixels).
class DeckScroll : public QScrollArea {
 public:
  // The height is asked for at the width the editor will really get, because its wrapped texts
  // grow taller as the sheet gets narrower. Before a widget is set the plain scroll area's hint is
  // used.
  QSize sizeHint() const override {
    const QWidget* w = widget();
    if (!w) return QScrollArea::sizeHint();
    const int width = std::max(viewport()->width(), w->minimumSizeHint().width());
    const int h = w->hasHeightForWidth() ? w->heightForWidth(width) : w->sizeHint().height();
    return {w->sizeHint().width(), std::max(h, w->sizeHint().height())};
  }
};

}  // namespace

SlideDeckEditor::SlideDeckEditor(SlideDeck deck, CurrentDeck currentDeck, Changed onChanged, QWidget* parent)
    : QWidget(parent), deck_(std::move(deck)), currentDeck_(std::move(currentDeck)), onChanged_(std::move(onChanged)) {
  using namespace ui;
  setObjectName(QStringLiteral("slide-deck-editor"));

  // The list reports only which slide should move and by how much. The new order comes back to it
  // through apply, set and rebuildList.
  list_ = new QorReorderList(QStringLiteral("deck-"), [this](const QString& id, int step) {
    apply([id, step](const SlideDeck& d) { return d.move(id, step); });
  });

  auto* divider = new QFrame;
  divider->setFixedHeight(1);
  divider->setObjectName(QStringLiteral("deck-divider"));

  formHeading_ = qorPlainLabel(QString(), QorType::headingStyle(), QStringLiteral("deck-form-heading"));

  titleField_ = new QLineEdit;
  titleField_->setObjectName(QStringLiteral("deck-note-title"));
  titleField_->setAccessibleName(QStringLiteral("Title"));
  keepWithin(titleField_, SlideDeck::kTitleLimit);
  auto* titleLabel = new QorTextLine(QStringLiteral("Title"));
  titleLabel->setTextFont(QorType::font(12, 600));
  titleLabel->setColor(&QorColors::textSecondary);
  // Label and field share one widget, so that refreshForm can hide both together in caption mode.
  titleBlock_ = Column{gap(QorSpace::s4), titleLabel, titleField_}.widget();

  textLabel_ = new QorTextLine;
  textLabel_->setTextFont(QorType::font(12, 600));
  textLabel_->setColor(&QorColors::textSecondary);
  textField_ = new QPlainTextEdit;
  textField_->setObjectName(QStringLiteral("deck-note-text"));
  // Tab moves on to the next control instead of typing a tab into the text.
  textField_->setTabChangesFocus(true);
  connect(textField_, &QPlainTextEdit::textChanged, this, [this] {
    // The limit is looked up at each change, because this one field holds captions and note texts
    // in turn.
    const int limit = mode() == Mode::caption ? SlideDeck::kCaptionLimit : SlideDeck::kNoteLimit;
    const QString text = textField_->toPlainText();
    if (text.size() > limit) {
      // The field holds no more than the deck keeps, cut at whole characters.
      QSignalBlocker block(textField_);
      // Read before setPlainText, which puts the cursor back at the start. With signals blocked
      // the cut does not call this handler again, so fitText below runs once, on the text as it
      // ends up.
      const int cursor = textField_->textCursor().position();
      const QString cut = slide_text::cut(text, limit);
      textField_->setPlainText(cut);
      QTextCursor c = textField_->textCursor();
      c.setPosition(std::min<int>(cursor, int(cut.size())));
      textField_->setTextCursor(c);
    }
    fitText();
  });
  textHelper_ = qorFlowLabel(QString(), QorType::captionStyle(QorColors::textMuted(), 400),
                             QStringLiteral("deck-note-helper"));

  save_ = qorButton(QString(), QStringLiteral("deck-note-save"), QorButtonKind::filled);
  save_->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  connect(save_, &QPushButton::clicked, this, [this] { saveNote(); });

  QLabel* heading =
      qorPlainLabel(QStringLiteral("Slides on the TV"), QorType::headingStyle(), QStringLiteral("deck-heading"));
  QLabel* intro =
      qorFlowLabel(QStringLiteral("Switch slides on or off and change their order. Riders see them when you present."),
                   QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("deck-intro"));
  Column{padding(kMargin),
         gap(QorSpace::s12),
         heading,
         intro,
         list_,
         divider,
         formHeading_,
         titleBlock_,
         Column{gap(QorSpace::s4), textLabel_, textField_, textHelper_},
         Row{Stretch{}, save_}}
      .into(this);

  // Colours are read from the palette when it changes, not kept from the build.
  auto paintDivider = [this, divider, heading, intro] {
    QPalette pal = divider->palette();
    pal.setColor(QPalette::Window, QorColors::border());
    // A frame without a shape paints nothing of its own. The visible line is the widget's
    // background, filled with the Window colour set above.
    divider->setAutoFillBackground(true);
    divider->setPalette(pal);
    QorType::headingStyle().applyTo(heading);
    QorType::headingStyle().applyTo(formHeading_);
    QorType::bodyStyle(QorColors::textSecondary()).applyTo(intro);
    QorType::captionStyle(QorColors::textMuted(), 400).applyTo(textHelper_);
  };
  paintDivider();
  // The rows are built again as well, because the accent colour of a caption icon is fixed when
  // its row is made. With `this` as the context the connection ends with the editor.
  connect(&qorThemeChanges(), &Notifier::changed, this, [this, paintDivider] {
    paintDivider();
    rebuildList();
  });

  // Both calls use widgets created above, so they have to stay at the end of the constructor.
  rebuildList();
  refreshForm();
}

// The builder owns the deck and both callbacks, so it does not depend on the caller's objects when
// the sheet runs it. It hands copies to the editor and keeps its own.
AdaptiveSheet* SlideDeckEditor::show(QWidget* context, SlideDeck deck, CurrentDeck currentDeck, Changed onChanged) {
  AdaptiveSheet::Builder builder = [deck = std::move(deck), currentDeck = std::move(currentDeck),
                                    onChanged = std::move(onChanged)](AdaptiveSheet*) -> QWidget* {
    auto* scroll = new DeckScroll;
    scroll->setObjectName(QStringLiteral("slide-deck-scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* editor = new SlideDeckEditor(deck, currentDeck, onChanged);
    scroll->setWidget(editor);
    // The sheet's own surface shows through (setWidget turns filling on).
    editor->setAutoFillBackground(false);
    return scroll;
  };
  AdaptiveSheetOptions options;
  // DeckScroll already does the scrolling, so the sheet's own is turned off.
  options.scrollable = false;
  return AdaptiveSheet::show(context, std::move(builder), std::move(options));
}

// An equal deck returns early, so a listener that hands back the deck it was just given causes no
// second rebuild. Text being typed survives, since refreshForm changes headings and labels but not
// what the two fields hold.
void SlideDeckEditor::setDeck(const SlideDeck& deck) {
  if (deck == deck_) return;
  deck_ = deck;
  rebuildList();
  refreshForm();
}

// editCaption and editNote each clear the other's id, so at most one is set. With neither set the
// form adds a new note.
SlideDeckEditor::Mode SlideDeckEditor::mode() const {
  if (captionSlide_) return Mode::caption;
  if (editingNote_) return Mode::edit;
  return Mode::add;
}

// `change` takes the base deck and returns a new one. It should name its slide by id and not by
// position, because the base may differ from the rows on screen.
void SlideDeckEditor::apply(const std::function<SlideDeck(const SlideDeck&)>& change) {
  // The room's deck now, so that what happened to it meanwhile stays.
  set(change(currentDeck_ ? currentDeck_() : deck_));
}

// The order matters: the form is settled before refreshForm reads the mode, and the report goes
// out last, when deck_ and the widgets already agree. A listener may then call setDeck with the
// same deck and nothing more happens.
void SlideDeckEditor::set(SlideDeck deck) {
  deck_ = std::move(deck);
  if (editingNote_) {
    // The note the form edits is gone: the form goes back to adding one
    // rather than offering a save that would change nothing.
    const auto& slides = deck_.slides();
    const bool still = std::any_of(slides.begin(), slides.end(), [this](const BriefingSlide& s) {
      return s.id == *editingNote_ && s.kind == SlideKind::note;
    });
    if (!still) endForm();
  }
  rebuildList();
  refreshForm();
  if (onChanged_) onChanged_(deck_);
}

void SlideDeckEditor::rebuildList() {
  std::vector<QorReorderList::Row> rows;
  for (const BriefingSlide& slide : deck_.slides()) {
    QorReorderList::Row row;
    row.id = slide.id;
    auto* label = new QorTextLine(slide.label());
    label->setObjectName(QStringLiteral("deck-label-") + slide.id);
    label->setTextFont(QorType::font(14, 400));
    label->setColor(slide.on ? &QorColors::textPrimary : &QorColors::textMuted);
    row.leading = label;
    // The handlers below run long after this loop, so they capture their own copy of the id and
    // not the reference to the slide.
    const QString id = slide.id;
    if (slide.kind != SlideKind::note) {
      if (slide.kind != SlideKind::board) {
        const bool captioned = hasCaption(slide);
        // The accent colour marks slides that already have a line; the others get the icon's
        // default colour.
        row.trailing.push_back(TapTarget::icon(
            icon::editNote, [this, id] { editCaption(id); },
            captioned ? QStringLiteral("Edit your line") : QStringLiteral("Add your line to this slide"),
            captioned ? std::optional<QColor>(QorColors::accent()) : std::nullopt,
            QStringLiteral("deck-caption-") + id));
      } else {
        // The board has no line of its own; its switch stays in the column.
        auto* gap = new QWidget;
        gap->setFixedSize(QorSize::tapTarget, QorSize::tapTarget);
        row.trailing.push_back(gap);
      }
      auto* on = new QorSwitch;
      on->setObjectName(QStringLiteral("deck-on-") + id);
      on->setChecked(slide.on);
      on->setAccessibleName(slide.label());
      // Connected after setChecked, so building the row is not taken for a change. The handler
      // passes the state the user chose rather than asking for a flip, so the result does not
      // depend on what the room's deck held before.
      connect(on, &QorSwitch::clicked, this, [this, id](bool checked) {
        apply([id, checked](const SlideDeck& d) { return d.toggle(id, checked); });
      });
      row.trailing.push_back(on);
    } else {
      // Note slides get edit and remove buttons in place of the caption button and the switch.
      row.trailing.push_back(TapTarget::icon(
          icon::edit, [this, id] { editNote(id); }, QStringLiteral("Edit note"), std::nullopt,
          QStringLiteral("deck-edit-") + id));
      row.trailing.push_back(TapTarget::icon(
          icon::deleteOutline, [this, id] { apply([id](const SlideDeck& d) { return d.removeNote(id); }); },
          QStringLiteral("Remove note"), std::nullopt, QStringLiteral("deck-remove-") + id));
    }
    rows.push_back(std::move(row));
  }
  list_->setRows(std::move(rows));
}

void SlideDeckEditor::refreshForm() {
  const Mode m = mode();
  switch (m) {
    case Mode::caption: {
      QString label;
      for (const BriefingSlide& s : deck_.slides())
        if (s.id == *captionSlide_) {
          label = s.label();
          break;
        }
      formHeading_->setText(QStringLiteral("Your line on \"") + label + QStringLiteral("\""));
      break;
    }
    case Mode::edit: formHeading_->setText(QStringLiteral("Edit the note")); break;
    case Mode::add: formHeading_->setText(QStringLiteral("Add a note slide")); break;
  }
  titleBlock_->setVisible(m != Mode::caption);
  textLabel_->setText(m == Mode::caption ? kCaptionLabel : QStringLiteral("Text"));
  textField_->setAccessibleName(textLabel_->text());
  textHelper_->setText(m == Mode::caption ? kCaptionHelper : kNoteHelper);
  save_->setText(m == Mode::caption ? QStringLiteral("Save line")
                 : m == Mode::edit  ? QStringLiteral("Save note")
                                    : QStringLiteral("Add note"));
  // The allowed number of lines depends on the mode, so the height has to be worked out again even
  // when the text is unchanged.
  fitText();
}

// Makes the text field grow with its content between two bounds: 1 to 3 lines for a caption, 3 to
// 8 for a note. A note of 5 lines gets 5 line heights; one of 12 is held at 8 and scrolls.
void SlideDeckEditor::fitText() {
  const bool caption = mode() == Mode::caption;
  const int minLines = caption ? 1 : 3;
  const int maxLines = caption ? 3 : 8;
  // The document of a plain text edit measures its height in lines.
  const int lines = std::clamp(int(textField_->document()->size().height()), minLines, maxLines);
  const int line = QFontMetrics(textField_->font()).lineSpacing();
  // Everything in the field's height that is not text: the frame and document margin at top and
  // bottom, plus a little spare room.
  const int frame = 2 * textField_->frameWidth() + int(2 * textField_->document()->documentMargin()) + QorSpace::s8;
  textField_->setFixedHeight(lines * line + frame);
  // Below the maximum the field is as tall as its text and needs no bar. At the maximum Qt shows
  // one only if the text really overflows.
  textField_->setVerticalScrollBarPolicy(lines >= maxLines ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

// Opens the form for a slide's line; the deck itself does not change until saveNote.
void SlideDeckEditor::editCaption(const QString& id) {
  captionSlide_ = id;
  editingNote_.reset();
  // The title is hidden in this mode, but a leftover one would show up again when the form returns
  // to adding a note.
  titleField_->clear();
  QString caption;
  for (const BriefingSlide& s : deck_.slides())
    if (s.id == id) {
      caption = s.note.value_or(QString());
      break;
    }
  // The caption mode's limit holds before the text is put in.
  refreshForm();
  textField_->setPlainText(caption);
  refreshForm();
}

// The ids are switched before the fields are filled, because the text field's change handler asks
// mode() for its limit. With captionSlide_ still set, the note's text would be held to the caption
// limit.
void SlideDeckEditor::editNote(const QString& id) {
  editingNote_ = id;
  captionSlide_.reset();
  QString title, text;
  for (const BriefingSlide& s : deck_.slides())
    if (s.id == id) {
      title = s.title.value_or(QString());
      text = s.note.value_or(QString());
      break;
    }
  refreshForm();
  titleField_->setText(title);
  textField_->setPlainText(text);
}

// Returns the form to adding a note, with empty fields. It does not redraw the headings; set calls
// refreshForm after it.
void SlideDeckEditor::endForm() {
  captionSlide_.reset();
  editingNote_.reset();
  titleField_->clear();
  textField_->clear();
}

// Both texts are copied out first, because endForm empties the fields.
void SlideDeckEditor::saveNote() {
  const QString title = titleField_->text();
  const QString text = textField_->toPlainText();
  // A copy of the id, since endForm resets captionSlide_. An empty text is passed on too, as that
  // is how a line is removed.
  if (const std::optional<QString> slide = captionSlide_) {
    endForm();
    apply([id = *slide, text](const SlideDeck& d) { return d.setCaption(id, text); });
    return;
  }
  // A note needs a title or a text; one of them is enough. With both blank nothing happens and the
  // form stays as it is, also when an existing note is being edited.
  if (slide_text::trimmed(title).isEmpty() && slide_text::trimmed(text).isEmpty()) return;
  const std::optional<QString> note = editingNote_;
  // The form is closed before the deck changes, so the refresh inside set already shows it ready
  // for the next note.
  endForm();
  if (note)
    apply([id = *note, title, text](const SlideDeck& d) { return d.editNote(id, title, text); });
  else
    apply([title, text](const SlideDeck& d) { return d.addNote(title, text); });
}

}  // namespace qor
