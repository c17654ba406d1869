#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace qor::net {
class HttpClient;
}

namespace qor {

// The update server: the release manifest and the plugin file come from it
// alone, over HTTPS.
inline constexpr char kDeckUpdateHost[] = "updates.qorvane.app";
// The whole address of a plugin file: https, the update server, then
// "/streamdeck/qor-streamdeck-" with a three-part version and
// ".streamDeckPlugin"; no user, port, query or fragment.
const QString& streamDeckPluginUrlPattern();

inline constexpr qint64 kPluginManifestMax = 65536;
inline constexpr qint64 kPluginFileMax = 64ll * 1024 * 1024;
// What is read of a body the installer throws away (an error page, a redirect's).
inline constexpr qint64 kDiscardedBodyMax = 65536;

// The newest plugin release as the manifest's "streamdeck" entry gives it.
struct StreamDeckPluginRelease {
  QString version;  // "?" when the manifest gives none
  QUrl url;
  QString sha256;  // 64 lower-case hexadecimal digits

  // The last segment of the address ("qor-streamdeck-1.4.0.streamDeckPlugin").
  QString fileName() const;
  // None unless "streamdeck" is an object with a "url" on the update server
  // matching the plugin pattern and a 64-digit "sha256".
  static std::optional<StreamDeckPluginRelease> fromManifest(const QJsonValue& manifest);
};

// One step of an installation, in the order they come.
struct PluginInstallState {
  enum class Kind { checking, downloading, verifying, opening, done, failed };
  Kind kind = Kind::checking;
  std::optional<double> progress;  // downloading: the share in, 0 to 1, when the length is known
  QString version;                 // done
  QString message;                 // failed: the text for the user

  bool isTerminal() const { return kind == Kind::done || kind == Kind::failed; }
};

// Finds, downloads, checks and opens the app's Stream Deck plugin. The body
// of the plugin is checked against the manifest's SHA-256 before it is
// saved and handed to the system; nothing else of the download is trusted.
class PluginInstaller {
 public:
  // Saves the bytes under the file name and answers the full path; throws
  // an "UnsupportedError" where the platform cannot.
  using Save = std::function<QCoro::Task<QString>(QString fileName, QByteArray bytes)>;
  // Hands the saved file to the system; false when nothing took it.
  using Open = std::function<QCoro::Task<bool>(QString path)>;
  // A plain HTTP client of the installer's own (the app's: libcurl).
  using ClientFactory = std::function<std::unique_ptr<net::HttpClient>()>;
  using Listener = std::function<void(const PluginInstallState& state)>;

  PluginInstaller(QString manifestUrl, Save save, Open open, ClientFactory client = {});
  // The app's: the build's manifest address, savePluginToTemp and openPluginFile.
  static PluginInstaller forApp();

  // The current release, or none while there is none; any other refusal
  // fails with a "StateError" "streamdeck manifest: " and the refusal's text.
  QCoro::Task<std::optional<StreamDeckPluginRelease>> latest() const;
  // Runs one installation, handing each state to `listener` as it is
  // reached; always ends with exactly one done or failed state and never
  // throws. When `cancelled` answers true the run stops at its next step
  // (no further state).
  QCoro::Task<> install(Listener listener, std::function<bool()> cancelled = {}) const;

 private:
  QString manifestUrl_;
  Save save_;
  Open open_;
  ClientFactory client_;
};

// Opens the saved file with the system's handler of its type.
QCoro::Task<bool> openPluginFile(QString path);

}  // namespace qor
