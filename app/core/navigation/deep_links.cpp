/*
 * Turns incoming link text into an app location and hands it to the navigator.
 * DeepLinkService::route parses the text, asks deepLinkTarget for a location, drops quick repeats,
 * records an invite and then navigates, or keeps the location until setNavigator supplies a
 * navigator. For "open" links the location comes from allowedRoute, which rebuilds it from checked
 * pieces instead of passing the text on. init() feeds route() from the start-up link, the source's
 * signal and the latest link.
 */
#include "app/core/navigation/deep_links.h"

#include "app/core/invites/pending_invite_store.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <QRegularExpression>
#include <QSet>
#include <QUrlQuery>

namespace qor {

namespace {

const QRegularExpression& idSegment() {
  static const QRegularExpression re(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9-]{1,64}")));
  return re;
}
const QRegularExpression& queryValue() {
  static const QRegularExpression re(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_-]{1,64}")));
  return re;
}
const QRegularExpression& caseValue() {
  static const QRegularExpression re(
      QRegularExpression::anchoredPattern(QStringLiteral("[a-z_]{1,40}:[A-Za-z0-9-]{1,64}")));
  return re;
}

// Strict percent-decoding: a "%" not followed by two hex digits, or bytes that
// are not UTF-8, fail.
std::optional<QString> decodeSegment(const QString& segment) {
  const QByteArray raw = segment.toUtf8();
  for (qsizetype i = 0; i < raw.size(); ++i) {
    if (raw[i] != '%') continue;
    if (i + 2 >= raw.size() || !isxdigit(static_cast<unsigned char>(raw[i + 1])) ||
        !isxdigit(static_cast<unsigned char>(raw[i + 2])))
      return std::nullopt;
    i += 2;
  }
  const QByteArray bytes = QByteArray::fromPercentEncoding(raw);
  const QString decoded = QString::fromUtf8(bytes);
  // fromUtf8 puts U+FFFD in place of invalid bytes, so the round trip exposes them: "%FF" comes
  // back as three bytes instead of one.
  if (decoded.toUtf8() != bytes) return std::nullopt;
  return decoded;
}

QString withQuery(const QString& path, const QList<QPair<QString, QString>>& items) {
  if (items.isEmpty()) return path;
  QUrlQuery q;
  q.setQueryItems(items);
  return path + QLatin1Char('?') + q.query(QUrl::FullyEncoded);
}

// Leaves out the query, so the parameters of an auth callback do not reach the log through it.
QString linkForLog(const QUrl& link) {
  return link.scheme() + QStringLiteral("://") + link.host() + link.path(QUrl::FullyEncoded);
}

}  // namespace

QString allowedRoute(const std::optional<QString>& route) {
  const QString home = QStringLiteral("/");
  if (!route || route->isEmpty() || route->size() > 512) return home;
  const QString& r = *route;
  if (!r.startsWith(QLatin1Char('/')) || r.startsWith(QStringLiteral("//"))) return home;
  if (r.contains(QLatin1Char('\\')) || r.contains(QLatin1Char('#'))) return home;
  for (QChar c : r)
    if (c.unicode() < 32 || c.unicode() == 127) return home;
  // Tested on the raw text because the tolerant parser below repairs a stray "%" into "%25" and
  // would hide it. Decoding each segment also catches "%2e%2e" as "..".
  const QString beforeQuery = r.section(QLatin1Char('?'), 0, 0);
  for (const QString& seg : beforeQuery.split(QLatin1Char('/'))) {
    const auto decoded = decodeSegment(seg);
    if (!decoded || *decoded == QStringLiteral(".") || *decoded == QStringLiteral("..")) return home;
  }

  const QUrl url(r, QUrl::TolerantMode);
  if (!url.isValid() || !url.scheme().isEmpty() || !url.authority().isEmpty()) return home;

  QStringList segments;
  // Splitting the encoded path keeps "%2F" inside its segment: "/mail%2Fx" gives the single
  // segment "mail/x", which the list does not hold. Empty parts are skipped, so "/mail/" becomes
  // "/mail".
  for (const QString& seg : url.path(QUrl::FullyEncoded).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    const auto decoded = decodeSegment(seg);
    if (!decoded || *decoded == QStringLiteral(".") || *decoded == QStringLiteral("..")) return home;
    segments << *decoded;
  }

  static const QSet<QString> single = {"mail",     "renewals",      "tactics",     "messages", "contracts",
                                       "finances", "settings",      "recruitment", "transfer", "transfer-market",
                                       "my-team",  "notifications", "standings",   "admin",    "news-site",
                                       "join",     "calendar",      "peloton"};
  QString path;
  // Matters for "/settings/privacy": the keys below are chosen by the first segment alone, so it
  // would otherwise keep the "tab" of "/settings".
  bool noQuery = false;
  if (segments.isEmpty()) {
    path = home;
  } else if (segments.size() == 1) {
    if (!single.contains(segments[0])) return home;
    path = QLatin1Char('/') + segments[0];
  } else if (segments.size() == 2) {
    const QString joined = segments.join(QLatin1Char('/'));
    static const QSet<QString> idRoutes = {"stage", "race", "zrl", "invite", "rider-cv"};
    if (joined == QStringLiteral("settings/privacy") || joined == QStringLiteral("zrl/season")) {
      path = QLatin1Char('/') + joined;
      noQuery = true;
    } else if (idRoutes.contains(segments[0]) && idSegment().match(segments[1]).hasMatch()) {
      path = QLatin1Char('/') + joined;
    } else {
      return home;
    }
  } else if (segments.size() == 3) {
    if ((segments[0] != QStringLiteral("race-day") && segments[0] != QStringLiteral("briefing")) ||
        (segments[1] != QStringLiteral("zrl") && segments[1] != QStringLiteral("stage")) ||
        !idSegment().match(segments[2]).hasMatch())
      return home;
    path = QLatin1Char('/') + segments.join(QLatin1Char('/'));
    noQuery = true;
  } else {
    return home;
  }

  // Pages without an entry here keep no query at all: "/finances?tab=x" becomes "/finances".
  QSet<QString> keys;
  if (!noQuery) {
    const QString first = segments.isEmpty() ? QString() : segments[0];
    if (first.isEmpty())
      keys = {"tab"};
    else if (first == QStringLiteral("mail"))
      keys = {"thread", "case", "folder"};
    else if (first == QStringLiteral("messages"))
      keys = {"thread"};
    else if (first == QStringLiteral("stage"))
      keys = {"tab", "team"};
    else if (first == QStringLiteral("race"))
      keys = {"tab"};
    else if (first == QStringLiteral("contracts") || first == QStringLiteral("transfer") ||
             first == QStringLiteral("transfer-market"))
      keys = {"tab", "inbox", "outgoing"};
    else if (first == QStringLiteral("recruitment") || first == QStringLiteral("settings") ||
             first == QStringLiteral("notifications") || first == QStringLiteral("my-team") ||
             first == QStringLiteral("admin"))
      keys = {"tab"};
    else if (first == QStringLiteral("calendar"))
      keys = {"date", "event"};
    else if (first == QStringLiteral("peloton"))
      keys = {"rider", "team"};
  }

  QList<QPair<QString, QString>> kept;
  for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
    // A bad pair is dropped alone and the page still opens: "/mail?folder=a%20b&thread=9" becomes
    // "/mail?thread=9". Repeated keys that pass are each kept, in their order.
    if (!keys.contains(key)) continue;
    const auto& pattern = key == QStringLiteral("case") ? caseValue() : queryValue();
    if (pattern.match(value).hasMatch()) kept.append({key, value});
  }
  return withQuery(path, kept);
}

QString openLinkRoute(const QUrl& link) {
  const QUrlQuery q(link);
  if (!q.hasQueryItem(QStringLiteral("route"))) return allowedRoute(std::nullopt);
  return allowedRoute(q.queryItemValue(QStringLiteral("route"), QUrl::FullyDecoded));
}

std::optional<QString> deepLinkTarget(const QUrl& link) {
  if (link.scheme().toLower() != QStringLiteral("qor")) return std::nullopt;
  QStringList parts;
  const QString host = link.host().toLower();
  if (!host.isEmpty()) parts << host;
  for (const QString& seg : link.path(QUrl::FullyEncoded).split(QLatin1Char('/'), Qt::SkipEmptyParts)) parts << seg;
  QString path = QLatin1Char('/') + parts.join(QLatin1Char('/'));
  if (link.path().endsWith(QLatin1Char('/')) && !parts.isEmpty()) path += QLatin1Char('/');

  if (path == QStringLiteral("/auth/callback") || path == QStringLiteral("/auth/reset-password")) {
    return withQuery(path, QUrlQuery(link).queryItems(QUrl::FullyDecoded));
  }
  if (path == QStringLiteral("/open") || path == QStringLiteral("/open/")) return openLinkRoute(link);
  return std::nullopt;
}

bool DeepLinkDeduper::accept(const QUrl& link) {
  const QString text = link.toString(QUrl::FullyEncoded);
  const Micros now = clock().monotonic();
  const bool repeat = lastText_ == text && lastAt_ && now - *lastAt_ < std::chrono::seconds(2);
  // Updated for refused repeats too, so the two seconds restart each time: the same link at 0, 1.5
  // and 3 s is accepted once. Links A, B, A all pass, because only the previous text is
  // remembered.
  lastText_ = text;
  lastAt_ = now;
  return !repeat;
}

ProcessDeepLinkSource& ProcessDeepLinkSource::instance() {
  static ProcessDeepLinkSource source;
  return source;
}

void ProcessDeepLinkSource::setStartupLink(std::optional<QString> link) {
  // Also counts as the latest link until deliver() replaces it, so init() can meet it twice and
  // relies on the deduper to drop the second.
  startup_ = link;
  latest_ = link;
}

void ProcessDeepLinkSource::deliver(const QString& link) {
  // Stored before the signal, so a link that arrives before init() has connected can still be read
  // through latestLink().
  latest_ = link;
  Q_EMIT linkReceived(link);
}

// A member named in co_return is moved from by GCC 12, emptying it: return copies.
QCoro::Task<std::optional<QString>> ProcessDeepLinkSource::initialLink() {
  std::optional<QString> link = startup_;
  co_return link;
}
QCoro::Task<std::optional<QString>> ProcessDeepLinkSource::latestLink() {
  std::optional<QString> link = latest_;
  co_return link;
}

DeepLinkService& DeepLinkService::instance() {
  static DeepLinkService service;
  return service;
}

void DeepLinkService::setNavigator(Navigate navigate) {
  navigate_ = std::move(navigate);
  // The exchange empties the slot before the navigator runs, so a kept location is used once.
  // Passing an empty navigator leaves it waiting.
  if (navigate_ && pendingLocation_) navigate_(*std::exchange(pendingLocation_, std::nullopt));
}

void DeepLinkService::route(const QString& linkText) {
  const QUrl link(linkText, QUrl::StrictMode);
  if (linkText.isEmpty() || !link.isValid()) return;
  log(u"DeepLink", u"received: " + linkForLog(link));
  const auto target = deepLinkTarget(link);
  if (!target) {
    log(u"DeepLink", u"no route handler for " + linkForLog(link));
    return;
  }
  // Comes after the target check, so links without a handler do not replace the remembered one.
  if (!deduper_.accept(link)) return;
  if (target->startsWith(QStringLiteral("/invite/"))) {
    const QStringList segs = target->section(QLatin1Char('?'), 0, 0).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    SharedPrefsPendingInviteStore::write(segs.size() >= 2 ? segs[1] : QString());
  }
  if (navigate_) {
    navigate_(*target);
  } else {
    pendingLocation_ = *target;  // the router takes it when it is created
  }
}

QCoro::Task<> DeepLinkService::init() {
  if (started_) co_return;
  // Set before the first co_await, so a second call made while this one is suspended returns at
  // once instead of connecting twice.
  started_ = true;
  // Read once, so setSource has to come before init(). The pointer is not owned here.
  DeepLinkSource* source = source_ ? source_ : &ProcessDeepLinkSource::instance();
  try {
    if (auto link = co_await source->initialLink()) route(*link);
  } catch (const std::exception& e) {
    log(u"DeepLink", u"cold-start lookup failed: " + errorText(e));
  }
  // Connected before the latest link is read, so a link that arrived during the start-up lookup is
  // found below and a later one comes by signal. A link seen both ways within two seconds is
  // followed once.
  connect(source, &DeepLinkSource::linkReceived, this, [this](const QString& link) { route(link); });
  connect(source, &DeepLinkSource::streamError, this,
          [](const QString& message) { log(u"DeepLink", u"stream error: " + message); });
  try {
    if (auto link = co_await source->latestLink()) route(*link);
  } catch (const std::exception& e) {
    log(u"DeepLink", u"latest-link lookup failed: " + errorText(e));
  }
}

void DeepLinkService::resetForTesting() {
  disconnect();
  // The connections to the source must go, or the next init() would add a second set and call
  // route() twice per link. source_ is cleared last because it is needed here.
  if (source_) source_->disconnect(this);
  ProcessDeepLinkSource::instance().disconnect(this);
  started_ = false;
  navigate_ = nullptr;
  pendingLocation_.reset();
  deduper_ = DeepLinkDeduper();
  source_ = nullptr;
}

}  // namespace qor
