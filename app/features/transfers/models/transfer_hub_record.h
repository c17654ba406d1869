#pragma once

#include "app/core/league/league_cache_answers.h"
#include "app/features/transfers/models/transfer_offer.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// One rider of the hub's "at_risk" list: unsettled ("open") or wanting out.
struct AtRiskEntry {
  QString riderId;
  QString status = QStringLiteral("open");
  std::optional<QString> ambition;
  bool operator==(const AtRiskEntry&) const = default;
};

// The signed-in user's transfer hub read from the answer of "fn_transfer_hub"
// (the league cache keeps the raw answer as TransferHub): the user's team,
// the club they own, the contract rows, the offers received and sent, the
// roster names and the riders at risk. Lists that are not lists read as
// empty and their non-object entries are dropped; an offer that does not
// read fails the whole hub.
struct TransferHubRecord {
  std::optional<QString> teamId;
  std::optional<QString> contractClub;
  std::optional<QString> ownedClub;
  QList<QJsonObject> contracts;
  QList<TransferOffer> incoming;
  QList<TransferOffer> outgoing;
  QHash<QString, std::optional<QString>> roster;  // rider id -> display name
  QList<AtRiskEntry> atRisk;

  // Anything but an object gives the empty hub.
  static TransferHubRecord fromJson(const QJsonValue& answer);
  static TransferHubRecord of(const TransferHub& hub) { return fromJson(hub.answer); }

  bool isClubOwner() const { return teamId && teamId == ownedClub; }
};

}  // namespace qor
