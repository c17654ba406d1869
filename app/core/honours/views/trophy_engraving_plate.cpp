/*
 * Shows an engraving as a flat widget, with its lines wrapped and centred on a rounded,
 * metal-toned plate. lines() decides the texts and fonts, and wrap() breaks them into rows, both
 * for heightForWidth, which reports the height to the layout, and for paintEvent, which draws
 * them. A change to padding, line height or fonts therefore affects measuring and painting alike.
 */
#include "app/core/honours/views/trophy_engraving_plate.h"

#include "app/core/honours/views/trophy_painter.h"
#include "app/core/theme/qor_type.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <cmath>

namespace qor {

namespace {

constexpr int kPadX = 24;
constexpr int kPadY = 16;
constexpr qreal kLineHeight = 1.25;

QFont plateFont(int size, int weight, qreal spacing) {
  QFont f = QorType::font(size, weight);
  f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
  return f;
}

// The wrapped lines of one text in a width.
QStringList wrap(const QString& text, const QFont& font, qreal width) {
  QTextLayout layout(text, font);
  QTextOption option(Qt::AlignHCenter);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  QStringList out;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    // The inner width turns negative when the widget is narrower than its padding, so a line gets
    // at least 1 px.
    line.setLineWidth(std::max<qreal>(1, width));
    // Trimming drops the space left at a break, which would push the centred row off the middle.
    out << text.mid(line.textStart(), line.textLength()).trimmed();
  }
  layout.endLayout();
  return out;
}

TrophyMetal plateMetal(TrophyMetal metal) {
  return metal == TrophyMetal::pewter || metal == TrophyMetal::keepsake ? TrophyMetal::gold : metal;
}

// Blends from a at t = 0 to b at t = 1; the result is opaque whatever the alpha of the inputs.
QColor mix(const QColor& a, const QColor& b, qreal t) {
  return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                          float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

}  // namespace

TrophyEngravingPlate::TrophyEngravingPlate(TrophyEngraving engraving, TrophyMetal metal, QWidget* parent)
    : QWidget(parent), engraving_(std::move(engraving)), metal_(metal) {
  setObjectName(QStringLiteral("trophy-engraving"));
  // Reads the member, because the parameter has already been moved from.
  setAccessibleName(spokenLabel(engraving_));
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

QString TrophyEngravingPlate::spokenLabel(const TrophyEngraving& engraving) {
  return QStringLiteral("Engraving: ") + engraving.lines().join(QStringLiteral(", "));
}

QList<TrophyEngravingPlate::Line> TrophyEngravingPlate::lines() const {
  QList<Line> out;
  if (engraving_.namesLine && !engraving_.namesLine->isEmpty())
    out.append({engraving_.namesLine->toUpper(), plateFont(14, 800, 1.4)});
  out.append({engraving_.headline, plateFont(14, 700, 0.6)});
  if (const auto meta = engraving_.meta()) out.append({*meta, plateFont(12, 600, 0.6)});
  return out;
}

int TrophyEngravingPlate::heightForWidth(int width) const {
  const qreal inner = width - 2 * kPadX;
  qreal h = 2 * kPadY;
  for (const Line& line : lines())
    h += wrap(line.text, line.font, inner).size() * std::ceil(line.font.pixelSize() * kLineHeight);
  // The extra 3 px are the strip paintEvent leaves free under the plate. Two 14 px rows and one 12
  // px row give 32 + 51 + 3 = 86.
  return int(std::ceil(h)) + 3;
}

void TrophyEngravingPlate::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const MetalTones& m = MetalTones::of(plateMetal(metal_));
  // The side margins make room for the border, and the bottom one for the shadow, which is shifted
  // down by 2.
  const QRectF plate = QRectF(rect()).adjusted(1, 0, -1, -3);
  QPainterPath path;
  path.addRoundedRect(plate.translated(0, 2), 6, 6);
  p.fillPath(path, QColor(0, 0, 0, 40));
  path.clear();
  path.addRoundedRect(plate, 6, 6);
  QLinearGradient fill(plate.topLeft(), plate.bottomLeft());
  fill.setColorAt(0, m.highlight);
  fill.setColorAt(0.35, m.light);
  fill.setColorAt(1, m.mid);
  p.fillPath(path, fill);
  QColor border = m.dark;
  border.setAlphaF(0.7f);
  p.setPen(QPen(border, 1));
  p.drawPath(path);

  // Goes 55% of the way to black, so a channel of 100 becomes 45.
  const QColor ink = mix(m.dark, Qt::black, 0.55);
  const QColor shadow(255, 255, 255, 102);
  const qreal inner = plate.width() - 2 * kPadX;
  qreal y = plate.top() + kPadY;
  for (const Line& line : lines()) {
    p.setFont(line.font);
    const qreal lh = std::ceil(line.font.pixelSize() * kLineHeight);
    for (const QString& text : wrap(line.text, line.font, inner)) {
      const QRectF box(plate.left() + kPadX, y, inner, lh);
      // The light copy goes first and 1 px lower, so the ink covers it except along the lower
      // edges.
      p.setPen(shadow);
      p.drawText(box.translated(0, 1), Qt::AlignCenter | Qt::TextSingleLine, text);
      p.setPen(ink);
      p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
      y += lh;
    }
  }
}

}  // namespace qor
