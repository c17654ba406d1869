#include "app/main/view_controller_deep_links.h"

#include "abi/host_interface.h"
#include "lib/base/log.h"

#include <QStringDecoder>
#include <QStringList>

namespace qor {

namespace {

DeepLinkListener& listener() {
  static DeepLinkListener l;
  return l;
}

bool keepsValue(QStringView key) {
  return key == u"route" || key == u"tab";
}

QString withoutControls(QString text) {
  for (QChar& c : text) {
    if (c.category() == QChar::Other_Control) c = QChar::ReplacementCharacter;
  }
  return text;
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

QString linkForLog(const QString& link) {
  const qsizetype hash = link.indexOf(QLatin1Char('#'));
  const QString beforeFragment = hash < 0 ? link : link.left(hash);
  const qsizetype question = beforeFragment.indexOf(QLatin1Char('?'));
  QString out = question < 0 ? beforeFragment : beforeFragment.left(question);
  if (question >= 0) {
    QStringList items;
    for (const QString& item : beforeFragment.mid(question + 1).split(QLatin1Char('&'))) {
      const qsizetype eq = item.indexOf(QLatin1Char('='));
      if (eq < 0 || keepsValue(QStringView(item).left(eq))) {
        items << item;
      } else {
        items << item.left(eq) + QStringLiteral("=…");
      }
    }
    out += QLatin1Char('?') + items.join(QLatin1Char('&'));
  }
  if (hash >= 0) out += QStringLiteral("#…");
  return withoutControls(out);
}

void setDeepLinkListener(DeepLinkListener l) {
  listener() = std::move(l);
}

void deliverForwardedLink(const QString& link) {
  log(u"DeepLink", QStringLiteral("received %1").arg(linkForLog(link)));
  // A copy: the listener may replace itself while it runs.
  if (const DeepLinkListener l = listener()) l(link);
}

}  // namespace qor
