/*
 * Sums a planned squad into one summary and turns the price quotes of its drafts into figures and
 * text. planLineup() walks the entries once and leans on draftPriced() and draftPrice(), so that
 * the totals and the line under a draft agree on when a quote counts. A quote has three states
 * that must stay distinct: no key in the hash is still pending, a key with none is a failed
 * request, and a key with a value is an answer.
 */
#include "app/features/lineup_planner/models/planner_summary.h"

#include "app/core/utils/formatters.h"
#include "app/core/utils/permission_errors.h"
#include "lib/base/checked_number.h"
#include "lib/base/error.h"

namespace qor {

PlannerSummary planLineup(const QList<PlannerEntry>& entries, qint64 committed, std::optional<qint64> cap,
                          std::optional<qint64> treasury, const PlannerQuotes& quotes) {
  PlannerSummary s;
  for (const PlannerEntry& e : entries) {
    if (e.valueHidden) s.salariesHidden = true;
    s.annualSalary = saturatingAdd(s.annualSalary, e.value);
    if (!e.contracted) {
      // Each draft lands in exactly one of three places: pending, added to the cost, or unpriced.
      // Unpriced covers a failed request, a kind that cannot be bought and a quote without a fee.
      if (!draftPriced(e, quotes)) {
        ++s.pendingQuotes;
      } else if (const std::optional<qint64> price = draftPrice(e, quotes)) {
        s.draftsCost = saturatingAdd(s.draftsCost, *price);
      } else {
        ++s.unpricedDrafts;
      }
      s.draftsSalary = saturatingAdd(s.draftsSalary, e.value);
    }
    if (e.specialty && !e.specialty->isEmpty()) {
      auto it = std::find_if(s.specialtyCounts.begin(), s.specialtyCounts.end(),
                             [&](const auto& p) { return p.first == *e.specialty; });
      if (it == s.specialtyCounts.end())
        s.specialtyCounts.append({*e.specialty, 1});
      else
        ++it->second;
    }
  }
  s.committed = committed;
  s.cap = cap;
  s.treasury = treasury;
  s.riderCount = entries.size();
  // Only the drafts' salaries are added, as the caller's committed figure is taken as it comes.
  // With 900 committed, drafts of 150 and a cap of 1000, 1050 does not fit; drafts of 100 land on
  // the cap and do. Hidden salaries or no cap count as fitting.
  s.fitsCap = s.salariesHidden || !cap || saturatingAdd(committed, s.draftsSalary) <= *cap;
  return s;
}

bool draftPriced(const PlannerEntry& entry, const PlannerQuotes& quotes) {
  const auto it = quotes.constFind(entry.riderId);
  if (it == quotes.cend()) return false;
  // A failure counts for whatever length is chosen, while a quote for 2 seasons leaves a draft now
  // at 3 pending.
  return !it->has_value() || (*it)->seasons == entry.seasons;
}

std::optional<qint64> draftPrice(const PlannerEntry& entry, const PlannerQuotes& quotes) {
  const auto it = quotes.constFind(entry.riderId);
  if (it == quotes.cend() || !it->has_value()) return std::nullopt;
  const OfferQuote& q = **it;
  if (q.seasons != entry.seasons) return std::nullopt;
  if (q.kind != OfferKind::freeAgent && q.kind != OfferKind::transfer) return std::nullopt;
  return q.fee;
}

QString draftPriceText(const PlannerEntry& entry, const PlannerQuotes& quotes, const std::optional<QString>& error) {
  if (!draftPriced(entry, quotes)) return QStringLiteral("Pricing…");
  // The lookup needs no end check, because draftPriced() has just returned true and does so only
  // for a key that is present.
  const std::optional<OfferQuote>& quote = *quotes.constFind(entry.riderId);
  if (!quote) return error.value_or(QStringLiteral("Price unavailable"));
  const QString window = quote->windowOpen ? QString() : QStringLiteral(" · offers wait for a transfer window");
  const auto fee = quote->fee ? std::optional<double>(double(*quote->fee)) : std::nullopt;
  // A part of a transfer the quote leaves out reads as a dash, never as 0.
  auto part = [](const std::optional<qint64>& v) { return v ? QString::number(*v) : QStringLiteral("—"); };
  switch (quote->kind) {
    case OfferKind::ownRider: return QStringLiteral("Already under contract with your club");
    case OfferKind::locked: return QStringLiteral("Locked contract: no release clause, cannot be bought");
    case OfferKind::transfer:
      return formatCreditsOrDash(fee) + QStringLiteral(" to buy out (transfer fee ") + part(quote->transferFee) +
             QStringLiteral(" + release clause ") + part(quote->releaseClause) + QStringLiteral(")") + window;
    case OfferKind::freeAgent:
      return formatCreditsOrDash(fee) + QStringLiteral(" to sign (free agent, ") + QString::number(entry.seasons) +
             QStringLiteral(" season") + (entry.seasons == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(")") +
             window;
  }
  return QStringLiteral("Price unavailable");
}

QString plannerQuoteErrorText(const QString& error) {
  // The first match wins, so a text with both phrases reads as a deletion. The match is
  // case-sensitive, and other texts are replaced by the general line.
  if (error.contains(QStringLiteral("being deleted"))) return QStringLiteral("This rider cannot be signed (account being deleted)");
  if (error.contains(QStringLiteral("banned"))) return QStringLiteral("This rider cannot be signed (banned)");
  return QStringLiteral("Price unavailable right now");
}

QString plannerQuoteFailureText(const std::exception_ptr& error) {
  if (isPermissionDenied(error)) return QStringLiteral("Prices are for the team's owner, managers, DS and coach");
  return plannerQuoteErrorText(errorText(error));
}

}  // namespace qor
