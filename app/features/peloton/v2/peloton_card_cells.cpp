/*
 * Turns a rider's entry and stats into short label and value pairs for the cards, and paints the
 * single cells of a rider table. A painter given an optional value first checks it and hands a
 * missing one to paintMissingCell, which draws a muted dash, before touching the painter itself.
 * The others pick a colour from the value's band, draw around the cell's vertical centre and
 * restore the painter afterwards. Attribute cells and fitness bars share one set of bands, while
 * the fitness circle has its own.
 */
#include "app/features/peloton/v2/peloton_card_cells.h"

#include "app/core/rider/rider_rules.h"
#include "app/core/rider/rider_specialty.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_rule_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

// Only a missing value becomes a dash; a zero is a real figure and shows as "0".
QString shown(std::optional<int> value) {
  return value ? QString::number(*value) : QStringLiteral("—");
}
// A text that is set but empty stays empty; the dash is for an unset one.
QString shown(const std::optional<QString>& value) {
  return value ? *value : QStringLiteral("—");
}

// Sets the alpha outright, replacing what the colour had. The colour is taken by value, so the
// caller's stays as it was.
QColor faded(QColor color, double alpha) {
  color.setAlphaF(float(alpha));
  return color;
}

}  // namespace

// Each bound belongs to the band above it: 14 is "No tiredness", 15 "Slight", 30 "Moderate", and
// 45 and up "Heavy".
QString pelotonFatigueBand(int fatigue) {
  if (fatigue < 15) return QStringLiteral("No tiredness");
  if (fatigue < 30) return QStringLiteral("Slight");
  if (fatigue < 45) return QStringLiteral("Moderate");
  return QStringLiteral("Heavy");
}

// Builds the chips in the order they are shown. The four that several views share are made once up
// front, and each view picks from them and adds its own.
QList<RiderCardStat> riderCardChips(const PelotonRiderEntry& entry, const PelotonRiderStats& stats,
                                    PelotonRidersView view) {
  const RiderCardStat age{QStringLiteral("AGE"), shown(stats.age)};
  const RiderCardStat fit{QStringLiteral("FIT"), shown(stats.fitness)};
  const RiderCardStat wins{QStringLiteral("WINS"), shown(stats.stageWins)};
  const RiderCardStat klass{QStringLiteral("CLASS"), shown(stats.classLabel())};
  switch (view) {
    case PelotonRidersView::general: {
      // The finite check comes before rounding because llround has no defined result for NaN or
      // infinity; those show as a dash, like a missing score. A score of 249.5 shows as 250.
      const QString zrs =
          entry.zrs && std::isfinite(*entry.zrs) ? QString::number(std::llround(*entry.zrs)) : QStringLiteral("—");
      return {{QStringLiteral("ZRS"), zrs}, age, fit, wins, klass};
    }
    case PelotonRidersView::attributes: {
      QList<RiderCardStat> chips{age};
      // Chips follow the order of kPelotonAttributes, and each code serves both as the label and
      // as the key for looking up the figure.
      for (const PelotonAttribute& a : kPelotonAttributes)
        chips.append({QString::fromLatin1(a.code), shown(stats.attr(QString::fromLatin1(a.code)))});
      return chips;
    }
    case PelotonRidersView::season:
      return {age, fit, wins, klass};
    case PelotonRidersView::fitness:
      return {fit,
              {QStringLiteral("MOR"), shown(stats.morale)},
              {QStringLiteral("PEAK"), shown(stats.fitnessPeak)},
              {QStringLiteral("TIRED"), stats.fatigue ? pelotonFatigueBand(*stats.fatigue) : QStringLiteral("—")},
              {QStringLiteral("FRESH"), shown(stats.freshness())}};
  }
  // The switch has no default, so a compiler that checks enum switches can point out a view added
  // later; a value without a case gets no chips.
  return {};
}

// The bounds are those of pelotonTileAttrColor, 75, 65 and 55, each included in its upper band: 74
// is still success. Only the top colour is chosen differently, so keep the bounds of both in step.
QColor pelotonAttrColor(int value) {
  if (value >= 75) return QorColors::legible(QColor::fromRgba(0xFFF5C518));
  if (value >= 65) return QorColors::success();
  if (value >= 55) return QorColors::textSecondary();
  return QorColors::textMuted();
}

// Fitness has wider bands than the attributes, with steps at 80, 60 and 40; 79 falls in the second
// band and 39 in the last.
QColor pelotonFitColor(int value) {
  if (value >= 80) return QorColors::legible(QColor::fromRgba(0xFF4ADE80));
  if (value >= 60) return QorColors::legible(QColor::fromRgba(0xFFF5C518));
  if (value >= 40) return QorColors::legible(QColor::fromRgba(0xFFFB923C));
  return QorColors::legible(QColor::fromRgba(0xFFEF4444));
}

QColor pelotonSpecialtyColor(const std::optional<QString>& specialty) {
  // An unset specialty and an unknown word both end as nullopt, and so as muted.
  const std::optional<RiderSpecialty> known = specialty ? riderSpecialtyFromSql(*specialty) : std::nullopt;
  return known ? specialtyColor(*known) : QorColors::textMuted();
}

// The caller chooses only the horizontal side, so the dash can sit where the column's values
// would; vertical centring is added here.
void paintMissingCell(QPainter& painter, const QRect& cell, Qt::Alignment alignment) {
  painter.save();
  painter.setFont(QorType::font(14));
  painter.setPen(QorColors::textMuted());
  painter.drawText(cell, alignment | Qt::AlignVCenter, QStringLiteral("—"));
  painter.restore();
}

void paintEvalDots(QPainter& painter, const QRect& cell, std::optional<int> stars) {
  if (!stars) return paintMissingCell(painter, cell, Qt::AlignLeft);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  const QColor gold = QorColors::legible(QColor::fromRgba(0xFFF5C518));
  // Five dots, 5 wide and 7 apart, take 33 px. Three stars give three gold dots and two in the
  // border colour; a value over 5 fills all five, and zero or less fills none.
  for (int i = 0; i < 5; ++i) {
    painter.setBrush(i < *stars ? gold : QorColors::border());
    painter.drawEllipse(QRectF(cell.left() + i * 7, cell.center().y() - 2.5, 5, 5));
  }
  painter.restore();
}

void paintQualityIcon(QPainter& painter, const QRect& cell, const std::optional<QString>& specialty) {
  const std::optional<RiderSpecialty> known = specialty ? riderSpecialtyFromSql(*specialty) : std::nullopt;
  // An unknown specialty word gets the dash as well, not only a missing one.
  if (!known) return paintMissingCell(painter, cell, Qt::AlignLeft);
  const SpecialtyIcon icon = specialtyIcon(*known);
  drawMaterialIcon(painter, QRectF(cell.left(), cell.center().y() - 7, 14, 14), icon.codePoint, 14,
                   specialtyColor(*known), icon.outlined);
}

void paintFitCircle(QPainter& painter, const QRect& cell, std::optional<int> fitness) {
  if (!fitness) return paintMissingCell(painter, cell, Qt::AlignHCenter);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // A 32 px circle around the cell's centre, drawn in by 1.25 on each side, half the 2.5 pen, so
  // the stroke's outer edge stays within the 32.
  const QRectF ring(cell.center().x() - 16 + 1.25, cell.center().y() - 16 + 1.25, 29.5, 29.5);
  const QColor color = pelotonFitColor(*fitness);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QorColors::borderSubtle(), 2.5));
  painter.drawEllipse(ring);
  painter.setPen(QPen(color, 2.5, Qt::SolidLine, Qt::RoundCap));
  // Limits the arc only: a fitness of 120 draws a full ring, but the number inside still reads
  // 120.
  const double fraction = std::clamp(*fitness / 100.0, 0.0, 1.0);
  // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The start of
  // 90 degrees is therefore the top, and the minus sign runs the arc clockwise: a fitness of 75
  // gives -4320, three quarters of the way round.
  painter.drawArc(ring, 90 * 16, -int(std::lround(fraction * 360 * 16)));
  painter.setFont(QorType::font(11, 800));
  painter.setPen(color);
  painter.drawText(ring, Qt::AlignCenter, QString::number(*fitness));
  painter.restore();
}

void paintAttrCell(QPainter& painter, const QRect& cell, std::optional<int> value) {
  if (!value) return paintMissingCell(painter, cell, Qt::AlignHCenter);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor color = pelotonAttrColor(*value);
  const QFont font = QorType::font(14, 800);
  const QString text = QString::number(*value);
  // The box fits its number with 5 on each side, so a text 17 wide gets a box 27 wide.
  const qreal w = QFontMetricsF(font).horizontalAdvance(text) + 10;
  const QRectF box(cell.center().x() - w / 2, cell.center().y() - 11, w, 22);
  painter.setPen(QPen(faded(color, 0.3), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(box, 3, 3);
  painter.setFont(font);
  painter.setPen(color);
  painter.drawText(box, Qt::AlignCenter, text);
  painter.restore();
}

void paintFitnessBar(QPainter& painter, const QRect& cell, std::optional<int> value) {
  if (!value) return paintMissingCell(painter, cell, Qt::AlignLeft);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // Coloured by the attribute bands, not by those of the fitness circle, so the same figure can
  // differ in colour between the two.
  const QColor color = pelotonAttrColor(*value);
  const QRectF track(cell.left(), cell.center().y() - 2, 40, 4);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QorColors::borderSubtle());
  painter.drawRoundedRect(track, 2, 2);
  painter.setBrush(color);
  // The filled part of the 40 px track: a value of 65 fills 26. The clamp keeps values outside 0
  // to 100 from running past the track or giving a negative width.
  painter.drawRoundedRect(QRectF(track.topLeft(), QSizeF(40 * std::clamp(*value / 100.0, 0.0, 1.0), 4)), 2, 2);
  painter.setFont(QorType::font(14, 800));
  painter.setPen(color);
  // The 46 is the track's 40 and the gap of 6, so the number has the rest of the cell.
  painter.drawText(QRectF(track.right() + 6, cell.top(), cell.width() - 46, cell.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, QString::number(*value));
  painter.restore();
}

void paintChipLabel(QPainter& painter, const QRect& cell, const QString& text, const QColor& color) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const QFont font = QorType::font(11, 800);
  // Made upper case before measuring, as capitals are usually wider and the box must fit what is
  // drawn.
  const QString upper = text.toUpper();
  // The text and 6 on each side, but no wider than the cell. In a 60 wide cell a long label has 48
  // left and is shortened with an ellipsis below.
  const qreal w = std::min<qreal>(QFontMetricsF(font).horizontalAdvance(upper) + 12, cell.width());
  const QRectF box(cell.left(), cell.center().y() - 10, w, 20);
  painter.setPen(Qt::NoPen);
  painter.setBrush(faded(color, 0.15));
  painter.drawRoundedRect(box, 3, 3);
  painter.setFont(font);
  painter.setPen(color);
  painter.drawText(box.adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(font).elidedText(upper, Qt::ElideRight, box.width() - 12));
  painter.restore();
}

void paintNameCell(QPainter& painter, const QRect& cell, const PelotonRiderEntry& entry) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(pelotonSpecialtyColor(entry.specialty));
  painter.drawEllipse(QRectF(cell.left(), cell.center().y() - 3, 6, 6));
  const QFont font = QorType::font(14, 700);
  painter.setFont(font);
  painter.setPen(QorColors::textPrimary());
  // The 14 is the 6 px specialty dot and a gap of 8.
  const QRectF text(cell.left() + 14, cell.top(), cell.width() - 14, cell.height());
  painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(font).elidedText(formatRiderName(entry.displayName), Qt::ElideRight, text.width()));
  painter.restore();
}

}  // namespace qor
