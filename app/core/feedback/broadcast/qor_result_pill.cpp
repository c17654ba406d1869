#include "app/core/feedback/broadcast/qor_result_pill.h"

#include "app/core/feedback/qor_tick.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "lib/ui/a11y/live_region.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace qor {

namespace {

constexpr int kHeight = 44;
constexpr int kSide = 16;
constexpr int kGap = 4;
constexpr int kTick = 18;

QFont labelFont() {
  return QorType::bodyStyle(std::nullopt, 700).font;
}

}  // namespace

QorResultPill::QorResultPill(QString label, std::optional<QColor> color, std::optional<QString> semanticsLabel,
                             QWidget* parent)
    : QWidget(parent), label_(std::move(label)), color_(std::move(color)) {
  setObjectName(QStringLiteral("result-pill"));
  spoken_ = semanticsLabel.value_or(label_);
  setAccessibleName(spoken_);
  tick_ = new QorTick(tint(), kTick, this);
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QColor QorResultPill::tint() const {
  return QorColors::legible(color_.value_or(QorColors::success()));
}

QSize QorResultPill::sizeHint() const {
  const int text = int(std::ceil(QFontMetricsF(labelFont()).horizontalAdvance(label_))) + 1;
  return {kSide + text + kGap + kTick + kSide, kHeight};
}

QSize QorResultPill::minimumSizeHint() const {
  return {kSide + kGap + kTick + kSide + 24, kHeight};
}

void QorResultPill::announce() {
  announced_ = true;
  qor::announce(this, spoken_);
}

void QorResultPill::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (announced_ || !announceOnShow_) return;
  announce();
}

void QorResultPill::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  tick_->move(width() - kSide - kTick, (height() - kTick) / 2);
}

void QorResultPill::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) tick_->setColor(tint());
}

void QorResultPill::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor c = tint();
  QColor fill = c, border = c;
  fill.setAlphaF(0.12f);
  border.setAlphaF(0.5f);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const qreal radius = std::min<qreal>(22, box.height() / 2);
  p.setPen(QPen(border, 1));
  p.setBrush(fill);
  p.drawRoundedRect(box, radius, radius);
  p.setFont(labelFont());
  p.setPen(c);
  const QRectF text(kSide, 0, width() - 2 * kSide - kGap - kTick, height());
  p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
             QFontMetrics(labelFont()).elidedText(label_, Qt::ElideRight, int(text.width())));
}

}  // namespace qor
