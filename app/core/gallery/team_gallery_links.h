#pragma once

#include <QString>

namespace qor {

// Whether a gallery item may be fetched from or offered as this address: an
// https link under this backend's storage prefix ("<backend>/storage/v1/object/"),
// with no user name (plain http only to a loopback backend, as the local one
// is). A stored reference that is some other URL is never fetched, shown or
// offered for copying.
bool isGalleryMediaUrl(const QString& url);

// Whether a rider gallery picture may be fetched from this address: a gallery
// media URL (above) of a public object of the "rider-gallery" bucket in the
// rider's own folder ("<rider id>/...").
bool isRiderGalleryPictureUrl(const QString& url, const QString& riderId);

// The object path in the "rider-gallery" bucket of such a URL; empty for any
// other address.
QString riderGalleryObjectPath(const QString& url, const QString& riderId);

}  // namespace qor
