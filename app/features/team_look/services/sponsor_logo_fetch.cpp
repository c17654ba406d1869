/*
 * Fetches a logo over HTTP within limits on size, time and redirects, and answers with its bytes
 * or none. A detached transfer and a timer share one FetchRun, and whichever settles it first
 * decides the answer that fetchSponsorLogoWith awaits. The transfer therefore looks at `settled`
 * after each wait, since the timer may have ended the run meanwhile.
 */
#include "app/features/team_look/services/sponsor_logo_fetch.h"

#include "app/core/backend/connection_reporting_client.h"
#include "app/core/backend/qor_http_client.h"
#include "app/core/constants/build_settings.h"
#include "lib/base/async.h"
#include "lib/base/log.h"
#include "lib/base/loopback_host.h"
#include "lib/base/unhandled.h"
#include "lib/net/http_types.h"

namespace qor {

namespace {

// One fetch: its answer, settled once, by the transfer or by the time-out,
// and the body being read, so that the time-out can abort it.
struct FetchRun {
  Completer<std::optional<QByteArray>> done;
  std::shared_ptr<net::BodyStream> body;
  bool settled = false;

  // The first call decides and later ones do nothing. The body leaves the member before it is
  // cancelled, so it is cancelled here at most once.
  void settle(std::optional<QByteArray> bytes) {
    if (settled) return;
    settled = true;
    if (auto b = std::exchange(body, nullptr)) b->cancel();
    done.complete(std::move(bytes));
  }
};

bool isRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

void drop(const std::shared_ptr<net::BodyStream>& body) {
  if (body) body->cancel();
}

QCoro::Task<> transfer(std::shared_ptr<net::HttpClient> client, QUrl url, SponsorLogoFetchLimits limits,
                       std::shared_ptr<FetchRun> run) {
  try {
    // `hop` counts the redirects already followed. With maxRedirects 5, hops 0 to 4 may lead on
    // and a redirect at hop 5 is refused, so at most six requests go out.
    for (int hop = 0;; ++hop) {
      net::HttpRequest request = net::HttpRequest::plain("GET", url);
      request.headers.set("Accept", "image/*");
      // Every hop is checked before it is sent, so an https address can
      // never lead the request to plain http.
      request.followRedirects = false;
      const net::HttpResponse response = co_await client->send(std::move(request));
      // The time-out found no body to cancel while send was waiting, so a late answer's body has
      // to be dropped here.
      if (run->settled) {
        drop(response.body);
        co_return;
      }
      if (isRedirect(response.status)) {
        drop(response.body);
        const std::optional<QByteArray> location = response.headers.value("Location");
        const QUrl next = location ? url.resolved(QUrl::fromEncoded(location->trimmed())) : QUrl();
        if (hop >= limits.maxRedirects || !isFetchableLogoUrl(next, limits)) {
          qor::log(u"SponsorLogo", u"redirect refused");
          run->settle(std::nullopt);
          co_return;
        }
        url = next;
        continue;
      }
      if (response.status != 200) {
        drop(response.body);
        run->settle(std::nullopt);
        co_return;
      }
      bool lengthKnown = false;
      const qint64 length = response.headers.valueOr("Content-Length").trimmed().toLongLong(&lengthKnown);
      // A length that doesn't parse skips this early refusal; the running count in the read loop
      // then holds the limit.
      if (lengthKnown && length > limits.maxBytes) {
        drop(response.body);
        run->settle(std::nullopt);
        co_return;
      }
      // A 200 without a body is an answer of zero bytes, not none.
      if (!response.body) {
        run->settle(QByteArray());
        co_return;
      }
      // From here the time-out can abort the read through the run. The local pointer keeps the
      // stream alive when settle empties the member in the middle of a read.
      run->body = response.body;
      const std::shared_ptr<net::BodyStream> body = response.body;
      QByteArray all;
      while (std::optional<QByteArray> chunk = co_await body->next()) {
        if (run->settled) co_return;
        all += *chunk;
        if (all.size() > limits.maxBytes) {
          qor::log(u"SponsorLogo", u"body over the cap");
          run->settle(std::nullopt);
          co_return;
        }
      }
      // The body was read to its end, so settle is left nothing to cancel.
      run->body = nullptr;
      run->settle(std::move(all));
      co_return;
    }
  } catch (...) {
    // Catches what send or next throws. After a time-out this settle has no effect.
    run->settle(std::nullopt);
  }
}

bool backendIsLoopbackHttp() {
  const QUrl backend(BuildSettings::current().backendUrl);
  return backend.scheme() == u"http" && isLoopbackHost(backend.host());
}

}  // namespace

bool isFetchableLogoUrl(const QUrl& url, const SponsorLogoFetchLimits& limits) {
  if (!url.isValid() || url.isRelative() || url.host().isEmpty()) return false;
  if (!url.userName().isEmpty() || !url.password().isEmpty()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme == u"https") return true;
  return scheme == u"http" && limits.allowLoopbackHttp && isLoopbackHost(url.host());
}

QCoro::Task<std::optional<QByteArray>> fetchSponsorLogoWith(std::shared_ptr<net::HttpClient> client, QString url,
                                                            SponsorLogoFetchLimits limits) {
  const QUrl parsed(url.trimmed(), QUrl::StrictMode);
  if (!client || !isFetchableLogoUrl(parsed, limits)) co_return std::nullopt;
  auto run = std::make_shared<FetchRun>();
  Completer<std::optional<QByteArray>> done = run->done;
  // The timer is set before the transfer starts, so the first request already counts against the
  // time.
  TimerHandle timeout = clock().singleShot(limits.timeout, [run] {
    qor::log(u"SponsorLogo", u"timed out");
    run->settle(std::nullopt);
  });
  startDetached(transfer(std::move(client), parsed, limits, run));
  std::optional<QByteArray> bytes = co_await done;
  // Otherwise the timer would still fire later and log a time-out for a fetch that had ended.
  timeout.cancel();
  co_return bytes;
}

QCoro::Task<std::optional<QByteArray>> fetchSponsorLogo(QString url) {
  SponsorLogoFetchLimits limits;
  limits.allowLoopbackHttp = backendIsLoopbackHttp();
  // Shared, because the detached transfer holds the client too and may outlast the wait for its
  // answer.
  std::shared_ptr<net::HttpClient> client(createQorHttpClient().release());
  std::optional<QByteArray> bytes = co_await fetchSponsorLogoWith(client, std::move(url), limits);
  // A transfer still waiting for its first answer after the time-out ends here.
  client->close(true);
  co_return bytes;
}

KitSponsorCallbacks::FetchSponsorLogo sponsorLogoFetcher() {
  return [](QString url) { return fetchSponsorLogo(std::move(url)); };
}

}  // namespace qor
