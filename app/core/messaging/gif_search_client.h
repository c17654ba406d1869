#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace qor {

namespace net {
class HttpClient;
}

// The GIF search service of the picker, reached with an HTTP client of its
// own (not the backend's). Its address, name and key are build settings;
// without a key, or with an address that is not https, it is off. Request
// addresses carry the key and are never logged.
class GifSearchClient {
 public:
  struct Config {
    QString baseUrl;
    QString apiKey;
    QString name;
  };
  static Config fromBuildSettings();

  explicit GifSearchClient(Config config = fromBuildSettings(), std::shared_ptr<net::HttpClient> http = {});
  ~GifSearchClient();

  bool isEnabled() const;
  const QString& serviceName() const { return config_.name; }

  QUrl trendingUrl() const;
  QUrl searchUrl(const QString& query) const;

  // The GIF addresses of an answer: of each "data" item, "images"
  // "fixed_width_small" (else "fixed_width") "url", when it is a non-empty
  // https address. None when the answer has another shape.
  static std::optional<QStringList> parseGifs(const QByteArray& body);

  // Both fail (throw) on a network failure, an error status or an answer of
  // another shape.
  QCoro::Task<QStringList> trending();
  QCoro::Task<QStringList> search(QString query);

  static void setHttpForTesting(std::shared_ptr<net::HttpClient> http);

 private:
  QCoro::Task<QStringList> fetch(QUrl url);

  Config config_;
  std::shared_ptr<net::HttpClient> http_;
};

}  // namespace qor
