/*
 * Lets the user pick a whole number within a range using two buttons. A press goes through step(),
 * which clamps, stores, refreshes and then reports; the owner's setValue() and setLocked() take
 * the same refresh but send no signal. refresh() is the one place that brings the shown number and
 * the enabled buttons in line with the state.
 */
#include "app/core/widgets/qor_stepper.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_state_text.h"
#include "lib/base/notifier.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace qor {

namespace {
constexpr char16_t kRemoveIcon = 0xe15b;  // remove
constexpr char16_t kAddIcon = 0xe145;     // add
}  // namespace

// A highest below the lowest is raised to it, since std::clamp needs an ordered range. With lowest
// 3, highest 1 and value 5 the range becomes 3 to 3, the value is 3 and both buttons are disabled.
QorStepper::QorStepper(const QString& label, int lowest, int highest, int value, const QString& keyPrefix,
                       QWidget* parent)
    : QWidget(parent), lowest_(lowest), highest_(std::max(lowest, highest)),
      value_(std::clamp(value, lowest, std::max(lowest, highest))) {
  setObjectName(keyPrefix);
  // The label takes its colour as a function read at each paint, so unlike the value it needs no
  // handling on a palette change.
  label_ = qorParagraph(label, QorType::font(14), &QorColors::textPrimary, keyPrefix + QStringLiteral("-label"));
  label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  const auto button = [&keyPrefix](char16_t icon, const char* suffix, const QString& tip) {
    QPushButton* b = qorButton(QString(), keyPrefix + QLatin1String(suffix), QorButtonKind::text, QorButtonTone::accent,
                               icon, 22);
    b->setAccessibleName(tip);
    setPlainToolTip(b, tip);
    b->setFixedSize(QorSize::tapTarget, QorSize::tapTarget);
    return b;
  };
  minus_ = button(kRemoveIcon, "-minus", QStringLiteral("Fewer"));
  plus_ = button(kAddIcon, "-plus", QStringLiteral("More"));
  shown_ = qorPlainLabel(QString(), QorType::bodyStyle(QorColors::textPrimary(), 700), keyPrefix + QStringLiteral("-value"));
  shown_->setWordWrap(false);
  shown_->setAlignment(Qt::AlignCenter);
  // A fixed width keeps the buttons from shifting as the number of digits changes.
  shown_->setFixedWidth(32);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(QorSpace::s4);
  // The label takes the spare width, which pushes the controls to the far end of the row.
  row->addWidget(label_, 1, Qt::AlignVCenter);
  row->addWidget(minus_);
  row->addWidget(shown_);
  row->addWidget(plus_);
  connect(minus_, &QAbstractButton::clicked, this, [this] { step(-1); });
  connect(plus_, &QAbstractButton::clicked, this, [this] { step(+1); });
  // The value holds its colour: give it the new palette's.
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] {
    QorType::bodyStyle(QorColors::textPrimary(), 700).applyTo(shown_);
  });
  // Comes last because it writes to the value label and both buttons, which must exist by then.
  refresh();
}

void QorStepper::setValue(int value) {
  value_ = std::clamp(value, lowest_, highest_);
  refresh();
}

// Locking stops the buttons only; setValue() still changes the value.
void QorStepper::setLocked(bool locked) {
  locked_ = locked;
  refresh();
}

void QorStepper::step(int by) {
  const int next = std::clamp(value_ + by, lowest_, highest_);
  // At an end of the range the clamp gives back the same value, such as 10 + 1 with a highest of
  // 10, and nothing is reported.
  if (locked_ || next == value_) return;
  value_ = next;
  refresh();
  // Sent after the state and the buttons are updated, so a slot that reads value() or calls
  // setValue() meets a consistent stepper.
  Q_EMIT valueChanged(value_);
}

void QorStepper::refresh() {
  shown_->setText(QString::number(value_));
  minus_->setEnabled(!locked_ && value_ > lowest_);
  plus_->setEnabled(!locked_ && value_ < highest_);
}

}  // namespace qor
