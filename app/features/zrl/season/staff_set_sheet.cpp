/*
 * Lets staff pick In, Maybe or Out for one rider in one race, type a reason and send both. Input
 * changes the sheet's fields, and refresh() then carries those fields over to the widgets. The
 * button and the Return key both end in runSave(), a coroutine that checks the input, locks the
 * sheet, sends the answer and then either unlocks with an error or closes the modal with true.
 * busy_ and saved_ together form the lock that choose(), runSave() and refresh() all obey.
 */
#include "app/features/zrl/season/staff_set_sheet.h"

#include "app/core/calendar/calendar_service.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/graphemes.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/overlay/overlay_hold.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_choice_chip.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/zrl/zrl_round_draft.h"
#include "app/core/zrl/zrl_season_api.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace qor {

namespace {

// Only the three answers staff can give start chosen; an injured or
// unavailable mark is the rider's own and is not sent back by a save.
std::optional<StageAvailability> startAnswer(const ZrlSeasonRace& race, const QString& riderId) {
  // Reads the stored status, not the effective one. A rider who is not in the race, or who has no
  // status yet, starts with no chip chosen, and a save then stops until one is picked.
  const std::optional<ZrlSeasonMember> member = race.member(riderId);
  if (!member || !member->answer.status) return std::nullopt;
  switch (*member->answer.status) {
    case StageAvailability::yes:
    case StageAvailability::maybe:
    case StageAvailability::no:
      return member->answer.status;
    default:
      return std::nullopt;
  }
}

}  // namespace

// The race and rider parameters are moved from in the initialiser list, so the body has to read
// race_ and rider_. A null api is allowed; runSave() then uses the shared instance.
StaffSetSheet::StaffSetSheet(ZrlSeasonRace race, ZrlSeasonRider rider, QorModal* modal, ZrlSeasonApi* api,
                             QWidget* parent)
    : QWidget(parent), race_(std::move(race)), rider_(std::move(rider)), modal_(modal), api_(api) {
  using namespace ui;
  setObjectName(QStringLiteral("staff-set-sheet"));
  chosen_ = startAnswer(race_, rider_.riderId);

  auto* heading = qorParagraph(rider_.name + QStringLiteral(" · ") + race_.roundLabel(), QorType::headingStyle().font,
                               &QorColors::textPrimary, QStringLiteral("staff-set-title"));
  QString when = race_.whenShort();
  if (const std::optional<ZrlSeasonMember> member = race_.member(rider_.riderId))
    if (const std::optional<QString> setBy = member->answer.setByLine()) when += QStringLiteral(" · ") + *setBy;
  auto* whenLine = qorParagraph(when, QorType::font(12), &QorColors::textMuted, QStringLiteral("staff-set-when"));

  in_ = new QorChoiceChip(QStringLiteral("In"), QStringLiteral("staff-set-yes"));
  maybe_ = new QorChoiceChip(QStringLiteral("Maybe"), QStringLiteral("staff-set-maybe"));
  out_ = new QorChoiceChip(QStringLiteral("Out"), QStringLiteral("staff-set-no"));
  const std::pair<QorChoiceChip*, StageAvailability> chips[] = {
      {in_, StageAvailability::yes}, {maybe_, StageAvailability::maybe}, {out_, StageAvailability::no}};
  // The value is copied into each lambda because the lambdas run long after the loop and its array
  // are gone.
  for (const auto& [chip, value] : chips)
    connect(chip, &QorChoiceChip::clicked, this, [this, value = value] { choose(value); });

  reason_ = new QLineEdit;
  reason_->setObjectName(QStringLiteral("staff-set-reason"));
  reason_->setPlaceholderText(QStringLiteral("e.g. told me on Discord"));
  reason_->setAccessibleName(QStringLiteral("Why (the rider sees this)"));
  reason_->setMinimumHeight(QorSize::control);
  // An ignored width hint keeps the field from widening the sheet; it takes whatever width the
  // layout gives it.
  reason_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  counter_ = new QLabel;
  counter_->setObjectName(QStringLiteral("staff-set-reason-counter"));
  counter_->setTextFormat(Qt::PlainText);
  QorType::captionStyle(QorColors::textMuted()).applyTo(counter_);
  // The limit is what a reader counts: an emoji is one character, and none
  // is cut in half.
  connect(reason_, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (graphemeCount(text) > kReasonMax) {
      // setText() would emit textChanged again from inside its own handler. The blocker ends with
      // this scope, before refresh() reads the shortened text: pasting 150 characters keeps the
      // first 140 and the counter shows "140 / 140".
      const QSignalBlocker block(reason_);
      reason_->setText(firstGraphemes(text, kReasonMax));
    }
    refresh();
  });
  // Return does not go through the button, so disabling the button does not stop it; the check at
  // the top of runSave() does.
  connect(reason_, &QLineEdit::returnPressed, this, [this] { save(); });
  auto* label = qorParagraph(QStringLiteral("Why (the rider sees this)"), QorType::font(12, 600),
                             &QorColors::textSecondary, QStringLiteral("staff-set-reason-label"));

  errorLine_ = qorParagraph(QString(), QorType::font(13), &QorColors::error, QStringLiteral("staff-set-error"));
  saveButton_ = qorButton(QStringLiteral("Set the answer"), QStringLiteral("staff-set-save"), QorButtonKind::filled);
  saveButton_->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  saveButton_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(saveButton_, &QPushButton::clicked, this, [this] { save(); });
  auto* note = qorParagraph(QStringLiteral("The rider gets a quiet Mail and can change it any time."), QorType::font(12),
                            &QorColors::textMuted, QStringLiteral("staff-set-note"));

  Column{padding(QorSpace::s24, 0, QorSpace::s24, QorSpace::s24),
         gap(QorSpace::s12),
         align(makeSheetHandle(), Qt::AlignHCenter),
         heading,
         whenLine,
         Row{gap(QorSpace::s8), in_, maybe_, out_, Stretch{}},
         Column{gap(QorSpace::s4), label, reason_, align(counter_, Qt::AlignRight)},
         errorLine_,
         saveButton_,
         note}
      .into(this);
  setMinimumWidth(320);
  // Comes last because refresh() uses the chips, the field, the counter, the error line and the
  // button, and is what first shows the starting answer as selected.
  refresh();
}

// Ignored while a save runs and after it succeeded, so the chips keep showing the answer that was
// sent.
void StaffSetSheet::choose(StageAvailability answer) {
  if (busy_ || saved_) return;
  chosen_ = answer;  // the chosen chip tapped again stays chosen
  refresh();
}

void StaffSetSheet::save() {
  startDetached(runSave(QPointer<StaffSetSheet>(this)));
}

// Static, with a QPointer instead of this, because the sheet can be destroyed while the coroutine
// waits for the reply; the pointer then reads null.
QCoro::Task<> StaffSetSheet::runSave(QPointer<StaffSetSheet> self) {
  if (!self || self->busy_ || self->saved_) co_return;
  if (!self->chosen_) {
    self->error_ = QStringLiteral("Pick In, Maybe or Out");
    self->refresh();
    co_return;
  }
  // The trimmed text is both checked and sent, while the field keeps what was typed.
  const QString reason = self->reason_->text().trimmed();
  if (const std::optional<QString> problem = validateZrlStaffReason(reason)) {
    self->error_ = problem;
    self->refresh();
    co_return;
  }
  // Set before the first co_await, so a second click or Return during the wait finds the sheet
  // busy and sends nothing.
  self->busy_ = true;
  self->error_.reset();
  self->refresh();
  // Held from the send to the answer: Escape, the scrim and Back do nothing.
  OverlayHold hold = OverlayHold::of(self);
  ZrlSeasonApi& api = self->api_ ? *self->api_ : ZrlSeasonApi::instance();
  auto write = api.staffSet(self->race_.eventId, self->rider_.riderId, stageAvailabilityWire(*self->chosen_), reason);
  // A failure arrives as a value in done, so the unlocking below runs for a refusal as well as for
  // a success.
  const Settled<void> done = co_await settle(std::move(write));
  // Nothing of the sheet may be touched before this check, as it may have gone during the wait.
  if (!self) co_return;
  // Released on both outcomes, so the sheet can be dismissed again after a refusal.
  hold.release();
  self->busy_ = false;
  if (done.failure) {
    self->error_ = teamEventErrorText(done.failure);
    self->refresh();
    co_return;
  }
  // Takes over the lock from busy_, so nothing can be changed or sent again while the modal
  // closes.
  self->saved_ = true;
  self->refresh();
  if (self->modal_) self->modal_->close(QVariant(true));
}

// Only copies state to the widgets and changes none of the fields, so it can be called at any
// time; callers set the fields first.
void StaffSetSheet::refresh() {
  const bool locked = busy_ || saved_;
  // An empty chosen_ compares unequal to each value, which leaves all three chips unselected.
  in_->setSelected(chosen_ == StageAvailability::yes);
  maybe_->setSelected(chosen_ == StageAvailability::maybe);
  out_->setSelected(chosen_ == StageAvailability::no);
  for (QorChoiceChip* chip : {in_, maybe_, out_}) chip->setEnabled(!locked);
  reason_->setReadOnly(locked);
  // Counts the text as typed, spaces included: " ok " shows "4 / 140" although only two characters
  // would be sent.
  counter_->setText(QString::number(graphemeCount(reason_->text())) + QStringLiteral(" / ") +
                    QString::number(kReasonMax));
  errorLine_->setText(error_.value_or(QString()));
  errorLine_->setVisible(error_.has_value());
  saveButton_->setEnabled(!locked);
}

QCoro::Task<std::optional<bool>> showStaffSetSheet(QWidget* context, ZrlSeasonRace race, ZrlSeasonRider rider,
                                                   ZrlSeasonApi* api) {
  auto sheet = showQorSheet<bool>(context, [race = std::move(race), rider = std::move(rider), api](QorModal& modal) {
    // The captures are const in this lambda, so the sheet gets copies of race and rider. The modal
    // is passed in so that the sheet can close it with its result.
    return static_cast<QWidget*>(new StaffSetSheet(race, rider, &modal, api));
  });
  co_return co_await std::move(sheet);
}

}  // namespace qor
