#pragma once

#include <QString>

namespace qor {

// The public address prefix of the backend's "team-assets" storage bucket,
// taken from the configured backend URL (ends with "/").
QString teamAssetsPrefix();

// Whether an address may be fetched as a team asset: it starts with the
// configured team-assets prefix and is https (plain http only to a loopback
// host, as the local test backend is). Any other address is never fetched.
bool isTeamAssetUrl(const QString& url);

}  // namespace qor
