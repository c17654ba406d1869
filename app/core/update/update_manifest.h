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
  // The installer's https address, on whatever host the manifest names.
  std::optional<QUrl> bundleUrl;
  std::optional<QString> apkSha256;
  std::optional<QString> launcherSha256;
  std::optional<int> minPatch;  // the lowest code patch of patchRelease
  std::optional<QString> patchRelease;

  // None when a refusing key holds the wrong type.
  static std::optional<PlatformEntry> fromJson(const QJsonObject& json);

  static std::optional<QUrl> _httpsOrNull(const QJsonValue& value);
  static std::optional<QString> _nonEmptyStringOrNull(const QJsonValue& value);
  static std::optional<int> _positiveIntOrNull(const QJsonValue& value);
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
};

// Whether this client has something to install: the entry exists and names
// an installer address (kept only when https).
bool canInstallFrom(const std::optional<PlatformEntry>& entry, const QString& platform, const QString& newest);
// The entry's store address; only the store applier uses it.
std::optional<QUrl> installUrlFor(const UpdateManifest& manifest, const QString& platform);

}  // namespace qor
