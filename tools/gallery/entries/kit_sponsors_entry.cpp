// The kit designer's sponsor rows (a logo sponsor with its picked logo, a
// name sponsor, one whose league deal has ended, a name too long for the
// row) and the logo previews of each kind at the row's and the sheet's size.
#include "tools/gallery/gallery_registry.h"

#include "app/core/theme/qor_colors.h"
#include "app/features/team_look/widgets/kit_designer/sponsor_components.h"
#include "lib/ui/layout/layout_builder.h"

#include <QBuffer>
#include <QPainter>
#include <QWidget>

namespace qor::gallery {
namespace {

// A stand-in logo: a red roundel with a white bar, as a picked PNG.
QByteArray demoLogo() {
  QImage image(120, 60, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(200, 40, 50));
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(QRectF(2, 2, 116, 56), 28, 28);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(24, 26, 72, 8));
  p.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

class Backdrop : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QorColors::background());
  }
};

QWidget* sponsorRows() {
  using namespace ui;
  const KitSponsor logo = KitSponsor(QStringLiteral("Harbour Bank"), {KitSponsorZone::chest, KitSponsorZone::back},
                                     KitSponsorKind::logo, {}, true)
                              .withPendingPng(demoLogo());
  const KitSponsor name(QStringLiteral("Acme & Sons"), {KitSponsorZone::sleeve}, KitSponsorKind::wordmark);
  const KitSponsor ended(QStringLiteral("Bolt Cycles"), {KitSponsorZone::side, KitSponsorZone::bib},
                         KitSponsorKind::wordmark, {}, false, QStringLiteral("deal-1"));
  const KitSponsor longName(QStringLiteral("Northwind Components and Wheels of the Valley"),
                            {KitSponsorZone::belly, KitSponsorZone::pockets, KitSponsorZone::collar},
                            KitSponsorKind::wordmark);
  auto* host = new Backdrop;
  Column{padding(16), gap(0),
         new KitSponsorRow(logo, false, {}, {}, 0),
         new KitSponsorRow(name, false, {}, {}, 1),
         new KitSponsorRow(ended, true, {}, {}, 2),
         new KitSponsorRow(longName, false, {}, {}, 3)}
      .into(host);
  return host;
}

QWidget* logoPreviews() {
  using namespace ui;
  const KitSponsor picked = KitSponsor(QStringLiteral("A"), {}, KitSponsorKind::logo).withPendingPng(demoLogo());
  // No image loader runs in the gallery: the address shows its broken-image icon.
  const KitSponsor uploaded(QStringLiteral("B"), {}, KitSponsorKind::logo,
                            QStringLiteral("https://cdn.example.com/logo.png"));
  const KitSponsor none(QStringLiteral("C"), {}, KitSponsorKind::logo);
  const KitSponsor name(QStringLiteral("D"), {}, KitSponsorKind::wordmark);
  auto* host = new Backdrop;
  std::vector<Item> row36, row56;
  for (const KitSponsor* s : {&picked, &uploaded, &none, &name}) {
    row36.emplace_back(new SponsorLogoPreview(*s, 36));
    row56.emplace_back(new SponsorLogoPreview(*s, 56));
  }
  Column{padding(16), gap(12), Row{gap(12), std::move(row36), Stretch{}}, Row{gap(12), std::move(row56), Stretch{}}}
      .into(host);
  return host;
}

const GalleryRegistration rowsEntry{QStringLiteral("kit-designer-sponsor-rows"), sponsorRows};
const GalleryRegistration previewsEntry{QStringLiteral("kit-designer-sponsor-logo-previews"), logoPreviews};

}  // namespace
}  // namespace qor::gallery
