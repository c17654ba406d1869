#pragma once

#include "app/features/team_look/widgets/kit_designer/kit_sponsor_callbacks.h"
#include "lib/base/clock.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace qor {

namespace net {
class HttpClient;
}

// How far a deal's logo may be fetched: the body's size, the time the whole
// fetch may take on the app's clock and how many redirects are followed.
struct SponsorLogoFetchLimits {
  qint64 maxBytes = 10 * 1024 * 1024;
  Millis timeout{20000};
  int maxRedirects = 5;
  // Plain http to loopback hosts: a local run against a loopback backend
  // serves its storage so; everything else must be https.
  bool allowLoopbackHttp = false;
};

// Whether a logo address may be fetched under `limits`: https with a host
// (or http to a loopback host when allowed), no user name or password.
bool isFetchableLogoUrl(const QUrl& url, const SponsorLogoFetchLimits& limits = {});

// The bytes of a sponsor deal's logo by a plain GET through `client`.
// Redirects are followed by hand, each to a fetchable address only; the
// body is read up to `maxBytes` (a longer one, or a Content-Length above
// it, gives none); the whole fetch gives up after `timeout`, aborting the
// transfer. Status 200 gives its body; any other answer, a refused or bad
// address, a time-out or any failure gives none. Never fails.
QCoro::Task<std::optional<QByteArray>> fetchSponsorLogoWith(std::shared_ptr<net::HttpClient> client, QString url,
                                                            SponsorLogoFetchLimits limits = {});

// The same through a connection pool of its own that the fetch closes when it
// ends (a deal's logo is on any host; its failures are no outage of the
// backend). Plain http reaches loopback only when the configured backend
// itself is plain http on loopback.
QCoro::Task<std::optional<QByteArray>> fetchSponsorLogo(QString url);

// fetchSponsorLogo as the callback the team look screen hands down.
KitSponsorCallbacks::FetchSponsorLogo sponsorLogoFetcher();

}  // namespace qor
