/*
 * Builds the answer control in one of two layouts and drives both through the same loop. A tap
 * reaches set(), which works out what to send; save() writes it and, once the write succeeds,
 * stores it in answer_; refresh() then brings the controls in line with answer_, busy_ and error_.
 * In the one-tap layout refresh() also calls rebuildLarge() when the answer has moved on. The
 * constructor ends in refresh(), so the starting answer is shown by the same path as later
 * changes.
 */
#include "app/features/zrl/views/zrl_availability_buttons.h"

#include "app/core/calendar/calendar_service.h"
#include "app/core/feedback/qor_micro.h"
#include "app/core/feedback/qor_pop.h"
#include "app/core/moments/qor_feedback.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_choice_chip.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_button.h"
#include "app/core/zrl/zrl_api.h"
#include "app/features/home/home_api.h"
#include "lib/base/async.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kCheckIcon = 0xe5ca;  // check
constexpr char16_t kCloseIcon = 0xe5cd;  // close
// The fixed light grey of the maybe button on a dark card.
const QColor kOnDarkGrey = QColor::fromRgba(0xFFB4BCC6);

QString maybeLabel(std::optional<StageAvailability> answer) {
  return answer == StageAvailability::maybe ? QStringLiteral("You said maybe · tap to clear")
                                            : QStringLiteral("Not sure yet? Maybe");
}

// The maybe text button: the kit's text button, its label drawn in the
// colour the answer gives it rather than a button tone.
class MaybeButton : public QPushButton {
 public:
  explicit MaybeButton(QWidget* parent) : QPushButton(parent) {
    qorSetButtonKind(this, QorButtonKind::text);
    setMinimumSize(kQorTextButtonTapStyle.minimumSize);
    setCursor(Qt::PointingHandCursor);
  }
  void setInk(QColor ink) {
    ink_ = std::move(ink);
    update();
  }
  const QColor& ink() const { return ink_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The bevel element paints the button without its label; drawing the whole control here would
    // put the style's own text under the one below.
    p.drawControl(QStyle::CE_PushButtonBevel, option);
    QColor ink = ink_;
    if (!isEnabled()) ink.setAlphaF(ink.alphaF() * 0.5f);
    p.setPen(ink);
    p.setFont(QorType::bodyStyle(std::nullopt, 600).font);
    p.drawText(rect().adjusted(QorSpace::s12, 0, -QorSpace::s12, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
  }
  // Measures with the font and the side insets that paintEvent() uses; if the two drift apart, the
  // label is cut off or the button is too wide.
  QSize sizeHint() const override {
    const int w = QFontMetrics(QorType::bodyStyle(std::nullopt, 600).font).horizontalAdvance(text());
    return {std::max(minimumWidth(), w + 2 * QorSpace::s12), std::max(minimumHeight(), QorSize::tapTarget)};
  }

 private:
  QColor ink_;
};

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
    largeRow_ = row;
    maybe_ = new MaybeButton(this);
    maybe_->setObjectName(QStringLiteral("zrl-maybe"));
    connect(maybe_, &QPushButton::clicked, this, [this] { set(StageAvailability::maybe); });
    column->addWidget(maybe_, 0, Qt::AlignLeft);
  } else {
    in_ = new QorChoiceChip(QStringLiteral("In"), QStringLiteral("zrl-in"));
    maybeChip_ = new QorChoiceChip(QStringLiteral("Maybe"), QStringLiteral("zrl-maybe"));
    out_ = new QorChoiceChip(QStringLiteral("Out"), QStringLiteral("zrl-out"));
    const std::tuple<QorChoiceChip*, QorPop**, StageAvailability> chips[] = {
        {in_, &inPop_, StageAvailability::yes},
        {maybeChip_, &maybePop_, StageAvailability::maybe},
        {out_, &outPop_, StageAvailability::no}};
    for (const auto& [chip, pop, value] : chips) {
      *pop = QorMicro::pop(chip, answer_ == value);
      (*pop)->setParent(this);
      row->addWidget(*pop);
      connect(chip, &QorChoiceChip::clicked, this, [this, value] { set(value); });
    }
    row->addStretch(1);
  }
  errorLine_ = qorParagraph(QString(), QorType::font(12), &QorColors::error, QStringLiteral("zrl-answer-error"));
  errorLine_->setParent(this);
  errorLine_->hide();
  column->addWidget(errorLine_);
  // Has to come last: it uses errorLine_ and, depending on the layout, maybe_ or the chips and
  // their pops.
  refresh();
}

// With yes as the current answer, tapping yes sends an empty value and tapping no sends no. Taps
// during a write are dropped, so two writes from one control do not overlap.
void ZrlAvailabilityButtons::set(StageAvailability answer) {
  if (busy_) return;
  // A tap on the chosen answer withdraws it.
  const std::optional<StageAvailability> send =
      answer_ == answer ? std::nullopt : std::optional<StageAvailability>(answer);
  startDetached(save(QPointer<ZrlAvailabilityButtons>(this), send));
}

// In the one-tap layout the large pops are replaced whenever the answer changes, so ask for the
// pointer again after a save rather than keeping it.
QorPop* ZrlAvailabilityButtons::popOf(StageAvailability answer) const {
  switch (answer) {
    case StageAvailability::yes: return oneTap_ ? canPop_ : inPop_;
    case StageAvailability::no: return oneTap_ ? cannotPop_ : outPop_;
    case StageAvailability::maybe: return oneTap_ ? nullptr : maybePop_;
    default: return nullptr;
  }
}

// maybe_ is null in the chip layout; the cast then yields null and the caller gets an invalid
// colour.
QColor ZrlAvailabilityButtons::maybeInk() const {
  auto* maybe = dynamic_cast<MaybeButton*>(maybe_);
  return maybe ? maybe->ink() : QColor();
}

// Static, with a QPointer in place of this, because the widget can be destroyed while the write is
// pending. self must be alive on entry: it is checked only after the wait.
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
  QorFeedback::instance().selection();
  // Called after answer_ and the controls are updated, so a callback that asks answer() gets the
  // saved value.
  if (self->afterSave_) self->afterSave_();
}

void ZrlAvailabilityButtons::rebuildLarge() {
  // The answer buttons show their selection as built: a new answer builds
  // them again, and the one whose selection changed pops as it appears.
  const std::optional<std::optional<StageAvailability>> before = largeFor_;
  largeFor_ = answer_;
  QPointer<ZrlAvailabilityButtons> self(this);
  const auto make = [&](QorPop*& pop, StageAvailability value, const QString& label, char16_t icon,
                        const QColor& color, const QString& key) {
    const bool selected = answer_ == value;
    // From yes to no both buttons count as changed; from no answer to yes, or from yes to maybe,
    // only the yes button does.
    const bool changed = before && ((*before == value) != selected);
    if (pop) {
      largeRow_->removeWidget(pop);
      pop->hide();
      pop->deleteLater();
    }
    auto* button = new RlAnswerButton(label, icon, color, selected, onDark_, [self, value] {
      if (self) self->set(value);
    });
    button->button()->setObjectName(key);
    pop = QorMicro::pop(button, selected, changed);
    pop->setParent(this);
    // Equal stretch gives both buttons the same width. Appending keeps the order on a rebuild:
    // starting from can, cannot, the first make() leaves cannot, can and the second can, cannot.
    largeRow_->addWidget(pop, 1);
  };
  make(canPop_, StageAvailability::yes, QStringLiteral("I can"), kCheckIcon, QorColors::success(),
       QStringLiteral("zrl-in"));
  make(cannotPop_, StageAvailability::no, QStringLiteral("I can't"), kCloseIcon, QorColors::error(),
       QStringLiteral("zrl-out"));
  // setParent() hides a widget, and on a rebuild the parent may already be on screen, so both are
  // shown explicitly.
  canPop_->show();
  cannotPop_->show();
}

void ZrlAvailabilityButtons::refresh() {
  if (oneTap_) {
    // A refresh for busy_ or error_ alone keeps the standing buttons, so they do not flicker or
    // pop. The rebuild goes before the loop so that new buttons get the enabled state too.
    if (!largeFor_ || *largeFor_ != answer_) rebuildLarge();
    for (QorPop* pop : {canPop_, cannotPop_})
      if (auto* b = static_cast<RlAnswerButton*>(pop->child())) b->button()->setEnabled(!busy_);
    auto* maybe = static_cast<MaybeButton*>(maybe_);
    maybe->setText(maybeLabel(answer_));
    const bool isMaybe = answer_ == StageAvailability::maybe;
    maybe->setInk(isMaybe ? QorColors::legible(QorColors::warning())
                          : onDark_ ? kOnDarkGrey
                                    : QorColors::textSecondary());
    maybe->setEnabled(!busy_);
  } else {
    const std::pair<QorChoiceChip*, QorPop*> chips[] = {{in_, inPop_}, {maybeChip_, maybePop_}, {out_, outPop_}};
    // Must keep the order of chips above, since the loop matches the two by index.
    const StageAvailability values[] = {StageAvailability::yes, StageAvailability::maybe, StageAvailability::no};
    for (int i = 0; i < 3; ++i) {
      const bool selected = answer_ == values[i];
      chips[i].first->setSelected(selected);
      chips[i].first->setEnabled(!busy_);
      chips[i].second->setValue(selected);
    }
  }
  errorLine_->setText(error_.value_or(QString()));
  errorLine_->setVisible(error_.has_value());
}

}  // namespace qor
