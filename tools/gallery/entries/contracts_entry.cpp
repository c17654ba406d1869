// The contract views: the contract card in its three tiers and several
// states, the rider's actions bar, the release-request panel and staff card
// over canned answers, and the contract explainer with two cards open.
#include "tools/gallery/gallery_registry.h"

#include "app/features/economy/services/release_request_gateway.h"
#include "app/features/economy/views/release_request_panel.h"
#include "app/features/economy/views/release_requests_card.h"
#include "app/features/economy/screens/contract_system_screen.h"
#include "app/features/economy/views/contract_actions_bar.h"
#include "app/features/economy/views/contract_card.h"
#include "app/features/economy/views/contract_system_panel.h"
#include "app/features/finances/views/ledger_list.h"
#include "app/features/rider/views/contract_ending_line.h"
#include "lib/ui/layout/layout_builder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>

namespace qor::gallery {
namespace {

// Builds a contract from the figures a card shows and fills the rest with fixed values. The id
// also makes the rider's id, so "c0ffee" gives rider "rider-c0ffee". Text goes through fromLatin1,
// so ids and statuses must stay within Latin-1.
Contract contract(const char* id, qint64 cost, qint64 total, qint64 remaining, const char* status, bool renewal) {
  Contract c;
  c.id = QString::fromLatin1(id);
  c.clubId = QStringLiteral("club-1");
  c.riderId = QStringLiteral("rider-") + QString::fromLatin1(id);
  c.signingCost = cost;
  c.seasonsTotal = total;
  c.seasonsRemaining = remaining;
  c.status = QString::fromLatin1(status);
  c.isRenewal = renewal;
  // A fixed UTC moment instead of the clock, so the signing date does not move from one run to the
  // next.
  c.signedAt = QDateTime(QDate(2025, 3, 5), QTime(12, 0), Qt::UTC);
  return c;
}

// The three contracts differ in status and in how much is known about the rider. The last card
// leaves name, type and score at their defaults, which shows the card with nothing but the
// contract itself.
QWidget* cards() {
  using namespace ui;
  auto* page = new QWidget;
  // A plain child widget does not paint its own background, so the page asks for it here.
  page->setAutoFillBackground(true);
  Column{padding(16),
         gap(16),
         new ContractCard({.contract = contract("7f3a91c2-aaaa", 5400, 3, 2, "active", false),
                           .riderName = QStringLiteral("Tomas Reyes"),
                           .riderType = QStringLiteral("Climber"),
                           .zrs = 61.6}),
         new ContractCard({.contract = contract("b41e0d77-bbbb", 3000, 2, 0, "released", true),
                           .riderName = QStringLiteral("Ines Dor"),
                           .zrs = 48.2}),
         new ContractCard({.contract = contract("c0ffee", 900, 1, 1, "broken", false)}),
         Stretch{}}
      .into(page);
  return page;
}

QWidget* actionsBar() {
  using namespace ui;
  auto* page = new QWidget;
  page->setAutoFillBackground(true);
  Column{padding(16), new ContractActionsBar(QStringLiteral("c-1"), ActorRole::rider), Stretch{}}.into(page);
  return page;
}

// Turns a JSON literal into the value the model parsers take. An array stays an array; anything
// else becomes an object, and text that does not parse ends as an empty object, so a typo in a
// literal shows up as missing data and not as an error.
QJsonValue parse(const char* json) {
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(json));
  return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

// Answers at once: a pending request of the rider, two open ones of the club.
class CannedReleaseRequests : public ReleaseRequestGateway {
 public:
  // Read when mine() is called, so it must be set before a panel that should see the request is
  // built.
  bool pending = false;
  // The team id is ignored, so both instances answer with the same two rows. The second row has no
  // created_at and no reason, to show a request without them.
  QCoro::Task<QList<ReleaseRequest>> forTeam(QString) override {
    co_return ReleaseRequest::listFrom(parse(R"([
      {"id":"q1","rider_name":"Ann Keller","created_at":"2026-03-05T09:00:00Z","reason":"More racing closer to home"},
      {"id":"q2","rider_name":"Ben Moreau"}])"));
  }
  QCoro::Task<std::optional<ReleaseRequest>> mine() override {
    if (!pending) co_return std::nullopt;
    co_return ReleaseRequest::fromJson(parse(
        R"({"id":"r1","team_name":"Harbour Flyers","created_at":"2026-03-07T10:00:00Z","reason":"Moving abroad"})"));
  }
  // The three actions finish at once and change nothing here: after a cancel, mine() still answers
  // as pending says.
  QCoro::Task<QString> ask(std::optional<QString>) override { co_return QString(); }
  QCoro::Task<> cancel(QString) override { co_return; }
  QCoro::Task<QString> decide(QString, bool) override { co_return QString(); }
};

// Shows the rider's panel without and with a pending request, then the staff card. The gateway is
// one shared pointer, so the order of installing and building decides which answers a view gets.
QWidget* releaseRequests() {
  using namespace ui;
  // Static because the gateway pointer stays installed after this function returns; a local object
  // would leave it dangling.
  static CannedReleaseRequests none;
  static CannedReleaseRequests one;
  one.pending = true;
  auto* page = new QWidget;
  page->setAutoFillBackground(true);
  ReleaseRequestGateway::setInstanceForTesting(&none);
  auto* ask = new ReleaseRequestPanel;
  // Swapped between the two panels: the first is built while "none" is installed, the second while
  // "one" is. The staff card after them also gets "one".
  ReleaseRequestGateway::setInstanceForTesting(&one);
  auto* pendingPanel = new ReleaseRequestPanel;
  auto* staff = new ReleaseRequestsCard(QStringLiteral("t1"), {});
  Column{padding(16), gap(16), ask, pendingPanel, staff, Stretch{}}.into(page);
  return page;
}

// Finance ledger rows and the rider page's ending line.
QWidget* ledgerAndEnding() {
  using namespace ui;
  auto* page = new QWidget;
  page->setAutoFillBackground(true);
  QList<CreditLedgerEntry> entries;
  // Columns are reason, amount and time. The amounts cover a gain, a cost and zero, with the
  // newest row first.
  const char* rows[][3] = {{"prize_payout", "1200", "2026-03-04T21:00:00Z"},
                           {"signing_cost", "-4500", "2026-03-02T09:30:00Z"},
                           {"sponsor_payment", "0", "2026-02-27T18:05:00Z"}};
  int n = 0;
  // Goes through the map parser instead of filling the struct, so the keys must be those it reads.
  // The first row becomes id "1", amount 1200, reason "prize_payout".
  for (const auto& r : rows)
    entries.append(CreditLedgerEntry::fromMap(QJsonObject{{"id", QString::number(++n)},
                                                          {"account_kind", "club"},
                                                          {"account_id", "t1"},
                                                          {"amount_credits", QString::fromLatin1(r[1]).toInt()},
                                                          {"reason", QString::fromLatin1(r[0])},
                                                          {"ts", QString::fromLatin1(r[2])}}));
  Column{padding(16), gap(16), new ContractEndingLine(QStringLiteral("gallery-contract")), new LedgerList(entries),
         Stretch{}}
      .into(page);
  return page;
}

// The screen is the page itself, with no column around it. The cards are opened through its panel
// before it is returned, by index counted from zero.
QWidget* explainer() {
  auto* screen = new ContractSystemScreen;
  screen->panel()->toggle(0);
  screen->panel()->toggle(3);
  return screen;
}

// These constants are built during static initialisation, before main runs. They hand over the
// builder function without calling it, so no widget is made before the application exists.
const GalleryRegistration contractCards{QStringLiteral("contract-card"), cards};
const GalleryRegistration contractActions{QStringLiteral("contract-actions-bar"), actionsBar};
const GalleryRegistration releaseRequestViews{QStringLiteral("release-requests"), releaseRequests};
const GalleryRegistration ledgerRows{QStringLiteral("ledger-rows"), ledgerAndEnding};
const GalleryRegistration contractSystem{QStringLiteral("contract-system"), explainer, 1500};

}  // namespace
}  // namespace qor::gallery
