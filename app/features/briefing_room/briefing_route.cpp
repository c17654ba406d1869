#include "app/features/briefing_room/briefing_route.h"

#include "app/core/stages/stage_profile.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace qor {

namespace {

// The line keeps its first and last point and one highest point per bucket.
constexpr int kBuckets = WhiteboardRoute::kMaxLinePoints - 2;
// Below this rise a route is drawn as if it climbed this much, so a flat
// course stays a low band instead of a zig-zag across the whole board.
constexpr double kMinRangeM = 120;
// The profile's band: it rises at most this share of the height above its
// lowest point, which sits this far above the bottom.
constexpr double kBandShare = (1 - 0.42) * 0.92;
constexpr double kBottomMargin = 0.04;
// Label positions closer than this are taken as equal, so points exactly a
// gap apart share a row whatever the last bit of the subtraction gives.
constexpr double kSameX = 1e-9;

struct Scale {
  double divisorKm = 1;
  double lowM = 0;
  double rangeM = kMinRangeM;

  double x(double km) const { return std::clamp(km / divisorKm, 0.0, 1.0); }
  double y(double m) const { return 1 - ((m - lowM) / rangeM) * kBandShare - kBottomMargin; }
};

Scale scaleOf(const StageProfile& profile) {
  Scale s;
  s.divisorKm = profile.totalKm > 0 ? profile.totalKm : 1;
  s.lowM = profile.minM();
  s.rangeM = std::max(profile.maxM() - s.lowM, kMinRangeM);
  return s;
}

// Every point of a short line; of a long one the first, the highest inner
// point of each bucket of distance (the earlier on a tie) and the last.
QList<QPointF> profileLine(const StageProfile& profile, const Scale& scale) {
  const QList<ProfilePoint>& pts = profile.points;
  QList<QPointF> line;
  if (pts.isEmpty()) return line;
  if (pts.size() <= WhiteboardRoute::kMaxLinePoints) {
    line.reserve(pts.size());
    for (const ProfilePoint& p : pts) line.append({scale.x(p.km), scale.y(p.m)});
    return line;
  }
  const double d = scale.divisorKm;
  const auto lower = [d](int i) { return i * d / kBuckets; };
  std::array<qsizetype, kBuckets> best;
  best.fill(-1);
  for (qsizetype k = 1; k + 1 < pts.size(); ++k) {
    const double km = pts[k].km;
    if (!(km > 0) || km > d) continue;  // outside every bucket (and NaN)
    int i = std::clamp(static_cast<int>(std::ceil(km * kBuckets / d)) - 1, 0, kBuckets - 1);
    // The division above may land one bucket off at a bucket's edge.
    while (i > 0 && km <= lower(i)) --i;
    while (i < kBuckets - 1 && km > lower(i + 1)) ++i;
    if (!(km > lower(i) && km <= lower(i + 1))) continue;
    if (best[i] < 0 || pts[k].m > pts[best[i]].m) best[i] = k;
  }
  line.reserve(WhiteboardRoute::kMaxLinePoints);
  line.append({scale.x(pts.first().km), scale.y(pts.first().m)});
  for (const qsizetype k : best)
    if (k >= 0) line.append({scale.x(pts[k].km), scale.y(pts[k].m)});
  line.append({scale.x(pts.last().km), scale.y(pts.last().m)});
  return line;
}

double endKm(const ProfileMarker& m) { return m.atKm + m.lengthKm; }

}  // namespace

QString toString(BoardPointKind kind) {
  switch (kind) {
    case BoardPointKind::sprint: return QStringLiteral("BoardPointKind.sprint");
    case BoardPointKind::kom: return QStringLiteral("BoardPointKind.kom");
    case BoardPointKind::finish: return QStringLiteral("BoardPointKind.finish");
  }
  return QString();
}

QString kmText(double km) {
  QString text = QString::number(km, 'f', 1);
  if (text == QStringLiteral("-0.0")) text = QStringLiteral("0.0");
  return text;
}

QString BoardKeyPoint::detail() const {
  QStringList parts{label};
  const QString cat = category.value_or(QString()).trimmed();
  switch (kind) {
    case BoardPointKind::finish:
      parts.append(cat == QStringLiteral("uphill") ? QStringLiteral("uphill") : QStringLiteral("flat"));
      break;
    case BoardPointKind::kom:
      if (cat == QStringLiteral("HC"))
        parts.append(cat);
      else if (!cat.isEmpty())
        parts.append(QStringLiteral("Cat ") + cat);
      break;
    case BoardPointKind::sprint:
      break;
  }
  parts.append(QStringLiteral("km ") + kmText(km));
  return parts.join(QStringLiteral(" · "));
}

WhiteboardRoute WhiteboardRoute::fromProfile(const StageProfile& profile) {
  const Scale scale = scaleOf(profile);
  WhiteboardRoute route;
  route.points = profileLine(profile, scale);

  QList<ProfileMarker> markers = profile.markers;
  std::stable_sort(markers.begin(), markers.end(),
                   [](const ProfileMarker& a, const ProfileMarker& b) { return endKm(a) < endKm(b); });
  QList<BoardKeyPoint> keys;
  int climbs = 0;
  int sprints = 0;
  bool hasFinish = false;
  for (const ProfileMarker& m : markers) {
    BoardKeyPoint k;
    const double d = m.kind == ProfileMarkerKind::finish ? profile.totalKm : endKm(m);
    k.km = d;
    k.lap = m.lap;
    k.x = scale.x(d);
    k.y = scale.y(altitudeAt(profile.points, d));
    switch (m.kind) {
      case ProfileMarkerKind::finish:
        // A second finish marker would give two points of one id; the first counts.
        if (hasFinish) continue;
        hasFinish = true;
        k.id = QStringLiteral("finish");
        k.kind = BoardPointKind::finish;
        k.label = QStringLiteral("Finish");
        k.tag = QStringLiteral("F");
        k.category = m.category ? m.category : std::optional<QString>(profile.finishType);
        break;
      case ProfileMarkerKind::kom: {
        const QString n = QString::number(++climbs);
        k.id = QStringLiteral("kom-") + n;
        k.kind = BoardPointKind::kom;
        k.label = QStringLiteral("KOM ") + n;
        k.tag = QStringLiteral("K") + n;
        k.category = m.category;
        break;
      }
      case ProfileMarkerKind::sprint: {
        const QString n = QString::number(++sprints);
        k.id = QStringLiteral("sprint-") + n;
        k.kind = BoardPointKind::sprint;
        k.label = QStringLiteral("Sprint ") + n;
        k.tag = QStringLiteral("S") + n;
        break;
      }
    }
    keys.append(k);
  }
  if (!hasFinish) {
    BoardKeyPoint k;
    k.id = QStringLiteral("finish");
    k.kind = BoardPointKind::finish;
    k.label = QStringLiteral("Finish");
    k.tag = QStringLiteral("F");
    k.km = profile.totalKm;
    k.lap = profile.laps;
    k.x = 1;
    k.y = scale.y(altitudeAt(profile.points, profile.totalKm));
    k.category = profile.finishType;
    keys.append(k);
  }
  route.keyPoints = layoutLabelRows(keys);
  for (qsizetype i = 1; i < profile.lapStartsKm.size(); ++i) route.lapLines.append(scale.x(profile.lapStartsKm[i]));
  route.totalKm = profile.totalKm;
  route.laps = profile.laps;
  route.approximate = profile.approximate;
  return route;
}

const WhiteboardRoute& WhiteboardRoute::empty() {
  static const WhiteboardRoute none;
  return none;
}

std::optional<BoardKeyPoint> WhiteboardRoute::point(const QString& id) const {
  for (const BoardKeyPoint& k : keyPoints)
    if (k.id == id) return k;
  return std::nullopt;
}

QList<BoardKeyPoint> layoutLabelRows(QList<BoardKeyPoint> points, double gap) {
  std::stable_sort(points.begin(), points.end(),
                   [](const BoardKeyPoint& a, const BoardKeyPoint& b) { return a.x < b.x; });
  std::array<std::optional<double>, 3> lastX;
  for (BoardKeyPoint& p : points) {
    int row = 0;
    for (int r = 0; r < static_cast<int>(lastX.size()); ++r) {
      if (!lastX[r] || p.x - *lastX[r] >= gap - kSameX) {
        row = r;
        break;
      }
    }
    lastX[row] = p.x;
    p.row = row;
  }
  return points;
}

}  // namespace qor
