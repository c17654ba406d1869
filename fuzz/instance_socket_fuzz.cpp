// The instance socket as another process of the same user may write to it:
// the bytes of one connection cut into frames as the running instance cuts
// them, each frame read into its request, a forwarded link taken from its
// copy-data record and followed as the deep-link service would. Then the
// same bytes as the answers a second start reads back.
//
// Nothing here depends on the size limit of a forwarded link: frames past
// the protocol's own limit are refused by the protocol, whatever it is.

#include "app/core/navigation/deep_links.h"
#include "app/main/view_controller_deep_links.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_support.h"
#include "host/platform_linux/instance_protocol.h"

#include <QUrl>

namespace {

using namespace qor::host::ipc;

void follow(const Request& request) {
  if (request.op != Op::CopyData) return;
  const auto link = qor::forwardedLinkFromCopyData(request.copyDataId, request.data.constData(),
                                                   static_cast<std::size_t>(request.data.size()));
  if (!link) return;
  QOR_FUZZ_CHECK(!link->contains(QChar(0)));
  (void)qor::deepLinkTarget(QUrl(*link, QUrl::TolerantMode));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qor::fuzz::InputScope scope;
  const QByteArray input = qor::fuzz::bytes(data, size);

  // The running instance's side: frames until one is incomplete or invalid
  // (an invalid one drops the connection).
  QByteArray buffer = input;
  Frame frame;
  for (;;) {
    const qsizetype before = buffer.size();
    const Parse parse = takeFrame(buffer, frame);
    if (parse != Parse::Complete) break;
    QOR_FUZZ_CHECK(buffer.size() < before);
    QOR_FUZZ_CHECK(static_cast<std::size_t>(frame.payload.size()) <= kMaxPayloadBytes);
    // A frame read back through its encoding is the same frame.
    QByteArray again = encodeFrame(frame.op, frame.payload);
    Frame copy;
    QOR_FUZZ_CHECK(takeFrame(again, copy) == Parse::Complete && again.isEmpty());
    QOR_FUZZ_CHECK(copy.op == frame.op && copy.payload == frame.payload);
    if (const auto request = readRequest(frame)) follow(*request);
  }

  // The second start's side: the answer frames it checks.
  buffer = input;
  while (takeFrame(buffer, frame) == Parse::Complete) {
    if (frame.op == Op::CopyData && frame.payload.size() == 8) (void)readI64(frame.payload);
    if (frame.op == Op::GetShowState && frame.payload.size() == 1) (void)static_cast<unsigned char>(frame.payload[0]);
  }
  return 0;
}
