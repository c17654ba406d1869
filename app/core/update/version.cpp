/*
 * Names the running release and platform and compares release numbers for the update decisions.
 * Both comparisons go through versionCore, so they share one idea of what a readable version is.
 */
#include "app/core/update/version.h"

#include <QStringList>

namespace qor {

QString runningRelease() {
  return QString::fromLatin1(kRunningRelease);
}

QString platformName() {
#if defined(Q_OS_WIN)
  return QStringLiteral("windows");
#elif defined(Q_OS_MACOS)
  return QStringLiteral("macos");
#else
  return QStringLiteral("linux");
#endif
}

std::optional<VersionCore> versionCore(const QString& version) {
  // "0.6.1+45" becomes 0, 6, 1; "0.6" and "0.6.1-beta" have no core.
  const QString core = version.section(QLatin1Char('+'), 0, 0).trimmed();
  const QStringList parts = core.split(QLatin1Char('.'));
  if (parts.size() != 3) return std::nullopt;
  VersionCore numbers{};
  for (int i = 0; i < 3; ++i) {
    const QString& part = parts[i];
    // Nine digits always fit; a sign, a space or a longer run is no number here.
    if (part.isEmpty() || part.size() > 9) return std::nullopt;
    for (QChar c : part)
      if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    numbers[size_t(i)] = part.toLongLong();
  }
  return numbers;
}

bool semverLessThan(const QString& a, const QString& b) {
  const auto ca = versionCore(a);
  const auto cb = versionCore(b);
  if (!ca && !cb) return false;
  if (!ca) return true;
  if (!cb) return false;
  // The arrays compare number by number from the left: 0.9.9 is older than 0.10.0, which a text
  // comparison would reverse.
  return *ca < *cb;
}

bool sameRelease(const QString& a, const QString& b) {
  const auto ca = versionCore(a);
  const auto cb = versionCore(b);
  // Two unreadable versions are not the same release, even when their texts are identical.
  return ca && cb && *ca == *cb;
}

QString appVersionLabel(std::optional<int> patch) {
  if (!patch || *patch < 1) return runningRelease();
  return runningRelease() + QStringLiteral(" (patch %1)").arg(*patch);
}

}  // namespace qor
