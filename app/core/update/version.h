#pragma once

#include <QString>

#include <array>
#include <optional>

namespace qor {

// The running release. Every update, patch, restart-marker and what's-new
// decision compares against this one constant, never against the build
// setting, so a test build with another QOR_APP_VERSION still reasons about
// the release it ships.
inline constexpr char kRunningRelease[] = "0.6.1";
QString runningRelease();

// The word this build answers to in a release manifest's "platforms": the
// Windows build installs from the "windows" entry, the Linux build from
// "linux" (never from a Windows installer).
QString platformName();

using VersionCore = std::array<qint64, 3>;

// A version's core: the part before the first "+", trimmed, split at ".";
// exactly three parts, each 1 to 9 ASCII digits (no sign, no spaces).
// Anything else has no core.
std::optional<VersionCore> versionCore(const QString& version);

// Whether `a` is an older release than `b`. A version without a core counts
// as older than any readable one; two unreadable ones are not ordered. The
// build suffix never takes part.
bool semverLessThan(const QString& a, const QString& b);
// Both readable and the three numbers equal.
bool sameRelease(const QString& a, const QString& b);

// The version users see: "0.6.1", or "0.6.1 (patch 3)" with a patch above 0.
QString appVersionLabel(std::optional<int> patch);

}  // namespace qor
