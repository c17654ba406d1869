// Renewals and recruitment: renewal offer cards (open, resting while an
// answer runs, signed), the renewal-offer sheet with its quote, application
// cards in each status with the accepted pill, a free agent's card, and the
// infirmary's rows (a folded long note, doubtful, fit).
#include "tools/gallery/gallery_registry.h"

#include "app/core/theme/qor_colors.h"
#include "app/features/infirmary/views/injury_row.h"
#include "app/features/recruitment/views/application_card.h"
#include "app/features/recruitment/views/scout_card.h"
#include "app/features/renewals/services/renewal_service.h"
#include "app/features/renewals/views/make_renewal_offer_sheet.h"
#include "app/features/renewals/views/renewal_offer_card.h"
#include "lib/base/clock.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPainter>
#include <QWidget>

namespace qor::gallery {
namespace {

// Quotes at once; nothing is sent from a picture.
class QuotingRenewals : public RenewalService {
 public:
  QCoro::Task<QList<RenewalOffer>> pendingForRider(QString) override { co_return {}; }
  // The rate of 405 a season is also the one in offer(), so a quote for two seasons and a
  // two-season offer both come to 810.
  QCoro::Task<qint64> renewalCost(QString, qint64 seasons) override { co_return 405 * seasons; }
  // Finishes at once with an empty string and keeps nothing, so an offer made here doesn't turn up
  // in pendingForRider.
  QCoro::Task<QString> makeOffer(QString, std::optional<QString>, qint64) override { co_return QString(); }
  QCoro::Task<QJsonObject> respond(QString, QString) override { co_return QJsonObject(); }
};

// One static service outlives the pages, so a sheet may hold on to the reference it is given. It
// is passed in directly, with no shared instance to set first.
QuotingRenewals& renewals() {
  static QuotingRenewals service;
  return service;
}

// Fills the whole page itself, so the cards stand on the theme's background colour and not on the
// default window colour.
class Page : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QorColors::background()); }
};

// Times are counted from the clock: made a day ago and open for another 36 hours, so an offer is
// still running whenever the page is built. Fixed dates would run out.
RenewalOffer offer(const char* id, qint64 seasons, std::optional<QString> message) {
  RenewalOffer o;
  o.id = QString::fromLatin1(id);
  o.contractId = QStringLiteral("c-1");
  o.seasons = seasons;
  o.signingCostProposed = 405 * seasons;
  o.message = std::move(message);
  o.createdAt = clock().nowDateTime().addDays(-1);
  o.expiresAt = clock().nowDateTime().addSecs(36 * 3600);
  return o;
}

// The date is fixed here, unlike an offer's. The rider id repeats the application id, which is
// enough as each sample row is a different rider. Without a note, coverNote is an empty string.
ApplicationRow application(const char* id, const char* name, const char* status, const char* note = "") {
  ApplicationRow a;
  a.id = QString::fromLatin1(id);
  a.riderId = a.id;
  a.displayName = QString::fromUtf8(name);
  a.zrs = 512;
  a.status = QString::fromLatin1(status);
  a.createdAt = QDateTime(QDate(2026, 12, 22), QTime(9, 0), Qt::UTC);
  a.coverNote = QString::fromUtf8(note);
  return a;
}

QWidget* cards() {
  using namespace ui;
  auto* page = new Page;
  ScoutTarget agent;
  agent.id = QStringLiteral("fa-1");
  agent.displayName = QStringLiteral("Tove Berg");
  agent.zrs = 601.4;
  agent.specialty = QStringLiteral("climber");
  agent.location = QStringLiteral("Bergen");
  // The second offer has no message and passes true last, which is the card at rest while an
  // answer runs. The rows' statuses are pending, pending and rejected; the accepted pill goes with
  // the true passed beside the second application, whose long name also shows the cut at the edge.
  Column{padding(16),
         gap(12),
         new RenewalOfferCard(offer("o1", 2, QStringLiteral("Two more seasons of harbour wind.")), nullptr, false),
                  new RenewalOfferCard(offer("o3", 2, std::nullopt), nullptr, true),
         new ApplicationCard(application("a1", "Tove Berg", "pending", "I race three evenings a week."), std::nullopt,
                             false, nullptr, nullptr),
         new ApplicationCard(application("a2", "Uma Gallo with a name long enough to be cut at the card's edge", "pending"),
                             true, false, nullptr, nullptr),
         new ApplicationCard(application("a3", "Viktor Larsen", "rejected"), std::nullopt, false, nullptr, nullptr),
         new ScoutCard(agent, false, nullptr),
         Stretch{}}
      .into(page);
  return page;
}

QWidget* sheetAndInfirmary() {
  using namespace ui;
  auto* page = new Page;
  InjuryEntry injured;
  injured.riderId = QStringLiteral("r-1");
  injured.displayName = QStringLiteral("Elin Novak");
  injured.teamName = QStringLiteral("Harbour Flyers");
  injured.availability = QStringLiteral("injured");
  // Long enough to be folded by the row; a short note would show no difference.
  injured.notes = QStringLiteral("Crashed on the descent of stage four and hurt the left wrist. Out for two weeks, "
                                 "riding easy on the trainer from next week; no sprints until the splint comes off.");
  // Availability isn't set, so this row shows the value InjuryEntry starts with, and a change of
  // that default changes the picture.
  InjuryEntry doubtful;
  doubtful.riderId = QStringLiteral("r-2");
  doubtful.displayName = QStringLiteral("Cleo Petit");
  InjuryEntry fit;
  fit.riderId = QStringLiteral("r-3");
  fit.displayName = QStringLiteral("Jonas Ro");
  fit.availability = QStringLiteral("available");
  Column{padding(16),
         gap(12),
         new MakeRenewalOfferSheet(nullptr, QStringLiteral("c-1"), QStringLiteral("Tomas Reyes"), renewals()),
         new InjuryRow(injured),
         new InjuryRow(doubtful),
         new InjuryRow(fit),
         Stretch{}}
      .into(page);
  return page;
}

const GalleryRegistration renewalCards{QStringLiteral("renewal-cards"), cards};
const GalleryRegistration renewalSheet{QStringLiteral("renewal-sheet-infirmary"), sheetAndInfirmary};

}  // namespace
}  // namespace qor::gallery
