#pragma once

#include <QList>
#include <QString>

#include <optional>

class QJsonValue;

namespace qor {

// A ZRL league: the line-up checks ask women's boards for the riders'
// women's categories.
enum class ZrlLeague { open, women };

// The five ZRL regions, in the order the league fields offer them.
enum class ZrlRegion { red, yellow, green, blue, purple };

// A text, trimmed and lower-cased, that is "open" or "women"; else nothing.
std::optional<ZrlLeague> tryParseZrlLeague(const QJsonValue& value);
// A text, trimmed and lower-cased, that names a region; else nothing.
std::optional<ZrlRegion> tryParseZrlRegion(const QJsonValue& value);

QString zrlLeagueWire(ZrlLeague league);
QString zrlLeagueLabel(ZrlLeague league);  // "Open", "Women"
// "Men's and mixed teams · mixed categories", "Women-specific categories".
QString zrlLeagueDescription(ZrlLeague league);
QString zrlRegionWire(ZrlRegion region);
QString zrlRegionLabel(ZrlRegion region);  // "Red", ...
// The region it replaced: "was APAC", "was Atlantic", "was EMEA", "was EMEA", "Americas".
QString zrlRegionNote(ZrlRegion region);
QString zrlLeagueDebugText(ZrlLeague league);  // "ZrlLeague.open"
QString zrlRegionDebugText(ZrlRegion region);  // "ZrlRegion.red"

// A ZRL entry's place: league, region, category letter and division number.
struct ZrlLeagueValue {
  std::optional<ZrlLeague> league;
  std::optional<ZrlRegion> region;
  std::optional<QString> category;
  std::optional<qint64> divisionNo;

  // "Open · Red · B2"; the category alone without league, region and number.
  QString line() const;

  // Each outer optional says whether the field is replaced; an inner none clears it.
  struct Changes {
    std::optional<std::optional<ZrlLeague>> league;
    std::optional<std::optional<ZrlRegion>> region;
    std::optional<std::optional<QString>> category;
    std::optional<std::optional<qint64>> divisionNo;
  };
  ZrlLeagueValue copyWith(const Changes& changes) const;

  bool isEmpty() const { return !league && !region && !category && !divisionNo; }
  bool operator==(const ZrlLeagueValue&) const = default;
};

// What an old free-text division ("ZRL Atlantic B2") says.
struct LegacyDivision {
  std::optional<ZrlRegion> region;
  std::optional<QString> category;
  std::optional<qint64> divisionNo;

  bool operator==(const LegacyDivision&) const = default;
};

// "A2", "A" or "3"; nothing when both are missing.
std::optional<QString> zrlDivisionCode(const std::optional<QString>& category, std::optional<qint64> divisionNo);

// "Open · Yellow · B2"; without league, region and number the category and
// the legacy division text (those present) joined by " · ". May be empty.
QString zrlLeagueLine(const std::optional<QString>& category, std::optional<qint64> divisionNo,
                      std::optional<ZrlLeague> league, std::optional<ZrlRegion> region,
                      const std::optional<QString>& legacyDivision = std::nullopt);

// Region, category and number from an old division text; the category is
// taken only when the caller has none, and a letter that differs from the
// caller's category gives neither category nor number.
LegacyDivision parseLegacyDivision(const std::optional<QString>& text, const std::optional<QString>& category);

// "Race of Truth", "Points race", "Scratch race", "TTT", "Other format";
// another key unchanged; nothing for nothing.
std::optional<QString> zrlFormatLine(const std::optional<QString>& key);
// The format keys in the order the forms offer them.
const QList<QString>& zrlFormatKeys();

// One row of the category thresholds (W/kg figures shown as written).
struct ZrlThreshold {
  QString category;
  std::optional<QString> zftpWkg;
  std::optional<QString> zmapWkg;
  std::optional<int> minWatts;

  // "zFTP ≥ 3.36 W/kg and 200 W, or zMAP ≥ 4.1 W/kg"; "below C" without figures.
  QString text() const;
};

// "Open B: zFTP ≥ 3.36 W/kg and 200 W, or zMAP ≥ 4.1 W/kg"; the women's table
// only for the women's league; nothing without a category or for a category
// the table does not hold (matched exactly).
std::optional<QString> zrlCategoryHint(std::optional<ZrlLeague> league, const std::optional<QString>& category);

}  // namespace qor
