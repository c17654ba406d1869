#pragma once

#include <QString>

namespace qor {

// Whether a gallery item may be fetched from or offered as this address: an
// https link under this backend's storage prefix ("<backend>/storage/v1/object/"),
// with no user name (plain http only to a loopback backend, as the local one
// is). A stored reference that is some other URL is never fetched, shown or
// offered for copying.
bool isGalleryMediaUrl(const QString& url);

}  // namespace qor
