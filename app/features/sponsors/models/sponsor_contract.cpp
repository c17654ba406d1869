/*
 * Maps sponsor data between the backend's JSON and the app's types. Rows come in through the
 * fromRow functions, which read each column with the strict field helpers and give most absent
 * columns a default or none. A draft goes out through toParams as the named parameters of a
 * procedure.
 */
#include "app/features/sponsors/models/sponsor_contract.h"

#include "app/core/utils/iso_timestamp.h"
#include "app/core/utils/strict_fields.h"

namespace qor {

SponsorStatus sponsorStatusFromDb(const std::optional<QString>& text) {
  // An absent text equals neither literal, so it falls through to active along with unknown words.
  if (text == u"expired") return SponsorStatus::expired;
  if (text == u"departed") return SponsorStatus::departed;
  return SponsorStatus::active;
}

QString sponsorStatusToDb(SponsorStatus status) {
  switch (status) {
    case SponsorStatus::active:
      return QStringLiteral("active");
    case SponsorStatus::expired:
      return QStringLiteral("expired");
    case SponsorStatus::departed:
      return QStringLiteral("departed");
  }
  // The switch covers the three statuses, so only a value outside the enum gets here; the return
  // keeps the function from ending without a result.
  return QStringLiteral("active");
}

SponsorContract SponsorContract::fromRow(const QJsonObject& row) {
  SponsorContract c;
  c.id = strict::requiredText(row, u"id");
  c.teamId = strict::requiredText(row, u"team_id");
  // Passing the member's own initial value as the fallback keeps the default name in one place,
  // the struct.
  c.name = strict::text(row, u"name", c.name);
  c.logoUrl = strict::optText(row, u"logo_url");
  c.linkUrl = strict::optText(row, u"link_url");
  c.feePerSeason = strict::integer(row, u"fee_per_season", 0);
  c.seasonsTotal = strict::integer(row, u"seasons_total", 1);
  c.seasonsRemaining = strict::integer(row, u"seasons_remaining", 1);
  c.status = sponsorStatusFromDb(strict::optText(row, u"status"));
  c.pointsTarget = strict::optInteger(row, u"points_target");
  c.seasonId = strict::optText(row, u"season_id");
  // A time that does not parse is no time, not a broken row.
  if (const auto settled = strict::optText(row, u"last_settled_at")) c.lastSettledAt = parseIsoTimestamp(*settled);
  return c;
}

SponsorProgress SponsorProgress::fromRow(const QJsonObject& row) {
  SponsorProgress p;
  p.currentPoints = strict::optInteger(row, u"current_points");
  p.targetPoints = strict::optInteger(row, u"target_points");
  p.expectedPoints = strict::optNumber(row, u"expected_proportional");
  p.atRisk = strict::boolean(row, u"at_risk", false);
  return p;
}

namespace {

// Gives an absent text as an explicit JSON null, so toParams sends all nine keys whether or not
// the optional ones are set.
QJsonValue orNull(const std::optional<QString>& text) {
  return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

}  // namespace

QJsonObject SponsorDraft::toParams() const {
  return QJsonObject{
      {QStringLiteral("p_team_id"), teamId},
      {QStringLiteral("p_name"), name},
      {QStringLiteral("p_logo_url"), orNull(logoUrl)},
      {QStringLiteral("p_link_url"), orNull(linkUrl)},
      {QStringLiteral("p_display_order"), displayOrder},
      {QStringLiteral("p_fee_per_season"), feePerSeason},
      {QStringLiteral("p_seasons_total"), seasonsTotal},
      {QStringLiteral("p_points_target"), pointsTarget ? QJsonValue(*pointsTarget) : QJsonValue(QJsonValue::Null)},
      {QStringLiteral("p_season_id"), orNull(seasonId)}};
}

}  // namespace qor
