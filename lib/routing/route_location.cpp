/*
 * Turns location text into decoded segments and query items, and turns them back into canonical
 * text. parse() cuts the fragment, splits at "?", and splits each part at its separators before
 * decoding, so an escaped separator stays data. It then rebuilds path_ from the decoded segments
 * with encodePathSegment(). toString() joins that path with the encoded query, so differently
 * escaped spellings of one location give one text that callers can compare.
 */
#include "lib/routing/route_location.h"

#include <QStringDecoder>
#include <QUrl>

namespace qor::routing {

namespace {

// Returns -1 for anything but a hex digit, which decodeComponent() takes as a malformed escape.
int hexValue(QChar c) {
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  return -1;
}

bool isControl(char16_t u) {
  return u < 0x20 || u == 0x7f;
}

// Percent-decodes one path segment or query part; nothing when an escape is
// malformed or the bytes are not valid UTF-8.
std::optional<QString> decodeComponent(QStringView raw, bool plusIsSpace) {
  // Text without escapes needs no trip through bytes.
  if (!raw.contains(u'%') && !(plusIsSpace && raw.contains(u'+'))) return raw.toString();
  QByteArray bytes;
  bytes.reserve(raw.size());
  qsizetype runStart = 0;
  // Plain characters between escapes are copied as UTF-8, so they and the escaped bytes form one
  // sequence to decode: "caf%C3%A9" becomes 63 61 66 C3 A9 and then "café".
  auto flush = [&](qsizetype end) {
    if (end > runStart) bytes += raw.mid(runStart, end - runStart).toUtf8();
  };
  for (qsizetype i = 0; i < raw.size(); ++i) {
    const QChar c = raw[i];
    if (c == u'%') {
      flush(i);
      // Both digits must exist: "%4" has size 2, so i + 2 reaches the end and the text is refused.
      if (i + 2 >= raw.size()) return std::nullopt;
      const int hi = hexValue(raw[i + 1]);
      const int lo = hexValue(raw[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      bytes.append(char(hi * 16 + lo));
      i += 2;
      // In "a%20b" the escape starts at 1, i moves on to 3 and the next plain run starts at 4.
      runStart = i + 1;
    } else if (plusIsSpace && c == u'+') {
      flush(i);
      bytes.append(' ');
      runStart = i + 1;
    }
  }
  flush(raw.size());
  // Stateless makes a sequence cut short at the end, such as a lone "%C3", an error instead of a
  // state kept for more input.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = decoder.decode(bytes);
  if (decoder.hasError()) return std::nullopt;
  return text;
}

bool isDotSegment(QStringView s) {
  return s == u"." || s == u"..";
}

}  // namespace

std::optional<RouteLocation> RouteLocation::parse(QStringView text) {
  if (text.size() > kMaxLength || !text.isValidUtf16()) return std::nullopt;
  // The fragment goes first, so a "?" inside it does not start a query.
  const qsizetype hash = text.indexOf(u'#');
  if (hash >= 0) text = text.left(hash);
  for (QChar c : text)
    if (isControl(c.unicode())) return std::nullopt;
  if (!text.startsWith(u'/') || text.startsWith(u"//")) return std::nullopt;

  const qsizetype question = text.indexOf(u'?');
  const QStringView pathPart = question >= 0 ? text.left(question) : text;
  const QStringView queryPart = question >= 0 ? text.mid(question + 1) : QStringView();

  RouteLocation loc;
  // For "/" alone the segment list stays empty and path_ keeps its default "/".
  if (pathPart.size() > 1) {
    QList<QStringView> raw = pathPart.mid(1).split(u'/');
    // "/a//" splits into "a", "" and "", and dropping one leaves "a" and "".
    if (raw.size() > 0 && raw.last().isEmpty()) raw.removeLast();  // one trailing slash
    loc.segments_.reserve(raw.size());
    for (QStringView r : raw) {
      if (isDotSegment(r)) return std::nullopt;
      std::optional<QString> seg = decodeComponent(r, false);
      // Checked again after decoding, because "%2E%2E" only then shows itself as "..".
      if (!seg || isDotSegment(*seg)) return std::nullopt;
      // The check on the raw text cannot see an escaped control character such as "%0A".
      for (QChar c : *seg)
        if (isControl(c.unicode())) return std::nullopt;
      loc.segments_.append(std::move(*seg));
    }
  }
  if (!loc.segments_.isEmpty()) {
    QString path;
    for (const QString& s : loc.segments_) path += QLatin1Char('/') + encodePathSegment(s);
    // An empty last segment keeps the trailing slash that reading drops, so
    // the canonical text reads back as the same location ("/a//", not "/a/").
    if (loc.segments_.last().isEmpty()) path += QLatin1Char('/');
    loc.path_ = path;
  }

  if (!queryPart.isEmpty()) {
    for (QStringView part : queryPart.split(u'&')) {
      // Stray separators add no item: "a=1&&b=2" has two.
      if (part.isEmpty()) continue;
      // Only the first "=" separates, so "a=b=c" is the key "a" with the value "b=c".
      const qsizetype eq = part.indexOf(u'=');
      std::optional<QString> key = decodeComponent(eq >= 0 ? part.left(eq) : part, true);
      std::optional<QString> value = eq >= 0 ? decodeComponent(part.mid(eq + 1), true) : QString();
      if (!key || !value) return std::nullopt;
      loc.query_.append({std::move(*key), std::move(*value)});
    }
  }
  return loc;
}

// For display only: a segment "a/b" looks like two here, so the result must not be parsed again.
QString RouteLocation::readablePath() const {
  return QLatin1Char('/') + segments_.join(QLatin1Char('/'));
}

std::optional<QString> RouteLocation::queryValue(QStringView key) const {
  for (auto it = query_.crbegin(); it != query_.crend(); ++it)
    if (it->first == key) return it->second;
  return std::nullopt;
}

QString RouteLocation::toString() const {
  return withQuery(path_, query_);
}

// `path` is copied as it is, so it must already be encoded.
QString RouteLocation::withQuery(QStringView path, const QueryItems& query) {
  if (query.isEmpty()) return path.toString();
  return path + QLatin1Char('?') + encodeQuery(query);
}

QString RouteLocation::encodeQuery(const QueryItems& query) {
  // "+" is encoded because it reads back as a space; "&" and "=" separate.
  static const QByteArray keep = QByteArrayLiteral("!$'()*,;:@/?");
  QString out;
  for (const auto& [key, value] : query) {
    // Even an empty key and value write "=", so `out` is empty only before the first item.
    if (!out.isEmpty()) out += QLatin1Char('&');
    out += QString::fromLatin1(QUrl::toPercentEncoding(key, keep));
    out += QLatin1Char('=');
    out += QString::fromLatin1(QUrl::toPercentEncoding(value, keep));
  }
  return out;
}

// "/" is not in the kept set, so the segment "a/b" is written "a%2Fb" and reads back as one
// segment.
QString RouteLocation::encodePathSegment(QStringView segment) {
  static const QByteArray keep = QByteArrayLiteral("!$&'()*+,;=:@");
  return QString::fromLatin1(QUrl::toPercentEncoding(segment.toString(), keep));
}

}  // namespace qor::routing
