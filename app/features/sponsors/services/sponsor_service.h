#pragma once

#include "app/core/utils/season_objective.h"
#include "app/features/sponsors/models/sponsor_contract.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// A team's sponsor deals on the backend. Failures (refusals, answers of
// another shape) reach the caller untranslated and unlogged; the screens
// turn them into words. Nothing is cached.
class SponsorService {
 public:
  virtual ~SponsorService() = default;

  // The team's deals: status, then display order (both descending), then
  // created_at and id, so deals that tie keep one order on every read.
  virtual QCoro::Task<QList<SponsorContract>> listSponsors(QString teamId) = 0;
  // The deal's id; `sponsorId` none for a new deal.
  virtual QCoro::Task<QString> upsertSponsor(SponsorDraft draft, std::optional<QString> sponsorId) = 0;
  // The settlement ({"paid", "satisfaction", "status", ...}).
  virtual QCoro::Task<QJsonObject> settleSponsor(QString sponsorId) = 0;
  virtual QCoro::Task<> endSponsor(QString sponsorId) = 0;
  // Whether the season has been (or is being) raced.
  virtual QCoro::Task<bool> seasonRacing(QString seasonId) = 0;
  virtual QCoro::Task<QList<SeasonObjective>> seasonSlate(QString teamId, QString seasonId) = 0;
  virtual QCoro::Task<SponsorProgress> sponsorProgress(QString sponsorId) = 0;
};

// The deals of the team that are active, in listed order.
QCoro::Task<QList<SponsorContract>> activeSponsorsOf(SponsorService& service, QString teamId);

}  // namespace qor
