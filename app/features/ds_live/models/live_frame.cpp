/*
 * Turns one JSON message of live race positions into a LiveFrame and writes a LiveFrame back as
 * JSON. fromBytes checks the size, parses the bytes and hands the object to fromJson, which
 * refuses the whole message when its version, sequence number or time fails, but merely drops
 * single riders and distances that do not read. The numbers of a sample pass a finite or integer
 * reader first and a clamp into LiveSampleRanges second; that order matters because a clamp does
 * not stop NaN. Writing rounds distances, speed and watts per kilogram, so a frame read back may
 * differ slightly from the one written.
 */
#include "app/features/ds_live/models/live_frame.h"

#include "app/core/utils/json_readers.h"
#include "lib/base/checked_number.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qor {

namespace {

// The first and last millisecond of years 1 and 9999: a frame time beyond
// them is no moment of a race and would not survive the date-time type.
constexpr qint64 minTsMs = -62135596800000LL;
constexpr qint64 maxTsMs = 253402300799999LL;

// std::clamp returns NaN unchanged because both of its comparisons are false, so the finite check
// has to happen here, before a caller clamps.
std::optional<double> finiteReal(const QJsonValue& value) {
  const auto d = readDouble(value);
  if (!d || !std::isfinite(*d)) return std::nullopt;
  return d;
}

// Optional integers of a sample saturate: a silly power is still a number
// the engine can compare, never undefined behaviour.
std::optional<int> sampleInt(const QJsonValue& value) {
  // None from the integer reader means either "not a number" or "too big for 64 bits"; the branch
  // below tells them apart. A power of 1e30 becomes the largest int here and then 4000 in the
  // caller's clamp, while a text that does not read stays none.
  const auto v = liveFrameInteger(value);
  if (!v) {
    // A number past 64 bits still saturates rather than vanishing.
    if (value.isDouble() && !std::isnan(value.toDouble()))
      return truncateChecked<int>(std::round(value.toDouble()), OutOfRange::saturate);
    return std::nullopt;
  }
  return narrowChecked<int>(*v, OutOfRange::saturate);
}

// An absent value stays absent instead of becoming 0, so "no reading" and "zero" remain distinct.
// Negative values become 0.
std::optional<double> clamped(std::optional<double> value, double high) {
  if (!value) return std::nullopt;
  return std::clamp(*value, 0.0, high);
}

std::optional<int> clamped(std::optional<int> value, int high) {
  if (!value) return std::nullopt;
  return std::clamp(*value, 0, high);
}

// Going through decimal text gives the double nearest to the short decimal: 12.345 with one
// decimal becomes 12.3.
double roundedDecimals(double value, int decimals) {
  return QString::number(value, 'f', decimals).toDouble();
}

// The pattern is built on first use and shared afterwards. It wants digits with at most one sign,
// so "-12" matches while "12.0", "1e3" and " 7" do not.
const QRegularExpression& wholeDecimal() {
  static const QRegularExpression pattern(QStringLiteral(R"(^[+-]?[0-9]+$)"));
  return pattern;
}

}  // namespace

int LiveFrameLimits::riderCap() const {
  // The comparison comes before the doubling so that the product cannot overflow an int. A roster
  // of 6 allows 12 samples, one of 1,500,000 allows 2,000,000, and one of 0 gets the default like
  // an unknown size.
  if (rosterSize && *rosterSize > 0) return *rosterSize > 1'000'000 ? 2'000'000 : *rosterSize * 2;
  return defaultRiderCap;
}

std::optional<qint64> liveFrameInteger(const QJsonValue& value) {
  if (value.isDouble()) {
    const double d = value.toDouble();
    if (!std::isfinite(d)) return std::nullopt;
    // A double cannot hold every integer above 2^53, so a whole number is read from the JSON value
    // itself and not from d.
    if (d == std::trunc(d)) return jsonInteger<qint64>(value, OutOfRange::refuse);
    // std::round takes halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return truncateChecked<qint64>(std::round(d), OutOfRange::refuse);
  }
  if (!value.isString()) return std::nullopt;
  const QString text = value.toString();
  if (!wholeDecimal().match(text).hasMatch()) return std::nullopt;
  return integerFromText(text, OutOfRange::refuse);
}

std::optional<LiveRiderSample> LiveRiderSample::fromJson(const QJsonValue& entry) {
  if (!entry.isObject()) return std::nullopt;
  const QJsonObject o = entry.toObject();
  const auto rk = readNonBlankString(o.value(u"rk"));
  const auto d = finiteReal(o.value(u"d"));
  // The key and the distance are the only required fields; any other field that does not read is
  // left empty and the rider is kept.
  if (!rk || !d) return std::nullopt;
  LiveRiderSample s;
  using R = LiveSampleRanges;
  s.rk = *rk;
  s.d = std::clamp(*d, 0.0, R::maxDistanceM);
  s.lap = clamped(sampleInt(o.value(u"lap")), R::maxLap);
  s.pos = clamped(sampleInt(o.value(u"pos")), R::maxPosition);
  s.kph = clamped(finiteReal(o.value(u"kph")), R::maxKph);
  s.w = clamped(sampleInt(o.value(u"w")), R::maxWatts);
  s.wkg = clamped(finiteReal(o.value(u"wkg")), R::maxWkg);
  s.hr = clamped(sampleInt(o.value(u"hr")), R::maxBpm);
  s.cad = clamped(sampleInt(o.value(u"cad")), R::maxBpm);
  s.dw = clamped(sampleInt(o.value(u"dw")), R::maxWatts);
  // A missing age counts as 0, a reading taken at sending time. toJson leaves out an age of 0,
  // which therefore reads back the same.
  s.age = clamped(sampleInt(o.value(u"age")), R::maxAgeMs).value_or(0);
  return s;
}

QJsonObject LiveRiderSample::toJson() const {
  QJsonObject o;
  o.insert(QStringLiteral("rk"), rk);
  o.insert(QStringLiteral("d"), roundedDecimals(d, 1));
  if (lap) o.insert(QStringLiteral("lap"), *lap);
  if (pos) o.insert(QStringLiteral("pos"), *pos);
  if (kph) o.insert(QStringLiteral("kph"), roundedDecimals(*kph, 1));
  if (w) o.insert(QStringLiteral("w"), *w);
  if (wkg) o.insert(QStringLiteral("wkg"), roundedDecimals(*wkg, 2));
  if (hr) o.insert(QStringLiteral("hr"), *hr);
  if (cad) o.insert(QStringLiteral("cad"), *cad);
  if (dw) o.insert(QStringLiteral("dw"), *dw);
  if (age != 0) o.insert(QStringLiteral("age"), age);
  return o;
}

std::optional<LiveFrame> LiveFrame::fromJson(const QJsonValue& message, const LiveFrameLimits& limits) {
  if (limits.encodedBytes && *limits.encodedBytes > LiveFrameLimits::maxEncodedBytes) return std::nullopt;
  if (!message.isObject()) return std::nullopt;
  const QJsonObject o = message.toObject();
  // A missing or unreadable version yields none, which differs from 1, so it is refused together
  // with every other version.
  if (liveFrameInteger(o.value(u"v")) != 1) return std::nullopt;
  const auto seq = liveFrameInteger(o.value(u"seq"));
  const auto ts = liveFrameInteger(o.value(u"ts"));
  // The range is checked before the date-time is built from the milliseconds.
  if (!seq || !ts || *ts < minTsMs || *ts > maxTsMs) return std::nullopt;

  LiveFrame frame;
  frame.seq = *seq;
  frame.at = QDateTime::fromMSecsSinceEpoch(*ts, Qt::UTC);
  if (!frame.at.isValid()) return std::nullopt;

  const int riderCap = limits.riderCap();
  const QJsonValue riders = o.value(u"riders");
  if (riders.isArray()) {
    for (const QJsonValue& entry : riders.toArray()) {
      // The cap counts samples kept, not entries seen, so an entry that fails to read takes up no
      // place.
      if (frame.riders.size() >= riderCap) break;
      if (auto sample = LiveRiderSample::fromJson(entry)) frame.riders.append(std::move(*sample));
    }
  }

  const QJsonValue fieldValue = o.value(u"field");
  // A "field" that is no object is replaced by an empty one: the lookups below then find nothing
  // and the frame is kept without field data.
  const QJsonObject field = fieldValue.isObject() ? fieldValue.toObject() : QJsonObject();
  const QJsonValue distances = field.value(u"d");
  if (distances.isArray()) {
    for (const QJsonValue& entry : distances.toArray()) {
      if (frame.fieldM.size() >= LiveFrameLimits::maxFieldEntries) break;
      if (!entry.isDouble() && !entry.isString()) continue;
      if (const auto d = finiteReal(entry)) frame.fieldM.append(std::clamp(*d, 0.0, LiveSampleRanges::maxDistanceM));
    }
  }
  // The count saturates to int before the clamp, so 250,000 is stored as 100,000 and a negative
  // count as 0.
  if (const auto n = liveFrameInteger(field.value(u"n"))) {
    if (const auto size = narrowChecked<int>(*n, OutOfRange::saturate))
      frame.fieldSize = std::clamp(*size, 0, LiveSampleRanges::maxPosition);
  }
  return frame;
}

std::optional<LiveFrame> LiveFrame::fromBytes(const QByteArray& bytes, LiveFrameLimits limits) {
  // Checked before parsing, so an oversized message costs no JSON work.
  if (bytes.size() > LiveFrameLimits::maxEncodedBytes) return std::nullopt;
  // The real size replaces whatever the caller put there; limits is a copy, so the caller's object
  // stays as it was.
  limits.encodedBytes = bytes.size();
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
  return fromJson(doc.object(), limits);
}

QJsonObject LiveFrame::toJson(const QString& raceKind, const QString& raceId) const {
  QJsonObject o;
  o.insert(QStringLiteral("v"), 1);
  o.insert(QStringLiteral("type"), QStringLiteral("frame"));
  o.insert(QStringLiteral("seq"), seq);
  o.insert(QStringLiteral("ts"), at.toMSecsSinceEpoch());
  o.insert(QStringLiteral("race"), QJsonObject{{QStringLiteral("kind"), raceKind}, {QStringLiteral("id"), raceId}});
  QJsonArray riderList;
  for (const LiveRiderSample& sample : riders) riderList.append(sample.toJson());
  o.insert(QStringLiteral("riders"), riderList);
  // Presence decides here, not value: a field size of 0 is still written, and "field" is left out
  // only when both parts are missing.
  if (!fieldM.isEmpty() || fieldSize) {
    QJsonObject field;
    if (fieldSize) field.insert(QStringLiteral("n"), *fieldSize);
    if (!fieldM.isEmpty()) {
      QJsonArray list;
      // Field distances go out in whole metres (1234.6 becomes 1235), coarser than the riders' 0.1
      // m.
      for (double d : fieldM) list.append(std::round(d));
      field.insert(QStringLiteral("d"), list);
    }
    o.insert(QStringLiteral("field"), field);
  }
  return o;
}

}  // namespace qor
