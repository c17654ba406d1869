// The sponsor page's income panel and cards in each status (a measured deal on pace, an
// expired one at risk, a departed one, one not measured yet) under the income
// panel's figure, as league staff see them; and the sponsor form sheet for a
// new deal and for an owner editing a running one. Bars at their end state.
#include "tools/gallery/gallery_registry.h"

#include "app/features/sponsors/services/sponsor_service.h"
#include "app/features/sponsors/views/sponsor_card.h"
#include "app/features/sponsors/views/sponsor_centered.h"
#include "app/features/sponsors/views/sponsor_form_sheet.h"
#include "app/features/sponsors/views/sponsor_income_panel.h"
#include "app/features/sponsors/views/sponsor_satisfaction_meter.h"
#include "app/core/theme/qor_colors.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPainter>
#include <QTimeZone>
#include <QWidget>

namespace qor::gallery {
namespace {

// Nothing is sent from a picture.
class NoSponsorService : public SponsorService {
 public:
  // Each operation finishes at once with an empty or default result, so a form can hold a working
  // service reference while nothing is read or stored.
  QCoro::Task<QList<SponsorContract>> listSponsors(QString) override { co_return {}; }
  QCoro::Task<QString> upsertSponsor(SponsorDraft, std::optional<QString>) override { co_return QString(); }
  QCoro::Task<QJsonObject> settleSponsor(QString) override { co_return QJsonObject(); }
  QCoro::Task<> endSponsor(QString) override { co_return; }
  QCoro::Task<bool> seasonRacing(QString) override { co_return false; }
  QCoro::Task<QList<SeasonObjective>> seasonSlate(QString, QString) override { co_return {}; }
  QCoro::Task<SponsorProgress> sponsorProgress(QString) override { co_return SponsorProgress(); }
};

// The service is created on the first call and lives until the program ends, so the reference
// given to the form sheets stays valid after forms() returns.
NoSponsorService& noService() {
  static NoSponsorService service;
  return service;
}

// Builds a contract and its satisfaction together. The seasons left follow from the status: an
// active deal has 2 of 3 remaining, an expired or departed one 0. The settlement time is a fixed
// UTC moment, and the basis is points for each row.
SponsorRow row(const char* id, const char* name, qint64 fee, SponsorStatus status, int score, SatisfactionBand band,
               std::optional<QString> note = std::nullopt) {
  SponsorRow r;
  r.contract.id = QString::fromLatin1(id);
  // The name is read as UTF-8, so it may hold characters outside ASCII; the id is expected to be
  // plain.
  r.contract.name = QString::fromUtf8(name);
  r.contract.feePerSeason = fee;
  r.contract.seasonsTotal = 3;
  r.contract.seasonsRemaining = status == SponsorStatus::active ? 2 : 0;
  r.contract.status = status;
  r.contract.lastSettledAt = QDateTime(QDate(2026, 6, 28), QTime(12, 0), QTimeZone::utc());
  r.satisfaction.score = score;
  r.satisfaction.band = band;
  r.satisfaction.note = std::move(note);
  r.satisfaction.basis = SponsorBasis::points;
  return r;
}

// A page on the palette's background, as the screen paints it.
class Page : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), QorColors::background());
  }
};

QWidget* cards() {
  using namespace ui;
  auto* page = new Page;
  // One empty callable fills all three card actions, so pressing a button in the picture changes
  // nothing.
  auto noop = [] {};
  // Four statuses in turn: active with a high score, expired at risk, departed with no fee, and
  // active but not measured yet, where the note explains the score of 0.
  const SponsorRow rows[] = {
      row("s1", "Quayside Bank", 12000, SponsorStatus::active, 82, SatisfactionBand::excellent),
      row("s2", "Lantern Lights with a very long sponsor name that must be cut", 800, SponsorStatus::expired, 31,
          SatisfactionBand::atRisk),
      row("s3", "Gull Energy", 0, SponsorStatus::departed, 12, SatisfactionBand::failing),
      row("s4", "Tidewater", 5000, SponsorStatus::active, 0, SatisfactionBand::onPace,
          QStringLiteral("Measured once the season has raced.")),
  };
  std::vector<Item> items;
  // Matches the fees of the two active rows, 12000 + 5000 = 17000; the expired deal's 800 is left
  // out. The figure is written by hand, so changing a fee above means changing it too.
  items.push_back(new SponsorIncomePanel(17000));
  for (const SponsorRow& r : rows)
    items.push_back(new SponsorCard(r, true, SponsorCard::Actions{noop, noop, noop}));
  // The empty-list message is added below the cards so that one picture covers it as well.
  items.push_back(new SponsorCentered(0xebcb, QorColors::textMuted(), QStringLiteral("No sponsors yet."),
                                      QStringLiteral("Tap \"Add\" to sign your first sponsor.")));
  Column{padding(16), gap(12), std::move(items), Stretch{}}.into(page);
  // Has to follow into(page): the search walks the page's children, so before the cards are placed
  // it would find no meters. Finishing their motion makes the picture show the end state.
  for (SponsorSatisfactionMeter* m : page->findChildren<SponsorSatisfactionMeter*>()) m->finishMotion();
  return page;
}

// Shows the sheet twice: with no contract (nullopt) for a new deal, and with a running contract to
// edit. The two also differ in the flag before the service.
QWidget* forms() {
  using namespace ui;
  auto* page = new Page;
  // Only the contract part of the row is kept; the score and band are needed as arguments but go
  // unused here.
  SponsorContract running = row("s1", "Quayside Bank", 12000, SponsorStatus::active, 82, SatisfactionBand::excellent).contract;
  // row() sets no points target, so the running deal gets its 400 here.
  running.pointsTarget = 400;
  auto* fresh = new SponsorFormSheet(nullptr, true, noService(), QStringLiteral("team-1"), std::nullopt);
  auto* owner = new SponsorFormSheet(nullptr, false, noService(), QStringLiteral("team-1"), running);
  Column{padding(16), gap(24), fresh, owner, Stretch{}}.into(page);
  return page;
}

// Both entries hand over the builder function itself, so the widgets are made when it is called
// and not at this declaration.
const GalleryRegistration sponsorCards{QStringLiteral("sponsor-cards"), cards};
const GalleryRegistration sponsorForm{QStringLiteral("sponsor-form-sheet"), forms};

}  // namespace
}  // namespace qor::gallery
