/*
 * Converts the raw hub answer into typed lists and lookups. The objects helper does the lenient
 * filtering of each list, and fromJson then reads the surviving entries one by one.
 */
#include "app/features/transfers/models/transfer_hub_record.h"

#include "app/core/utils/strict_fields.h"

#include <QJsonArray>

namespace qor {

namespace {

// A missing key gives an undefined value, which is no array, and so ends as an empty list too.
QList<QJsonObject> objects(const QJsonObject& answer, const char* key) {
  QList<QJsonObject> out;
  const QJsonValue value = answer.value(QLatin1String(key));
  if (!value.isArray()) return out;
  for (const QJsonValue& entry : value.toArray())
    if (entry.isObject()) out.append(entry.toObject());
  return out;
}

}  // namespace

TransferHubRecord TransferHubRecord::fromJson(const QJsonValue& value) {
  TransferHubRecord hub;
  if (!value.isObject()) return hub;
  const QJsonObject answer = value.toObject();
  hub.teamId = strict::optText(answer, u"team_id");
  hub.contractClub = strict::optText(answer, u"contract_club");
  hub.ownedClub = strict::optText(answer, u"owned_club");
  hub.contracts = objects(answer, "contracts");
  for (const QJsonObject& o : objects(answer, "incoming")) hub.incoming.append(TransferOffer::fromMap(o));
  for (const QJsonObject& o : objects(answer, "outgoing")) hub.outgoing.append(TransferOffer::fromMap(o));
  for (const QJsonObject& entry : objects(answer, "roster")) {
    const QJsonValue id = entry.value(QStringLiteral("rider_id"));
    // Without a text id the entry has no key to be stored under, so it is skipped.
    if (!id.isString()) continue;
    const QJsonValue name = entry.value(QStringLiteral("display_name"));
    // A rider without a text name stays in the roster with an empty optional; a repeated id
    // overwrites the earlier name.
    hub.roster.insert(id.toString(), name.isString() ? std::optional<QString>(name.toString()) : std::nullopt);
  }
  for (const QJsonObject& entry : objects(answer, "at_risk")) {
    const QJsonValue id = entry.value(QStringLiteral("rider_id"));
    if (!id.isString()) continue;
    AtRiskEntry risk;
    risk.riderId = id.toString();
    // An entry without a status counts as "open", the same default as the struct's.
    risk.status = strict::text(entry, u"status", QStringLiteral("open"));
    risk.ambition = strict::optText(entry, u"ambition");
    hub.atRisk.append(risk);
  }
  return hub;
}

}  // namespace qor
