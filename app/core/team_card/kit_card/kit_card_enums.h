#pragma once

#include <QList>
#include <QString>

#include <optional>

// The words that describe a team's collectable cards. Each member keeps its
// position: the designer's chips and the stored settings rely on the order.
namespace qor {

enum class KitCardVariant { team, rider, staff };
enum class KitCardPreset { band, trading, sash, fullKit };
enum class KitCardFinish { matte, foil, holo };
enum class KitCardCrop { shoulders, chest, hem };
enum class KitCardDesignerTab { layout, stats, finish, back };

const QList<KitCardVariant>& allKitCardVariants();
const QList<KitCardPreset>& allKitCardPresets();
const QList<KitCardFinish>& allKitCardFinishes();
const QList<KitCardCrop>& allKitCardCrops();
const QList<KitCardDesignerTab>& allKitCardDesignerTabs();

// "Team card", "Kit band", "Matte", "Chest", "Layout", ...
QString label(KitCardVariant variant);
QString label(KitCardPreset preset);
QString label(KitCardFinish finish);
QString label(KitCardCrop crop);
QString label(KitCardDesignerTab tab);

// The short line under a preset's or a finish's label in the designer.
QString description(KitCardPreset preset);
QString description(KitCardFinish finish);

// A landscape card is laid out at 340 x 220, the trading card at 252 x 352.
bool landscape(KitCardPreset preset);
// The vertical centre of the window cut from the kit pattern, in the
// pattern's 240-unit design frame.
double centreY(KitCardCrop crop);

// Names as stored: a preset by its wire name ("full_kit"), the rest by
// their member names ("team", "foil", "chest").
QString wireName(KitCardVariant variant);
QString wireName(KitCardPreset preset);
QString wireName(KitCardFinish finish);
QString wireName(KitCardCrop crop);
// The member whose stored name equals the text exactly; none otherwise.
std::optional<KitCardPreset> kitCardPresetFromWire(const QString& text);
std::optional<KitCardFinish> kitCardFinishFromWire(const QString& text);
std::optional<KitCardCrop> kitCardCropFromWire(const QString& text);

}  // namespace qor
