#include "app/core/feature/built_places.h"

#include "app/core/feature/screen_registry.h"

namespace qor {

namespace {

BuiltPlaces::Reader& reader() {
  static BuiltPlaces::Reader r;
  return r;
}

}  // namespace

bool BuiltPlaces::offered(const QString& location) {
  if (!reader()) return true;
  const std::optional<ScreenRequest> request = reader()(location);
  if (!request) return false;
  const ScreenRegistry& registry = ScreenRegistry::instance();
  return registry.hasScreen(request->screen) && (request->gate.isEmpty() || registry.hasGate(request->gate));
}

std::optional<ScreenRequest> BuiltPlaces::requestFor(const QString& location) {
  if (!reader()) return std::nullopt;
  return reader()(location);
}

void BuiltPlaces::setReader(Reader r) {
  reader() = std::move(r);
}

}  // namespace qor
