#include "app/core/update/manifest_fetcher.h"

#include "app/core/backend/connection_reporting_client.h"
#include "app/core/backend/qor_http_client.h"
#include "app/core/constants/build_settings.h"
#include "lib/base/log.h"
#include "lib/base/time_limit.h"
#include "lib/net/http_types.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QStringDecoder>

namespace qor {

using namespace std::chrono_literals;

ManifestFetcher::ManifestFetcher() : address_(BuildSettings::current().updateManifestUrl) {}

ManifestFetcher::ManifestFetcher(QString address, std::shared_ptr<net::HttpClient> http)
    : address_(std::move(address)), http_(std::move(http)) {}

bool ManifestFetcher::_schemeAllowed(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("https")) return true;
  if (scheme != QLatin1String("http")) return false;
  const QString host = url.host().toLower();
  return host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1");
}

QCoro::Task<ManifestFetcher::Answer> ManifestFetcher::_defaultGet(QUrl url) {
  Answer answer;
  // A fresh client for each check (the backend's address included), unless
  // one was given: it reports to nobody and is gone with the answer.
  std::shared_ptr<net::HttpClient> http = http_;
  if (!http) http = std::shared_ptr<net::HttpClient>(createQorHttpClient());
  for (int hop = 0; hop <= kMaxRedirects; ++hop) {
    net::HttpRequest request = net::HttpRequest::plain("GET", url);
    request.followRedirects = false;
    request.headers.set("Accept", "application/json, text/plain");
    net::HttpResponse response = co_await withTimeLimit(http->send(request), 10s, QStringLiteral("manifest"));
    if (response.status >= 300 && response.status < 400 && response.headers.contains("Location")) {
      if (response.body) response.body->cancel();
      const QUrl next = url.resolved(QUrl(QString::fromUtf8(response.headers.valueOr("Location"))));
      // A redirect may only keep the transfer on https: a manifest that
      // started on https never continues in the clear.
      if (next.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 || next.host().isEmpty()) {
        log("Update", QStringLiteral("manifest redirect off https refused"));
        co_return answer;
      }
      url = next;
      continue;
    }
    answer.status = response.status;
    if (!response.body) co_return answer;
    QStringDecoder decoder(QStringDecoder::Utf8);
    while (auto chunk = co_await withTimeLimit(response.body->next(), 10s, QStringLiteral("manifest body"))) {
      answer.body += decoder.decode(*chunk);
      if (answer.body.size() > kMaxBodyChars) {
        response.body->cancel();
        answer.tooLong = true;
        co_return answer;
      }
    }
    co_return answer;
  }
  co_return answer;  // too many redirects: status 0
}

QCoro::Task<std::optional<UpdateManifest>> ManifestFetcher::fetch() {
  const QUrl url(address_, QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) co_return std::nullopt;
  if (!_schemeAllowed(url)) co_return std::nullopt;
  try {
    const Answer answer = co_await _defaultGet(url);
    if (answer.status != 200 || answer.tooLong || answer.body.isEmpty() || answer.body.size() > kMaxBodyChars)
      co_return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(answer.body.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) co_return std::nullopt;
    auto manifest = UpdateManifest::fromJson(doc.object());
    if (!manifest) co_return std::nullopt;
    co_return manifest;
  } catch (const std::exception& e) {
    log("Update", QStringLiteral("manifest fetch failed: %1").arg(QString::fromUtf8(e.what())));
  } catch (...) {
  }
  co_return std::nullopt;
}

}  // namespace qor
