#include "app/core/zrl/zrl_league.h"

#include <QJsonValue>
#include <QRegularExpression>
#include <QStringList>

namespace qor {

namespace {

std::optional<QString> wireKey(const QJsonValue& value) {
  if (!value.isString()) return std::nullopt;
  return value.toString().trimmed().toLower();
}

}  // namespace

std::optional<ZrlLeague> tryParseZrlLeague(const QJsonValue& value) {
  const std::optional<QString> key = wireKey(value);
  if (!key) return std::nullopt;
  for (ZrlLeague league : {ZrlLeague::open, ZrlLeague::women})
    if (*key == zrlLeagueWire(league)) return league;
  return std::nullopt;
}

std::optional<ZrlRegion> tryParseZrlRegion(const QJsonValue& value) {
  const std::optional<QString> key = wireKey(value);
  if (!key) return std::nullopt;
  for (ZrlRegion region : {ZrlRegion::red, ZrlRegion::yellow, ZrlRegion::green, ZrlRegion::blue, ZrlRegion::purple})
    if (*key == zrlRegionWire(region)) return region;
  return std::nullopt;
}

QString zrlLeagueWire(ZrlLeague league) {
  return league == ZrlLeague::women ? QStringLiteral("women") : QStringLiteral("open");
}

QString zrlLeagueLabel(ZrlLeague league) {
  return league == ZrlLeague::women ? QStringLiteral("Women") : QStringLiteral("Open");
}

QString zrlLeagueDescription(ZrlLeague league) {
  return league == ZrlLeague::women ? QStringLiteral("Women-specific categories")
                                    : QStringLiteral("Men's and mixed teams · mixed categories");
}

QString zrlRegionWire(ZrlRegion region) {
  switch (region) {
    case ZrlRegion::red: return QStringLiteral("red");
    case ZrlRegion::yellow: return QStringLiteral("yellow");
    case ZrlRegion::green: return QStringLiteral("green");
    case ZrlRegion::blue: return QStringLiteral("blue");
    case ZrlRegion::purple: return QStringLiteral("purple");
  }
  return QString();
}

QString zrlRegionLabel(ZrlRegion region) {
  QString wire = zrlRegionWire(region);
  wire[0] = wire[0].toUpper();
  return wire;
}

QString zrlRegionNote(ZrlRegion region) {
  switch (region) {
    case ZrlRegion::red: return QStringLiteral("was APAC");
    case ZrlRegion::yellow: return QStringLiteral("was Atlantic");
    case ZrlRegion::green:
    case ZrlRegion::blue: return QStringLiteral("was EMEA");
    case ZrlRegion::purple: return QStringLiteral("Americas");
  }
  return QString();
}

QString zrlLeagueDebugText(ZrlLeague league) {
  return QStringLiteral("ZrlLeague.") + zrlLeagueWire(league);
}

QString zrlRegionDebugText(ZrlRegion region) {
  return QStringLiteral("ZrlRegion.") + zrlRegionWire(region);
}

QString ZrlLeagueValue::line() const {
  return zrlLeagueLine(category, divisionNo, league, region);
}

ZrlLeagueValue ZrlLeagueValue::copyWith(const Changes& changes) const {
  ZrlLeagueValue next = *this;
  if (changes.league) next.league = *changes.league;
  if (changes.region) next.region = *changes.region;
  if (changes.category) next.category = *changes.category;
  if (changes.divisionNo) next.divisionNo = *changes.divisionNo;
  return next;
}

std::optional<QString> zrlDivisionCode(const std::optional<QString>& category, std::optional<qint64> divisionNo) {
  if (!category && !divisionNo) return std::nullopt;
  return category.value_or(QString()) + (divisionNo ? QString::number(*divisionNo) : QString());
}

QString zrlLeagueLine(const std::optional<QString>& category, std::optional<qint64> divisionNo,
                      std::optional<ZrlLeague> league, std::optional<ZrlRegion> region,
                      const std::optional<QString>& legacyDivision) {
  QStringList parts;
  if (!league && !region && !divisionNo) {
    if (category) parts << *category;
    if (legacyDivision) parts << *legacyDivision;
    return parts.join(QStringLiteral(" · "));
  }
  if (league) parts << zrlLeagueLabel(*league);
  if (region) parts << zrlRegionLabel(*region);
  if (const std::optional<QString> code = zrlDivisionCode(category, divisionNo)) parts << *code;
  return parts.join(QStringLiteral(" · "));
}

LegacyDivision parseLegacyDivision(const std::optional<QString>& text, const std::optional<QString>& category) {
  LegacyDivision out;
  if (!text || text->trimmed().isEmpty()) return out;
  // Compiled once; the region words are matched on the lower-cased text, the
  // category letter on the text as typed.
  static const QRegularExpression regionPattern(
      QStringLiteral("(?:^|[^a-z])(red|yellow|green|blue|purple|apac|atlantic|americas)(?:[^a-z]|$)"));
  static const QRegularExpression codePattern(QStringLiteral("(?:^|[^A-Za-z0-9])([A-Da-d])\\s*([0-9]{1,2})(?:[^0-9]|$)"));
  static const QRegularExpression barePattern(QStringLiteral("^\\s*([0-9]{1,2})\\s*$"));

  const QRegularExpressionMatch regionMatch = regionPattern.match(text->toLower());
  if (regionMatch.hasMatch()) {
    const QString word = regionMatch.captured(1);
    if (word == u"apac") out.region = ZrlRegion::red;
    else if (word == u"atlantic") out.region = ZrlRegion::yellow;
    else if (word == u"americas") out.region = ZrlRegion::purple;
    else out.region = tryParseZrlRegion(QJsonValue(word));
  }
  std::optional<qint64> number;
  const QRegularExpressionMatch code = codePattern.match(*text);
  if (code.hasMatch()) {
    const QString letter = code.captured(1).toUpper();
    if (!category || *category == letter) {
      number = code.captured(2).toLongLong();
      if (!category) out.category = letter;
    }
  } else {
    const QRegularExpressionMatch bare = barePattern.match(*text);
    if (bare.hasMatch()) number = bare.captured(1).toLongLong();
  }
  if (number && *number >= 1 && *number <= 99) out.divisionNo = number;
  return out;
}

std::optional<QString> zrlFormatLine(const std::optional<QString>& key) {
  if (!key) return std::nullopt;
  if (*key == u"race_of_truth") return QStringLiteral("Race of Truth");
  if (*key == u"points") return QStringLiteral("Points race");
  if (*key == u"scratch") return QStringLiteral("Scratch race");
  if (*key == u"ttt") return QStringLiteral("TTT");
  if (*key == u"other") return QStringLiteral("Other format");
  return key;
}

const QList<QString>& zrlFormatKeys() {
  static const QList<QString> keys{QStringLiteral("race_of_truth"), QStringLiteral("points"),
                                   QStringLiteral("scratch"), QStringLiteral("ttt"), QStringLiteral("other")};
  return keys;
}

QString ZrlThreshold::text() const {
  if (!zftpWkg || !zmapWkg) return QStringLiteral("below C");
  QString out = QStringLiteral("zFTP ≥ ") + *zftpWkg + QStringLiteral(" W/kg");
  if (minWatts) out += QStringLiteral(" and ") + QString::number(*minWatts) + QStringLiteral(" W");
  return out + QStringLiteral(", or zMAP ≥ ") + *zmapWkg + QStringLiteral(" W/kg");
}

std::optional<QString> zrlCategoryHint(std::optional<ZrlLeague> league, const std::optional<QString>& category) {
  if (!category) return std::nullopt;
  static const QList<ZrlThreshold> open{
      {QStringLiteral("A"), QStringLiteral("4.2"), QStringLiteral("5.1"), 250},
      {QStringLiteral("B"), QStringLiteral("3.36"), QStringLiteral("4.1"), 200},
      {QStringLiteral("C"), QStringLiteral("2.625"), QStringLiteral("3.2"), 150},
      {QStringLiteral("D"), std::nullopt, std::nullopt, std::nullopt},
  };
  static const QList<ZrlThreshold> women{
      {QStringLiteral("A"), QStringLiteral("3.88"), QStringLiteral("4.8"), std::nullopt},
      {QStringLiteral("B"), QStringLiteral("3.36"), QStringLiteral("4.1"), std::nullopt},
      {QStringLiteral("C"), QStringLiteral("2.625"), QStringLiteral("3.2"), std::nullopt},
      {QStringLiteral("D"), std::nullopt, std::nullopt, std::nullopt},
  };
  const bool isWomen = league == ZrlLeague::women;
  for (const ZrlThreshold& row : isWomen ? women : open)
    if (row.category == *category)
      return (isWomen ? QStringLiteral("Women's ") : QStringLiteral("Open ")) + *category + QStringLiteral(": ") +
             row.text();
  return std::nullopt;
}

}  // namespace qor
