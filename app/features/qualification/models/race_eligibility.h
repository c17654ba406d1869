#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace qor {

// Where a team stands for entering one race, as the backend words it.
enum class EntryStatus { eligible, noCategory, noTeam, hasRequest, openRequest, categoryBlocked, noDivision, unknown };

// The member for a status text; the comparison is exact, so anything else
// (other cases included) and a missing status are `unknown`.
EntryStatus entryStatusFromText(const QString& text);
// The backend's text of a status ("unknown" for unknown).
QString entryStatusText(EntryStatus status);

// Whether (and at what price in qualification points) a team may enter a
// race above its division's tier.
struct RaceEligibility {
  EntryStatus status = EntryStatus::unknown;
  int pointBalance = 0;
  int pointCost = 0;
  std::optional<int> tierGap;

  static RaceEligibility fromRow(const QJsonObject& row);

  // Blocked by the race's tier, with enough points to pay for the entry.
  bool canPay() const { return status == EntryStatus::categoryBlocked && pointBalance >= pointCost; }
};

// The answer to an above-tier entry request: granted at once ("approved")
// or left for an admin.
struct RequestResult {
  QString status = QStringLiteral("unknown");
  int pointsRequired = 0;
  int pointsSpent = 0;

  static RequestResult fromRow(const QJsonObject& row);
  bool isApproved() const { return status == QStringLiteral("approved"); }
};

}  // namespace qor
