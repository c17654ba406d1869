#pragma once

#include "app/core/kit/kit_spec.h"
#include "app/core/team_identity/crest/crest_spec.h"
#include "app/core/team_identity/identity_enum.h"
#include "app/core/team_identity/team_colours.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// A team's whole look: palette, kit, crest, card design, motto, country,
// sponsor names, social links, saved kit designs and card settings, with
// the name, tag, logo, banner and founding year of the team's own row.
// Stored as version-2 JSON in the team row's "card_design".
namespace qor {

enum class CardBackground { dark, solid, gradient, mesh, slash, carbon, noise, corner, banner };
enum class CardPattern { none, stripes, dots, hexagon, chevron, circuit, grid, scanlines, mountains, halves };
enum class CardIcon { none, shield, lightning, crown, mountain, flame, star, gear, trophy, diamond };
enum class CardLayout { standard, centered, accent };
enum class CardStat { rank, zrs, evaluation, jersey, commitment };
enum class CardSocialPlatform { twitter, instagram, youtube, zwift, tiktok, facebook, website };
enum class TeamBadgeShape { circle, shield, hex };
enum class MottoWeight { regular, bold, black };
enum class MottoCase { asTyped, upper, smallCaps };

template <>
struct EnumNames<CardBackground> {
  static constexpr const char* type = "CardBackground";
  static constexpr std::array<const char16_t*, 9> names{u"dark",   u"solid", u"gradient", u"mesh",  u"slash",
                                                        u"carbon", u"noise", u"corner",   u"banner"};
};
template <>
struct EnumNames<CardPattern> {
  static constexpr const char* type = "CardPattern";
  static constexpr std::array<const char16_t*, 10> names{u"none",    u"stripes", u"dots", u"hexagon",   u"chevron",
                                                         u"circuit", u"grid",    u"scanlines", u"mountains", u"halves"};
};
template <>
struct EnumNames<CardIcon> {
  static constexpr const char* type = "CardIcon";
  static constexpr std::array<const char16_t*, 10> names{u"none",  u"shield", u"lightning", u"crown",  u"mountain",
                                                         u"flame", u"star",   u"gear",      u"trophy", u"diamond"};
};
template <>
struct EnumNames<CardLayout> {
  static constexpr const char* type = "CardLayout";
  static constexpr std::array<const char16_t*, 3> names{u"standard", u"centered", u"accent"};
};
template <>
struct EnumNames<CardStat> {
  static constexpr const char* type = "CardStat";
  static constexpr std::array<const char16_t*, 5> names{u"rank", u"zrs", u"evaluation", u"jersey", u"commitment"};
};
template <>
struct EnumNames<CardSocialPlatform> {
  static constexpr const char* type = "CardSocialPlatform";
  static constexpr std::array<const char16_t*, 7> names{u"twitter", u"instagram", u"youtube", u"zwift",
                                                        u"tiktok",  u"facebook",  u"website"};
};
template <>
struct EnumNames<TeamBadgeShape> {
  static constexpr const char* type = "TeamBadgeShape";
  static constexpr std::array<const char16_t*, 3> names{u"circle", u"shield", u"hex"};
};
template <>
struct EnumNames<MottoWeight> {
  static constexpr const char* type = "MottoWeight";
  static constexpr std::array<const char16_t*, 3> names{u"regular", u"bold", u"black"};
};
// Motto cases are stored by their keys, not their member names.
template <>
struct EnumNames<MottoCase> {
  static constexpr const char* type = "MottoCase";
  static constexpr std::array<const char16_t*, 3> names{u"as_typed", u"upper", u"small_caps"};
};

struct MottoStyle {
  MottoWeight weight = MottoWeight::bold;
  MottoCase letterCase = MottoCase::asTyped;
  int tracking = 0;  // letter-spacing step, 0 to 3 when saved

  QJsonObject toJson() const;
  // No object gives the default style. Throws RecordFormatError for a "case"
  // that is no text or a "tracking" that is no number.
  static MottoStyle fromJson(const std::optional<QJsonObject>& json);

  bool operator==(const MottoStyle&) const = default;
};
size_t qHash(const MottoStyle& style, size_t seed = 0);

// A link on the team card: a handle on a social platform, or a full
// "https://" address for the website.
class CardSocialLink {
 public:
  CardSocialLink(CardSocialPlatform platform, QString handle) : platform_(platform), handle_(std::move(handle)) {}

  CardSocialPlatform platform() const { return platform_; }
  const QString& handle() const { return handle_; }

  CardSocialLink copyWith(QString handle) const { return {platform_, std::move(handle)}; }
  QJsonObject toJson() const;
  // None when "platform" names no known platform; a handle that is no text reads as empty.
  static std::optional<CardSocialLink> tryFromJson(const QJsonObject& json);

 private:
  CardSocialPlatform platform_;
  QString handle_;
};

// A copyWith argument for a field that may be empty: not passed keeps the
// field, passed as std::nullopt clears it, passed with a value sets it.
template <class T>
class Clearable {
 public:
  Clearable() = default;
  Clearable(std::nullopt_t) : passed_(true) {}
  Clearable(T value) : passed_(true), value_(std::move(value)) {}
  Clearable(std::optional<T> value) : passed_(true), value_(std::move(value)) {}

  void applyTo(std::optional<T>& field) const {
    if (passed_) field = value_;
  }

 private:
  bool passed_ = false;
  std::optional<T> value_;
};

// The fields copyWith may replace. Plain optionals: none keeps the field.
struct TeamIdentityChanges {
  Clearable<QString> templateId;
  std::optional<CardBackground> background;
  std::optional<QString> primaryHex;
  Clearable<QString> secondaryHex;
  Clearable<QString> accentHex;
  Clearable<QString> tertiaryHex;
  std::optional<KitSpec> kit;
  std::optional<CrestSpec> crest;
  std::optional<TeamBadgeShape> badgeShape;  // reshapes the crest (after `crest`)
  std::optional<CardPattern> pattern;
  std::optional<double> patternOpacity;  // taken as given; validation checks the range
  std::optional<CardIcon> icon;
  std::optional<CardLayout> layout;
  Clearable<QString> motto;
  std::optional<QStringList> sponsors;
  std::optional<QList<CardSocialLink>> socialLinks;
  std::optional<QList<CardStat>> visibleStats;
  std::optional<QList<KitPreset>> kitPresets;
  Clearable<QJsonObject> kitCard;
  Clearable<QString> logoUrl;
  Clearable<int> foundedYear;
  std::optional<QString> name;
  Clearable<QString> tag;
};

// Named values of TeamIdentity::fromJson; each one given wins over the JSON's own key.
struct TeamRowValues {
  std::optional<QString> tag;
  std::optional<QString> logoUrl;
  std::optional<QString> bannerUrl;
  std::optional<int> foundedYear;
};

// Immutable: copies share one body, and copyWith shares the lists, kit and
// crest it does not replace. There is no value equality; compare toJson()
// where a screen needs to know whether anything changed.
class TeamIdentity {
 public:
  // The plain look of a team without a saved one.
  TeamIdentity();
  static TeamIdentity fallback(QString name, std::optional<QString> tag = std::nullopt);

  // From the version-2 (or version-1) JSON and the team name. Throws
  // RecordFormatError for a value of the wrong JSON type under a key that
  // must hold a text, a list or a number.
  static TeamIdentity fromJson(const QJsonObject& json, QString name, const TeamRowValues& row = {});
  // From a row of "teams" or "team_badges": "card_design" (an object, else an
  // empty one), "name", and the row's "tag", "logo_url", "banner_url" and
  // "founded_year", each falling back to the JSON's own key.
  static TeamIdentity fromRow(const QJsonObject& row);

  QJsonObject toJson() const;
  // toJson plus "logo_url", "banner_url" and "founded_year" (null when
  // empty): the identity argument of the save procedure.
  QJsonObject toRpcJson() const;

  TeamIdentity copyWith(const TeamIdentityChanges& changes) const;

  // The team's short mark: the tag (at most 3 characters), else the
  // initials of up to three words of the name, else "?"; upper-cased.
  // Characters are whole graphemes: an emoji or accented letter is never cut.
  QString monogram() const;
  TeamBadgeShape badgeShape() const;

  const std::optional<QString>& templateId() const { return d_->templateId; }
  CardBackground background() const { return d_->background; }
  const QString& primaryHex() const { return d_->primaryHex; }
  const std::optional<QString>& secondaryHex() const { return d_->secondaryHex; }
  const std::optional<QString>& accentHex() const { return d_->accentHex; }
  const std::optional<QString>& tertiaryHex() const { return d_->tertiaryHex; }
  const std::optional<QString>& quaternaryHex() const { return d_->quaternaryHex; }
  // The colour text a slot holds, as stored (primary always holds one).
  std::optional<QString> hexOf(PaletteSlot slot) const;
  const KitSpec& kit() const { return d_->kit; }
  const CrestSpec& crest() const { return d_->crest; }
  CardPattern pattern() const { return d_->pattern; }
  double patternOpacity() const { return d_->patternOpacity; }
  CardIcon icon() const { return d_->icon; }
  CardLayout layout() const { return d_->layout; }
  const std::optional<QString>& motto() const { return d_->motto; }
  const MottoStyle& mottoStyle() const { return d_->mottoStyle; }
  const std::optional<QString>& country() const { return d_->country; }
  const QStringList& sponsors() const { return d_->sponsors; }
  const QList<CardSocialLink>& socialLinks() const { return d_->socialLinks; }
  const QList<CardStat>& visibleStats() const { return d_->visibleStats; }
  const QList<KitPreset>& kitPresets() const { return d_->kitPresets; }
  const std::optional<QJsonObject>& kitCard() const { return d_->kitCard; }
  const std::optional<QString>& logoUrl() const { return d_->logoUrl; }
  const std::optional<QString>& bannerUrl() const { return d_->bannerUrl; }
  const std::optional<int>& foundedYear() const { return d_->foundedYear; }
  const QString& name() const { return d_->name; }
  const std::optional<QString>& tag() const { return d_->tag; }

  // ---- Palette (team_palette.cpp) ----
  // WCAG 2 relative luminance, 0 to 1.
  static double relativeLuminance(const QColor& color);
  // WCAG 2 contrast ratio, 1 to 21, either way round.
  static double contrastRatio(const QColor& a, const QColor& b);
  // White, unless black contrasts more (white on a tie).
  static QColor onColor(const QColor& color);

  // The slot colours with their fallbacks: primary the active background,
  // secondary and accent the active accent colour, tertiary the primary
  // text (else the background), quaternary the primary colour.
  QColor primaryColor() const;
  QColor secondaryColor() const;
  QColor accentColor() const;
  QColor colorOf(PaletteSlot slot) const;
  // Primary, secondary and accent always count as set; tertiary and
  // quaternary when the identity holds a text for them (any text).
  bool isSlotSet(PaletteSlot slot) const;
  // The colours of the set slots in slot order.
  QList<QColor> sponsorPalette() const;
  // Of the set slots, the one of lowest luminance (the earlier on a tie).
  PaletteSlot darkestSlot() const;
  // Primary and secondary below a contrast of 1.5: the editor warns.
  bool coloursTooClose() const;

  // The colours of a kit as the team's palette: the texts that are
  // "#RRGGBB", upper-cased, fill primary, secondary, accent and tertiary in
  // order (secondary and accent cleared when missing, tertiary kept). No
  // valid text: this identity unchanged.
  TeamIdentity withKitColours(const QStringList& colours) const;
  // New sponsor names; kit sponsors no longer among them leave the kit.
  TeamIdentity withCardSponsors(const QStringList& names) const;

  // ---- Validation (team_identity_validation.cpp) ----
  // Every problem that keeps the identity from being saved, each message
  // beginning with the JSON path of the value; empty when it may be saved.
  // Callers pass the Zwift kit catalogue's knowsId; without one a Zwift kit
  // id is only checked for presence.
  QStringList validate(const std::function<bool(const QString&)>& knownZwiftKitIds = {}) const;

  // Why the stored kit could not be read (the identity then carries the
  // default kit), and a key of the unreadable kit JSON, so that the kit code
  // reports one broken kit once rather than on every paint.
  struct KitFault {
    QString error;
    size_t key = 0;
  };
  const std::optional<KitFault>& kitFault() const { return d_->kitFault; }

  // Identity, not value: the same identity (or a copy of it), never two
  // reads of equal JSON.
  bool operator==(const TeamIdentity& other) const { return d_ == other.d_; }

 private:
  struct Data {
    std::optional<QString> templateId;
    CardBackground background = CardBackground::dark;
    QString primaryHex = QStringLiteral("#0D1117");
    std::optional<QString> secondaryHex;
    std::optional<QString> accentHex;
    std::optional<QString> tertiaryHex;
    std::optional<QString> quaternaryHex;
    KitSpec kit;
    CrestSpec crest;
    CardPattern pattern = CardPattern::none;
    double patternOpacity = 0.15;
    CardIcon icon = CardIcon::none;
    CardLayout layout = CardLayout::standard;
    std::optional<QString> motto;
    MottoStyle mottoStyle;
    std::optional<QString> country;
    QStringList sponsors;
    QList<CardSocialLink> socialLinks;
    QList<CardStat> visibleStats{CardStat::rank, CardStat::zrs, CardStat::evaluation};
    QList<KitPreset> kitPresets;
    std::optional<QJsonObject> kitCard;
    std::optional<QString> logoUrl;
    std::optional<QString> bannerUrl;
    std::optional<int> foundedYear;
    QString name;
    std::optional<QString> tag;
    std::optional<KitFault> kitFault;
  };
  explicit TeamIdentity(std::shared_ptr<const Data> d) : d_(std::move(d)) {}

  std::shared_ptr<const Data> d_;
};

}  // namespace qor
