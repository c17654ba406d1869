/*
 * Turns a request into a page by looking up builders by screen and gate name, and hands the
 * request to the caller's fallback whenever a lookup or a builder comes up empty.
 */
#include "app/core/feature/screen_registry.h"

namespace qor {

ScreenRegistry& ScreenRegistry::instance() {
  static ScreenRegistry registry;
  return registry;
}

void ScreenRegistry::registerScreen(const QString& screen, ScreenBuilder builder) {
  screens_.insert(screen, std::move(builder));
}

void ScreenRegistry::registerGate(const QString& gate, GateBuilder builder) {
  gates_.insert(gate, std::move(builder));
}

QWidget* ScreenRegistry::build(const ScreenRequest& request, const ScreenBuilder& fallback) const {
  const auto screen = screens_.constFind(request.screen);
  // A registered entry can still hold an empty std::function, and calling one throws, so it is
  // treated like a missing screen.
  if (screen == screens_.constEnd() || !*screen) return fallback(request);
  QWidget* page = nullptr;
  if (request.gate.isEmpty()) {
    page = (*screen)(request);
  } else {
    // A gated screen is never shown without its gate.
    const auto gate = gates_.constFind(request.gate);
    if (gate == gates_.constEnd() || !*gate) return fallback(request);
    // The lambda owns copies of the builder and the request, so a gate may keep it and build the
    // child after this call has returned.
    const ScreenBuilder child = *screen;
    page = (*gate)(request, [child, request] { return child(request); });
  }
  return page ? page : fallback(request);
}

void ScreenRegistry::clear() {
  screens_.clear();
  gates_.clear();
}

}  // namespace qor
