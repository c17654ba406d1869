/*
 * Paints two small chips, one for a line-up's state and one for a count against a maximum. Both
 * measure their text with the font that paintChip draws with, and their fixed size policy makes
 * that measured size binding. The state chip settles its text at construction, while the count
 * chip derives text and colour from its numbers each time.
 */
#include "app/features/stage_lineups/views/lineup_chips.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"

#include <QPainter>

namespace qor {

namespace {

// Built on first use and then shared, so no font is created during static initialisation.
const QFont& chipFont() {
  static const QFont f = QorType::font(11, 700);
  return f;
}

void paintChip(QWidget* w, const QString& text, const QColor& color, double borderAlpha, bool fill) {
  QPainter p(w);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(qorWithOpacity(color, borderAlpha), 1));
  p.setBrush(fill ? qorWithOpacity(color, 0.12) : QColor(Qt::transparent));
  // A pen 1 wide is centred on the path, so the half-pixel inset keeps the border inside the
  // widget.
  p.drawRoundedRect(QRectF(w->rect()).adjusted(0.5, 0.5, -0.5, -0.5), QorRadius::sm, QorRadius::sm);
  p.setFont(chipFont());
  p.setPen(QorColors::legible(color));
  p.drawText(w->rect(), Qt::AlignCenter, text);
}

}  // namespace

LineupStateChip::LineupStateChip(const LineupSummary& summary, QWidget* parent)
    : QWidget(parent), state_(summary.state), text_(textFor(summary)) {
  setObjectName(QStringLiteral("lineup-state-chip"));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The flags count only for a locked line-up, and autoSet wins when both are set.
QString LineupStateChip::textFor(const LineupSummary& s) {
  if (s.state == LineupState::locked && s.autoSet) return QStringLiteral("LOCKED · AUTO");
  if (s.state == LineupState::locked && s.fromDraft) return QStringLiteral("LOCKED · FROM DRAFT");
  return lineupStateLabel(s.state).toUpper();
}

QColor LineupStateChip::color() const {
  switch (state_) {
    case LineupState::none: break;
    case LineupState::draft: return QorColors::warning();
    case LineupState::submitted: return QorColors::success();
    case LineupState::locked: return QorColors::accent();
  }
  return QorColors::textMuted();
}

QSize LineupStateChip::sizeHint() const {
  // The 16 extra pixels leave 8 on each side of the centred text.
  return {QFontMetrics(chipFont()).horizontalAdvance(text_) + 16, 22};
}

void LineupStateChip::paintEvent(QPaintEvent*) {
  paintChip(this, text_, color(), 0.4, true);
}

CountChip::CountChip(QString label, qint64 count, qint64 maximum, QWidget* parent)
    : QWidget(parent), label_(std::move(label)), count_(count), maximum_(maximum) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CountChip::set(qint64 count, qint64 maximum) {
  count_ = count;
  maximum_ = maximum;
  // A new count can change the width, as from "9/10" to "10/10", so the layout must ask for the
  // size again. The repaint is requested separately, since the size may stay the same.
  updateGeometry();
  update();
}

QString CountChip::text() const {
  return label_ + QLatin1Char(' ') + QString::number(count_) + QLatin1Char('/') + QString::number(maximum_);
}

QColor CountChip::color() const {
  // Reaching the maximum is enough: 8 of 8 is shown as success and 7 of 8 is not. With a maximum
  // of 0, a count of 0 also qualifies.
  if (count_ >= maximum_) return QorColors::success();
  return QorColors::textSecondary();
}

QSize CountChip::sizeHint() const {
  return {QFontMetrics(chipFont()).horizontalAdvance(text()) + 16, 24};
}

void CountChip::paintEvent(QPaintEvent*) {
  paintChip(this, text(), color(), 0.5, false);
}

}  // namespace qor
