/*
 * Builds each emblem outline on demand from its registered builder and caches it by id. The
 * builder table is filled once, from three groups of builders.
 */
#include "app/core/team_identity/emblems/emblem_paths.h"

#include "app/core/team_identity/emblems/emblem_primitives.h"
#include "app/core/team_identity/emblems/emblem_shapes.h"

#include <QHash>
#include <QTransform>

namespace qor {

namespace {

const QHash<QString, emblem::Builder>& builders() {
  static const QHash<QString, emblem::Builder> table = [] {
    QHash<QString, emblem::Builder> out;
    emblem::addBikeAndKitBuilders(out);
    emblem::addRaceBuilders(out);
    emblem::addClassicBuilders(out);
    return out;
  }();
  return table;
}

// Only grows: one path per id the first time it is drawn or fitted.
QHash<QString, std::shared_ptr<const QPainterPath>>& cache() {
  // No lock guards this map, so calls to emblemPath must not overlap between threads.
  static QHash<QString, std::shared_ptr<const QPainterPath>> paths;
  return paths;
}

}  // namespace

bool hasEmblemBuilder(const QString& id) {
  return builders().contains(id);
}

std::shared_ptr<const QPainterPath> emblemPath(const QString& id) {
  auto& paths = cache();
  if (auto it = paths.constFind(id); it != paths.constEnd()) return *it;
  const auto builder = builders().constFind(id);
  // A failed lookup is not cached, so the cache holds only ids that have a builder.
  if (builder == builders().constEnd()) return nullptr;
  // Builders draw 64 times too large; this factor brings a working coordinate of 1536 back to 24.
  const double back = 1.0 / emblem::kWork;
  auto path = std::make_shared<const QPainterPath>(QTransform::fromScale(back, back).map((*builder)()));
  paths.insert(id, path);
  return path;
}

}  // namespace qor
