// What a broadcaster of a live race can put on the team's frame topic: the
// bytes of one message, decoded as JSON and read as a frame, with and without
// a known roster size.

#include "app/features/ds_live/models/live_frame.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_support.h"

#include <cmath>

namespace {

using qor::LiveFrame;
using qor::LiveFrameLimits;

void checkFrame(const LiveFrame& frame, const LiveFrameLimits& limits) {
  QOR_FUZZ_CHECK(frame.at.isValid());
  QOR_FUZZ_CHECK(frame.riders.size() <= limits.riderCap());
  QOR_FUZZ_CHECK(frame.fieldM.size() <= LiveFrameLimits::maxFieldEntries);
  for (double d : frame.fieldM) QOR_FUZZ_CHECK(std::isfinite(d));
  for (const auto& s : frame.riders) {
    QOR_FUZZ_CHECK(!s.rk.trimmed().isEmpty());
    QOR_FUZZ_CHECK(std::isfinite(s.d));
    QOR_FUZZ_CHECK(!s.kph || std::isfinite(*s.kph));
    QOR_FUZZ_CHECK(!s.wkg || std::isfinite(*s.wkg));
  }
  // What the app writes back reads as a frame again, with the same shape.
  const auto again = LiveFrame::fromJson(frame.toJson(), limits);
  QOR_FUZZ_CHECK(again.has_value());
  QOR_FUZZ_CHECK(again->seq == frame.seq && again->at == frame.at);
  QOR_FUZZ_CHECK(again->riders.size() == frame.riders.size());
  QOR_FUZZ_CHECK(again->fieldM.size() == frame.fieldM.size());
  QOR_FUZZ_CHECK(again->fieldSize == frame.fieldSize);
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
  return 0;
}
