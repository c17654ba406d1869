#pragma once

#include "app/core/update/update_manifest.h"

#include <QUrl>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace qor::net {
class HttpClient;
}

namespace qor {

// Fetches and reads the release manifest. Never fails: an unreachable
// server, a refused address, a redirect off https, a status other than 200,
// an empty or oversize body and an unreadable document all give none.
class ManifestFetcher {
 public:
  static constexpr qsizetype kMaxBodyChars = 65536;
  static constexpr int kMaxRedirects = 5;

  // The build's manifest address, asked over a fresh HTTP client of its own
  // (also when it lies on the backend's address).
  ManifestFetcher();
  // Another address or transport (tests).
  ManifestFetcher(QString address, std::shared_ptr<net::HttpClient> http);

  QCoro::Task<std::optional<UpdateManifest>> fetch();

  struct Answer {
    int status = 0;
    QString body;
    bool tooLong = false;  // the body was stopped past kMaxBodyChars
  };
  // The GET: redirects are followed only to https addresses; the body is
  // read as a stream and the transfer stops once it passes kMaxBodyChars.
  QCoro::Task<Answer> _defaultGet(QUrl url);

  // https; http only for "localhost" and "127.0.0.1".
  static bool _schemeAllowed(const QUrl& url);

 private:
  QString address_;
  std::shared_ptr<net::HttpClient> http_;
};

}  // namespace qor
