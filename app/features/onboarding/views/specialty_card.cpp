/*
 * Draws one selectable card by hand and reports clicks and keys as signals, leaving its own
 * selection alone. The owner is expected to answer tapped() with setSelected(), which starts the
 * pop, tells assistive tools and repaints. While the pop runs, painting takes the mark's size from
 * the animation's progress. An accessible interface, made through a factory, presents the card as
 * a radio button.
 */
#include "app/features/onboarding/views/specialty_card.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "lib/ui/motion/motion.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

using namespace std::chrono_literals;

namespace qor {

namespace {

constexpr char16_t kRadioOn = 0xe837;
constexpr char16_t kRadioOff = 0xe836;
constexpr int kPadX = 14;
constexpr int kPadY = 12;
constexpr int kRadio = 20;
constexpr int kGap = 12;

QFont labelFont() {
  return QorType::bodyStyle(std::nullopt, 700).font;
}
QFont descriptionFont() {
  return QorType::font(12);
}

// Read as a radio button of the specialty group, checked when selected.
class SpecialtyCardAccessible final : public QAccessibleWidget {
 public:
  explicit SpecialtyCardAccessible(SpecialtyCard* card) : QAccessibleWidget(card, QAccessible::RadioButton) {
    // Objects connected to tapped() are reported to assistive tools as controlled by this card.
    addControllingSignal(QStringLiteral("tapped()"));
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.checkable = true;
    // Read from the card at each query, so there is no second copy of the selection to keep in
    // step.
    s.checked = static_cast<const SpecialtyCard*>(widget())->isSelected();
    return s;
  }
};

QAccessibleInterface* specialtyCardFactory(const QString& className, QObject* object) {
  // The name is the one from the meta-object, namespace included, so moving or renaming the class
  // means changing this string too. Null leaves other objects to other factories.
  if (className == QStringLiteral("qor::SpecialtyCard") && object && object->isWidgetType())
    return new SpecialtyCardAccessible(static_cast<SpecialtyCard*>(object));
  return nullptr;
}

void installAccessibility() {
  // A static's initialiser runs once, so however many cards are made, the factory is installed a
  // single time.
  static const bool installed = [] {
    QAccessible::installFactory(specialtyCardFactory);
    return true;
  }();
  Q_UNUSED(installed);
}

}  // namespace

SpecialtyCard::SpecialtyCard(RiderSpecialtyChoice choice, bool selected, QWidget* parent)
    : QWidget(parent), choice_(std::move(choice)), selected_(selected), pop_(this) {
  // Comes before describe(), whose event may already make Qt look for the card's accessible
  // interface.
  installAccessibility();
  setObjectName(QStringLiteral("specialty-card-") + choice_.key);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  describe();
}

void SpecialtyCard::setSelected(bool selected) {
  // Choosing the same state again must neither restart the pop nor announce a change.
  if (selected == selected_) return;
  selected_ = selected;
  // Only the card that has just been chosen pops.
  if (selected && qorAnimate(this)) pop_.start(400ms, CubicBezier::linear());
  describe();
  update();
}

void SpecialtyCard::describe() {
  setAccessibleName(choice_.label + QStringLiteral(": ") + choice_.description);
  // This marks which state changed, not its new value. Listeners read the value back through
  // state(), so `selected_` has to be set before this call.
  QAccessible::State changed;
  changed.checked = true;
  QAccessibleStateChangeEvent event(this, changed);
  QAccessible::updateAccessibility(&event);
}

double SpecialtyCard::popScale() const {
  if (!pop_.isRunning()) return 1;
  // Up to 1.15 in the first 40 % of the time, back to 1 in the rest, each eased.
  const double t = pop_.linearProgress();
  const CubicBezier ease = CubicBezier::standard();
  // Both branches meet at 1.15 when t is 0.4, which is 160 ms into the 400, so the mark does not
  // jump. The animation itself runs linearly because each part applies its own easing.
  if (t < 0.4) return 1 + 0.15 * ease(t / 0.4);
  return 1.15 - 0.15 * ease((t - 0.4) / 0.6);
}

QSize SpecialtyCard::sizeHint() const {
  // The 2 pixels between the lines are repeated in paintEvent(); the two must agree or the text no
  // longer fits the height.
  const int text = QFontMetrics(labelFont()).height() + 2 + QFontMetrics(descriptionFont()).height();
  const int height = std::max(QorSize::tapTarget, 2 * kPadY + std::max(kRadio, text));
  const int width = 2 * kPadX + kRadio + kGap +
                    std::max(QFontMetrics(labelFont()).horizontalAdvance(choice_.label),
                             QFontMetrics(descriptionFont()).horizontalAdvance(choice_.description));
  return {width, height};
}

QSize SpecialtyCard::minimumSizeHint() const {
  // Leaves 80 pixels for text, 140 in all; longer text is cut with an ellipsis when painted.
  return {2 * kPadX + kRadio + kGap + 80, sizeHint().height()};
}

void SpecialtyCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor primary = QorColors::primary();
  const double border = selected_ ? 2 : 1;
  // The pen straddles its path, so the box shrinks by half the border: 1 pixel a side when
  // selected, half a pixel otherwise.
  const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
  p.setBrush(selected_ ? qorWithOpacity(primary, 0.15) : QorColors::surface());
  p.setPen(QPen(selected_ ? primary : QorColors::border(), border));
  p.drawRoundedRect(box, QorRadius::md, QorRadius::md);
  if (hasFocus()) {
    // The ring goes over the finished card, so it must have no fill or it would cover the
    // background.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QorColors::legible(primary), QorSize::focusRing));
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), QorRadius::md, QorRadius::md);
  }

  const QRectF radio(kPadX, (height() - kRadio) / 2.0, kRadio, kRadio);
  const double scale = popScale();
  p.save();
  // Moves the origin to the mark's centre and back around the scaling. Scaled from the card's
  // corner instead, a centre at x = 24 would drift to 27.6 at the top of the pop.
  p.translate(radio.center());
  p.scale(scale, scale);
  p.translate(-radio.center());
  drawMaterialIcon(p, radio, selected_ ? kRadioOn : kRadioOff, kRadio,
                   selected_ ? QorColors::legible(primary) : QorColors::textMuted());
  p.restore();

  const double x = kPadX + kRadio + kGap;
  // Text starts at 46 and keeps the right padding, so a card 200 pixels wide has 140 for it.
  const double w = width() - x - kPadX;
  const QFontMetrics labelMetrics(labelFont());
  const QFontMetrics descriptionMetrics(descriptionFont());
  const double textHeight = labelMetrics.height() + 2 + descriptionMetrics.height();
  double y = (height() - textHeight) / 2;
  p.setFont(labelFont());
  p.setPen(QorColors::textPrimary());
  p.drawText(QRectF(x, y, w, labelMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
             labelMetrics.elidedText(choice_.label, Qt::ElideRight, int(w)));
  y += labelMetrics.height() + 2;
  p.setFont(descriptionFont());
  p.setPen(QorColors::textMuted());
  p.drawText(QRectF(x, y, w, descriptionMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
             descriptionMetrics.elidedText(choice_.description, Qt::ElideRight, int(w)));
}

void SpecialtyCard::mouseReleaseEvent(QMouseEvent* event) {
  // A release outside the card counts for nothing, so a press can be abandoned by dragging away.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Q_EMIT tapped();
}

void SpecialtyCard::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Space:
      Q_EMIT tapped();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter chooses the card and submits the page, as in a form.
      Q_EMIT tapped();
      Q_EMIT submitRequested();
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

void SpecialtyCard::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // The ring is painted from hasFocus(), so gaining or losing the focus has to lead to a repaint.
  update();
}

void SpecialtyCard::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

}  // namespace qor
