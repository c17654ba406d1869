/*
 * Turns the JSON of a release manifest into an UpdateManifest and looks up what a platform
 * installs from. Wrong values are met in two ways: a wrong type on certain keys refuses the whole
 * document, while elsewhere it leaves a field empty or a member out. UpdateManifest::fromJson
 * checks its own keys, then hands the objects under "platforms" to PlatformEntry::fromJson, whose
 * refusal becomes its own.
 */
#include "app/core/update/update_manifest.h"

#include <cmath>
#include <limits>

namespace qor {

namespace {

// A key that is a text, absent or null passes; any other type refuses the document.
bool textOrNull(const QJsonValue& value) {
  return value.isUndefined() || value.isNull() || value.isString();
}

std::optional<QString> trimmedText(const QJsonValue& value) {
  const QString text = value.toString().trimmed();
  if (text.isEmpty()) return std::nullopt;
  return text;
}

}  // namespace

// Text with another scheme or without a host becomes none, not a refusal: the entry survives, and
// if the text was bundle_url, canInstallFrom then turns the entry down.
std::optional<QUrl> PlatformEntry::_httpsOrNull(const QJsonValue& value) {
  if (!value.isString()) return std::nullopt;
  const QString text = value.toString().trimmed();
  if (text.isEmpty()) return std::nullopt;
  const QUrl url(text, QUrl::StrictMode);
  if (!url.isValid() || url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 ||
      url.host().isEmpty())
    return std::nullopt;
  return url;
}

std::optional<QString> PlatformEntry::_nonEmptyStringOrNull(const QJsonValue& value) {
  if (!value.isString()) return std::nullopt;
  return trimmedText(value);
}

std::optional<int> PlatformEntry::_positiveIntOrNull(const QJsonValue& value) {
  std::optional<qint64> number;
  if (value.isDouble()) {
    const double d = value.toDouble();
    // The 1e15 bound keeps the cast within qint64 and the value exact; 3.0 passes as 3, while 3.5
    // fails the floor test.
    if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 1e15) number = qint64(d);
  } else if (value.isString()) {
    bool ok = false;
    const qint64 parsed = value.toString().trimmed().toLongLong(&ok);
    if (ok) number = parsed;
  }
  // The range is tested before narrowing to int: 2147483647 passes, 0 and 2147483648 give none.
  if (!number || *number < 1 || *number > std::numeric_limits<int>::max()) return std::nullopt;
  return int(*number);
}

std::optional<PlatformEntry> PlatformEntry::fromJson(const QJsonObject& json) {
  const QJsonValue store = json.value(QLatin1String("store_url"));
  const QJsonValue bundle = json.value(QLatin1String("bundle_url"));
  const QJsonValue launcher = json.value(QLatin1String("launcher_url"));
  // A wrong type on these keys refuses the entry: bundle_url 5 ends here, whereas apk_url 5
  // further down only leaves apkUrl empty.
  if (!textOrNull(store) || !textOrNull(bundle) || !textOrNull(launcher) ||
      !textOrNull(json.value(QLatin1String("launcher_sha256"))))
    return std::nullopt;
  PlatformEntry entry;
  entry.storeUrl = _httpsOrNull(store);
  entry.apkUrl = _httpsOrNull(json.value(QLatin1String("apk_url")));
  entry.apkSha256 = _nonEmptyStringOrNull(json.value(QLatin1String("apk_sha256")));
  entry.version = _nonEmptyStringOrNull(json.value(QLatin1String("version")));
  entry.bundleUrl = _httpsOrNull(bundle);
  entry.launcherSha256 = _nonEmptyStringOrNull(json.value(QLatin1String("launcher_sha256")));
  entry.minPatch = _positiveIntOrNull(json.value(QLatin1String("min_patch")));
  entry.patchRelease = _nonEmptyStringOrNull(json.value(QLatin1String("patch_release")));
  return entry;
}

std::optional<UpdateManifest> UpdateManifest::fromJson(const QJsonObject& json) {
  const QJsonValue version = json.value(QLatin1String("version"));
  const QJsonValue platforms = json.value(QLatin1String("platforms"));
  const QJsonValue notes = json.value(QLatin1String("notes"));
  const QJsonValue minimum = json.value(QLatin1String("min_supported_version"));
  if (!textOrNull(version) || !textOrNull(notes) || !textOrNull(minimum) ||
      !textOrNull(json.value(QLatin1String("released_at"))))
    return std::nullopt;
  if (!(platforms.isUndefined() || platforms.isNull() || platforms.isObject())) return std::nullopt;
  UpdateManifest manifest;
  // Without a version text the field keeps "dev", which has no version core, so semverLessThan
  // finds no release older than it and no update is offered.
  if (version.isString()) manifest.version = version.toString().trimmed();
  manifest.notes = trimmedText(notes);
  if (minimum.isString()) manifest.minSupportedVersion = trimmedText(minimum);
  const QJsonObject entries = platforms.toObject();
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    // A member that is no object is skipped, but an object that PlatformEntry refuses takes the
    // whole manifest with it, even when it belongs to another platform.
    if (!it.value().isObject()) continue;
    auto entry = PlatformEntry::fromJson(it.value().toObject());
    if (!entry) return std::nullopt;
    manifest.platforms.insert(it.key(), std::move(*entry));
  }
  return manifest;
}

// The name must match the manifest's key exactly, case included. The result is a copy, so it stays
// valid after the manifest is moved or gone.
std::optional<PlatformEntry> UpdateManifest::forPlatform(const QString& name) const {
  const auto it = platforms.constFind(name);
  if (it == platforms.constEnd()) return std::nullopt;
  return *it;
}

bool canInstallFrom(const std::optional<PlatformEntry>& entry, const QString& platform, const QString& newest) {
  Q_UNUSED(platform);
  Q_UNUSED(newest);
  return entry && entry->bundleUrl;
}

std::optional<QUrl> installUrlFor(const UpdateManifest& manifest, const QString& platform) {
  const auto entry = manifest.forPlatform(platform);
  if (!entry) return std::nullopt;
  return entry->storeUrl;
}

}  // namespace qor
