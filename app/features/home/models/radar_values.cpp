/*
 * Prepares the rider profile card: it turns raw inputs into chart panels, pill texts and an
 * accessibility label, and holds the geometry for drawing spokes, hit testing and placing the
 * tooltip. Panel values are scaled to 0..1 while their texts are carried beside them, matched by
 * index. The geometry functions share one angle convention and one radius, so a change to either
 * must fit drawing, hit testing and tooltip alike.
 */
#include "app/features/home/models/radar_values.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/utils/formatters.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qor {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Cuts instead of rounding, so 64.9 gives "64" and 0.7 gives "0". The cap at 1e15 keeps the cast
// to qint64 in range.
QString wholeOrDash(double x) {
  if (!std::isfinite(x) || x <= 0) return QStringLiteral("—");
  return QString::number(static_cast<qint64>(std::trunc(std::min(x, 1e15))));
}

double clamp01(double x) {
  return std::isfinite(x) ? std::clamp(x, 0.0, 1.0) : 0;
}

// std::fmod keeps the sign of its input, so a negative remainder is lifted by one turn to land in
// 0..2π.
double wrapAngle(double a) {
  a = std::fmod(a, kTwoPi);
  return a < 0 ? a + kTwoPi : a;
}

}  // namespace

QString radarCardHeader(const std::optional<QString>& riderName) {
  const QString name = riderName.value_or(QString()).trimmed();
  return name.isEmpty() ? QStringLiteral("RIDER PROFILE") : name.toUpper();
}

RadarPanelInputs powerRadarPanel(const RadarCardInputs& card) {
  RadarPanelInputs p;
  p.title = QStringLiteral("POWER");
  p.color = QorColors::primary();
  p.loaded = card.loaded;
  p.empty = !card.hasPower;
  p.shortLabels = card.powerShortLabels;
  p.names = card.powerNames;
  // The shape uses the value as a share of 100, the text uses the value itself: 64 draws at 0.64
  // and reads "64".
  for (double v : card.powerValues) {
    p.values << clamp01(v / 100);
    p.valueTexts << wholeOrDash(v);
  }
  return p;
}

RadarPanelInputs conditionRadarPanel(const RadarCardInputs& card) {
  RadarPanelInputs p;
  p.title = QStringLiteral("COND");
  p.color = QorColors::success();
  p.loaded = card.loaded;
  // Indexes are collected rather than values, so labels, names and texts can be picked from the
  // same places and stay aligned.
  QList<int> present;
  for (int i = 0; i < int(card.conditionValues.size()); ++i)
    if (card.conditionValues[i]) present << i;
  // A closed shape needs three corners. Below that all axes are listed at zero, keeping the texts
  // of those that do have one.
  if (present.size() < 3) {
    p.empty = true;
    p.shortLabels = card.conditionShortLabels;
    p.names = card.conditionNames;
    for (const QString& text : card.conditionTexts) {
      p.values << 0;
      p.valueTexts << text;
    }
    return p;
  }
  for (int i : present) {
    p.shortLabels << card.conditionShortLabels.value(i);
    p.names << card.conditionNames.value(i);
    p.values << clamp01(*card.conditionValues[i]);
    p.valueTexts << card.conditionTexts[i];
  }
  return p;
}

QString radarAccessibleLabel(const RadarPanelInputs& panel) {
  if (!panel.loaded) return QString();
  if (panel.empty) return panel.title + QStringLiteral(": no data");
  QStringList spokes;
  for (int i = 0; i < panel.names.size(); ++i)
    spokes << panel.names[i] + QLatin1Char(' ') + panel.valueTexts.value(i);
  return panel.title + QStringLiteral(": ") + spokes.join(QStringLiteral(", "));
}

QList<StatPillValue> radarStatPills(const RadarCardInputs& card) {
  // Before loading every pill has no value at all, which differs from the dash of a loaded but
  // missing number.
  const auto shown = [&card](QString text) { return card.loaded ? std::optional<QString>(text) : std::nullopt; };
  const bool hasValue = std::isfinite(card.marketValue) && card.marketValue > 0;
  // The indexes into conditionTexts follow the order of conditionShortLabels: 0 is FIT, 1 is MOR
  // and 3 is FAT. Reordering those axes means changing them here.
  return {
      {QStringLiteral("ZRS"), shown(wholeOrDash(card.raceScore)), QorColors::jerseyYellow()},
      {QStringLiteral("FIT"), shown(card.conditionTexts[0]), QorColors::primary()},
      {QStringLiteral("MOR"), shown(card.conditionTexts[1]), QorColors::primary()},
      {QStringLiteral("FAT"), shown(card.conditionTexts[3]), QorColors::primary()},
      {QStringLiteral("VAL"), shown(hasValue ? formatCreditsCompact(card.marketValue) : QStringLiteral("—")),
       QorColors::textSecondary()},
  };
}

// On a 200 by 160 canvas this gives 160 / 2 - 26 = 54; a side under 52 makes it negative.
double radarRadius(QSizeF canvas) {
  return std::min(canvas.width(), canvas.height()) / 2 - 26;
}

QPointF radarSpokePoint(QSizeF canvas, int spoke, int spokes, double radius) {
  // Angle 0 points right, so a quarter turn is taken off to start at the top. Canvas y grows
  // downwards, which makes rising angles run clockwise. The count of spokes must not be 0.
  const double theta = spoke * kTwoPi / spokes - std::numbers::pi / 2;
  return QPointF(canvas.width() / 2 + radius * std::cos(theta), canvas.height() / 2 + radius * std::sin(theta));
}

int radarNearestSpoke(QPointF position, QSizeF canvas, int spokes) {
  if (spokes < 1) return -1;
  const double dx = position.x() - canvas.width() / 2;
  const double dy = position.y() - canvas.height() / 2;
  if (std::hypot(dx, dy) > radarRadius(canvas) + 28) return -1;
  // Adding the quarter turn undoes the shift in radarSpokePoint, so 0 is the top here as well.
  const double pointer = wrapAngle(std::atan2(dy, dx) + std::numbers::pi / 2);
  int best = -1;
  double bestDistance = 0;
  for (int i = 0; i < spokes; ++i) {
    double d = std::abs(pointer - wrapAngle(i * kTwoPi / spokes));
    // Takes the shorter way round: a pointer at 350° is 10° from spoke 0, not 350°.
    if (d > std::numbers::pi) d = kTwoPi - d;
    if (best < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  // With five spokes, 72° apart, this leaves a gap of about 12° between neighbours where nothing
  // is hit.
  return bestDistance < std::numbers::pi / 6 ? best : -1;
}

QRectF radarTooltipBox(QSizeF canvas, int spoke, int spokes, QSizeF text) {
  const QSizeF box(text.width() + 14, text.height() + 8);
  const QPointF anchor = radarSpokePoint(canvas, spoke, spokes, radarRadius(canvas) + 18);
  const auto place = [](double at, double half, double extent) {
    const double low = half + 2;
    const double high = extent - half - 2;
    // std::clamp needs low <= high, so a box too large for the canvas is centred instead. With an
    // extent of 100 and a half size of 30, the centre may lie from 32 to 68.
    return low > high ? extent / 2 : std::clamp(at, low, high);
  };
  const QPointF centre(place(anchor.x(), box.width() / 2, canvas.width()),
                       place(anchor.y(), box.height() / 2, canvas.height()));
  return QRectF(centre.x() - box.width() / 2, centre.y() - box.height() / 2, box.width(), box.height());
}

}  // namespace qor
