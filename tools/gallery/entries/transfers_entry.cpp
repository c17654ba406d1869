// The offer card from both sides in each state (a new offer with a day and
// more left, one with hours left, a counter back to the club, an ended one
// declined, withdrawn and run out of time, and the signed form with the
// contract-signed content), and the counter-offer dialog's panel.
#include "tools/gallery/gallery_registry.h"

#include "app/core/theme/qor_colors.h"
#include "app/features/transfers/transfers_api.h"
#include "lib/base/clock.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPainter>
#include <QWidget>

namespace qor::gallery {
namespace {

// A page on the palette's background, as the hub paints it.
class Page : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QorColors::background()); }
};

TransferOffer offer(const char* id, const char* status, int hoursLeft) {
  TransferOffer o;
  o.id = QString::fromLatin1(id);
  o.fromClubId = QStringLiteral("club-hbf");
  o.riderId = QStringLiteral("6a1f03c2-rider");
  o.offeredFee = 1600;
  o.seasons = 2;
  o.status = QString::fromLatin1(status);
  o.expiresAt = clock().nowDateTime().addSecs(hoursLeft * 3600);
  o.createdAt = clock().nowDateTime().addDays(-1);
  o.riderDisplayName = QStringLiteral("Tove Berg");
  o.riderType = QStringLiteral("Climber");
  o.riderZrs = 3.58;
  o.fromClubName = QStringLiteral("Harbour Flyers");
  o.fromClubTag = QStringLiteral("HBF");
  return o;
}

QWidget* cards() {
  using namespace ui;
  auto* page = new Page;
  const auto noop = [] {};
  TransferOffer fresh = offer("o1", "pending", 30);
  fresh.message = QStringLiteral("We ride the Harbour Loop every Tuesday — come and lead the climbs.");
  TransferOffer hurry = offer("o2", "pending", 5);
  hurry.fromClubTag.reset();
  hurry.fromClubName = QStringLiteral("Coastline Velo");
  TransferOffer countered = offer("o3", "countered", 50);
  countered.counterSeasons = 3;
  countered.counterFee = 2400;
  countered.counterMessage = QStringLiteral("Three seasons and I'm yours.");
  TransferOffer declined = offer("o4", "rejected", -4);
  TransferOffer withdrawn = offer("o5", "withdrawn", 20);
  TransferOffer ran = offer("o6", "expired", -30);
  TransferOffer signedOffer = offer("o7", "accepted", 10);
  Column{padding(16),
         gap(10),
         new OfferCard(fresh, false, {noop, noop, noop, {}}),
         new OfferCard(hurry, false),
         new OfferCard(countered, true, {noop, noop, {}, noop}),
         new OfferCard(declined, true),
         new OfferCard(withdrawn, true),
         new OfferCard(ran, false),
         new OfferCard(signedOffer, true, {}, new ContractSignedMoment(QStringLiteral("Tove Berg"),
                                                                       QStringLiteral("Harbour Flyers"), 2, false)),
         Stretch{}}
      .into(page);
  return page;
}

QWidget* counter() {
  using namespace ui;
  auto* page = new Page;
  TransferOffer transfer = offer("o8", "pending", 40);
  transfer.toClubId = QStringLiteral("club-rr");
  transfer.offeredFee = 3525;
  Column{padding(16), gap(24), new CounterOfferDialog(nullptr, offer("o9", "pending", 40)),
         new CounterOfferDialog(nullptr, transfer), Stretch{}}
      .into(page);
  return page;
}

const GalleryRegistration offerCards{QStringLiteral("transfer-offer-cards"), cards};
const GalleryRegistration counterDialog{QStringLiteral("transfer-counter-dialog"), counter};

}  // namespace
}  // namespace qor::gallery
