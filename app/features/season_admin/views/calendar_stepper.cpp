/*
 * Lays out a labelled number with two round buttons and turns clicks into proposals for the owner.
 * A click hands the proposed number to the callback and changes nothing on screen; the new number
 * shows once the owner passes it back through setRange. The text and the state of both buttons are
 * set in refresh alone, which runs at the end of construction, after setRange and whenever the
 * widget is enabled or disabled.
 */
#include "app/features/season_admin/views/calendar_stepper.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/material_icon.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/ui/layout/layout_builder.h"

#include <QEvent>
#include <QPainter>

namespace qor {

namespace {

constexpr char16_t kRemoveCircleOutline = 0xe15d;
constexpr char16_t kAddCircleOutline = 0xe148;

// A round icon button of the tap target's size: the primary text colour
// while enabled, the muted one while not.
class StepButton : public QAbstractButton {
 public:
  StepButton(char16_t icon, const QString& tip, const QString& key) : icon_(icon) {
    setObjectName(key);
    setToolTip(tip);
    setAccessibleName(tip);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(QorSize::tapTarget, QorSize::tapTarget);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Focus outranks hover: a focused button gets the stronger 0.12 tint even with the mouse over
    // it, and a disabled one gets no disc at all.
    if (isEnabled() && (underMouse() || hasFocus())) {
      QColor layer = QorColors::textPrimary();
      layer.setAlphaF(hasFocus() ? 0.12 : 0.06);
      p.setPen(Qt::NoPen);
      p.setBrush(layer);
      p.drawEllipse(QRectF(rect()).adjusted(6, 6, -6, -6));
    }
    drawMaterialIcon(p, QRectF(rect()), icon_, 20, isEnabled() ? QorColors::textPrimary() : QorColors::textMuted(),
                     true);
  }
  // paintEvent reads underMouse(), so entering and leaving must each ask for a repaint or the
  // hover disc would appear late or linger.
  void enterEvent(QEnterEvent* e) override {
    update();
    QAbstractButton::enterEvent(e);
  }
  void leaveEvent(QEvent* e) override {
    update();
    QAbstractButton::leaveEvent(e);
  }

 private:
  char16_t icon_;
};

}  // namespace

CalendarStepper::CalendarStepper(QString label, int value, int min, int max, int step, QString suffix,
                                 std::function<void(int)> onChanged, QWidget* parent)
    : QWidget(parent),
      label_(std::move(label)),
      value_(value),
      min_(min),
      max_(max),
      step_(step),
      suffix_(std::move(suffix)),
      onChanged_(std::move(onChanged)) {
  using namespace ui;
  // Reads label_ and not the parameter, which was moved from in the initialiser list.
  setObjectName(label_ + QStringLiteral("-stepper"));
  // The buttons stay near their label on a wide form.
  setMaximumWidth(360);
  auto* name = new QorTextLine(label_);
  name->setObjectName(label_ + QStringLiteral("-label"));
  name->setTextFont(QorType::font(14));
  name->setColor(&QorColors::textSecondary);
  // The label may shrink; the buttons and the value never do.
  name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  minus_ = new StepButton(kRemoveCircleOutline, QStringLiteral("Less"), label_ + QStringLiteral("-minus"));
  plus_ = new StepButton(kAddCircleOutline, QStringLiteral("More"), label_ + QStringLiteral("-plus"));
  valueText_ = new QorTextLine;
  valueText_->setObjectName(label_ + QStringLiteral("-value"));
  valueText_->setTextFont(QorType::font(14, 800));
  valueText_->setColor(&QorColors::textPrimary);
  valueText_->setAlignment(Qt::AlignCenter);
  valueText_->setTabular(true);
  // A fixed width keeps the plus button in place when the number gains or loses a digit.
  valueText_->setFixedWidth(56);
  connect(minus_, &QAbstractButton::clicked, this, [this] {
    // A step that would pass the limit is dropped, not clamped: with value 3, step 5 and min 0 the
    // result would be -2, so the callback is not run; with value 5 it gets 0.
    if (onChanged_ && value_ - step_ >= min_) onChanged_(value_ - step_);
  });
  connect(plus_, &QAbstractButton::clicked, this, [this] {
    if (onChanged_ && value_ + step_ <= max_) onChanged_(value_ + step_);
  });
  Row{gap(QorSpace::s4), grow(name), minus_, valueText_, plus_}.into(this);
  refresh();
}

// Takes the value as given, without clamping it, and does not run onChanged_, so the owner can
// call this from inside the callback without starting a loop. Step and suffix stay as constructed.
void CalendarStepper::setRange(int value, int min, int max) {
  value_ = value;
  min_ = min;
  max_ = max;
  refresh();
}

void CalendarStepper::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) refresh();
}

void CalendarStepper::refresh() {
  valueText_->setText(QString::number(value_) + suffix_);
  const bool live = bool(onChanged_);
  minus_->setEnabled(live && value_ - step_ >= min_);
  plus_->setEnabled(live && value_ + step_ <= max_);
}

}  // namespace qor
