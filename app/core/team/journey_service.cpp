/*
 * Forwards reloads to one loader held in a function-local static that the three methods share.
 */
#include "app/core/team/journey_service.h"

namespace qor {

namespace {
JourneyService::Loader& installed() {
  static JourneyService::Loader loader;
  return loader;
}
}  // namespace

void JourneyService::installLoader(Loader loader) {
  installed() = std::move(loader);
}

bool JourneyService::isInstalled() {
  return static_cast<bool>(installed());
}

QCoro::Task<> JourneyService::load(bool force) {
  // Calling an empty std::function throws std::bad_function_call, so this test must stay ahead of
  // the call.
  if (!installed()) co_return;
  co_await installed()(force);
}

}  // namespace qor
