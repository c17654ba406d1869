/*
 * Hands the link to the app's launcher and returns its answer unchanged.
 */
#include "app/features/discord/services/open_externally.h"

#include "lib/ui/url_launcher.h"

namespace qor {

bool openExternally(const QUrl& url) {
  return launchUrl(url);
}

}  // namespace qor
