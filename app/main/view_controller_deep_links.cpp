#include "app/main/view_controller_deep_links.h"

#include "abi/host_interface.h"
#include "lib/base/log.h"

#include <QStringDecoder>

namespace qor {

namespace {

DeepLinkListener& listener() {
  static DeepLinkListener l;
  return l;
}

}  // namespace

std::optional<QString> forwardedLinkFromCopyData(std::uint32_t id, const void* data, std::size_t size) {
  if (id != QOR_DEEP_LINK_COPY_DATA_ID || !data || size < 2 || size > QOR_MAX_FORWARDED_LINK_BYTES) return std::nullopt;
  const QByteArrayView bytes(static_cast<const char*>(data), static_cast<qsizetype>(size));
  if (bytes.back() != '\0' || bytes.first(bytes.size() - 1).contains('\0')) return std::nullopt;
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString link = decoder.decode(bytes.first(bytes.size() - 1));
  if (decoder.hasError()) return std::nullopt;
  return link;
}

void setDeepLinkListener(DeepLinkListener l) {
  listener() = std::move(l);
}

void deliverForwardedLink(const QString& link) {
  // A copy: the listener may replace itself while it runs. The deep-link
  // service logs what it receives; a second line here would say it twice.
  if (const DeepLinkListener l = listener()) {
    l(link);
  } else {
    // Not even a cut-down link: the service decides what of a link may be logged.
    log(u"DeepLink", QStringLiteral("a forwarded link arrived before the app listens; dropped"));
  }
}

}  // namespace qor
