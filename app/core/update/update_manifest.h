#pragma once

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUrl>

#include <optional>

namespace qor {

// One member of the release manifest's "platforms".
struct PlatformEntry {
  std::optional<QUrl> storeUrl;  // kept, never consulted
  std::optional<QUrl> apkUrl;    // kept, never consulted
  std::optional<QString> version;
  // The installer's https address. The fetcher keeps it only on the
  // manifest's own host (UpdateManifest::keepInstallersOn).
  std::optional<QUrl> bundleUrl;
  // The SHA-256 of the installer, 64 lower-case hex digits, when listed.
  // The app downloads nothing, so it checks nothing against it; an entry
  // without one is still offered.
  std::optional<QString> bundleSha256;
  std::optional<QString> apkSha256;
  std::optional<QString> launcherSha256;
  std::optional<int> minPatch;  // the lowest code patch of patchRelease
  std::optional<QString> patchRelease;

  // None when a refusing key holds the wrong type.
  static std::optional<PlatformEntry> fromJson(const QJsonObject& json);

  static std::optional<QUrl> _httpsOrNull(const QJsonValue& value);
  static std::optional<QString> _nonEmptyStringOrNull(const QJsonValue& value);
  static std::optional<int> _positiveIntOrNull(const QJsonValue& value);
  // A text of 64 hex digits after trimming, lower-cased; else none.
  static std::optional<QString> _sha256OrNull(const QJsonValue& value);
};

// The release manifest: the newest release, the oldest one still allowed to
// run, the notes of the newest and what each platform installs from.
struct UpdateManifest {
  QString version = QStringLiteral("dev");
  // None when the manifest names no minimum: then nothing is blocked (the
  // newest version is not a minimum).
  std::optional<QString> minSupportedVersion;
  std::optional<QString> notes;
  QHash<QString, PlatformEntry> platforms;

  // None when the document holds a wrong type on a refusing key.
  static std::optional<UpdateManifest> fromJson(const QJsonObject& json);

  std::optional<PlatformEntry> forPlatform(const QString& name) const;
  // Drops every installer address that is not on `host` (case-insensitive):
  // an installer is trusted only from the server that published the list.
  void keepInstallersOn(const QString& host);
};

// Whether this client has something to install: the entry exists and names
// an installer address (kept only when https on the manifest's own host).
bool canInstallFrom(const std::optional<PlatformEntry>& entry, const QString& platform, const QString& newest);
// The entry's store address; only the store applier uses it.
std::optional<QUrl> installUrlFor(const UpdateManifest& manifest, const QString& platform);

}  // namespace qor
