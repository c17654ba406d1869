#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// What a reader of frames may take from one message. Frames come from a
// broadcaster outside the team's control, so the reader bounds the work one
// message can cause.
struct LiveFrameLimits {
  // Messages above this many encoded bytes are refused whole.
  static constexpr qsizetype maxEncodedBytes = 256 * 1024;
  // Team riders kept when the roster size is unknown.
  static constexpr int defaultRiderCap = 64;
  // Race-field distances kept from one message.
  static constexpr int maxFieldEntries = 500;

  // The roster's size when the reader knows it: at most twice as many team
  // samples are kept (a rider may appear twice; more is noise or abuse).
  std::optional<int> rosterSize;
  // The size of the message as it arrived, when the reader knows it.
  std::optional<qsizetype> encodedBytes;

  int riderCap() const;
};

// What a reading can say and still be drawn: the reader clamps every number
// of a sample into these ranges, so a finite but absurd value (a distance of
// 1e300 m, a negative age) cannot reach the engine's sums or a painter's
// coordinates. Each bound lies well beyond what a race on Zwift produces.
struct LiveSampleRanges {
  // Metres from the start line: a painter lays a course out by its length,
  // and 1,000 km keeps every course coordinate and the dots' 4 s of
  // extrapolation within the painters' integer pixels.
  static constexpr double maxDistanceM = 1'000'000;
  static constexpr double maxKph = 200;  // a dot moves by speed for up to 4 s
  static constexpr double maxWkg = 40;
  static constexpr int maxWatts = 4000;  // power and draft benefit
  static constexpr int maxBpm = 250;     // heart rate and cadence
  static constexpr int maxLap = 1000;
  static constexpr int maxPosition = 100'000;  // also the field's size
  // Milliseconds: past six seconds a reading is stale to the engine; a
  // negative age would keep a reading fresh for ever.
  static constexpr int maxAgeMs = 86'400'000;
};

// One team rider in one frame.
struct LiveRiderSample {
  QString rk;
  double d = 0;  // metres covered, always finite, within LiveSampleRanges
  std::optional<int> lap;
  std::optional<int> pos;
  std::optional<double> kph;
  std::optional<int> w;
  std::optional<double> wkg;
  std::optional<int> hr;
  std::optional<int> cad;
  std::optional<int> dw;
  int age = 0;  // milliseconds the reading was old at the sender

  // None for an entry that is no map, has a blank "rk" or no finite "d".
  static std::optional<LiveRiderSample> fromJson(const QJsonValue& entry);
  QJsonObject toJson() const;

  bool operator==(const LiveRiderSample&) const = default;
};

// One moment of a live race: the team's samples and the distances of the
// rest of the field.
struct LiveFrame {
  qint64 seq = 0;
  QDateTime at;  // UTC
  QList<LiveRiderSample> riders;
  QList<double> fieldM;  // always finite
  std::optional<int> fieldSize;

  // None for a message that does not qualify as a frame (or breaks a limit).
  static std::optional<LiveFrame> fromJson(const QJsonValue& message, const LiveFrameLimits& limits = {});
  // The bytes of one message decoded as JSON, refused above the size limit
  // before they are decoded.
  static std::optional<LiveFrame> fromBytes(const QByteArray& bytes, LiveFrameLimits limits = {});
  QJsonObject toJson(const QString& raceKind = QStringLiteral("zrl"), const QString& raceId = QString()) const;

  bool operator==(const LiveFrame&) const = default;
};

// The frame format's integer reader: integers as they are, other numbers
// rounded half away from zero, texts of whole decimal integers; none for
// anything else and for what does not fit 64 bits.
std::optional<qint64> liveFrameInteger(const QJsonValue& value);

}  // namespace qor
