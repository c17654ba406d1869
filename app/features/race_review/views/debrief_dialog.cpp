/*
 * Lets staff edit a debrief's note and verdict and save them once. The edits live in the text
 * field and in `met_`; `applyState` redraws the controls from these and the two flags `saving_`
 * and `sent_`, so a change to any of them must be followed by a call to it. Saving runs as a
 * detached coroutine that may outlive the widget, which is why it holds a guarded pointer and
 * checks it after each wait. Success closes the modal with the saved debrief, while a failure
 * shows its text and opens the controls again.
 */
#include "app/features/race_review/views/debrief_dialog.h"

#include "app/core/errors/error_texts.h"
#include "app/core/feature/live_card_slots.h"
#include "app/core/feedback/broadcast/qor_result_pill.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/moments/qor_moments.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/overlay/write_in_flight.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/features/race_review/models/code_point_limit.h"
#include "app/features/race_review/services/race_review_service.h"
#include "app/features/race_review/views/review_text.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/motion/motion.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace qor {

namespace {

// Counted in code points, not in QString's UTF-16 units: a character outside the basic plane takes
// two units but counts once.
constexpr qsizetype kNoteLimit = 1000;

QPushButton* button(const QString& text, const QString& key, QorButtonKind kind) {
  auto* b = new QPushButton(text);
  b->setObjectName(key);
  qorSetButtonKind(b, kind);
  b->setMinimumSize(44, 44);
  return b;
}

struct Choice {
  std::optional<QString> value;
  const char* label;
  const char* key;
};

// The order matters: `applyState` pairs `chips_[i]` with `kChoices[i]`, and the constructor
// appends the chips in this order.
const Choice kChoices[] = {{QStringLiteral("yes"), "Met", "debrief-met-yes"},
                           {QStringLiteral("partly"), "Partly", "debrief-met-partly"},
                           {QStringLiteral("no"), "Missed", "debrief-met-no"},
                           {std::nullopt, "Not judged", "debrief-met-none"}};

}  // namespace

DebriefDialog::DebriefDialog(QorModal& modal, RaceReview review) : modal_(modal), review_(std::move(review)) {
  setObjectName(QStringLiteral("debrief-dialog"));
  setMinimumWidth(360);
  setMaximumWidth(560);
  if (review_.debrief) met_ = review_.debrief->objectiveMet;
  // A stored verdict that no chip stands for is dropped, so the dialog opens on "Not judged" and
  // saving from there sends no verdict.
  if (met_ && *met_ != u"yes" && *met_ != u"partly" && *met_ != u"no") met_.reset();
  using namespace ui;

  auto* title = reviewText(QStringLiteral("Debrief · ") + review_.stage.title(), QorType::headingStyle().font,
                           &QorColors::textPrimary);
  auto* label =
      reviewText(QStringLiteral("What did the team learn?"), QorType::font(12, 600), &QorColors::textSecondary);
  note_ = new QPlainTextEdit;
  note_->setObjectName(QStringLiteral("debrief-note"));
  note_->setPlaceholderText(QStringLiteral("What worked, what did not, what to change next time"));
  note_->setPlainText(review_.debrief ? limitCodePoints(review_.debrief->note.value_or(QString()), kNoteLimit)
                                      : QString());
  const int line = note_->fontMetrics().lineSpacing();
  // Between three and six lines of text plus 16 pixels: with a line spacing of 18 that is 70 to
  // 124 pixels.
  note_->setMinimumHeight(line * 3 + 16);
  note_->setMaximumHeight(line * 6 + 16);
  // Connected only after the first text is set. `setPlainText` emits `textChanged`, and
  // `noteEdited` leads to `applyState`, which uses the counter and buttons that are still null at
  // this point.
  connect(note_, &QPlainTextEdit::textChanged, this, [this] { noteEdited(); });
  counter_ = reviewText(QString(), QorType::font(11), &QorColors::textMuted, QStringLiteral("debrief-counter"));
  counter_->setAlignment(Qt::AlignRight);

  const QString caption = review_.objective ? QStringLiteral("OBJECTIVE MET? · ") + review_.objective->objective
                                            : QStringLiteral("OBJECTIVE MET?");
  auto* objective = reviewText(caption, QorType::font(11, 700), &QorColors::textSecondary);
  std::vector<Item> chips;
  for (const Choice& c : kChoices) {
    auto* chip = button(QString::fromUtf8(c.label), QString::fromLatin1(c.key), QorButtonKind::outlined);
    chip->setCheckable(true);
    const std::optional<QString> value = c.value;
    // The handler captures its own copy of the verdict, so it does not depend on the loop
    // variable.
    connect(chip, &QPushButton::clicked, this, [this, value] { choose(value); });
    chips_.append(chip);
    chips.push_back(Item(chip));
  }
  error_ = reviewText(QString(), QorType::font(12, 600), &QorColors::error, QStringLiteral("debrief-error"));
  error_->hide();

  cancel_ = button(QStringLiteral("Cancel"), QStringLiteral("debrief-cancel"), QorButtonKind::text);
  connect(cancel_, &QPushButton::clicked, this, [this] {
    // Closes without a value, which is how the caller learns that nothing was saved.
    if (!saving_) modal_.close();
  });
  save_ = button(QStringLiteral("Save"), QStringLiteral("debrief-save"), QorButtonKind::filled);
  connect(save_, &QPushButton::clicked, this, [this] { save(); });
  sentPill_ = new QorResultPill(QStringLiteral("Sent"));
  sentPill_->setObjectName(QStringLiteral("debrief-sent"));
  sentPill_->hide();

  // The team's live numbers of the stage, beside the verdict they inform; nothing without them.
  QWidget* live = LiveCardSlots::instance().summaryCard(
      LiveSummaryCardRequest{.mine = false, .raceKind = QStringLiteral("stage"), .raceId = review_.stage.stageId});

  Column{padding(QorSpace::s24),
         gap(QorSpace::s8),
         title,
         label,
         note_,
         counter_,
         objective,
         Wrap{gap(QorSpace::s8), std::move(chips)},
         when(live != nullptr, Item(live)),
         error_,
         Row{gap(QorSpace::s8), Stretch{}, cancel_, save_, sentPill_}}
      .into(this);
  // Needs every control above to exist; it gives the counter, the chips and the buttons their
  // first state.
  applyState();
}

void DebriefDialog::noteEdited() {
  const QString text = note_->toPlainText();
  const QString limited = limitCodePoints(text, kNoteLimit);
  if (limited != text) {
    // Without the blocker, setting the shortened text would emit `textChanged` and enter this
    // method again. A pasted text of 1200 code points is cut to 1000 here, and `applyState` below
    // then shows "1000/1000".
    const QSignalBlocker block(note_);
    note_->setPlainText(limited);
    note_->moveCursor(QTextCursor::End);  // the caret goes to the end of what was kept
  }
  applyState();
}

void DebriefDialog::choose(std::optional<QString> verdict) {
  if (saving_) return;
  met_ = std::move(verdict);
  // Needed even when the verdict is unchanged: a click on the chosen chip has just unchecked it,
  // since the chips are checkable, and this checks it again.
  applyState();
}

void DebriefDialog::applyState() {
  counter_->setText(QString::number(codePointCount(note_->toPlainText())) + QStringLiteral("/") +
                    QString::number(kNoteLimit));
  const bool busy = saving_ || sent_;
  note_->setReadOnly(busy);
  note_->setEnabled(!busy);
  for (qsizetype i = 0; i < chips_.size(); ++i) {
    // Two empty optionals compare equal, so "Not judged" is the selected chip when there is no
    // verdict.
    const bool selected = kChoices[i].value == met_;
    chips_[i]->setChecked(selected);
    qorSetButtonKind(chips_[i], selected ? QorButtonKind::filled : QorButtonKind::outlined);
    chips_[i]->setEnabled(!busy);
  }
  cancel_->setEnabled(!busy);
  save_->setEnabled(!busy);
  save_->setVisible(!sent_);
  sentPill_->setVisible(sent_);
}

void DebriefDialog::save() {
  // Ignores a second call while a save runs or after one has succeeded, so one debrief is not
  // stored twice from here.
  if (saving_ || sent_) return;
  // Everything the request needs is copied now, with blanks trimmed off both ends of the note, so
  // the coroutine does not read the widget for it later.
  startDetached(runSave(QPointer<DebriefDialog>(this), note_->toPlainText().trimmed(), met_, review_.stage.stageId,
                        review_.teamId));
}

// Static and without `this`: the coroutine goes on when the dialog is destroyed, and `self` then
// turns null.
QCoro::Task<> DebriefDialog::runSave(QPointer<DebriefDialog> self, QString note, std::optional<QString> met,
                                     QString stageId, QString teamId) {
  // Not dismissible until the dialog closes with the outcome.
  WriteInFlight write(self, &self->saving_);
  self->error_->hide();
  // Comes after `write`, which was handed `saving_`: the flag is what turns the controls off here.
  self->applyState();
  // The failure comes back as a value, so the check that the dialog still exists comes before
  // either outcome touches it.
  Settled<Debrief> sent = co_await settle(RaceReviewApi::instance().saveDebrief(note, met, stageId, teamId));
  if (!self) co_return;
  if (sent.failure) {
    // The write ends before `applyState`, which would otherwise still find the dialog busy and
    // leave the controls off for the next try.
    write.end();
    self->error_->setText(QStringLiteral("Could not save the debrief: ") + friendlyErrorText(sent.failure));
    self->error_->show();
    self->applyState();
    co_return;
  }
  const Debrief saved = std::move(*sent.value);
  // From here on the controls stay off through `sent_`, and the "Sent" pill takes the place of the
  // Save button.
  self->sent_ = true;
  self->applyState();
  QorMoments::fire(self, moment::debriefSent, QStringLiteral("Debrief sent"));
  // Keeps the pill in view for a quarter of a second, or skips the wait where motion is off. The
  // dialog may go during the wait, hence the second check.
  if (qorAnimate(self)) co_await delay(std::chrono::milliseconds(250));
  if (!self) co_return;
  // Still held: nothing but this close ends the dialog now, and it carries the save.
  self->modal_.close(QVariant::fromValue(saved));
  write.succeeded();
}

QCoro::Task<std::optional<Debrief>> DebriefDialog::show(QWidget* context, RaceReview review) {
  return showQorDialog<Debrief>(context, [review](QorModal& modal) { return new DebriefDialog(modal, review); });
}

}  // namespace qor
