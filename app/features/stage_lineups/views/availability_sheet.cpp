/*
 * Lets a rider choose an answer and a note, writes them to the backend and hands the resulting
 * status to whoever opened the sheet. The state lives in chosen_ and saving_; choose and save
 * change it, and applyState then carries it over to the widgets, so each change must be followed
 * by that call. save passes the input to sendAvailabilityAnswer, which writes first and re-reads
 * second, and closes the modal with the result. The sheet can be destroyed while a request is
 * running, so save holds it through a QPointer and checks that again after waiting.
 */
#include "app/features/stage_lineups/views/availability_sheet.h"

#include "app/core/errors/error_texts.h"
#include "app/core/league/league_cache.h"
#include "app/core/lineups/stage_lineup_api.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/overlay/write_in_flight.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/features/stage_lineups/views/answer_button.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/layout/see_through_scroll.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>

namespace qor {

namespace {

// The answers a rider can give. Should the stored answer be a different one, no button shows as
// chosen, yet chosen_ holds it and Save sends it again.
constexpr StageAvailability kOffered[] = {StageAvailability::yes, StageAvailability::maybe, StageAvailability::no};

}  // namespace

// The arguments that own data are taken by value, so they live in the coroutine's frame across the
// waits. The area is a bare pointer and has to outlive the call, as a string literal does.
QCoro::Task<MyStageStatus> sendAvailabilityAnswer(MyStageStatus current, std::optional<StageAvailability> answer,
                                                  std::optional<QString> note, const char* area) {
  const QString stageId = current.stageId;
  // A throw here leaves the function at once, so after a failed write neither the cache is
  // invalidated nor the status read again.
  co_await SupabaseStageLineupApi::setAvailability(stageId, answer, note);
  // Saved: every board that shows the answer reads it again.
  LeagueCache::instance().invalidateHomeBoard();
  std::optional<MyStageStatus> fresh;
  // From here on the answer is stored, so an error must not reach the caller, who would report the
  // save itself as failed.
  try {
    fresh = co_await SupabaseStageLineupApi::myStatus(stageId);
  } catch (...) {
    qor::log(QString::fromLatin1(area),
             QStringLiteral("answer saved, re-read failed: ") + errorText(std::current_exception()));
  }
  if (fresh) co_return *fresh;
  // Builds the status from what was sent. A cleared answer takes a form of its own, with true as
  // the second argument and no note.
  co_return answer ? current.copyWith(answer, false, note) : current.copyWith(std::nullopt, true);
}

AvailabilitySheet::AvailabilitySheet(QorModal* modal, MyStageStatus status, std::optional<QString> stageLabel,
                                     QWidget* parent)
    : QWidget(parent), modal_(modal), status_(std::move(status)) {
  using namespace ui;
  setObjectName(QStringLiteral("availability-sheet"));
  // Starting from the stored answer leaves Save enabled at once, so a rider can change just the
  // note.
  chosen_ = status_.availability;
  std::vector<Item> buttons;
  for (StageAvailability a : kOffered) {
    auto* button = new AnswerButton(a, chosen_ == a, [this, a] { choose(a); });
    button->setObjectName(QStringLiteral("sheet-availability-") + stageAvailabilityWire(a));
    answers_.append(button);
    buttons.push_back(button);
  }
  note_ = new QPlainTextEdit;
  note_->setObjectName(QStringLiteral("sheet-availability-note"));
  note_->setAccessibleName(QStringLiteral("Note for your team (optional)"));
  note_->setPlaceholderText(QStringLiteral("e.g. \"Back from holiday Tuesday — can race\""));
  note_->setPlainText(status_.note.value_or(QString()));
  note_->setFixedHeight(QorSize::tapTarget * 2);
  counter_ = qorPlainLabel(QString(), QorType::captionStyle(QorColors::textMuted()),
                           QStringLiteral("sheet-availability-note-count"));
  counter_->setAlignment(Qt::AlignRight);
  // Cutting the text fires textChanged again, and that nested call writes the counter, so the
  // outer one returns. Pasting 300 characters leaves the first 280 and "280/280". The cursor is
  // moved because setPlainText puts it back at the start.
  auto count = [this] {
    const QString text = note_->toPlainText();
    if (text.size() > kMaxNote) {
      note_->setPlainText(text.left(kMaxNote));
      note_->moveCursor(QTextCursor::End);
      return;
    }
    counter_->setText(QString::number(text.size()) + u'/' + QString::number(kMaxNote));
  };
  connect(note_, &QPlainTextEdit::textChanged, this, count);
  // The stored note was set before the signal was connected, so the first count has to be made by
  // hand.
  count();
  error_ = qorPlainLabel(QString(), QorType::bodyStyle(QorColors::error()), QStringLiteral("sheet-availability-error"));
  error_->hide();
  std::vector<Item> actions{Stretch{}};
  // Only an answer that exists can be cleared. Otherwise clear_ stays null, which is why
  // applyState tests it.
  if (status_.availability) {
    clear_ = new QPushButton(QStringLiteral("Clear my answer"));
    clear_->setObjectName(QStringLiteral("sheet-availability-clear"));
    qorSetButtonKind(clear_, QorButtonKind::text);
    clear_->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
    connect(clear_, &QPushButton::clicked, this,
            [this] { startDetached(save(QPointer<AvailabilitySheet>(this), true)); });
    actions.push_back(clear_);
  }
  save_ = new QPushButton(QStringLiteral("Save"));
  save_->setObjectName(QStringLiteral("sheet-availability-save"));
  qorSetButtonKind(save_, QorButtonKind::filled);
  save_->setMinimumSize(88, QorSize::tapTarget);
  connect(save_, &QPushButton::clicked, this,
          [this] { startDetached(save(QPointer<AvailabilitySheet>(this), false)); });
  actions.push_back(save_);

  QString team = QStringLiteral("Your team");
  if (status_.teamName) team += QStringLiteral(" (") + *status_.teamName + u')';
  Column{padding(QorSpace::s24, QorSpace::s16),
         gap(QorSpace::s12),
         qorPlainLabel(stageLabel.value_or(QStringLiteral("This stage")) + QStringLiteral(" — are you racing?"),
                       QorType::headingStyle(QorColors::textPrimary()), QStringLiteral("sheet-availability-title")),
         qorPlainLabel(team + QStringLiteral(" sees your answer and the note; nobody else does."),
                       QorType::bodyStyle(QorColors::textSecondary())),
         Wrap{gap(QorSpace::s8, QorSpace::s8), buttons},
         Column{gap(QorSpace::s4),
                qorPlainLabel(QStringLiteral("Note for your team (optional)"),
                              QorType::captionStyle(QorColors::textMuted())),
                note_, counter_},
         error_,
         Row{gap(QorSpace::s8), actions}}
      .into(this);
  // Comes last because it touches the buttons, the note and save_, which must all exist by now.
  applyState();
}

void AvailabilitySheet::choose(StageAvailability answer) {
  if (saving_) return;
  chosen_ = answer;  // a tap on the chosen answer keeps it chosen
  applyState();
}

void AvailabilitySheet::applyState() {
  for (AnswerButton* b : std::as_const(answers_)) {
    b->setChecked(chosen_ == b->answer());
    b->setEnabled(!saving_);
    b->update();
  }
  note_->setReadOnly(saving_);
  if (clear_) clear_->setEnabled(!saving_);
  // Saving needs an answer, while clearing does not, so clear_ above depends on saving_ alone.
  save_->setEnabled(!saving_ && chosen_.has_value());
}

// Static, with the sheet passed as a QPointer, so that the coroutine can find out that the sheet
// is gone instead of using a dangling this.
QCoro::Task<> AvailabilitySheet::save(QPointer<AvailabilitySheet> self, bool clear) {
  // Drops a second click while a save is running, and a save without an answer unless it is a
  // clear.
  if (!self || self->saving_ || (!clear && !self->chosen_)) co_return;
  // Must precede applyState, which reads saving_ to lock the controls.
  WriteInFlight write(self, &self->saving_);
  self->error_->hide();
  self->applyState();
  const QString typed = self->note_->toPlainText().trimmed();
  const std::optional<StageAvailability> answer = clear ? std::nullopt : self->chosen_;
  // Clearing discards the typed note as well, and a note of nothing but spaces is sent as none.
  const std::optional<QString> note = (clear || typed.isEmpty()) ? std::nullopt : std::optional<QString>(typed);
  MyStageStatus current = self->status_;
  // settle turns a thrown error into a value, so success and failure both pass the check of self
  // below before anything touches the sheet.
  const Settled<MyStageStatus> sent =
      co_await settle(sendAvailabilityAnswer(std::move(current), answer, note, "AvailabilitySheet"));
  if (!self) co_return;
  const std::exception_ptr failure = sent.failure;
  const std::optional<MyStageStatus>& saved = sent.value;
  if (saved) {
    // Comes before the close, since the write in flight holds the layer against being dismissed.
    write.succeeded();
    if (self->modal_) self->modal_->close(QVariant::fromValue(*saved));
    Q_EMIT self->saveSettled();
    co_return;
  }
  // Ends the write before applyState below, so that the controls come back enabled and the rider
  // can try again with the input intact.
  write.end();
  self->error_->setText(friendlyErrorText(failure));
  self->error_->show();
  self->applyState();
  Q_EMIT self->saveSettled();
}

QCoro::Task<std::optional<MyStageStatus>> showAvailabilitySheet(QWidget* context, std::optional<QString> stageLabel,
                                                                MyStageStatus status) {
  // The builder owns copies of the label and the status, so it does not depend on this function's
  // parameters.
  QorModal::Builder builder = [stageLabel, status](QorModal& modal) -> QWidget* {
    auto* scroll = ui::seeThroughScroll(new AvailabilitySheet(&modal, status, stageLabel));
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return scroll;
  };
  co_return co_await showQorSheet<MyStageStatus>(context, std::move(builder), true);
}

}  // namespace qor
