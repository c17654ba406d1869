// Deep links and app locations, as a second start or a web page hands them
// over: the link's target, the "open" route's allow-list, the router's own
// reading of a location, the route patterns of the app's tables and the auth
// callback's parameters.

#include "app/core/navigation/deep_links.h"
#include "app/core/routing/app_redirect.h"
#include "app/core/routing/shell_route_table.h"
#include "app/core/routing/top_level_routes.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_support.h"
#include "lib/backend/auth_callback.h"
#include "lib/backend/backend_errors.h"
#include "lib/routing/route_location.h"
#include "lib/routing/route_pattern.h"

#include <QUrl>

#include <vector>

namespace {

using qor::routing::RouteLocation;
using qor::routing::RoutePattern;

const std::vector<RoutePattern>& appPatterns() {
  static const std::vector<RoutePattern> patterns = [] {
    std::vector<RoutePattern> out;
    for (const auto* defs : {&qor::topLevelRouteDefs(), &qor::shellRouteDefs()})
      for (const qor::AppRouteDef& def : *defs)
        if (auto p = RoutePattern::compile(def.path)) out.push_back(*p);
    return out;
  }();
  return patterns;
}

void readLocation(const QString& text) {
  const auto location = RouteLocation::parse(text);
  if (!location) return;
  // The canonical text reads back as the same location.
  const auto again = RouteLocation::parse(location->toString());
  QOR_FUZZ_CHECK(again && *again == *location);
  (void)location->readablePath();
  (void)location->queryValue(u"tab");
  QHash<QString, QString> query;
  for (const auto& [key, value] : location->query()) query.insert(key, value);
  for (const RoutePattern& pattern : appPatterns()) {
    QHash<QString, QString> params;
    pattern.match(location->segments(), &params);
  }
  (void)qor::legacyRedirect(location->path(), query);
  (void)qor::computeRedirect(location->path(), QStringLiteral("/"), true, qor::OnboardingStatus::done, false, query);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qor::fuzz::InputScope scope;
  const QString text = qor::fuzz::text(data, size);

  const QUrl link(text, QUrl::TolerantMode);
  if (const auto target = qor::deepLinkTarget(link)) readLocation(*target);
  const auto callback = qor::backend::AuthCallbackParams::parse(link);
  if (callback.hasError()) (void)callback.error().toString();

  // What the allow-list lets through is a location the router reads, and
  // passes the allow-list unchanged.
  const QString allowed = qor::allowedRoute(text);
  QOR_FUZZ_CHECK(RouteLocation::parse(allowed).has_value());
  QOR_FUZZ_CHECK(qor::allowedRoute(allowed) == allowed);

  readLocation(text);
  (void)RoutePattern::compile(text);
  return 0;
}
