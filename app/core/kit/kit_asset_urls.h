#pragma once

#include <QString>

#include <optional>

namespace qor {

// The public address prefix of the backend's "team-assets" storage bucket,
// taken from the configured backend URL (ends with "/").
QString teamAssetsPrefix();

// Where inside the team-assets bucket an address points: its path after the
// prefix, with percent-escapes decoded, backslashes read as slashes and dot
// segments resolved, so that "team-1/../../private/x" (or its escaped form
// "%2e%2e") is seen leaving the bucket. None unless the address starts with
// the configured prefix, is https (plain http only to a loopback host, as the
// local test backend is), carries no user name and still points below the
// prefix once resolved.
std::optional<QString> teamAssetPathOf(const QString& url);

// Whether an address may be fetched as a team asset (teamAssetPathOf finds
// a path in the bucket). Any other address is never fetched.
bool isTeamAssetUrl(const QString& url);

}  // namespace qor
