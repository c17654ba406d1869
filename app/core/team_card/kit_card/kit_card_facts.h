#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <optional>
#include <utility>

namespace qor {

class TeamIdentity;

// A label and the text shown for it, kept in the order they were added.
struct KitCardFact {
  QString label;
  QString value;
  bool operator==(const KitCardFact&) const = default;
};
using KitCardFactList = QList<KitCardFact>;
// The value under a label; none when the list has none.
std::optional<QString> kitCardFactOf(const KitCardFactList& facts, const QString& label);

// What a card says, as texts ready to show: the faces only lay them out.
struct KitCardFacts {
  QString name;
  std::optional<QString> kicker;
  QString line;
  std::optional<int> number;
  std::optional<QString> initials;
  std::optional<QString> nation;
  // Front stat values by stat label.
  KitCardFactList stats;
  // The caption shown under a stat's value in place of its label.
  KitCardFactList statLabels;
  // This season's figures.
  KitCardFactList season;
  // Attribute code to value, out of 100.
  QList<std::pair<QString, int>> attributes;
  std::optional<QString> contact;

  bool operator==(const KitCardFacts&) const = default;
};

// One roster person the card designer can pick.
struct KitCardPerson {
  QString name;
  KitCardFacts facts;
  bool operator==(const KitCardPerson&) const = default;
};

// A team's ZRL entry as a card shows it: the labels, already resolved.
struct KitCardZrlLine {
  std::optional<QString> league;    // "Open", "Women", ...
  std::optional<QString> region;    // the region's label
  std::optional<QString> division;  // the line's division label ("B2")
};

// A rider's season figures as the rider card reads them.
struct KitCardRiderFigures {
  // Attribute code ("SPR", "CLM", ...) to value; a code may be missing.
  QMap<QString, int> attributes;
  std::optional<int> stageWins;
  std::optional<int> gcPosition;
  std::optional<int> age;
};

// The rider card's optional inputs.
struct KitCardRiderInputs {
  std::optional<QString> category;
  std::optional<QString> location;   // free-text nationality
  std::optional<QString> specialty;  // the stored specialty word
  KitCardRiderFigures stats;
  std::optional<double> velo;
  std::optional<double> zrs;
};

// "1st", "2nd", "3rd", "4th", "11th", "112th", "1001st".
QString kitCardOrdinal(int n);
// The first character a reader sees of each of the first two words,
// upper-cased ("Anna de Vries" gives "AD"); an emoji or an accented letter
// stays whole. Empty for a name without words.
QString kitCardInitials(const QString& name);

KitCardFacts teamCardFacts(const TeamIdentity& identity, std::optional<int> place, std::optional<qint64> points,
                           std::optional<int> rosterSize, std::optional<int> divisionTier,
                           const std::optional<KitCardZrlLine>& zrl);
KitCardFacts riderCardFacts(const QString& name, std::optional<int> number, const QString& roleLabel,
                            const KitCardRiderInputs& inputs = {});
KitCardFacts staffCardFacts(const TeamIdentity& identity, const QString& name, std::optional<int> place,
                            std::optional<qint64> points, int riderCount, const QString& roleLabel,
                            std::optional<int> divisionTier, const std::optional<KitCardZrlLine>& zrl);

}  // namespace qor
