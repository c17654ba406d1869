#include "app/features/zrl/views/zrl_availability_buttons.h"

#include "app/core/calendar/calendar_service.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_choice_chip.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_button.h"
#include "app/core/zrl/zrl_api.h"
#include "lib/base/async.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

QString maybeLabel(std::optional<StageAvailability> answer) {
  return answer == StageAvailability::maybe ? QStringLiteral("You said maybe · tap to clear")
                                            : QStringLiteral("Not sure yet? Maybe");
}

}  // namespace

ZrlAvailabilityButtons::ZrlAvailabilityButtons(QString eventId, std::optional<StageAvailability> current, bool oneTap,
                                               bool onDark, std::function<void()> afterSave, QWidget* parent)
    : QWidget(parent),
      eventId_(std::move(eventId)),
      answer_(current),
      oneTap_(oneTap),
      onDark_(onDark),
      afterSave_(std::move(afterSave)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  column->addLayout(row);
  if (oneTap_) {
    can_ = qorButton(QStringLiteral("I can"), QStringLiteral("zrl-in"), QorButtonKind::filled, QorButtonTone::success);
    cannot_ = qorButton(QStringLiteral("I can't"), QStringLiteral("zrl-out"), QorButtonKind::filled,
                        QorButtonTone::danger);
    for (QPushButton* b : {can_, cannot_}) {
      b->setCheckable(true);
      b->setParent(this);
      b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
      row->addWidget(b, 1);
    }
    connect(can_, &QPushButton::clicked, this, [this] { set(StageAvailability::yes); });
    connect(cannot_, &QPushButton::clicked, this, [this] { set(StageAvailability::no); });
    maybe_ = qorTextButton(maybeLabel(answer_), QStringLiteral("zrl-maybe"));
    maybe_->setParent(this);
    connect(maybe_, &QPushButton::clicked, this, [this] { set(StageAvailability::maybe); });
    column->addWidget(maybe_, 0, Qt::AlignLeft);
  } else {
    in_ = new QorChoiceChip(QStringLiteral("In"), QStringLiteral("zrl-in"), this);
    maybeChip_ = new QorChoiceChip(QStringLiteral("Maybe"), QStringLiteral("zrl-maybe"), this);
    out_ = new QorChoiceChip(QStringLiteral("Out"), QStringLiteral("zrl-out"), this);
    const std::pair<QorChoiceChip*, StageAvailability> chips[] = {
        {in_, StageAvailability::yes}, {maybeChip_, StageAvailability::maybe}, {out_, StageAvailability::no}};
    for (const auto& [chip, value] : chips) {
      row->addWidget(chip);
      connect(chip, &QorChoiceChip::clicked, this, [this, value] { set(value); });
    }
    row->addStretch(1);
  }
  errorLine_ = qorParagraph(QString(), QorType::font(12), &QorColors::error, QStringLiteral("zrl-answer-error"));
  errorLine_->setParent(this);
  errorLine_->hide();
  column->addWidget(errorLine_);
  refresh();
}

void ZrlAvailabilityButtons::set(StageAvailability answer) {
  if (busy_) return;
  // A tap on the chosen answer withdraws it.
  const std::optional<StageAvailability> send =
      answer_ == answer ? std::nullopt : std::optional<StageAvailability>(answer);
  startDetached(save(QPointer<ZrlAvailabilityButtons>(this), send));
}

QCoro::Task<> ZrlAvailabilityButtons::save(QPointer<ZrlAvailabilityButtons> self,
                                           std::optional<StageAvailability> send) {
  self->busy_ = true;
  self->error_.reset();
  self->refresh();
  std::optional<QString> wire;
  if (send) wire = stageAvailabilityWire(*send);
  auto write = ZrlApi::instance().setAvailability(self->eventId_, wire);
  const Settled<ZrlAnswer> done = co_await settle(std::move(write));
  if (!self) co_return;
  self->busy_ = false;
  if (done.failure) {
    log("ZrlAvailabilityButtons", QStringLiteral("could not save the answer"));
    self->error_ = teamEventErrorText(done.failure);
    self->refresh();
    co_return;
  }
  self->answer_ = send;
  self->refresh();
  if (self->afterSave_) self->afterSave_();
}

void ZrlAvailabilityButtons::refresh() {
  if (oneTap_) {
    // The chosen answer is the filled button; the other one is outlined.
    const std::pair<QPushButton*, bool> large[] = {{can_, answer_ == StageAvailability::yes},
                                                   {cannot_, answer_ == StageAvailability::no}};
    for (const auto& [b, chosen] : large) {
      b->setChecked(chosen);
      qorSetButtonKind(b, chosen ? QorButtonKind::filled : QorButtonKind::outlined);
      b->update();
    }
    maybe_->setText(maybeLabel(answer_));
    qorSetButtonTone(maybe_, answer_ == StageAvailability::maybe ? QorButtonTone::warning : QorButtonTone::accent);
    maybe_->update();
    for (QPushButton* b : {can_, cannot_, maybe_}) b->setEnabled(!busy_);
  } else {
    in_->setSelected(answer_ == StageAvailability::yes);
    maybeChip_->setSelected(answer_ == StageAvailability::maybe);
    out_->setSelected(answer_ == StageAvailability::no);
    for (QorChoiceChip* c : {in_, maybeChip_, out_}) c->setEnabled(!busy_);
  }
  errorLine_->setText(error_.value_or(QString()));
  errorLine_->setVisible(error_.has_value());
}

}  // namespace qor
