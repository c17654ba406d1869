#pragma once

#include "app/features/sponsors/services/sponsor_service.h"

#include <QHash>
#include <QJsonValue>

namespace qor {

// The sponsor service over the app's backend client (taken at each call).
class SupabaseSponsorService : public SponsorService {
 public:
  QCoro::Task<QList<SponsorContract>> listSponsors(QString teamId) override;
  QCoro::Task<QString> upsertSponsor(SponsorDraft draft, std::optional<QString> sponsorId) override;
  QCoro::Task<QJsonObject> settleSponsor(QString sponsorId) override;
  QCoro::Task<> endSponsor(QString sponsorId) override;
  QCoro::Task<bool> seasonRacing(QString seasonId) override;
  QCoro::Task<QList<SeasonObjective>> seasonSlate(QString teamId, QString seasonId) override;
  QCoro::Task<SponsorProgress> sponsorProgress(QString sponsorId) override;

  // Table rows with their terms laid over them (the terms win), in the rows' order.
  static QList<SponsorContract> mergeTerms(const QJsonArray& rows, const QJsonValue& terms);
};

// The sponsor service of the app: one backend implementation unless a test installs another.
SponsorService& sponsorServiceProvider();
// Installs `service` (not owned); nullptr restores the backend one (tests).
void setSponsorServiceForTesting(SponsorService* service);

}  // namespace qor
