/*
 * Paints the small pieces of a big moment card: a bordered stamp and a disc with initials. Both
 * widgets derive their shown text once, at construction, and give assistive technology the wording
 * they were passed. The stamp is measured and painted with one shared style, so its size follows
 * its text.
 */
#include "app/core/feedback/big_moment_parts.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

namespace qor {

namespace {

constexpr qreal kStampBorder = 1.5;

// sizeHint and paintEvent both take the font from here; if they differed, the text would no longer
// fit the border.
QorTextStyle stampStyle() {
  return QorType::captionStyle(QorColors::legible(QorColors::warning()), 800, 1.2);
}

}  // namespace

QString momentInitials(const QString& name) {
  static const QRegularExpression spaces(QStringLiteral("\\s+"));
  const QStringList parts = name.trimmed().split(spaces, Qt::SkipEmptyParts);
  if (parts.isEmpty()) return QStringLiteral("?");
  QString out = parts.first().left(1);
  // Words in the middle are skipped: "Anna Maria Berg" gives "AB", while a single word adds no
  // second letter.
  if (parts.size() >= 2) out += parts.last().left(1);
  return out.toUpper();
}

QorMomentStamp::QorMomentStamp(const QString& text, QWidget* parent) : QWidget(parent), text_(text.toUpper()) {
  setObjectName(QStringLiteral("big-moment-stamp"));
  setAccessibleName(text);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize QorMomentStamp::sizeHint() const {
  const QFontMetrics fm(stampStyle().font);
  // Measures the upper-cased text_, because capitals usually run wider than the text as it was
  // passed in.
  return {fm.horizontalAdvance(text_) + 2 * QorSpace::s8 + 2, fm.height() + 2 * QorSpace::s4 + 2};
}

void QorMomentStamp::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QorTextStyle style = stampStyle();
  // A pen is centred on the outline it strokes, so the box is pulled in by half the border, 0.75
  // px a side. Without this the outer half of the line would be cut off at the widget's edge.
  const QRectF box = QRectF(rect()).adjusted(kStampBorder / 2, kStampBorder / 2, -kStampBorder / 2, -kStampBorder / 2);
  p.setPen(QPen(style.color, kStampBorder));
  p.drawRoundedRect(box, QorRadius::xs, QorRadius::xs);
  p.setFont(style.font);
  p.drawText(rect(), Qt::AlignCenter, text_);
}

QorMomentAvatar::QorMomentAvatar(const QString& name, QWidget* parent)
    : QWidget(parent), initials_(momentInitials(name)) {
  setObjectName(QStringLiteral("big-moment-avatar"));
  setAccessibleName(name);
  setFixedSize(kSize, kSize);
}

void QorMomentAvatar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QorColors::surfaceLight());
  p.drawEllipse(QRectF(rect()));
  const QorTextStyle style = QorType::captionStyle(QorColors::textPrimary(), 800);
  p.setPen(style.color);
  p.setFont(style.font);
  p.drawText(rect(), Qt::AlignCenter, initials_);
}

}  // namespace qor
