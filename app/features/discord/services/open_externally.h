#pragma once

#include <QUrl>

namespace qor {

// The link opener the Discord views pass around: the link in the outside
// application (the browser for web addresses) through the app's URL
// launcher, which opens only http, https and mailto; false when it could not.
bool openExternally(const QUrl& url);

}  // namespace qor
