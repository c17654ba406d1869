#pragma once

#include "lib/base/clock.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPointF>
#include <QSet>
#include <QString>

#include <optional>

namespace qor {

// The kind of a lasting stroke.
enum class InkTool { pen, arrow, circle, text };
// The marker colour: four fixed inks and the team's own ink.
enum class InkColor { black, blue, red, green, team };
// What a drag or tap on the ink layer does.
enum class InkMode { pen, arrow, circle, text, eraser, laser };
// The kind of a laser segment; the laser pointer makes trails only.
enum class PenKind { arrow, circle, trail };

// The JSON names of the members ("pen", "team", "trail", ...) and back.
QString inkToolName(InkTool tool);
QString inkColorName(InkColor color);
QString inkModeName(InkMode mode);
QString penKindName(PenKind kind);
std::optional<InkTool> inkToolFromName(const QJsonValue& value);
std::optional<InkColor> inkColorFromName(const QJsonValue& value);
std::optional<InkMode> inkModeFromName(const QJsonValue& value);
std::optional<PenKind> penKindFromName(const QJsonValue& value);

// One lasting stroke, a value. Points are fractions of the slide, (0, 0) its
// top-left and (1, 1) its bottom-right corner. A pen holds its simplified
// line, an arrow its tail and head, a circle its centre and a rim point, a
// text the left end of its middle line.
struct InkStroke {
  static constexpr int kMaxPoints = 160;
  static constexpr int kMaxTextLength = 60;
  // The eraser's reach, in fractions of the slide.
  static constexpr double kHitTolerance = 0.025;

  QString id;
  InkTool tool = InkTool::pen;
  InkColor color = InkColor::black;
  QList<QPointF> points;
  std::optional<QString> text;

  // Whether the eraser at `point` touches the stroke: the line of a pen or
  // arrow, the ring of a circle (not its inside), the box of a text.
  bool hit(QPointF point) const;

  // None for a value that is not a valid stroke. A point element that is
  // neither a number nor null throws RecordFormatError: the carrying ink
  // fails as a whole.
  static std::optional<InkStroke> fromJson(const QJsonValue& value);
  QJsonObject toJson() const;

  bool operator==(const InkStroke&) const = default;
};

size_t qHash(const InkStroke& stroke, size_t seed = 0);

// The ink of a whole deck, an immutable value: the strokes of each slide in
// drawing order, at most 120 a slide, and for each slide the server's time
// stamp of the ink version this client last loaded or saved (the base of the
// next save, kept as the text the server sent so no precision is lost).
class DeckInk {
 public:
  static constexpr int kMaxStrokesPerSlide = 120;

  DeckInk() = default;

  // The empty ink.
  static const DeckInk& empty();

  const QHash<QString, QList<InkStroke>>& strokes() const { return strokes_; }
  const QHash<QString, QString>& times() const { return times_; }

  QList<InkStroke> of(const QString& slide) const;
  // The stroke appended last; a stroke with the same id is replaced.
  DeckInk add(const QString& slide, const InkStroke& stroke) const;
  DeckInk remove(const QString& slide, const QSet<QString>& ids) const;
  DeckInk clear(const QString& slide) const;
  // The same strokes with these slides' time stamps overwritten.
  DeckInk withTimes(const QHash<QString, QString>& times) const;
  bool isEmpty() const { return strokes_.isEmpty(); }

  // Every slide with strokes; with `only`, exactly those slides, an empty
  // list for a slide without strokes (so a receiver sees it was wiped).
  QJsonObject toJson(const std::optional<QSet<QString>>& only = std::nullopt) const;
  // Anything that is not an object reads as the empty ink. A slide's value is
  // its stroke list, or an object with the list under "s" and the time stamp
  // under "at". Throws RecordFormatError where InkStroke::fromJson does.
  static DeckInk fromJson(const QJsonValue& value);

  // The strokes only: the time stamps take no part.
  bool operator==(const DeckInk& other) const { return strokes_ == other.strokes_; }

 private:
  DeckInk with(const QString& slide, QList<InkStroke> list) const;

  QHash<QString, QList<InkStroke>> strokes_;
  QHash<QString, QString> times_;
};

size_t qHash(const DeckInk& ink, size_t seed = 0);

// One fading laser segment. `at` is this client's monotonic time of when it
// made or received the segment; it is never sent.
struct PenStroke {
  static constexpr Micros kSolidFor = std::chrono::seconds(1);
  static constexpr Micros kGoneAfter = std::chrono::seconds(2);

  QString id;
  PenKind kind = PenKind::trail;
  QPointF from;
  QPointF to;
  Micros at{0};
  QString slide;

  // 1 for the first second, then linearly down to 0 at two seconds.
  double opacity(Micros now) const;

  // None when the value is not a valid segment; `at` becomes `now`.
  static std::optional<PenStroke> fromJson(const QJsonValue& value, Micros now);
  QJsonObject toJson() const;

  bool operator==(const PenStroke&) const = default;
};

// A pen stroke from the raw points of a drag: clamped into the slide,
// simplified and kept to 160 points.
InkStroke penStroke(const QString& id, InkColor color, const QList<QPointF>& points);
// Thins a line: one pass at tolerance 0.003, then doubling the tolerance
// while more than 160 points remain.
QList<QPointF> simplifyStroke(const QList<QPointF>& points);

namespace ink_geometry {
// One Ramer-Douglas-Peucker pass without recursion.
QList<QPointF> rdp(const QList<QPointF>& points, double tolerance);
// The distance from p to the segment ab.
double segmentDistance(QPointF p, QPointF a, QPointF b);
}  // namespace ink_geometry

}  // namespace qor
