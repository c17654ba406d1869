#include "app/main/app_entry.h"

#include "app/core/constants/build_settings.h"
#include "app/core/navigation/deep_links.h"
#include "app/main/app_root.h"
#include "app/main/first_frame_quit.h"
#include "app/main/load_time_pages.h"
#include "app/main/startup.h"
#include "app/main/view_controller_deep_links.h"
#include "lib/backend/backend_config.h"
#include "lib/base/keychain_library.h"
#include "lib/base/local_profile.h"
#include "lib/base/log.h"
#include "lib/base/secret_store.h"
#include "lib/base/unhandled.h"
#include "lib/net/curl_http_client.h"

#include <QCoreApplication>
#include <QWidget>

namespace qor {

namespace {

// Where the auth client keeps the session of the backend at `projectUrl`.
QString sessionKeyFor(const QUrl& projectUrl) {
  backend::BackendConfig config;
  config.projectUrl = projectUrl;
  return config.sessionKey();
}

}  // namespace

std::unique_ptr<QWidget> appEntry(const QStringList& arguments, QSize viewSize, qreal viewRatio) {
  // The module is loaded and bound: its relocation tables are read.
  dropModuleLoadTimePages();
  QCoreApplication::setOrganizationName(QStringLiteral("Qorvane"));
  // The profile decides the folders and the credential-store entries, so it
  // comes before anything reads them. The host refuses a malformed option
  // before the module loads; should one arrive anyway, this run keeps to the
  // default profile rather than to a folder named by it.
  const LocalProfileArgument profile = takeLocalProfileArgument(arguments);
  useLocalProfile(QStringLiteral("Qorvane Dizuro"), profile.profile);
  // Only the count: an argument may be a sign-in link.
  log(u"QOR", QStringLiteral("started with %1 arguments").arg(arguments.size()));
  if (!profile.error.isEmpty()) log(u"QOR", QStringLiteral("profile option ignored: ") + profile.error);
  if (!localProfile().isEmpty()) log(u"QOR", QStringLiteral("local profile ") + localProfile());
  // Links the host forwards from a second start go to the deep-link service.
  setDeepLinkListener([](const QString& link) { ProcessDeepLinkSource::instance().deliver(link); });
  // The credential store's library loads on another core, where a store is
  // reachable, and the saved session is asked for now: start-up's backend
  // step waits for it, and its answer comes over several round trips with
  // the store's daemon. Start-up's first requests, after that step, go out
  // before the first frame: libcurl loads on another core too. Libraries
  // load one at a time (the loader's lock), so libcurl's twenty follow the
  // store's instead of holding up the session read.
  const bool chained = keychain_library::preloadInBackground([] { net::preloadCurlInBackground(); });
  secretStore().prefetch(sessionKeyFor(QUrl(BuildSettings::current().backendUrl)));
  if (!chained) net::preloadCurlInBackground();
  auto root = std::make_unique<AppRoot>();
  quitAfterFirstFrameIfAsked(root.get());
  StartupOptions options;
  // The start-up link is the one argument besides the profile option.
  options.arguments = profile.error.isEmpty() ? profile.arguments : arguments;
  options.viewSize = viewSize;
  options.viewRatio = viewRatio;
  startDetached(runStartup(std::move(options), QPointer<AppRoot>(root.get())));
  return root;
}

}  // namespace qor
