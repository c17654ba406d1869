#pragma once

#include "app/core/economy/contract.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// How long an offer stays open for the rider to answer.
enum class OfferOpenFor { oneDay, twoDays, threeDays, window };

const QList<OfferOpenFor>& offerOpenForOptions();
// The offer's expiry in hours; none: until the transfer window closes.
std::optional<int> offerOpenForHours(OfferOpenFor o);
QString offerOpenForLabel(OfferOpenFor o);
// "oneDay", ... : the form kept in drafts.
QString offerOpenForKey(OfferOpenFor o);
// "OfferOpenFor.twoDays" (logs).
QString offerOpenForName(OfferOpenFor o);

// The contract roles and leadership levels the terms offer, in the order shown.
const QList<ContractRole>& offerRoleOptions();
const QList<ContractLeadership>& offerLeadershipOptions();

// The terms of a contract or renewal offer: what the compose screen edits,
// keeps in a draft and sends. A value; every change makes a copy.
struct OfferTerms {
  static constexpr int kMinSeasons = 1;
  static constexpr int kMaxSeasons = 4;

  int seasons = 2;
  std::optional<qint64> salary;  // LC a season
  std::optional<ContractRole> role;
  std::optional<ContractLeadership> leadership;
  std::optional<qint64> clause;  // LC
  OfferOpenFor openFor = OfferOpenFor::twoDays;

  // {"seasons", "salary", "role", "leadership", "clause", "open_for"}; absent fields are left out.
  QJsonObject toJson() const;
  // Lenient about what is missing or unknown (seasons clamped to 1-4, an
  // unknown role, leadership or "open_for" reads as absent or two days);
  // a number field holding another type fails with RecordFormatError.
  static OfferTerms fromJson(const QJsonObject& json);
  // The terms of a received transfer offer's facts, read as fromJson reads
  // them, always open for two days.
  static OfferTerms fromFacts(const QJsonObject& facts);

  // A copy with the given fields replaced (a field cannot be cleared this way).
  struct Changes {
    std::optional<int> seasons;
    std::optional<qint64> salary;
    std::optional<ContractRole> role;
    std::optional<ContractLeadership> leadership;
    std::optional<qint64> clause;
    std::optional<OfferOpenFor> openFor;
  };
  OfferTerms copyWith(const Changes& changes) const;

  bool operator==(const OfferTerms&) const = default;
};

// "120 LC", "120 LC a season", "1 season" / "3 seasons": plain integers, no grouping.
QString lcLabel(qint64 amount);
QString salaryLabel(qint64 amount);
QString seasonsLabel(qint64 seasons);

}  // namespace qor
