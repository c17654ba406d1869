#pragma once

#include "app/features/lineup_planner/models/planner_entry.h"
#include "app/features/transfers/transfers_api.h"

#include <QHash>
#include <QList>
#include <QString>

#include <exception>
#include <optional>
#include <utility>

namespace qor {

// Rider id to the quote of that rider's draft, or none after a failed request.
using PlannerQuotes = QHash<QString, std::optional<OfferQuote>>;

// What the planned squad would be: its cost, salary, room under the cap and
// specialty coverage. Recomputed on every build of the planner.
struct PlannerSummary {
  qint64 draftsCost = 0;
  qint64 annualSalary = 0;
  qint64 committed = 0;
  qint64 draftsSalary = 0;
  std::optional<qint64> cap;
  bool fitsCap = true;
  QList<std::pair<QString, qint64>> specialtyCounts;  // in order of first appearance
  qint64 riderCount = 0;
  bool salariesHidden = false;
  qint64 pendingQuotes = 0;
  qint64 unpricedDrafts = 0;
  std::optional<qint64> treasury;
};

// The roster followed by the drafts, summed (pure).
PlannerSummary planLineup(const QList<PlannerEntry>& entries, qint64 committed, std::optional<qint64> cap,
                          std::optional<qint64> treasury, const PlannerQuotes& quotes);

// The draft's quote has landed (or failed) for the length now chosen.
bool draftPriced(const PlannerEntry& entry, const PlannerQuotes& quotes);
// The fee of a current free-agent or transfer quote; none otherwise.
std::optional<qint64> draftPrice(const PlannerEntry& entry, const PlannerQuotes& quotes);
// The line under a draft: "Pricing…", the kept error, or what the quote says.
QString draftPriceText(const PlannerEntry& entry, const PlannerQuotes& quotes, const std::optional<QString>& error);
// The text kept for a failed quote (not a permission refusal).
QString plannerQuoteErrorText(const QString& error);
// The text kept for any failed quote: the permission line for "42501".
QString plannerQuoteFailureText(const std::exception_ptr& error);

}  // namespace qor
