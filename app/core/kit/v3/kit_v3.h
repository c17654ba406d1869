#pragma once

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

class QJsonValue;

namespace qor {

struct KitV3Look;

// The pattern art of a generated kit. The order is stored nowhere, but it
// seeds the pattern engine and orders the designer's chips: append only.
enum class KitV3Pattern {
  plain,
  fade,
  sash,
  chevron,
  splash,
  halftone,
  panels,
  stripes,
  camo,
  rainbow,
  pinstripes,
  hoops,
  contours,
  brush,
  polygons,
  waves,
  plaid,
  houndstooth,
  speed,
  scales,
  pixel,
  marble,
  tiedye,
  halves,
  sidePanels,
  chestBand,
  sashPin,
  retro,
  stars,
  map,
};

enum class KitV3ChestMark { abbr, crest, name, none };
enum class KitV3BackMark { name, abbr, none };

// What a pattern is called and which of the kit's numbers it reads: the
// designer offers a slider or the shuffle only where the pattern uses it.
struct KitV3PatternInfo {
  const char* key;
  const char* label;
  bool usesAngle;
  bool usesScale;
  bool usesDensity;
  bool usesSeed;
  // The back view draws the art mirrored left to right.
  bool mirrorsOnBack;
};

// Every member in declaration order.
const QList<KitV3Pattern>& allKitV3Patterns();
const QList<KitV3ChestMark>& allKitV3ChestMarks();
const QList<KitV3BackMark>& allKitV3BackMarks();

const KitV3PatternInfo& kitV3PatternInfo(KitV3Pattern p);
QString jsonKey(KitV3Pattern p);
QString label(KitV3Pattern p);
QString jsonKey(KitV3ChestMark m);
QString label(KitV3ChestMark m);
QString jsonKey(KitV3BackMark m);
QString label(KitV3BackMark m);
// "KitV3Pattern.sidePanels" and the like; for diagnostics only.
QString debugName(KitV3Pattern p);
QString debugName(KitV3ChestMark m);
QString debugName(KitV3BackMark m);

// The member whose key is exactly the value (case-sensitive); none for any
// other value, texts or not.
std::optional<KitV3Pattern> kitV3PatternFromJson(const QJsonValue& v);
std::optional<KitV3ChestMark> kitV3ChestMarkFromJson(const QJsonValue& v);
std::optional<KitV3BackMark> kitV3BackMarkFromJson(const QJsonValue& v);

// A colour of generated-kit JSON: exactly six hexadecimal digits after an
// optional "#", read as an opaque colour. Signs, blanks and other lengths are
// refused.
std::optional<QColor> kitV3ColorFromHex(const QString& text);
// "#RRGGBB", upper case; alpha is dropped.
QString kitV3ColorToHex(const QColor& c);

// The optional values of a generated kit, with their defaults.
struct KitV3Options {
  int angle = 0;
  double scale = 1.0;
  double density = 0.5;
  int seed = 1;
  bool solidSleeves = false;
  KitV3ChestMark chest = KitV3ChestMark::abbr;
  KitV3BackMark back = KitV3BackMark::name;
};

// Every field unset keeps its value; see copyWith.
struct KitV3Changes {
  std::optional<KitV3Pattern> pattern;
  std::optional<QList<QColor>> colors;
  std::optional<QColor> accent;
  std::optional<int> angle;
  std::optional<double> scale;
  std::optional<double> density;
  std::optional<int> seed;
  std::optional<bool> solidSleeves;
  std::optional<KitV3ChestMark> chest;
  std::optional<KitV3BackMark> back;
};

// A generated kit: a pattern, two to four colours and a handful of numbers
// from which every picture of it follows. Immutable; compared by value.
class KitV3 {
 public:
  using Options = KitV3Options;
  using Changes = KitV3Changes;

  // Stores what it is given: nothing is clamped here (validate tells what is
  // out of range, sanitised makes it paintable).
  KitV3(KitV3Pattern pattern, QList<QColor> colors, QColor accent, Options options = {});

  KitV3Pattern pattern() const { return pattern_; }
  const QList<QColor>& colors() const { return colors_; }
  const QColor& accent() const { return accent_; }
  int angle() const { return o_.angle; }
  double scale() const { return o_.scale; }
  double density() const { return o_.density; }
  int seed() const { return o_.seed; }
  bool solidSleeves() const { return o_.solidSleeves; }
  KitV3ChestMark chest() const { return o_.chest; }
  KitV3BackMark back() const { return o_.back; }

  // Colour roles of the pattern engine. They never read past the list: a
  // missing colour falls back to the one before it (to the accent when the
  // list is empty).
  QColor base() const;
  QColor primary() const;
  // The third colour, else the primary.
  QColor c2() const;
  // The fourth colour, else the third, else the primary.
  QColor c3() const;

  QJsonObject toJson() const;
  // None for anything but an object, an unknown or missing pattern, or fewer
  // than two readable colours among the first four. Numbers are clamped into
  // their ranges. Throws RecordFormatError when "angle", "scale", "density"
  // or "seed" is present, not null and not a number.
  static std::optional<KitV3> fromJson(const QJsonValue& v);
  // The kit of a generated look, as fromJson reads its design.
  static std::optional<KitV3> fromLook(const KitV3Look& look);

  // One message a failed check, empty when the kit is valid.
  QStringList validate() const;

  // The result's angle is taken into 0 to 359; nothing else is clamped.
  KitV3 copyWith(const Changes& changes) const;

  // What painters draw from: every number finite and in its range (a number
  // that is not finite takes its default), the angle in 0 to 359, two to four
  // opaque colours (a short list is padded with the base, a long one cut to
  // four). Painting steps by the scale and divides by it, so a stored kit
  // with scale 0 must never reach a painter as it is.
  KitV3 sanitised() const;

  bool operator==(const KitV3& o) const;

 private:
  KitV3Pattern pattern_;
  QList<QColor> colors_;
  QColor accent_;
  Options o_;
};

size_t qHash(const KitV3& kit, size_t seed = 0);

}  // namespace qor
