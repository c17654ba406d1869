/*
 * Fetches a manifest, takes a plugin's address and digest from it, downloads that file, compares
 * its SHA-256 and hands it to the save and open callbacks. The check and the installation share
 * release(), which uses get() for redirects and read() for the size limit. Foreseen failures
 * travel as Refused with a text for the user: latest() turns them into none or an Error, install()
 * into a final failed state. A run makes its own HTTP client and closes it on the way out, so runs
 * share nothing but the installer's settings.
 */
#include "app/features/race_radio/services/plugin_installer.h"

#include "app/core/constants/build_settings.h"
#include "app/features/race_radio/services/plugin_file_io.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/net/curl_http_client.h"
#include "lib/net/http_types.h"
#include "lib/ui/url_launcher.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>

namespace qor {

namespace {

const QString kArea = QStringLiteral("StreamDeckInstall");
constexpr int kMaxRequests = 4;  // the first and up to three redirects

const QString kForeign =
    QStringLiteral("The download was refused: it did not come from Qorvane Dizuro's update server. Try again later.");
const QString kUnavailable = QStringLiteral("The QOR Stream Deck plugin is not available yet. Try again later.");
const QString kUnreachable =
    QStringLiteral("Could not reach the Qorvane Dizuro update server. Check your connection and try again.");
const QString kOversized =
    QStringLiteral("The download was refused: it is far bigger than the QOR plugin. Try again later.");
const QString kDamaged =
    QStringLiteral("The download was damaged or changed on the way, so Qorvane Dizuro did not open it. Try again.");
const QString kWrongPlatform =
    QStringLiteral("Set up the Stream Deck in the Qorvane Dizuro app on the computer it is plugged into.");
const QString kUnsaved = QStringLiteral("Could not save the download on this computer. Try again.");
const QString kUnopened = QStringLiteral(
    "The plugin was downloaded but did not open. Install the Elgato Stream Deck app first, then try again.");

// A failure the installer foresaw, with the text to show.
struct Refused {
  QString text;
};

using Check = bool (*)(const QUrl&);

QString updateHost() {
  return QString::fromLatin1(kDeckUpdateHost);
}

bool manifestOk(const QUrl& url) {
  // port(443) answers 443 when the address names no port, so a bare host and an explicit ":443"
  // both pass while ":8443" does not.
  return url.isValid() && url.scheme() == u"https" && url.host() == updateHost() && url.port(443) == 443 &&
         url.userInfo().isEmpty();
}

bool pluginOk(const QUrl& url) {
  static const QRegularExpression re(streamDeckPluginUrlPattern());
  // Matches the fully encoded spelling, where a space or a non-ASCII character shows as a percent
  // sequence and so fails the pattern.
  return url.isValid() && re.match(url.toString(QUrl::FullyEncoded)).hasMatch();
}

// Reads at most `limit` bytes of a body nobody wants and cancels the rest:
// an error page or a redirect's body may be endless.
QCoro::Task<> discard(std::shared_ptr<net::BodyStream> body) {
  if (!body) co_return;
  qint64 seen = 0;
  try {
    // The total is tested before a chunk is read, so the chunk that crosses the limit is still
    // taken: after two chunks of 40000 bytes the loop ends at 80000.
    while (seen <= kDiscardedBodyMax) {
      const std::optional<QByteArray> chunk = co_await body->next();
      if (!chunk) co_return;
      seen += chunk->size();
    }
  } catch (...) {
  }
  // Reached past the limit or after a read error, which is swallowed because the caller already
  // has the status it acts on. A body that ended by itself has returned above.
  body->cancel();
}

// A missing, malformed or negative length counts as unknown; the download then shows no share and
// relies on read() for its limit.
std::optional<qint64> announcedLength(const net::HttpResponse& r) {
  const std::optional<QByteArray> v = r.headers.value("content-length");
  if (!v) return std::nullopt;
  bool ok = false;
  const qint64 n = v->trimmed().toLongLong(&ok);
  if (!ok || n < 0) return std::nullopt;
  return n;
}

// GETs `url` under `check`, following up to three redirects itself, each
// one checked again; answers a 200 whose body is still to be read.
QCoro::Task<net::HttpResponse> get(net::HttpClient* client, QUrl url, Check check) {
  for (int i = 0; i < kMaxRequests; ++i) {
    if (!check(url)) throw Refused{kForeign};
    net::HttpRequest request;
    request.method = "GET";
    request.url = url;
    // The client must not follow redirects itself, or a target would be requested before `check`
    // has seen it.
    request.followRedirects = false;
    request.maxRedirects = 0;
    net::HttpResponse response = co_await client->send(request);
    if (response.status >= 300 && response.status <= 399) {
      const std::optional<QByteArray> location = response.headers.value("location");
      co_await discard(response.body);
      if (!location || location->trimmed().isEmpty()) throw Refused{kForeign};
      // A relative Location keeps the current scheme and host; the result is checked at the top of
      // the next round.
      url = url.resolved(QUrl::fromEncoded(location->trimmed()));
      continue;
    }
    if (response.status == 200) co_return response;
    co_await discard(response.body);
    // 404 has its own text because latest() reads kUnavailable as "no release". Other statuses, a
    // 204 included, count as unreachable.
    throw Refused{response.status == 404 ? kUnavailable : kUnreachable};
  }
  // Reached when the fourth response is still a redirect.
  throw Refused{kForeign};
}

// The whole body, refused as oversized as soon as it passes `limit`.
QCoro::Task<QByteArray> read(std::shared_ptr<net::BodyStream> body, qint64 limit,
                             std::function<void(qint64)> progress) {
  QByteArray out;
  if (!body) co_return out;
  std::exception_ptr failure;
  try {
    while (true) {
      const std::optional<QByteArray> chunk = co_await body->next();
      if (!chunk) break;
      // Tested before the chunk is appended, so `out` stays within the limit; a body of exactly
      // `limit` bytes passes.
      if (out.size() + chunk->size() > limit) throw Refused{kOversized};
      out += *chunk;
      if (progress) progress(out.size());
    }
  } catch (...) {
    // Any failure, one from `progress` included, is held until the body is cancelled and then
    // passed on unchanged.
    failure = std::current_exception();
  }
  if (failure) {
    body->cancel();
    std::rethrow_exception(failure);
  }
  co_return out;
}

QCoro::Task<StreamDeckPluginRelease> release(net::HttpClient* client, QString manifestUrl) {
  const QUrl url(manifestUrl, QUrl::StrictMode);
  // StrictMode makes a malformed address invalid instead of repairing it.
  if (!url.isValid() || url.isRelative()) throw Refused{kForeign};
  net::HttpResponse response = co_await get(client, url, &manifestOk);
  const QByteArray bytes = co_await read(response.body, kPluginManifestMax, {});
  QStringDecoder decoder(QStringDecoder::Utf8);
  const QString text = decoder.decode(bytes);
  if (decoder.hasError()) throw Refused{kUnavailable};
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError) throw Refused{kUnavailable};
  // A top-level array is passed on as an array, which fromManifest turns down.
  const std::optional<StreamDeckPluginRelease> r =
      StreamDeckPluginRelease::fromManifest(doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array()));
  if (!r) throw Refused{kUnavailable};
  co_return *r;
}

std::unique_ptr<net::HttpClient> plainClient() {
  return std::make_unique<net::CurlHttpClient>();
}

PluginInstallState state(PluginInstallState::Kind kind) {
  PluginInstallState s;
  s.kind = kind;
  return s;
}

// Closes the run's own client whatever way the run ends.
struct ClientCloser {
  net::HttpClient* client;
  ~ClientCloser() {
    if (client) client->close(false);
  }
};

}  // namespace

const QString& streamDeckPluginUrlPattern() {
  // The host is escaped so that its dots match nothing but dots, and the anchors make the whole
  // address count: a "?x" after the extension fails.
  static const QString pattern = QRegularExpression::anchoredPattern(
      QStringLiteral("https://") + QRegularExpression::escape(updateHost()) +
      QStringLiteral("/streamdeck/qor-streamdeck-[0-9]+\\.[0-9]+\\.[0-9]+\\.streamDeckPlugin"));
  return pattern;
}

QString StreamDeckPluginRelease::fileName() const {
  return url.path().section(QLatin1Char('/'), -1);
}

std::optional<StreamDeckPluginRelease> StreamDeckPluginRelease::fromManifest(const QJsonValue& manifest) {
  if (!manifest.isObject()) return std::nullopt;
  const QJsonValue entry = manifest.toObject().value(QStringLiteral("streamdeck"));
  if (!entry.isObject()) return std::nullopt;
  const QJsonObject o = entry.toObject();
  const QJsonValue url = o.value(QStringLiteral("url"));
  const QJsonValue sha = o.value(QStringLiteral("sha256"));
  static const QRegularExpression plugin(streamDeckPluginUrlPattern());
  static const QRegularExpression hex(QRegularExpression::anchoredPattern(QStringLiteral("[0-9a-fA-F]{64}")));
  // The raw text is matched here and the parsed address again by pluginOk below, since parsing can
  // change the spelling.
  if (!url.isString() || !plugin.match(url.toString()).hasMatch()) return std::nullopt;
  if (!sha.isString() || !hex.match(sha.toString()).hasMatch()) return std::nullopt;
  const QJsonValue version = o.value(QStringLiteral("version"));
  StreamDeckPluginRelease r;
  r.version = version.isString() && !version.toString().isEmpty() ? version.toString() : QStringLiteral("?");
  r.url = QUrl(url.toString(), QUrl::StrictMode);
  // install() compares digests as text and toHex() writes lower-case digits, so an upper-case
  // manifest digest has to be lowered here.
  r.sha256 = sha.toString().toLower();
  if (!pluginOk(r.url)) return std::nullopt;
  return r;
}

// An empty `client` falls back to a libcurl client; `save` and `open` have no fallback.
PluginInstaller::PluginInstaller(QString manifestUrl, Save save, Open open, ClientFactory client)
    : manifestUrl_(std::move(manifestUrl)),
      save_(std::move(save)),
      open_(std::move(open)),
      client_(client ? std::move(client) : ClientFactory(&plainClient)) {}

PluginInstaller PluginInstaller::forApp() {
  return PluginInstaller(
      BuildSettings::current().updateManifestUrl,
      [](QString fileName, QByteArray bytes) { return savePluginToTemp(std::move(fileName), std::move(bytes)); },
      [](QString path) { return openPluginFile(std::move(path)); });
}

QCoro::Task<std::optional<StreamDeckPluginRelease>> PluginInstaller::latest() const {
  std::unique_ptr<net::HttpClient> client = client_();
  // Declared after `client`, so it is destroyed first and closes a client that still exists.
  ClientCloser closer{client.get()};
  std::optional<QString> refused;
  std::optional<StreamDeckPluginRelease> found;
  try {
    // Refusals alone are caught; an exception from the HTTP client leaves latest() as it is.
    found = co_await release(client.get(), manifestUrl_);
  } catch (const Refused& r) {
    refused = r.text;
  }
  // kUnavailable stands for a 404 but also for a manifest that is not UTF-8, not JSON or has no
  // usable entry, so these answer none as well.
  if (refused && *refused == kUnavailable) co_return std::nullopt;
  if (refused) throw Error(QStringLiteral("StateError"), QStringLiteral("streamdeck manifest: ") + *refused);
  co_return found;
}

QCoro::Task<> PluginInstaller::install(Listener listener, std::function<bool()> cancelled) const {
  // Copies: the run may outlive this installer.
  const QString manifestUrl = manifestUrl_;
  const Save save = save_;
  const Open open = open_;
  auto stopped = [&cancelled] { return cancelled && cancelled(); };
  // States reach the listener through here alone, so while `cancelled` answers true it hears
  // nothing, not even a failure.
  auto report = [&listener, &stopped](const PluginInstallState& s) {
    if (!stopped() && listener) listener(s);
  };
  std::unique_ptr<net::HttpClient> client = client_();
  ClientCloser closer{client.get()};
  std::optional<QString> refusal;
  try {
    report(state(PluginInstallState::Kind::checking));
    const StreamDeckPluginRelease r = co_await release(client.get(), manifestUrl);
    if (stopped()) co_return;
    report(state(PluginInstallState::Kind::downloading));
    net::HttpResponse response = co_await get(client.get(), r.url, &pluginOk);
    if (stopped()) {
      // read() has not taken over the body yet, so it is cancelled here.
      if (response.body) response.body->cancel();
      co_return;
    }
    const std::optional<qint64> length = announcedLength(response);
    if (length && *length > kPluginFileMax) {
      // Not read: the announced size alone refuses it.
      if (response.body) response.body->cancel();
      throw Refused{kOversized};
    }
    std::function<void(qint64)> progress;
    // With no length, or a length of zero, no callback is made: the share stays unset and nothing
    // is divided by zero.
    if (length && *length > 0) {
      const qint64 total = *length;
      progress = [&report, total](qint64 in) {
        PluginInstallState s = state(PluginInstallState::Kind::downloading);
        // 3 MB of 12 MB gives 0.25; the clamp holds the share at 1 if more arrives than was
        // announced.
        s.progress = std::clamp(double(in) / double(total), 0.0, 1.0);
        report(s);
      };
    }
    const QByteArray bytes = co_await read(response.body, kPluginFileMax, progress);
    // `cancelled` does not interrupt read(); a run cancelled during the download stops here, once
    // the body is in.
    if (stopped()) co_return;
    report(state(PluginInstallState::Kind::verifying));
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    if (digest != r.sha256) throw Refused{kDamaged};
    report(state(PluginInstallState::Kind::opening));
    QString path;
    std::optional<QString> saveRefusal;
    // Save errors are caught here because the outer handlers would report them as an unreachable
    // server.
    try {
      path = co_await save(r.fileName(), bytes);
    } catch (const Error& e) {
      // savePluginToTemp throws this kind on a computer that cannot host a deck, where trying
      // again would not help.
      if (e.kind() == u"UnsupportedError") {
        saveRefusal = kWrongPlatform;
      } else {
        log(kArea, QStringLiteral("save failed"));
        saveRefusal = kUnsaved;
      }
    } catch (...) {
      log(kArea, QStringLiteral("save failed"));
      saveRefusal = kUnsaved;
    }
    if (saveRefusal) throw Refused{*saveRefusal};
    // A run cancelled at this point leaves the saved file on disk, unopened.
    if (stopped()) co_return;
    bool opened = false;
    // An exception from the opener counts the same as its answering false.
    try {
      opened = co_await open(path);
    } catch (...) {
      opened = false;
    }
    if (!opened) throw Refused{kUnopened};
    PluginInstallState done = state(PluginInstallState::Kind::done);
    done.version = r.version;
    report(done);
    co_return;
  } catch (const Refused& r) {
    refusal = r.text;
  } catch (const std::exception& e) {
    // The log gets the kind of one of the app's own errors, or just "exception", while the user
    // sees the unreachable text.
    const Error* ours = dynamic_cast<const Error*>(&e);
    log(kArea, ours ? ours->kind() : QStringLiteral("exception"));
    refusal = kUnreachable;
  } catch (...) {
    log(kArea, QStringLiteral("unknown failure"));
    refusal = kUnreachable;
  }
  // Each path through the try block returns or throws, so this point is reached from a handler and
  // `refusal` is set.
  PluginInstallState failed = state(PluginInstallState::Kind::failed);
  failed.message = *refusal;
  report(failed);
}

QCoro::Task<bool> openPluginFile(QString path) {
  // fromLocalFile accepts native separators, which is how savePluginToTemp answers its path.
  co_return urlLauncher().open(QUrl::fromLocalFile(path));
}

}  // namespace qor
