// A team's identity JSON ("card_design") and its kit, as another team's
// admin could have saved them: the identity of a row and of the JSON, every
// kit reader, and the kit's colours and layers resolved.

#include "app/core/kit/kit_layers.h"
#include "app/core/kit/kit_rendition.h"
#include "app/core/kit/kit_spec.h"
#include "app/core/team_identity/team_identity.h"
#include "app/core/team_identity/kit/kit_resolver.h"
#include "app/core/utils/record_format_error.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/guarded_read.h"

#include <QJsonDocument>

namespace {

using namespace qor;

using fuzz::guarded;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputScope scope;
  const QJsonObject json = QJsonDocument::fromJson(fuzz::bytes(data, size)).object();
  const QJsonValue kit = json.value(QStringLiteral("kit"));

  guarded([&] {
    const TeamIdentity row = TeamIdentity::fromRow(json);
    (void)row.monogram();
    for (const PaletteSlot slot : {PaletteSlot::primary, PaletteSlot::secondary}) (void)row.colorOf(slot);
  });
  guarded([&] {
    const TeamIdentity identity = TeamIdentity::fromJson(json, QStringLiteral("Harbour Flyers"));
    (void)identity.monogram();
    // The kit as it paints: malformed parts fall back, never throw.
    (void)kitSpecOf(identity);
    (void)kitPaletteOf(identity);
    const KitRendition rendition = customKitRendition(identity);
    (void)kitSponsorPaletteOf(identity, rendition);
    (void)kitCrestOf(identity);
    (void)crestIsLogo(identity);
  });
  guarded([&] { (void)KitSpec::fromJson(kit); });
  guarded([&] { (void)KitSpec::fromJson(json); });
  guarded([&] { (void)KitLayers::fromJson(kit); });
  guarded([&] { (void)KitLayers::fromJson(json.value(QStringLiteral("layers"))); });
  guarded([&] { (void)KitPreset::fromJson(json); });
  guarded([&] { (void)KitRendition::fromJson(kit); });
  guarded([&] { (void)KitRendition::fromJson(json); });
  guarded([&] { (void)KitParams::fromJson(json); });
  return 0;
}
