/*
 * Connects kits to the crest painter by resolving the crest a kit carries and registering a paint
 * function for it.
 */
#include "app/core/team_identity/crest/crest_kit_source.h"

#include "app/core/team_identity/crest/crest_painter.h"
#include "app/core/team_identity/crest/crest_spec.h"

namespace qor {

CrestRendition crestRenditionOf(const KitCrest& crest) {
  // Both lambdas hold the crest by reference, so the palette must not outlive it.
  const CrestRendition::Palette palette{[&crest](PaletteSlot s) { return crest.colourOf(s); },
                                        [&crest](PaletteSlot s) { return crest.isSet(s); }};
  // The JSON is the crest's own toJson, which always reads back.
  return CrestRendition::of(CrestSpec::fromJson(crest.spec), palette);
}

void installCrestsForKits() {
  // A painter already set is kept, which makes repeated calls harmless.
  if (kitCrestPainter()) return;
  setKitCrestPainter([](QPainter& p, const QRectF& rect, const KitCrest& crest,
                        const std::optional<QString>& fontFamily, const QString& monogram) {
    CrestPainter::paintCrest(p, rect, crestRenditionOf(crest), fontFamily, monogram);
  });
}

}  // namespace qor
