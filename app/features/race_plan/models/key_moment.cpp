/*
 * Stores the key moments of a race plan as JSON, titles them and finds them on a route. A moment
 * refers to a segment by its ord and lap, or carries its own km; title() resolves the first
 * against the route's segments and kmOn() against the profile's markers. suggestedKeyMoments()
 * goes the other way and makes moments from a profile.
 */
#include "app/features/race_plan/models/key_moment.h"

#include "app/core/utils/json_readers.h"
#include "app/core/utils/record_format_error.h"

namespace qor {

namespace {

// Both tables are indexed by the enum's value, so their order must match KeyMomentKind: kom is 1
// and gives "kom" and "KOM". A new kind needs an entry in the same position in both.
constexpr const char* kKeys[] = {"sprint", "kom", "finish", "custom"};
constexpr const char* kLabels[] = {"Sprint", "KOM", "Finish", "Moment"};

QString kmText(double km) { return QStringLiteral("km ") + QString::number(km, 'f', 1); }

}  // namespace

QString keyMomentKindKey(KeyMomentKind kind) { return QString::fromLatin1(kKeys[int(kind)]); }
QString keyMomentKindLabel(KeyMomentKind kind) { return QString::fromLatin1(kLabels[int(kind)]); }

KeyMomentKind keyMomentKindParse(const QJsonValue& value) {
  if (value.isString())
    for (int i = 0; i < int(std::size(kKeys)); ++i)
      if (value.toString() == QLatin1String(kKeys[i])) return KeyMomentKind(i);
  return KeyMomentKind::custom;
}

std::optional<KeyMoment> KeyMoment::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  const QJsonValue description = o.value("description");
  // A stored plan may carry null for an empty description: that is "", not a broken plan.
  if (!description.isString() && !description.isNull() && !description.isUndefined())
    throw RecordFormatError(QStringLiteral("key moment description is not a text"));
  KeyMoment moment;
  moment.kind = keyMomentKindParse(o.value("kind"));
  const auto toInt = [](std::optional<qint64> v) { return v ? std::optional<int>(int(*v)) : std::nullopt; };
  moment.segmentOrd = toInt(readIntLoose(o.value("segment_ord")));
  moment.lap = toInt(readIntLoose(o.value("lap")));
  moment.km = readDouble(o.value("km"));
  moment.kmMark = readNonBlankString(o.value("km_mark"));
  moment.description = description.toString().trimmed();
  return moment;
}

// Unset fields are left out, while the description is written even when empty. A finish drops its
// segment, as its place is the route's end.
QJsonObject KeyMoment::toJson() const {
  QJsonObject o{{QStringLiteral("kind"), keyMomentKindKey(kind)}};
  if (segmentOrd && kind != KeyMomentKind::finish) o.insert(QStringLiteral("segment_ord"), *segmentOrd);
  if (lap) o.insert(QStringLiteral("lap"), *lap);
  // Rounds to three decimals by way of text: 12.34567 is stored as 12.346.
  if (km) o.insert(QStringLiteral("km"), QString::number(*km, 'f', 3).toDouble());
  if (kmMark && !kmMark->trimmed().isEmpty()) o.insert(QStringLiteral("km_mark"), kmMark->trimmed());
  o.insert(QStringLiteral("description"), description.trimmed());
  return o;
}

QString KeyMoment::title(const RouteFacts* route) const {
  switch (kind) {
    case KeyMomentKind::finish: return QStringLiteral("Finish");
    case KeyMomentKind::custom:
      if (kmMark) return *kmMark;
      return km ? kmText(*km) : QStringLiteral("Moment");
    case KeyMomentKind::sprint:
    case KeyMomentKind::kom: {
      QString text = keyMomentKindLabel(kind);
      // Without a route or a matching segment the kind's label stays, as in "Sprint"; a segment
      // found without a name reads "Segment".
      if (route && segmentOrd)
        for (const RouteSegment& segment : route->segments)
          if (segment.ord == segmentOrd) {
            text = segment.name.value_or(QStringLiteral("Segment"));
            break;
          }
      // Lap 0 marks a lead-in segment and gets no suffix; lap 2 gives "Sprint · lap 2".
      if (lap && *lap != 0) text += QStringLiteral(" · lap ") + QString::number(*lap);
      return text;
    }
  }
  return QString();
}

std::optional<double> KeyMoment::kmOn(const StageProfile* profile) const {
  // For a finish the profile's length wins over the stored km, which serves only when there is no
  // profile. The other kinds prefer their own km.
  if (kind == KeyMomentKind::finish) return profile ? std::optional<double>(profile->totalKm) : km;
  if (km) return km;
  if (profile && segmentOrd)
    for (const ProfileMarker& marker : profile->markers)
      if (marker.ord == segmentOrd && (!lap || marker.lap == *lap)) return marker.atKm;
  return std::nullopt;
}

// Ignores the description, so an edited moment still matches its place. Custom moments compare
// their km exactly; two without a km count as the same place.
bool KeyMoment::samePlace(const KeyMoment& other) const {
  if (kind != other.kind) return false;
  if (kind == KeyMomentKind::custom) return km == other.km;
  return segmentOrd == other.segmentOrd && lap == other.lap;
}

KeyMoment KeyMoment::copyWith(const QString& newDescription) const {
  KeyMoment copy = *this;
  copy.description = newDescription;
  return copy;
}

QList<KeyMoment> suggestedKeyMoments(const StageProfile& profile) {
  QList<KeyMoment> moments;
  for (const ProfileMarker& marker : profile.markers) {
    // The finish is added once after the loop, and a marker without an ord could not be found
    // again by segment.
    if (marker.kind == ProfileMarkerKind::finish || !marker.ord) continue;
    KeyMoment moment;
    moment.kind = marker.kind == ProfileMarkerKind::sprint ? KeyMomentKind::sprint : KeyMomentKind::kom;
    moment.segmentOrd = marker.ord;
    moment.lap = marker.lap;
    moment.km = marker.atKm;
    moment.kmMark = kmText(marker.atKm);
    moments.append(moment);
  }
  // Added even when the profile has no markers, so the list is not empty.
  KeyMoment finish;
  finish.kind = KeyMomentKind::finish;
  finish.km = profile.totalKm;
  finish.kmMark = QStringLiteral("Finish");
  moments.append(finish);
  return moments;
}

}  // namespace qor
