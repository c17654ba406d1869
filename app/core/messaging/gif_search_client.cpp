/*
 * Fetches trending or searched GIFs from a configured web service and returns their image
 * addresses. Both public calls build a URL and pass it to one fetch routine, which checks the
 * configuration, sends the request, checks the status and parses the body. Being switched off, a
 * status outside 2xx and an unreadable answer all reach the awaiting caller as exceptions.
 */
#include "app/core/messaging/gif_search_client.h"

#include "app/core/constants/build_settings.h"
#include "lib/base/error.h"
#include "lib/net/curl_http_client.h"
#include "lib/net/http_types.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace qor {

namespace {

// Shared by all instances but read only in the constructor, so a test must set it before creating
// the client that should use it.
std::shared_ptr<net::HttpClient>& testHttp() {
  static std::shared_ptr<net::HttpClient> http;
  return http;
}

bool isHttps(const QUrl& url) {
  return url.isValid() && url.scheme() == QStringLiteral("https") && !url.host().isEmpty();
}

}  // namespace

GifSearchClient::Config GifSearchClient::fromBuildSettings() {
  const BuildSettings& s = BuildSettings::current();
  // Filled by position, so the order here must follow Config's.
  return {s.gifServiceUrl, s.gifApiKey, s.gifServiceName};
}

GifSearchClient::GifSearchClient(Config config, std::shared_ptr<net::HttpClient> http)
    : config_(std::move(config)), http_(std::move(http)) {
  // Without a test client either, the pointer stays null and fetch creates a real one on first
  // use.
  if (!http_) http_ = testHttp();
}

GifSearchClient::~GifSearchClient() = default;

void GifSearchClient::setHttpForTesting(std::shared_ptr<net::HttpClient> http) {
  testHttp() = std::move(http);
}

bool GifSearchClient::isEnabled() const {
  return !config_.apiKey.isEmpty() && isHttps(QUrl(config_.baseUrl));
}

QUrl GifSearchClient::trendingUrl() const {
  // The path is appended as plain text, so the base address should not end in a slash.
  QUrl url(config_.baseUrl + QStringLiteral("/v1/gifs/trending"));
  QUrlQuery q;
  q.addQueryItem(QStringLiteral("api_key"), config_.apiKey);
  q.addQueryItem(QStringLiteral("limit"), QStringLiteral("24"));
  q.addQueryItem(QStringLiteral("rating"), QStringLiteral("pg"));
  url.setQuery(q);
  return url;
}

QUrl GifSearchClient::searchUrl(const QString& query) const {
  QUrl url(config_.baseUrl + QStringLiteral("/v1/gifs/search"));
  QUrlQuery q;
  q.addQueryItem(QStringLiteral("api_key"), config_.apiKey);
  // Encoding first keeps reserved characters inside the value: " rock & roll " becomes
  // "rock%20%26%20roll", whereas a bare "&" would start another parameter.
  q.addQueryItem(QStringLiteral("q"), QString::fromLatin1(QUrl::toPercentEncoding(query.trimmed())));
  q.addQueryItem(QStringLiteral("limit"), QStringLiteral("24"));
  q.addQueryItem(QStringLiteral("rating"), QStringLiteral("pg"));
  q.addQueryItem(QStringLiteral("lang"), QStringLiteral("en"));
  url.setQuery(q);
  return url;
}

// Nothing means the answer has the wrong shape; an empty list means a valid answer without usable
// GIFs. Missing or null "data" counts as the latter, any other non-array as the former.
std::optional<QStringList> GifSearchClient::parseGifs(const QByteArray& body) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
  const QJsonValue data = doc.object().value(QStringLiteral("data"));
  if (data.isUndefined() || data.isNull()) return QStringList();
  if (!data.isArray()) return std::nullopt;
  QStringList out;
  for (const QJsonValue& item : data.toArray()) {
    const QJsonObject images = item.toObject().value(QStringLiteral("images")).toObject();
    QJsonValue pick = images.value(QStringLiteral("fixed_width_small"));
    // The larger rendition is used only when the small one is not an object. An item whose chosen
    // rendition has no usable address is skipped, without trying the other.
    if (!pick.isObject()) pick = images.value(QStringLiteral("fixed_width"));
    const QString url = pick.toObject().value(QStringLiteral("url")).toString();
    // Only https addresses are loaded or handed on.
    if (!url.isEmpty() && isHttps(QUrl(url))) out << url;
  }
  return out;
}

QCoro::Task<QStringList> GifSearchClient::trending() {
  return fetch(trendingUrl());
}

QCoro::Task<QStringList> GifSearchClient::search(QString query) {
  return fetch(searchUrl(query));
}

QCoro::Task<QStringList> GifSearchClient::fetch(QUrl url) {
  // Thrown inside a coroutine, so it surfaces when the task is awaited, not at the call to
  // trending or search.
  if (!isEnabled()) throw Error(QStringLiteral("gif"), QStringLiteral("GIF search is off"));
  if (!http_) http_ = std::make_shared<net::CurlHttpClient>();
  std::shared_ptr<net::HttpClient> http = http_;  // the client outlives this request
  net::HttpRequest request;
  request.url = std::move(url);
  QCoro::Task<net::HttpResponse> sending = http->send(std::move(request));
  const net::HttpResponse response = co_await std::move(sending);
  QCoro::Task<QByteArray> reading = response.readAll();
  const QByteArray body = co_await std::move(reading);
  // The status is checked before parsing, so an error page is reported by its number and not as a
  // wrong shape.
  if (response.status < 200 || response.status >= 300)
    throw Error(QStringLiteral("gif"), QStringLiteral("GIF search answered %1").arg(response.status));
  std::optional<QStringList> gifs = parseGifs(body);
  if (!gifs) throw Error(QStringLiteral("gif"), QStringLiteral("GIF search answered in another shape"));
  co_return *gifs;
}

}  // namespace qor
