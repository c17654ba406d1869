#include "app/core/widgets/step_row.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_state_text.h"
#include "lib/ui/layout/layout_builder.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace qor {

namespace {

QorStateText* textOf(const QString& text, const QorTextStyle& style, const QString& name) {
  auto* t = new QorStateText;
  t->setObjectName(name);
  t->setText(text);
  t->setTextFont(style.font);
  t->setColor(style.color);
  t->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return t;
}
}  // namespace

StepRow::StepRow(Options options, QWidget* parent)
    : QWidget(parent),
      label_(std::move(options.label)),
      detail_(std::move(options.detail)),
      done_(options.done),
      onTap_(std::move(options.onTap)),
      trailing_(options.trailing) {
  const bool active = !done_ && onTap_;
  const bool muted = !done_ && !onTap_;
  const QColor iconColor = done_ ? QorColors::success() : (active ? QorColors::primary() : QorColors::textMuted());
  const QColor labelColor =
      done_ ? QorColors::textSecondary() : (muted ? QorColors::textMuted() : QorColors::textPrimary());

  auto* icon = new QorIconGlyph(done_ ? materialicon::checkCircle : options.icon, QorSize::iconLg, iconColor);
  icon->setObjectName(QStringLiteral("step-row-icon"));
  auto* label = textOf(label_, QorType::bodyStyle(labelColor, 700), QStringLiteral("step-row-label"));
  QorStateText* detail = nullptr;
  if (!detail_.isEmpty())
    detail = textOf(detail_, QorType::bodyStyle(QorColors::textMuted()), QStringLiteral("step-row-detail"));
  detailText_ = detail;

  QWidget* end = trailing_.data();
  if (!end && active) end = new QorIconGlyph(materialicon::chevronRight, QorSize::iconLg, QorColors::textMuted());

  using namespace ui;
  Row{gap(QorSpace::s12), padding(0, QorSpace::s8), align(icon, Qt::AlignVCenter),
      grow(Column{gap(QorSpace::s2), label, when(detail != nullptr, detail)}.widget()),
      when(end != nullptr, align(end, Qt::AlignVCenter))}
      .into(this);
  setMinimumHeight(QorSize::tapTarget);
  setEnabled(!muted || trailing_);
  if (onTap_) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
  }
  setAccessibleName(detail_.isEmpty() ? label_ : label_ + QStringLiteral(". ") + detail_);
  setAccessibleDescription(done_ ? QStringLiteral("Done") : QString());
}

void StepRow::setDetail(const QString& detail) {
  if (!detailText_ || detail.isEmpty() || detail == detail_) return;
  detail_ = detail;
  detailText_->setText(detail_);
  setAccessibleName(label_ + QStringLiteral(". ") + detail_);
}

void StepRow::tap() {
  if (!onTap_) return;
  // The action may rebuild the owner of this row: call a copy.
  const std::function<void()> action = onTap_;
  action();
}

void StepRow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) {
    event->accept();
    tap();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

void StepRow::keyPressEvent(QKeyEvent* event) {
  if (onTap_ && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    tap();
    return;
  }
  QWidget::keyPressEvent(event);
}

void StepRow::paintEvent(QPaintEvent*) {
  if (!onTap_ || !(hovered_ || hasFocus())) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QColor ink = QorColors::primary();
  ink.setAlphaF(0.07);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()), QorRadius::md, QorRadius::md);
  p.fillPath(path, ink);
}

void StepRow::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QWidget::enterEvent(event);
}

void StepRow::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QWidget::leaveEvent(event);
}

}  // namespace qor
