// What a broadcaster of a live race can put on the team's frame topic: the
// bytes of one message, decoded as JSON and read as a frame, with and without
// a known roster size; and a stream of messages (a JSON array of them) as the
// race's source takes them, with the clock moving between them.

#include "app/features/ds_live/models/live_frame.h"
#include "app/features/ds_live/services/broadcast_race_source.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_support.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace {

using qor::BroadcastRaceSource;
using qor::LiveFrame;
using qor::LiveFrameLimits;
using qor::LiveSampleRanges;

bool within(double v, double high) {
  return std::isfinite(v) && v >= 0 && v <= high;
}
bool within(const std::optional<double>& v, double high) {
  return !v || within(*v, high);
}
bool within(const std::optional<int>& v, int high) {
  return !v || (*v >= 0 && *v <= high);
}

void checkFrame(const LiveFrame& frame, const LiveFrameLimits& limits) {
  using R = LiveSampleRanges;
  QOR_FUZZ_CHECK(frame.at.isValid());
  QOR_FUZZ_CHECK(frame.riders.size() <= limits.riderCap());
  QOR_FUZZ_CHECK(frame.fieldM.size() <= LiveFrameLimits::maxFieldEntries);
  for (double d : frame.fieldM) QOR_FUZZ_CHECK(within(d, R::maxDistanceM));
  QOR_FUZZ_CHECK(within(frame.fieldSize, R::maxPosition));
  for (const auto& s : frame.riders) {
    QOR_FUZZ_CHECK(!s.rk.trimmed().isEmpty());
    QOR_FUZZ_CHECK(within(s.d, R::maxDistanceM));
    QOR_FUZZ_CHECK(within(s.kph, R::maxKph));
    QOR_FUZZ_CHECK(within(s.wkg, R::maxWkg));
    QOR_FUZZ_CHECK(within(s.w, R::maxWatts) && within(s.dw, R::maxWatts));
    QOR_FUZZ_CHECK(within(s.hr, R::maxBpm) && within(s.cad, R::maxBpm));
    QOR_FUZZ_CHECK(within(s.lap, R::maxLap) && within(s.pos, R::maxPosition));
    QOR_FUZZ_CHECK(s.age >= 0 && s.age <= R::maxAgeMs);
  }
  // What the app writes back reads as a frame again, with the same shape.
  const auto again = LiveFrame::fromJson(frame.toJson(), limits);
  QOR_FUZZ_CHECK(again.has_value());
  QOR_FUZZ_CHECK(again->seq == frame.seq && again->at == frame.at);
  QOR_FUZZ_CHECK(again->riders.size() == frame.riders.size());
  QOR_FUZZ_CHECK(again->fieldM.size() == frame.fieldM.size());
  QOR_FUZZ_CHECK(again->fieldSize == frame.fieldSize);
}

// A channel the input speaks through.
struct InputChannel : qor::LiveChannel {
  MessageHandler onMessage;
  void join(QString, MessageHandler m, StatusHandler) override { onMessage = std::move(m); }
  QCoro::Task<> leave() override { co_return; }
};

// Each element of the array is one message: a map is sent as it stands, a
// number moves the clock by that many milliseconds (negative: the wall clock
// jumps back), a text claims its length in bytes as the next message's size
// on the wire. The source hands on only frames of the topic's team, in rising
// order, under the size limit, and no frame sets the race clock ahead by more
// than the limit.
void checkStream(const QJsonArray& messages, qor::VirtualClock& clock) {
  auto owned = std::make_unique<InputChannel>();
  InputChannel* channel = owned.get();
  BroadcastRaceSource source(nullptr, QStringLiteral("ds-live:fuzz"), std::move(owned), QStringLiteral("t"));
  std::optional<qint64> lastHanded;
  std::optional<qsizetype> claimed;
  bool mayHand = false;
  source.start([&](const LiveFrame& frame) {
    QOR_FUZZ_CHECK(mayHand);
    QOR_FUZZ_CHECK(!lastHanded || frame.seq > *lastHanded);
    lastHanded = frame.seq;
    checkFrame(frame, {});
  });
  int sent = 0;
  for (const QJsonValue& entry : messages) {
    if (++sent > 256) break;
    if (entry.isDouble()) {
      const double ms = std::clamp(entry.toDouble(), -1e9, 1e9);
      if (!std::isfinite(ms)) continue;
      if (ms >= 0)
        clock.advance(std::chrono::milliseconds(qint64(ms)));
      else
        clock.setNow(clock.now() + std::chrono::milliseconds(qint64(ms)));
      continue;
    }
    if (entry.isString()) {
      claimed = entry.toString().size() * qsizetype(4096);
      continue;
    }
    if (!entry.isObject()) continue;
    const QJsonObject message = entry.toObject();
    const qsizetype wire = claimed.value_or(QJsonDocument(message).toJson(QJsonDocument::Compact).size());
    claimed.reset();
    const QJsonValue team = message.value(QStringLiteral("team"));
    mayHand = wire <= LiveFrameLimits::maxEncodedBytes && (team.isUndefined() || team == QJsonValue("t"));
    channel->onMessage(message, wire);
    mayHand = false;
    if (const auto off = source.offset()) QOR_FUZZ_CHECK(off->count() >= -60'000);
    QOR_FUZZ_CHECK(source.lastSeq() >= 0 && source.lastSeq() <= BroadcastRaceSource::kMaxSeq);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qor::fuzz::InputScope scope;
  const QByteArray bytes = qor::fuzz::bytes(data, size);
  const LiveFrameLimits unknown;
  if (const auto frame = LiveFrame::fromBytes(bytes, unknown)) checkFrame(*frame, unknown);
  // The first byte stands for a roster size the reader knows.
  const LiveFrameLimits known{.rosterSize = size > 0 ? int(data[0] % 16) : 0};
  if (const auto frame = LiveFrame::fromBytes(bytes, known)) checkFrame(*frame, known);
  if (bytes.size() <= 512 * 1024) {
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (doc.isArray()) checkStream(doc.array(), scope.clock());
  }
  return 0;
}
