/*
 * Connects the kit's KitEmblems interface to the emblem library through a small adapter that
 * forwards each query.
 */
#include "app/core/team_identity/emblems/emblem_kit_source.h"

#include "app/core/kit/kit_emblems.h"
#include "app/core/team_identity/emblems/emblem_library.h"

namespace qor {

namespace {
class LibraryEmblems final : public KitEmblems {
 public:
  bool contains(const QString& id) const override { return EmblemLibrary::contains(id); }
  std::optional<QPainterPath> pathIn(const QString& id, const QRectF& rect, bool mirrored) const override {
    return EmblemLibrary::pathIn(id, rect, mirrored);
  }
};
}  // namespace

void installEmblemsForKits() {
  // A repeated call changes nothing: an implementation that is already installed stays in place.
  if (!KitEmblems::installed()) KitEmblems::install(std::make_unique<LibraryEmblems>());
}

}  // namespace qor
