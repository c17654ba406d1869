#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace qor {

// What the home hands the rider profile card: finished values, the loaded
// flag and, after a failed first summary, the retry.
struct RadarCardInputs {
  bool loaded = false;
  std::optional<QString> riderName;
  QStringList powerShortLabels{"CLM", "ATK", "SPR", "TT", "END", "REC"};
  QStringList powerNames{"Climb", "Attack", "Sprint", "Time Trial", "Endurance", "Recovery"};
  std::array<double, 6> powerValues{};  // 0..100
  bool hasPower = false;
  QStringList conditionShortLabels{"FIT", "MOR", "ZRS", "FAT", "VAL"};
  QStringList conditionNames{"Fitness", "Morale", "Zwift Race Score", "Fatigue", "Value"};
  std::array<std::optional<double>, 5> conditionValues{};  // 0..1
  std::array<QString, 5> conditionTexts{QStringLiteral("—"), QStringLiteral("—"), QStringLiteral("—"),
                                        QStringLiteral("—"), QStringLiteral("—")};
  double raceScore = 0;
  double marketValue = 0;
  std::function<void()> retry;  // only while the first summary failed
};

// One radar chart: a value (0..1) and a text per spoke.
struct RadarPanelInputs {
  QString title;
  QColor color;
  bool loaded = false;
  bool empty = false;  // loaded, but nothing to draw
  QStringList shortLabels;
  QStringList names;
  QList<double> values;
  QStringList valueTexts;

  bool showsData() const { return loaded && !empty; }
};

// The card's header: the name trimmed and upper-cased, else "RIDER PROFILE".
QString radarCardHeader(const std::optional<QString>& riderName);
RadarPanelInputs powerRadarPanel(const RadarCardInputs& card);
// Only the present condition axes; fewer than three: all five at zero, empty.
RadarPanelInputs conditionRadarPanel(const RadarCardInputs& card);
// The chart's one accessibility label.
QString radarAccessibleLabel(const RadarPanelInputs& panel);

// One headline number under the radars; no value while not loaded.
struct StatPillValue {
  QString label;
  std::optional<QString> value;
  QColor color;
};
QList<StatPillValue> radarStatPills(const RadarCardInputs& card);

// The chart's geometry on a canvas: 26 px stay free around the rings for
// the labels; spoke 0 points up and the others follow clockwise.
double radarRadius(QSizeF canvas);
QPointF radarSpokePoint(QSizeF canvas, int spoke, int spokes, double radius);
// The spoke within 30° of the pointer (lower index on a tie), or -1; -1 too
// farther than the radius + 28 px from the centre.
int radarNearestSpoke(QPointF position, QSizeF canvas, int spokes);
// A tap on the selected spoke clears it; any other tap selects what it hit.
inline int radarTapSelection(int selected, int tapped) {
  return tapped == selected ? -1 : tapped;
}
// The tooltip's box around a text of `text` size: centred on the selected
// spoke at the radius + 18, kept 2 px inside the canvas, centred on an axis
// where it does not fit.
QRectF radarTooltipBox(QSizeF canvas, int spoke, int spokes, QSizeF text);

}  // namespace qor
