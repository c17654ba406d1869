#include "app/core/team_card/kit_card/kit_card_facts.h"

#include "app/core/rider/rider_specialty.h"
#include "app/core/team_identity/team_identity.h"
#include "app/core/utils/graphemes.h"
#include "app/core/utils/nationality.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace qor {

namespace {

const QStringList kAttributeCodes{QStringLiteral("SPR"), QStringLiteral("CLM"), QStringLiteral("TT"),
                                  QStringLiteral("END"), QStringLiteral("ACC"), QStringLiteral("REC"),
                                  QStringLiteral("DSC")};

QStringList words(const QString& text) {
  static const QRegularExpression space(QStringLiteral("\\s+"));
  return text.split(space, Qt::SkipEmptyParts);
}

// A rounded whole number as text; none for a value that is not finite or
// lies beyond what a card could show.
std::optional<QString> rounded(std::optional<double> value) {
  if (!value || !std::isfinite(*value) || std::fabs(*value) > 1e15) return std::nullopt;
  const long long whole = std::llround(*value);
  return QString::number(whole == 0 ? 0LL : whole);
}

void add(KitCardFactList& list, const QString& label, const std::optional<QString>& value) {
  if (value) list.append({label, *value});
}

std::optional<QString> present(const std::optional<QString>& text) {
  if (!text || text->trimmed().isEmpty()) return std::nullopt;
  return text;
}

}  // namespace

std::optional<QString> kitCardFactOf(const KitCardFactList& facts, const QString& label) {
  for (const KitCardFact& f : facts)
    if (f.label == label) return f.value;
  return std::nullopt;
}

QString kitCardOrdinal(int n) {
  const int hundred = n % 100;
  const char* suffix = "th";
  if (hundred < 11 || hundred > 13) {
    switch (n % 10) {
      case 1:
        suffix = "st";
        break;
      case 2:
        suffix = "nd";
        break;
      case 3:
        suffix = "rd";
        break;
      default:
        break;
    }
  }
  return QString::number(n) + QLatin1StringView(suffix);
}

QString kitCardInitials(const QString& name) {
  QString out;
  const QStringList parts = words(name);
  for (qsizetype i = 0; i < parts.size() && i < 2; ++i) out += firstGraphemes(parts[i], 1);
  return out.toUpper();
}

KitCardFacts teamCardFacts(const TeamIdentity& identity, std::optional<int> place, std::optional<qint64> points,
                           std::optional<int> rosterSize, std::optional<int> divisionTier,
                           const std::optional<KitCardZrlLine>& zrl) {
  KitCardFacts f;
  f.name = identity.name();
  if (divisionTier) {
    QString kicker = QStringLiteral("Division ") + QString::number(*divisionTier);
    if (place) kicker += QStringLiteral(" · ") + kitCardOrdinal(*place);
    f.kicker = kicker;
  }
  QStringList line;
  if (identity.tag() && !identity.tag()->trimmed().isEmpty()) line << identity.tag()->trimmed();
  if (identity.foundedYear()) line << QStringLiteral("founded ") + QString::number(*identity.foundedYear());
  const std::optional<QString> league = zrl ? present(zrl->league) : std::nullopt;
  if (league) line << *league + QStringLiteral(" league");
  f.line = line.join(QStringLiteral(" · "));

  if (divisionTier) f.stats.append({QStringLiteral("Division"), QStringLiteral("D") + QString::number(*divisionTier)});
  if (rosterSize) f.stats.append({QStringLiteral("Roster"), QString::number(*rosterSize) + QStringLiteral("/10")});
  if (zrl) add(f.stats, QStringLiteral("ZRL"), present(zrl->division));
  if (points) f.stats.append({QStringLiteral("Points"), QString::number(*points)});
  if (zrl) add(f.stats, QStringLiteral("Region"), present(zrl->region));
  if (identity.foundedYear()) f.stats.append({QStringLiteral("Founded"), QString::number(*identity.foundedYear())});
  if (place) f.stats.append({QStringLiteral("Place"), kitCardOrdinal(*place)});
  add(f.stats, QStringLiteral("League"), league);
  return f;
}

KitCardFacts riderCardFacts(const QString& name, std::optional<int> number, const QString& roleLabel,
                            const KitCardRiderInputs& in) {
  KitCardFacts f;
  std::optional<std::pair<QString, int>> best;
  for (const QString& code : kAttributeCodes) {
    const auto it = in.stats.attributes.constFind(code);
    if (it == in.stats.attributes.cend()) continue;
    f.attributes.append({code, it.value()});
    if (!best || it.value() > best->second) best = std::pair{code, it.value()};
  }
  std::optional<QString> specialty;
  if (in.specialty)
    if (auto s = riderSpecialtyFromSql(*in.specialty)) specialty = specialtyLabel(*s);
  const bool plainRider = roleLabel.toLower() == u"rider";

  f.name = name;
  if (!plainRider) f.kicker = roleLabel;
  QStringList line;
  if (specialty) line << *specialty;
  if (!plainRider) line << roleLabel;
  f.line = line.join(QStringLiteral(" · "));
  f.number = number;
  f.initials = kitCardInitials(name);
  if (in.location) {
    const QString code = nationalityCode(*in.location);
    if (code != u"—") f.nation = code;
  }
  const std::optional<QString> gc =
      in.stats.gcPosition ? std::optional<QString>(kitCardOrdinal(*in.stats.gcPosition)) : std::nullopt;
  const std::optional<QString> wins =
      in.stats.stageWins ? std::optional<QString>(QString::number(*in.stats.stageWins)) : std::nullopt;
  const std::optional<QString> zrs = rounded(in.zrs);

  add(f.stats, QStringLiteral("Cat"), present(in.category));
  // vELO arrives as a real number (1234.5678): a card shows it whole.
  add(f.stats, QStringLiteral("vELO"), rounded(in.velo));
  if (best) f.stats.append({QStringLiteral("Best"), QString::number(best->second)});
  add(f.stats, QStringLiteral("Wins"), wins);
  add(f.stats, QStringLiteral("ZRS"), zrs);
  add(f.stats, QStringLiteral("GC"), gc);
  if (in.stats.age) f.stats.append({QStringLiteral("Age"), QString::number(*in.stats.age)});
  if (best) f.statLabels.append({QStringLiteral("Best"), best->first});
  add(f.season, QStringLiteral("Wins"), wins);
  add(f.season, QStringLiteral("GC"), gc);
  add(f.season, QStringLiteral("ZRS"), zrs);
  return f;
}

KitCardFacts staffCardFacts(const TeamIdentity& identity, const QString& name, std::optional<int> place,
                            std::optional<qint64> points, int riderCount, const QString& roleLabel,
                            std::optional<int> divisionTier, const std::optional<KitCardZrlLine>& zrl) {
  KitCardFacts f;
  f.name = name;
  f.kicker = roleLabel;
  f.line = identity.name();
  f.initials = kitCardInitials(name);
  f.stats.append({QStringLiteral("Riders"), QString::number(riderCount)});
  if (divisionTier) f.stats.append({QStringLiteral("Division"), QStringLiteral("D") + QString::number(*divisionTier)});
  if (zrl) add(f.stats, QStringLiteral("ZRL"), present(zrl->division));
  if (points) f.stats.append({QStringLiteral("Points"), QString::number(*points)});
  if (place) f.stats.append({QStringLiteral("Place"), kitCardOrdinal(*place)});
  if (identity.foundedYear()) f.stats.append({QStringLiteral("Founded"), QString::number(*identity.foundedYear())});
  if (zrl) add(f.stats, QStringLiteral("League"), present(zrl->league));
  f.contact = QStringLiteral("Message in Qorvane Dizuro");
  return f;
}

}  // namespace qor
