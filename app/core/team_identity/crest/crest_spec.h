#pragma once

#include "app/core/kit/kit_enums.h"
#include "app/core/team_identity/identity_enum.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// A team's crest. Colours are never stored in it: every colour is a palette
// slot of the team identity, so the crest follows the team's palette.
namespace qor {

// Logo: the team's uploaded logo stands in for the crest; designed: drawn from the fields below.
enum class CrestMode { logo, designed };
enum class CrestShape { circle, shield, hex, diamond, banner, square, roundel, heater, oval, jersey, arrowhead, pennant };
enum class CrestSplit { none, vertical, horizontal, diagonal, band, stripes, rainbow, sash, dots, chequered };
enum class MonogramStyle { block, outline, stacked };
// How two emblems are placed.
enum class CrestArrangement { single, pair, stacked, chief, canton };

template <>
struct EnumNames<CrestMode> {
  static constexpr const char* type = "CrestMode";
  static constexpr std::array<const char16_t*, 2> names{u"logo", u"designed"};
};
template <>
struct EnumNames<CrestShape> {
  static constexpr const char* type = "CrestShape";
  static constexpr std::array<const char16_t*, 12> names{u"circle", u"shield", u"hex",    u"diamond",
                                                         u"banner", u"square", u"roundel", u"heater",
                                                         u"oval",   u"jersey", u"arrowhead", u"pennant"};
};
template <>
struct EnumNames<CrestSplit> {
  static constexpr const char* type = "CrestSplit";
  static constexpr std::array<const char16_t*, 10> names{u"none",    u"vertical", u"horizontal", u"diagonal", u"band",
                                                         u"stripes", u"rainbow",  u"sash",       u"dots",     u"chequered"};
};
template <>
struct EnumNames<MonogramStyle> {
  static constexpr const char* type = "MonogramStyle";
  static constexpr std::array<const char16_t*, 3> names{u"block", u"outline", u"stacked"};
};
template <>
struct EnumNames<CrestArrangement> {
  static constexpr const char* type = "CrestArrangement";
  static constexpr std::array<const char16_t*, 5> names{u"single", u"pair", u"stacked", u"chief", u"canton"};
};
template <>
struct EnumNames<PaletteSlot> {
  static constexpr const char* type = "PaletteSlot";
  static constexpr std::array<const char16_t*, 5> names{u"primary", u"secondary", u"accent", u"tertiary",
                                                        u"quaternary"};
};

struct CrestSpec {
  CrestMode mode = CrestMode::logo;
  CrestShape shape = CrestShape::circle;
  PaletteSlot field = PaletteSlot::primary;
  CrestSplit fieldSplit = CrestSplit::none;
  PaletteSlot fieldSecond = PaletteSlot::secondary;
  // An emblem id of the emblem library, "monogram" (the team's short mark) or "none".
  QString emblem = QStringLiteral("monogram");
  PaletteSlot emblemColor = PaletteSlot::accent;
  MonogramStyle monogramStyle = MonogramStyle::block;
  QString emblem2 = QStringLiteral("none");
  PaletteSlot emblem2Color = PaletteSlot::accent;
  CrestArrangement arrangement = CrestArrangement::single;
  std::optional<PaletteSlot> border = PaletteSlot::accent;  // none: no border
  int borderWidth = 1;                                       // 0 to 4 when saved
  bool ringText = false;                                     // the team name around the crest
  bool ribbon = false;

  // A second emblem is drawn only when one is named and the arrangement places two.
  bool hasSecondEmblem() const { return emblem2 != QStringLiteral("none") && arrangement != CrestArrangement::single; }

  CrestSpec copyWith(CrestShape newShape) const;

  QJsonObject toJson() const;
  // Lenient: unknown or wrongly typed names fall back to the defaults. Throws
  // RecordFormatError only for a "border_width" that is present and no number.
  static CrestSpec fromJson(const QJsonObject& json);
  // The crest of an identity saved before crests existed, from its badge
  // shape and card icon texts.
  static CrestSpec fromV1(const std::optional<QString>& badgeShape, const std::optional<QString>& icon);

  bool operator==(const CrestSpec&) const = default;
};

size_t qHash(const CrestSpec& crest, size_t seed = 0);

// What the server accepts for a saved crest (new lists each call).
QList<CrestShape> serverCrestShapes();
QList<CrestSplit> serverCrestSplits();

}  // namespace qor
