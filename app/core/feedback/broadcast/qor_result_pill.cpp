/*
 * Shows a short result as a tinted pill and speaks it once. The constructor settles from the
 * colour whether the result is a failure, and so whether a tick exists; the size, the label's room
 * and the painting then all test tick_ for the space it takes. tint() is worked out anew at each
 * use, so the label follows the theme, while the tick keeps its own colour and has to be told.
 */
#include "app/core/feedback/broadcast/qor_result_pill.h"

#include "app/core/feedback/qor_tick.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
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

// The error colour of either palette: the pill was built in one of them.
bool isErrorColour(const std::optional<QColor>& color) {
  if (!color) return false;
  // rgb() leaves out the alpha, so a translucent error colour still counts as a failure.
  const QRgb rgb = color->rgb();
  return rgb == QorPalette::dark().error().rgb() || rgb == QorPalette::light().error().rgb() ||
         rgb == QorColors::error().rgb();
}

}  // namespace

QorResultPill::QorResultPill(QString label, std::optional<QColor> color, std::optional<QString> semanticsLabel,
                             QWidget* parent)
    : QWidget(parent), label_(std::move(label)), color_(std::move(color)) {
  setObjectName(QStringLiteral("result-pill"));
  spoken_ = semanticsLabel.value_or(label_);
  setAccessibleName(spoken_);
  // Decided before the tick is made; a pill without a given colour is never a failure.
  failure_ = isErrorColour(color_);
  if (!failure_) tick_ = new QorTick(tint(), kTick, this);
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QColor QorResultPill::tint() const {
  return QorColors::legible(color_.value_or(QorColors::success()));
}

QSize QorResultPill::sizeHint() const {
  // Measured as it is drawn (whole pixels), so the label fits at this size.
  const int text = QFontMetrics(labelFont()).horizontalAdvance(label_) + 1;
  // A label 60 px wide gives 16 + 61 + 4 + 18 + 16 = 115 px with a tick, 93 without. shownLabel
  // subtracts the same parts and gets the 61 back.
  return {kSide + text + (tick_ ? kGap + kTick : 0) + kSide, kHeight};
}

QSize QorResultPill::minimumSizeHint() const {
  return sizeHint();
}

QString QorResultPill::shownLabel() const {
  const int room = width() - 2 * kSide - (tick_ ? kGap + kTick : 0);
  return QFontMetrics(labelFont()).elidedText(label_, Qt::ElideRight, room);
}

void QorResultPill::announce() {
  // Set for a direct call too, so a later show does not repeat the result.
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
  if (tick_) tick_->move(width() - kSide - kTick, (height() - kTick) / 2);
}

void QorResultPill::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange && tick_) tick_->setColor(tint());
}

void QorResultPill::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor c = tint();
  QColor fill = c, border = c;
  fill.setAlphaF(0.12f);
  border.setAlphaF(0.5f);
  // Half a pixel inwards, so the 1 px border lies wholly inside the widget.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const qreal radius = std::min<qreal>(22, box.height() / 2);
  p.setPen(QPen(border, 1));
  p.setBrush(fill);
  p.drawRoundedRect(box, radius, radius);
  p.setFont(labelFont());
  p.setPen(c);
  const QRectF text(kSide, 0, width() - 2 * kSide - (tick_ ? kGap + kTick : 0), height());
  p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, shownLabel());
}

}  // namespace qor
