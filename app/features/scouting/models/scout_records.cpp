/*
 * Turns JSON rows into the typed records that the ranking and the scouting screen work on,
 * refusing mistyped fields while giving absent ones a default or leaving them unset.
 */
#include "app/features/scouting/models/scout_records.h"

#include "app/core/utils/strict_fields.h"

namespace qor {

ScoutCandidate ScoutCandidate::fromRow(const QJsonObject& row) {
  ScoutCandidate c;
  c.riderId = strict::requiredText(row, u"rider_id");
  c.displayName = strict::text(row, u"display_name", QStringLiteral("Unknown"));
  c.specialty = strict::optText(row, u"specialty");
  c.zrs = strict::number(row, u"zrs", 0);
  c.marketValue = strict::integer(row, u"market_value", 0);
  c.estFee = strict::optInteger(row, u"est_fee");
  // A contract without a release clause comes as an explicit null fee; a row
  // that says nothing about the fee is not locked.
  const auto fee = row.constFind(u"est_fee");
  c.locked = fee != row.constEnd() && fee.value().isNull();
  c.location = strict::optText(row, u"location");
  c.language = strict::optText(row, u"language");
  c.isFreeAgent = strict::boolean(row, u"is_free_agent", false);
  c.currentTier = strict::optInteger(row, u"current_tier");
  // The type check has to come separately, because transferStatusFromWord reads a value that is no
  // string as settled and would hide a mistyped field. The same holds for "ambition" below.
  strict::expectText(row, u"transfer_status");
  c.transferStatus = transferStatusFromWord(row.value(u"transfer_status"));
  strict::expectText(row, u"ambition");
  c.ambition = ambitionFromWord(row.value(u"ambition"));
  c.preferredCommitment = strict::optText(row, u"preferred_commitment");
  c.contractSeasonsRemaining = strict::optInteger(row, u"contract_seasons_remaining");
  // These two fields are checked for their type but not kept in the record.
  strict::expectText(row, u"current_club_id");
  strict::expectText(row, u"pool");
  return c;
}

ScoutTeamContext ScoutTeamContext::fromRow(const QJsonObject& row) {
  ScoutTeamContext t;
  if (const std::optional<QJsonObject> division = strict::object(row, u"divisions"))
    t.tier = strict::optInteger(*division, u"tier");
  t.clubBalance = strict::integer(row, u"club_balance", 0);
  // Tells a real balance of 0 from the default 0 above; the scouting screen passes the balance on
  // only when this is set.
  t.balanceVisible = row.value(u"club_balance").isDouble();
  t.language = strict::optText(row, u"language");
  t.commitment = strict::optText(row, u"commitment");
  return t;
}

}  // namespace qor
