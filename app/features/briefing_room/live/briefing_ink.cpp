/*
 * Holds the ink of a briefing as values and converts it to and from JSON. A finished drag becomes
 * a stroke through penStroke, which clamps and thins the points; DeckInk then files strokes by
 * slide, and each of its edits returns a new deck built by the private with, where the stroke
 * limit is kept. Lasting strokes travel as whole thousandths and laser segments as three-decimal
 * fractions. Reading is strict for stored coordinates, which can throw, and lenient for laser
 * frames, where a bad coordinate becomes 0.
 */
#include "app/features/briefing_room/live/briefing_ink.h"

#include "app/core/utils/graphemes.h"
#include "app/core/utils/iso_timestamp.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/utils/rounding.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <utility>

namespace qor {

namespace {

// Uses the position in the table as the enum value: "circle" stands at index 2 of kTools and so
// gives InkTool::circle. The match is exact and case-sensitive; a non-string or unknown name gives
// none.
template <typename E, size_t N>
std::optional<E> fromName(const QJsonValue& value, const char16_t* const (&names)[N]) {
  if (!value.isString()) return std::nullopt;
  const QString name = value.toString();
  for (size_t i = 0; i < N; ++i) {
    if (name == QStringView(names[i])) return static_cast<E>(i);
  }
  return std::nullopt;
}

// These tables are indexed by enum value in both directions, so their order must match the enum
// declarations in the header. A member added there needs its name at the same position here.
constexpr const char16_t* kTools[] = {u"pen", u"arrow", u"circle", u"text"};
constexpr const char16_t* kColors[] = {u"black", u"blue", u"red", u"green", u"team"};
constexpr const char16_t* kModes[] = {u"pen", u"arrow", u"circle", u"text", u"eraser", u"laser"};
constexpr const char16_t* kPenKinds[] = {u"arrow", u"circle", u"trail"};

// Infinities and NaN become 0, so positive infinity does not land on 1. The finite check is needed
// because std::clamp would let a NaN through.
double clamp01(double v) {
  return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
}

QPointF clampPoint(QPointF p) {
  return {clamp01(p.x()), clamp01(p.y())};
}

// A coordinate in thousandths of the slide, as stored.
qint64 thousandths(double v) {
  // For example 0.4567 becomes 457, and 1.2 is first clamped to 1 and becomes 1000.
  return roundHalfAwayFromZeroToInt(clamp01(v) * 1000.0);
}

// A coordinate in three decimals, as a laser frame carries it.
double threeDecimals(double v) {
  return static_cast<double>(roundHalfAwayFromZeroToInt(clamp01(v) * 1000.0)) / 1000.0;
}

double distance(QPointF a, QPointF b) {
  return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// A stored coordinate: thousandths clamped to 0..1000; null reads as 0.
double storedCoordinate(const QJsonValue& element) {
  // Null has to be handled before the number check, which would otherwise throw for it.
  if (element.isNull()) return 0.0;
  if (!element.isDouble()) throw RecordFormatError(QStringLiteral("ink point is not a number"));
  const double v = element.toDouble();
  if (!std::isfinite(v)) throw RecordFormatError(QStringLiteral("ink point is not finite"));
  // Out-of-range numbers are pulled in rather than refused: 1250 reads as 1.0 and -5 as 0.
  return std::clamp(v, 0.0, 1000.0) / 1000.0;
}

QJsonArray pointJson(QPointF p) {
  return QJsonArray{threeDecimals(p.x()), threeDecimals(p.y())};
}

// The value must be an array of exactly two elements, but an element that is not a number reads as
// 0 instead of rejecting the segment.
std::optional<QPointF> laserPoint(const QJsonValue& value) {
  if (!value.isArray()) return std::nullopt;
  const QJsonArray pair = value.toArray();
  if (pair.size() != 2) return std::nullopt;
  const auto coordinate = [](const QJsonValue& v) { return v.isDouble() ? clamp01(v.toDouble()) : 0.0; };
  return QPointF(coordinate(pair[0]), coordinate(pair[1]));
}

size_t hashPoints(const QList<QPointF>& points, size_t seed) {
  for (const QPointF& p : points) seed = qHashMulti(seed, p.x(), p.y());
  return seed;
}

}  // namespace

QString inkToolName(InkTool tool) { return QString::fromUtf16(kTools[static_cast<int>(tool)]); }
QString inkColorName(InkColor color) { return QString::fromUtf16(kColors[static_cast<int>(color)]); }
QString inkModeName(InkMode mode) { return QString::fromUtf16(kModes[static_cast<int>(mode)]); }
QString penKindName(PenKind kind) { return QString::fromUtf16(kPenKinds[static_cast<int>(kind)]); }
std::optional<InkTool> inkToolFromName(const QJsonValue& value) { return fromName<InkTool>(value, kTools); }
std::optional<InkColor> inkColorFromName(const QJsonValue& value) { return fromName<InkColor>(value, kColors); }
std::optional<InkMode> inkModeFromName(const QJsonValue& value) { return fromName<InkMode>(value, kModes); }
std::optional<PenKind> penKindFromName(const QJsonValue& value) { return fromName<PenKind>(value, kPenKinds); }

// ---- geometry ----

namespace ink_geometry {

// Projects p onto the line and clamps the position t to the segment's ends. With p (0.5, 0.2), a
// (0, 0) and b (0.4, 0), t is 0.2 / 0.16 = 1.25, clamped to 1, so the distance is measured to b. A
// zero-length segment is treated as a point, which avoids dividing by zero.
double segmentDistance(QPointF p, QPointF a, QPointF b) {
  const QPointF d = b - a;
  const double length2 = QPointF::dotProduct(d, d);
  if (length2 == 0.0) return distance(p, a);
  const double t = std::clamp(QPointF::dotProduct(p - a, d) / length2, 0.0, 1.0);
  return distance(p, a + d * t);
}

// Marks the points to keep in flags and works through index ranges on an explicit stack. A range
// is split at its farthest inner point if that lies more than the tolerance from the chord;
// otherwise its inner points are dropped. At 0.003, the line (0, 0), (0.5, 0.002), (1, 0) loses
// its middle point. The order in which ranges are handled does not matter, since the result is
// collected by index.
QList<QPointF> rdp(const QList<QPointF>& points, double tolerance) {
  if (points.size() <= 2) return points;
  QList<bool> kept(points.size(), false);
  kept.first() = true;
  kept.last() = true;
  QList<std::pair<qsizetype, qsizetype>> stack{{0, points.size() - 1}};
  while (!stack.isEmpty()) {
    const auto [s, e] = stack.takeLast();
    qsizetype best = -1;
    double bestDistance = 0.0;
    for (qsizetype i = s + 1; i < e; ++i) {
      const double d = segmentDistance(points[i], points[s], points[e]);
      if (best < 0 || d > bestDistance) {
        best = i;
        bestDistance = d;
      }
    }
    if (best >= 0 && bestDistance > tolerance) {
      kept[best] = true;
      stack.append({s, best});
      stack.append({best, e});
    }
  }
  QList<QPointF> out;
  for (qsizetype i = 0; i < points.size(); ++i) {
    if (kept[i]) out.append(points[i]);
  }
  return out;
}

}  // namespace ink_geometry

QList<QPointF> simplifyStroke(const QList<QPointF>& points) {
  double tolerance = 0.003;
  QList<QPointF> out = ink_geometry::rdp(points, tolerance);
  // Each pass thins the previous result, not the raw line. The tolerance can reach 0.003 * 512 =
  // 1.536, more than the slide's diagonal of about 1.414 in these units, so a line clamped into
  // the slide is by then down to its two ends.
  while (out.size() > InkStroke::kMaxPoints && tolerance < 1.0) {
    tolerance *= 2;
    out = ink_geometry::rdp(out, tolerance);
  }
  return out;
}

InkStroke penStroke(const QString& id, InkColor color, const QList<QPointF>& points) {
  QList<QPointF> clamped;
  clamped.reserve(points.size());
  // Clamping comes before thinning, so the tolerance is applied to the points as they will be
  // kept. It also turns non-finite coordinates into 0.
  for (const QPointF& p : points) clamped.append(clampPoint(p));
  QList<QPointF> line = simplifyStroke(clamped);
  if (line.size() > InkStroke::kMaxPoints) line.resize(InkStroke::kMaxPoints);
  return InkStroke{id, InkTool::pen, color, std::move(line), std::nullopt};
}

// ---- InkStroke ----

bool InkStroke::hit(QPointF point) const {
  if (points.isEmpty()) return false;
  switch (tool) {
    case InkTool::pen:
    case InkTool::arrow: {
      // A single dot has no segment, so the loop below would miss it.
      if (points.size() == 1) return distance(point, points.first()) <= kHitTolerance;
      for (qsizetype i = 1; i < points.size(); ++i) {
        if (ink_geometry::segmentDistance(point, points[i - 1], points[i]) <= kHitTolerance) return true;
      }
      return false;
    }
    case InkTool::circle: {
      if (points.size() < 2) return false;
      const double radius = distance(points[0], points[1]);
      // Measures how far the point is from the ring. With radius 0.2, a point 0.18 from the centre
      // is 0.02 off and hits, while the centre itself is 0.2 off and does not.
      return std::abs(distance(point, points[0]) - radius) <= kHitTolerance;
    }
    case InkTool::text: {
      const QPointF origin = points.first();
      // The box width is estimated at 0.016 per grapheme, without font metrics. Ten graphemes
      // starting at x 0.2 can be hit from 0.175 to 0.385.
      const int n = graphemeCount(text.value_or(QString()));
      return point.x() >= origin.x() - kHitTolerance && point.x() <= origin.x() + n * 0.016 + kHitTolerance &&
             std::abs(point.y() - origin.y()) <= 0.055;
    }
  }
  return false;
}

std::optional<InkStroke> InkStroke::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject object = value.toObject();
  const QJsonValue id = object.value(QLatin1StringView("i"));
  const auto tool = inkToolFromName(object.value(QLatin1StringView("t")));
  if (!id.isString() || !tool) return std::nullopt;
  const QJsonValue stored = object.value(QLatin1StringView("p"));
  if (!stored.isArray()) return std::nullopt;
  const QJsonArray flat = stored.toArray();
  // Coordinates lie flat as x, y, x, y, so an odd count cannot be paired up and rejects the stroke
  // before any element is read.
  if (flat.size() < 2 || flat.size() % 2 != 0) return std::nullopt;
  QList<QPointF> points;
  points.reserve(std::min<qsizetype>(flat.size() / 2, kMaxPoints));
  // Every element is checked, even past the points that are kept.
  for (qsizetype i = 0; i + 1 < flat.size(); i += 2) {
    const QPointF p(storedCoordinate(flat[i]), storedCoordinate(flat[i + 1]));
    if (points.size() < kMaxPoints) points.append(p);
  }
  // Both shapes are defined by two points. This check follows the loop, so a malformed coordinate
  // throws even in a stroke that would be rejected here.
  if ((*tool == InkTool::arrow || *tool == InkTool::circle) && points.size() < 2) return std::nullopt;
  std::optional<QString> text;
  const QJsonValue x = object.value(QLatin1StringView("x"));
  if (x.isString()) text = x.toString();
  // A blank text is rejected, but an accepted one keeps its surrounding spaces.
  if (*tool == InkTool::text && (!text || text->trimmed().isEmpty())) return std::nullopt;
  if (text) text = firstGraphemes(*text, kMaxTextLength);
  // A missing or unknown colour falls back to black instead of losing the stroke.
  const InkColor color = inkColorFromName(object.value(QLatin1StringView("c"))).value_or(InkColor::black);
  return InkStroke{id.toString(), *tool, color, std::move(points), std::move(text)};
}

// Coordinates are rounded to thousandths here, so a freshly drawn stroke can compare unequal to
// the same stroke read back.
QJsonObject InkStroke::toJson() const {
  QJsonArray flat;
  for (const QPointF& p : points) {
    flat.append(thousandths(p.x()));
    flat.append(thousandths(p.y()));
  }
  QJsonObject object{
      {QStringLiteral("i"), id},
      {QStringLiteral("t"), inkToolName(tool)},
      {QStringLiteral("c"), inkColorName(color)},
      {QStringLiteral("p"), flat},
  };
  if (text) object.insert(QStringLiteral("x"), *text);
  return object;
}

size_t qHash(const InkStroke& stroke, size_t seed) {
  seed = qHashMulti(seed, stroke.id, static_cast<int>(stroke.tool), static_cast<int>(stroke.color));
  // The flag keeps a missing text apart from an empty one, as the comparison does.
  seed = stroke.text ? qHashMulti(seed, true, *stroke.text) : qHashMulti(seed, false);
  return hashPoints(stroke.points, seed);
}

// ---- DeckInk ----

const DeckInk& DeckInk::empty() {
  static const DeckInk none;
  return none;
}

QList<InkStroke> DeckInk::of(const QString& slide) const {
  return strokes_.value(slide);
}

// The common path of add, remove and clear. Past the limit the oldest strokes go: of 123, the
// first three are cut. An empty list removes the slide's entry, so isEmpty and the comparison see
// no blank slides. Time stamps are carried over unchanged, even for a cleared slide.
DeckInk DeckInk::with(const QString& slide, QList<InkStroke> list) const {
  DeckInk next = *this;
  if (list.size() > kMaxStrokesPerSlide) list = list.mid(list.size() - kMaxStrokesPerSlide);
  if (list.isEmpty()) {
    next.strokes_.remove(slide);
  } else {
    next.strokes_.insert(slide, std::move(list));
  }
  return next;
}

DeckInk DeckInk::add(const QString& slide, const InkStroke& stroke) const {
  QList<InkStroke> list = of(slide);
  // A replaced stroke leaves its old place and moves to the end, on top of the others.
  list.removeIf([&](const InkStroke& s) { return s.id == stroke.id; });
  list.append(stroke);
  return with(slide, std::move(list));
}

DeckInk DeckInk::remove(const QString& slide, const QSet<QString>& ids) const {
  QList<InkStroke> list = of(slide);
  list.removeIf([&](const InkStroke& s) { return ids.contains(s.id); });
  return with(slide, std::move(list));
}

DeckInk DeckInk::clear(const QString& slide) const {
  return with(slide, {});
}

DeckInk DeckInk::withTimes(const QHash<QString, QString>& times) const {
  DeckInk next = *this;
  for (auto it = times.begin(); it != times.end(); ++it) next.times_.insert(it.key(), it.value());
  return next;
}

QJsonObject DeckInk::toJson(const std::optional<QSet<QString>>& only) const {
  const auto listJson = [](const QList<InkStroke>& list) {
    QJsonArray array;
    for (const InkStroke& s : list) array.append(s.toJson());
    return array;
  };
  QJsonObject object;
  if (only) {
    for (const QString& slide : *only) object.insert(slide, listJson(of(slide)));
  } else {
    for (auto it = strokes_.begin(); it != strokes_.end(); ++it) object.insert(it.key(), listJson(it.value()));
  }
  return object;
}

DeckInk DeckInk::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return empty();
  const QJsonObject object = value.toObject();
  DeckInk ink;
  for (auto it = object.begin(); it != object.end(); ++it) {
    const QString slide = it.key();
    QJsonArray stored;
    if (it.value().isArray()) {
      stored = it.value().toArray();
    } else if (it.value().isObject()) {
      const QJsonObject carried = it.value().toObject();
      // An object without a list under "s" simply has no strokes, and its time stamp is still
      // read.
      if (carried.value(QLatin1StringView("s")).isArray()) stored = carried.value(QLatin1StringView("s")).toArray();
      const QJsonValue at = carried.value(QLatin1StringView("at"));
      // Kept as the server wrote it: the base of a save compares exactly.
      if (at.isString() && parseIsoTimestamp(at.toString())) ink.times_.insert(slide, at.toString());
    }
    QList<InkStroke> list;
    for (const QJsonValue& element : stored) {
      auto stroke = InkStroke::fromJson(element);
      // Here the first 120 valid strokes are kept, unlike in with, which keeps the last. Elements
      // past the limit are still parsed, so a bad coordinate there throws too.
      if (stroke && list.size() < kMaxStrokesPerSlide) list.append(std::move(*stroke));
    }
    if (!list.isEmpty()) ink.strokes_.insert(slide, std::move(list));
  }
  return ink;
}

size_t qHash(const DeckInk& ink, size_t seed) {
  // A sum of per-slide hashes: the same for every order the slides came in.
  size_t sum = 0;
  for (auto it = ink.strokes().begin(); it != ink.strokes().end(); ++it) {
    size_t h = qHash(it.key(), 0);
    // Chaining the hash makes the stroke order within a slide count.
    for (const InkStroke& s : it.value()) h = qHash(s, h);
    sum += h;
  }
  return qHashMulti(seed, sum);
}

// ---- PenStroke ----

double PenStroke::opacity(Micros now) const {
  // A segment 1.25 seconds old gives 0.75. If now lies before at, the age is negative and the
  // segment counts as solid.
  const Micros age = now - at;
  if (age < kSolidFor) return 1.0;
  if (age >= kGoneAfter) return 0.0;
  const double faded = std::chrono::duration<double>(age - kSolidFor) / std::chrono::duration<double>(kGoneAfter - kSolidFor);
  return std::clamp(1.0 - faded, 0.0, 1.0);
}

std::optional<PenStroke> PenStroke::fromJson(const QJsonValue& value, Micros now) {
  // A non-object is read as an empty object, which then fails the id check below.
  const QJsonObject object = value.isObject() ? value.toObject() : QJsonObject();
  const QJsonValue id = object.value(QLatin1StringView("id"));
  const auto kind = penKindFromName(object.value(QLatin1StringView("k")));
  const auto from = laserPoint(object.value(QLatin1StringView("a")));
  const auto to = laserPoint(object.value(QLatin1StringView("b")));
  if (!id.isString() || !kind || !from || !to) return std::nullopt;
  const QJsonValue slide = object.value(QLatin1StringView("s"));
  return PenStroke{id.toString(), *kind, *from, *to, now, slide.isString() ? slide.toString() : QStringLiteral("slide")};
}

QJsonObject PenStroke::toJson() const {
  return QJsonObject{
      {QStringLiteral("id"), id},
      {QStringLiteral("k"), penKindName(kind)},
      {QStringLiteral("s"), slide},
      {QStringLiteral("a"), pointJson(from)},
      {QStringLiteral("b"), pointJson(to)},
  };
}

}  // namespace qor
