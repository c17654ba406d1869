/*
 * Draws one dial of a race plan as five steps, tappable when the options carry `onChanged` and a
 * plain bar otherwise. The control holds the options and one animated fill, counted in steps, and
 * each DialStep child reads both to paint its own share. A tap changes nothing here: it goes to
 * `onChanged`, and the new value shows once the owner calls setValue or builds a new control.
 * setValue then updates the text, sends the fill to its new target and repaints the steps.
 */
#include "app/features/race_plan/views/plan_dial_control.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/ui/motion/motion.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace qor {

namespace {

constexpr int kHeadHeight = 24;
constexpr int kStepHeight = 44;
constexpr int kStepGap = 4;
constexpr int kBarHeight = 6;
constexpr int kHintHeight = 18;
constexpr int kLabelMinStep = 84;  // a step carries its label from this width on

QColor alpha(QColor color, double a) {
  color.setAlphaF(float(a));
  return color;
}

}  // namespace

// One tappable step of an editable dial; it paints from the control's state.
class DialStep : public QWidget {
 public:
  // The control is both parent and data source, so its options_ must be set before a step is made.
  DialStep(PlanDialControl* control, int step) : QWidget(control), control_(control), step_(step) {
    const PlanDial dial = control->options_.dial;
    setObjectName(control->options_.keyPrefix + QLatin1Char('-') + planDialKey(dial) + QLatin1Char('-') +
                  QString::number(step));
    const QString name = planDialLabel(dial) + QStringLiteral(": ") + planDialStepLabel(dial, step);
    setToolTip(name);
    setAccessibleName(name);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
  }
  bool selected() const { return control_->options_.value == step_; }

 protected:
  // Counts a left release inside the step, so dragging off before letting go cancels the tap.
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) control_->tap(step_);
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) {
      control_->tap(step_);
      return;
    }
    // Other keys go to the base class, which ignores them so that a parent can have them.
    QWidget::keyPressEvent(event);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool own = control_->options_.value.has_value();
    // Share of this step that the running fill covers. At a fill of 2.4, steps 1 and 2 get 1.0,
    // step 3 gets 0.4 and the rest 0.
    const double fill = std::clamp(control_->fill_.value() - (step_ - 1), 0.0, 1.0);
    const QColor primary = QorColors::primary();
    // Half a pixel in on each side, so the 1 px outline falls inside the widget instead of being
    // cut at its edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(alpha(QorColors::overlay(), 0.05));
    p.drawRoundedRect(box, QorRadius::md, QorRadius::md);
    if (fill > 0) {
      // Three strengths: 0.18 when there is no own value, 0.90 for the chosen step and 0.45 for
      // the other filled steps.
      const double a = !own ? 0.18 : selected() ? 0.90 : 0.45;
      QRectF filled = box;
      filled.setWidth(box.width() * fill);
      p.setBrush(alpha(primary, a));
      p.drawRoundedRect(filled, QorRadius::md, QorRadius::md);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(selected() ? primary : QorColors::border(), selected() ? 1.5 : 1));
    p.drawRoundedRect(box, QorRadius::md, QorRadius::md);
    if (hasFocus()) {
      p.setPen(QPen(QorColors::legible(primary), 2));
      p.drawRoundedRect(box.adjusted(2, 2, -2, -2), QorRadius::md - 2, QorRadius::md - 2);
    }
    if (!control_->stepsCarryLabels()) return;
    // Label colours follow the step that applies, not the moving fill, so they change at once
    // while the fill is still on its way.
    const bool filled = control_->effectiveStep() >= step_;
    p.setFont(QorType::font(12, selected() ? 800 : 500));
    p.setPen(selected() ? QorColors::onPrimary() : filled ? QorColors::textPrimary() : QorColors::textMuted());
    const QRect text = rect().adjusted(QorSpace::s4, 0, -QorSpace::s4, 0);
    p.drawText(text, Qt::AlignCenter,
               p.fontMetrics().elidedText(planDialStepLabel(control_->options_.dial, step_), Qt::ElideRight,
                                          text.width()));
  }

 private:
  PlanDialControl* control_;
  int step_;
};

// The callback given to fill_ repaints the control for its read-only bar and the steps because
// they are widgets of their own. steps_ is declared before fill_, so it exists by the time the
// callback can run.
PlanDialControl::PlanDialControl(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), fill_(this, 0.0, [this] {
        update();
        for (QWidget* step : std::as_const(steps_)) step->update();
      }) {
  setObjectName(options_.keyPrefix + QLatin1Char('-') + planDialKey(options_.dial));
  setAccessibleName(planDialLabel(options_.dial));
  state_ = new QorTextLine(stateText(), this);
  state_->setObjectName(objectName() + QStringLiteral("-label"));
  // layoutSteps measures the state text with this same font; change the two together, or the width
  // no longer matches the text.
  state_->setTextFont(QorType::font(12, 800));
  state_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  state_->setColor([this] {
    return options_.value ? QorColors::legible(QorColors::primary()) : QorColors::textMuted();
  });
  if (editable())
    for (int i = 1; i <= 5; ++i) steps_.append(new DialStep(this, i));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The height depends on editable() alone, which setValue leaves as it is, so it is fixed once
  // here.
  setFixedHeight(sizeHint().height());
  // Starts at the step that applies, so a new control does not animate up from 0.
  fill_.jumpTo(effectiveStep());
}

QString PlanDialControl::stateText() const {
  if (options_.value) return planDialStepLabel(options_.dial, *options_.value);
  if (options_.planValue) return planDialStepLabel(options_.dial, *options_.planValue) + QStringLiteral(" (plan)");
  return options_.unsetLabel;
}

// The 16 is the four gaps of kStepGap between five steps. At 436 px each step gets (436 - 16) / 5
// = 84 and the labels show; at 435 the integer division gives 83 and they don't.
bool PlanDialControl::stepsCarryLabels() const { return (width() - 16) / 5 >= kLabelMinStep; }

QSize PlanDialControl::sizeHint() const {
  const int body = editable() ? QorSpace::s8 + kStepHeight + QorSpace::s6 + kHintHeight : QorSpace::s8 + kBarHeight;
  return {320, kHeadHeight + body};
}

// The same value again returns early and leaves a running fill alone. options_.value has to be set
// first, because stateText, effectiveStep and selected read it.
void PlanDialControl::setValue(std::optional<int> value) {
  if (value == options_.value) return;
  options_.value = value;
  state_->setText(stateText());
  fill_.setTarget(effectiveStep(), qorMotion(this, std::chrono::milliseconds(180)));
  for (QWidget* step : std::as_const(steps_)) {
    step->setAccessibleDescription(static_cast<DialStep*>(step)->selected() ? QStringLiteral("selected") : QString());
    step->update();
  }
  update();
}

void PlanDialControl::tap(int step) {
  if (!options_.onChanged) return;
  // Tapping the chosen step clears the dial's own value.
  options_.onChanged(options_.value == step ? std::nullopt : std::optional<int>(step));
}

QRect PlanDialControl::stepsRect() const {
  return QRect(0, kHeadHeight + QorSpace::s8, width(), editable() ? kStepHeight : kBarHeight);
}

void PlanDialControl::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layoutSteps();
}

void PlanDialControl::layoutSteps() {
  const QFontMetrics metrics(QorType::font(12, 800));
  // At most half the width, so the dial's name on the left keeps room.
  const int stateWidth = std::min(width() / 2, metrics.horizontalAdvance(stateText()) + 8);
  state_->setGeometry(width() - stateWidth, 0, stateWidth, kHeadHeight);
  const QRect row = stepsRect();
  const double each = (row.width() - kStepGap * 4) / 5.0;
  // Positions are rounded from the exact offset rather than added up, so rounding errors don't
  // pile up. At 320 px a step is 60.8 wide: the steps start at 0, 65, 130, 194 and 259, each 61
  // wide, and the last ends at 320.
  for (int i = 0; i < steps_.size(); ++i)
    steps_[i]->setGeometry(int(std::round(i * (each + kStepGap))), row.y(), int(std::round(each)), row.height());
}

void PlanDialControl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const bool own = options_.value.has_value();
  int x = 0;
  if (const auto icon = materialIconFont(18, true)) {
    p.setFont(*icon);
    p.setPen(own ? QorColors::primary() : QorColors::textMuted());
    p.drawText(QRect(0, 0, 22, kHeadHeight), Qt::AlignLeft | Qt::AlignVCenter, planDialIcon(options_.dial));
    // Without an icon font x stays 0 and the label starts at the left edge.
    x = 26;
  }
  p.setFont(QorType::font(14, 700));
  p.setPen(QorColors::textPrimary());
  p.drawText(QRect(x, 0, width() - x - state_->width() - 8, kHeadHeight), Qt::AlignLeft | Qt::AlignVCenter,
             planDialLabel(options_.dial));
  const QRect row = stepsRect();
  if (editable()) {
    p.setFont(QorType::font(12));
    p.setPen(QorColors::textMuted());
    // QRect::bottom() is the last pixel row inside the rectangle, hence the + 1.
    p.drawText(QRect(0, row.bottom() + 1 + QorSpace::s6, width(), kHintHeight), Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(planDialHint(options_.dial), Qt::ElideRight, width()));
    // The steps are child widgets and paint themselves, so an editable dial is done here.
    return;
  }
  // Read-only: five segments, full where the own value fills them, faint where only the plan does.
  const double each = (row.width() - kStepGap * 4) / 5.0;
  for (int i = 0; i < 5; ++i) {
    const QRectF segment(i * (each + kStepGap), row.y(), each, kBarHeight);
    p.setPen(Qt::NoPen);
    p.setBrush(alpha(QorColors::overlay(), 0.08));
    p.drawRoundedRect(segment, 3, 3);
    // Segments count from 0, so the fill is compared with i where a DialStep uses step_ - 1.
    const double fill = std::clamp(fill_.value() - i, 0.0, 1.0);
    if (fill <= 0) continue;
    QRectF part = segment;
    part.setWidth(segment.width() * fill);
    p.setBrush(alpha(QorColors::primary(), own ? 1.0 : 0.35));
    p.drawRoundedRect(part, 3, 3);
  }
}

}  // namespace qor
