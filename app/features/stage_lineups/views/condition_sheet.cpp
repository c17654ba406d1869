/*
 * Lets staff pick one condition word for a rider, add notes and send both to the backend. value_
 * holds the word and saving_ the progress; choose and save change them and then call applyState,
 * which redraws the chips and locks or unlocks the controls. A successful save closes the modal
 * with true, and a failed one shows the error and leaves the input in place. As the sheet may be
 * destroyed during the request, save reaches it through a QPointer that it tests again after
 * waiting.
 */
#include "app/features/stage_lineups/views/condition_sheet.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/overlay/write_in_flight.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/features/stage_lineups/views/availability_look.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/layout/see_through_scroll.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>

namespace qor {

namespace {

// Tells whether a word has a chip. The stored condition is free text, so it may be one that has
// none.
bool isOffered(const QString& word) {
  for (const char* w : kConditionWords)
    if (word == QLatin1String(w)) return true;
  return false;
}

}  // namespace

ConditionSheet::ConditionSheet(QorModal* modal, QString teamId, MatrixRider rider, QWidget* parent)
    : QWidget(parent), modal_(modal), teamId_(std::move(teamId)), rider_(std::move(rider)) {
  using namespace ui;
  setObjectName(QStringLiteral("condition-sheet"));
  // A stored word the sheet does not offer stays the value (and is sent
  // again) until a chip is chosen; no chip shows it selected.
  value_ = rider_.condition.value_or(QStringLiteral("available"));

  std::vector<Item> chips;
  for (const char* w : kConditionWords) {
    const QString word = QString::fromLatin1(w);
    auto* chip = new QPushButton(conditionLabel(word));
    // The object name is more than a key: applyState cuts the word back out of it, so the prefix
    // must be the same in both places.
    chip->setObjectName(QStringLiteral("condition-") + word);
    chip->setCheckable(true);
    chip->setMinimumSize(QorSize::tapTarget * 2, QorSize::tapTarget);
    connect(chip, &QPushButton::clicked, this, [this, word] { choose(word); });
    chips_.append(chip);
    chips.push_back(chip);
  }
  notes_ = new QPlainTextEdit;
  notes_->setObjectName(QStringLiteral("condition-notes"));
  notes_->setPlaceholderText(QStringLiteral("Notes (team only)"));
  notes_->setAccessibleName(QStringLiteral("Notes (team only)"));
  notes_->setPlainText(rider_.conditionNotes.value_or(QString()));
  notes_->setFixedHeight(QorSize::tapTarget * 2);
  counter_ =
      qorPlainLabel(QString(), QorType::captionStyle(QorColors::textMuted()), QStringLiteral("condition-notes-count"));
  counter_->setAlignment(Qt::AlignRight);
  // Text over the limit is cut, which fires this signal again; the nested call updates the counter
  // and the outer one returns. From 1200 pasted characters the first 1000 stay and the counter
  // reads "1000/1000". setPlainText resets the cursor, so it is moved to the end again.
  connect(notes_, &QPlainTextEdit::textChanged, this, [this] {
    const QString text = notes_->toPlainText();
    if (text.size() > kMaxNotes) {
      notes_->setPlainText(text.left(kMaxNotes));
      notes_->moveCursor(QTextCursor::End);
      return;
    }
    counter_->setText(QString::number(text.size()) + u'/' + QString::number(kMaxNotes));
  });
  // The stored notes were set before the signal was connected, so the counter needs its first
  // value here.
  counter_->setText(QString::number(notes_->toPlainText().size()) + u'/' + QString::number(kMaxNotes));
  error_ = qorPlainLabel(QString(), QorType::bodyStyle(QorColors::error()), QStringLiteral("condition-error"));
  error_->hide();
  save_ = new QPushButton(QStringLiteral("Save"));
  save_->setObjectName(QStringLiteral("condition-save"));
  qorSetButtonKind(save_, QorButtonKind::filled);
  save_->setMinimumSize(88, QorSize::tapTarget);
  // The save runs detached and gets a QPointer, because it can still be waiting when the sheet is
  // destroyed.
  connect(save_, &QPushButton::clicked, this, [this] { startDetached(save(QPointer<ConditionSheet>(this))); });

  auto* caption = qorPlainLabel(QStringLiteral("Notes (team only)"), QorType::captionStyle(QorColors::textMuted()));
  Column{padding(QorSpace::s24, QorSpace::s16),
         gap(QorSpace::s12),
         qorPlainLabel(rider_.name + QStringLiteral(" — condition"), QorType::headingStyle(QorColors::textPrimary()),
                       QStringLiteral("condition-title")),
         qorPlainLabel(QStringLiteral("Injured or unavailable overrides the rider's own answers: they are not picked "
                                      "unless the staff override it. Only your team sees this."),
                       QorType::bodyStyle(QorColors::textSecondary())),
         Wrap{gap(QorSpace::s8, QorSpace::s8), chips},
         Column{gap(QorSpace::s4), caption, notes_, counter_},
         error_,
         Row{Stretch{}, save_}}
      .into(this);
  applyState();
}

// A click toggles a checkable chip before this runs. Calling applyState even for the word already
// chosen sets the chip back to checked, so one cannot be deselected by clicking it twice.
void ConditionSheet::choose(const QString& word) {
  if (saving_) return;
  value_ = word;
  applyState();
}

void ConditionSheet::applyState() {
  for (QPushButton* chip : std::as_const(chips_)) {
    // Drops the ten characters of the prefix: "condition-injured" gives "injured".
    const QString word = chip->objectName().mid(QStringLiteral("condition-").size());
    chip->setChecked(isOffered(value_) && word == value_);
    qorSetButtonKind(chip, chip->isChecked() ? QorButtonKind::filled : QorButtonKind::outlined);
    chip->setEnabled(!saving_);
  }
  notes_->setReadOnly(saving_);
  // Unlike an answer, the condition always has a value, "available" if none was stored, so Save
  // only waits for a running write.
  save_->setEnabled(!saving_);
}

QCoro::Task<> ConditionSheet::save(QPointer<ConditionSheet> self) {
  // A second click during a save ends here, so one condition is not sent twice at the same time.
  if (!self || self->saving_) co_return;
  // Has to come before applyState, which locks the chips, the notes and Save according to saving_.
  WriteInFlight write(self, &self->saving_);
  self->error_->hide();
  self->applyState();
  // The values are copied into the coroutine's frame before the wait, so the request does not rely
  // on a sheet that may vanish meanwhile.
  const QString teamId = self->teamId_;
  const QString riderId = self->rider_.riderId;
  const QString word = self->value_;
  // Emptied notes are sent as an empty text and not left out. Notes go along with every word,
  // "available" included.
  const QString notes = self->notes_->toPlainText().trimmed();
  // Only the failure is of interest: a null pointer means that the backend took the condition.
  const std::exception_ptr failure =
      (co_await settle(SupabaseStageLineupApi::setCondition(teamId, riderId, word, notes))).failure;
  // The sheet went away during the request, so there is nothing left to close or to show an error
  // on.
  if (!self) co_return;
  if (!failure) {
    write.succeeded();
    // Saved: the sheet closes with it, whatever tries to close it next.
    if (self->modal_) self->modal_->close(QVariant(true));
    Q_EMIT self->saveSettled();
    co_return;
  }
  // Ends the write first, so that applyState below finds saving_ cleared and unlocks the controls
  // for another try.
  write.end();
  self->error_->setText(friendlyErrorText(failure));
  self->error_->show();
  self->applyState();
  Q_EMIT self->saveSettled();
}

QCoro::Task<std::optional<bool>> showConditionSheet(QWidget* context, MatrixRider rider, QString teamId) {
  // Copies of the rider and the team id travel with the builder, so it does not refer back to this
  // function's parameters.
  QorModal::Builder builder = [rider, teamId](QorModal& modal) -> QWidget* {
    auto* scroll = ui::seeThroughScroll(new ConditionSheet(&modal, teamId, rider));
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return scroll;
  };
  co_return co_await showQorSheet<bool>(context, std::move(builder), true);
}

}  // namespace qor
