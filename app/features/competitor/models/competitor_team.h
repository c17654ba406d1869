#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QByteArray>

#include <optional>
#include <utility>

namespace qor {

// One rival team as "fn_competitor_teams" reports it.
struct CompetitorTeam {
  QString teamId;
  QString teamName = QStringLiteral("Unknown");
  std::optional<QString> divisionName;
  std::optional<int> divisionTier;
  int rosterSize = 0;
  int classifiedCount = 0;
  // Stored specialty word and its count, in the answer's order.
  QList<std::pair<QString, int>> specialtyCounts;

  // Throws RecordFormatError on a missing "team_id" or a present key of the
  // wrong kind (ids and names not texts, counts not numbers). Entries of
  // "specialty_counts" that are not numbers are skipped; a value that is not
  // an object gives no entries.
  // `countOrder` gives the keys of "specialty_counts" in the order the answer
  // wrote them (a JSON object keeps its keys sorted); keys it lacks follow in
  // the object's order.
  static CompetitorTeam fromJson(const QJsonObject& row, const QStringList& countOrder = {});
  // A whole answer of the procedure: null gives no rivals; anything but a
  // list of objects, or a rival that cannot be read, throws RecordFormatError.
  static QList<CompetitorTeam> listFromAnswer(const QByteArray& answer);

  // The three largest specialty counts, highest first; ties keep the answer's order.
  QList<std::pair<QString, int>> topSpecialties() const;
  // "Pro Division (tier 1)", "Pro Division (tier ?)", or "Unassigned" without a division name.
  QString divisionLine() const;

  bool operator==(const CompetitorTeam&) const = default;
};

}  // namespace qor
