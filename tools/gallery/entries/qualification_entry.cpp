// The qualification views over canned answers: the points card (full,
// compact, nothing earned yet), the step-up card (allowed, blocked with its
// reasons), the race page's request panel in each of its states and the
// admins' queue of pending requests.
#include "tools/gallery/gallery_registry.h"

#include "app/features/qualification/models/pending_request.h"
#include "app/features/qualification/qualification_api.h"
#include "app/features/qualification/screens/admin_request_queue_screen.h"
#include "lib/ui/layout/layout_builder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QWidget>

namespace qor::gallery {
namespace {

// Puts the qualification views on gallery pages fed by two services with fixed answers. A page
// first calls useCannedServices, which installs both as the shared instances, and then builds
// views that are given little more than ids. Those ids choose the answer: the services compare
// them with a few fixed words and parse JSON into the types the views read. The confirmation page
// does without the services and parses its status directly. JSON that doesn't parse, or whose root
// is not an object, leaves obj as an empty object without an error.
QJsonObject obj(const char* json) {
  return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Answers at once, by team or race id.
class CannedQualification : public QualificationService {
 public:
  QCoro::Task<QualificationSummary> teamSummary(QString teamId) override {
    // The id "new" stands for a team without points and gets a default-built summary. Any other id
    // gets the filled one, so the full and the compact card show the same figures.
    if (teamId == QStringLiteral("new")) co_return QualificationSummary();
    co_return QualificationSummary::fromMap(obj(R"({"balance":340,"earned_this_season":120,"lifetime_earned":860,
      "events":[{"delta":24,"source":"race_finish","rank":1,"race_name":"Tuesday Open: Watopia Flat"},
                {"delta":-80,"source":"request_spent","race_name":"Mountain Classic"},
                {"delta":12,"source":"race_finish","rank":3,"race_name":"Thursday Open: Richmond"},
                {"delta":80,"source":"request_refund","race_name":"Coastal Crit"},
                {"delta":-500,"source":"step_up_spent","division_name":"Division 2"},
                {"delta":50,"source":"admin_grant"}]})"));
  }
  QCoro::Task<StepUpStatus> stepUpStatus(QString teamId) override {
    // A balance of 340 against a cost of 500 is 160 short, and the reasons repeat those numbers as
    // plain text, so change them together. Every other id falls through to the allowed answer,
    // where 620 covers the 500.
    if (teamId == QStringLiteral("blocked"))
      co_return StepUpStatus::fromMap(obj(R"({"visible":true,"allowed":false,"season_name":"Season 9",
        "from_division":{"id":"d3","name":"Division 3","tier":3},"to_division":{"id":"d2","name":"Division 2","tier":2},
        "cost":500,"balance":340,"reasons":["Not enough qualification points: 340 of 500",
        "Your roster needs at least 6 riders"]
  })"));
    co_return StepUpStatus::fromMap(obj(R"({"visible":true,"allowed":true,"season_id":"s9","season_name":"Season 9",
      "from_division":{"id":"d3","name":"Division 3","tier":3},"to_division":{"id":"d2","name":"Division 2","tier":2},
      "cost":500,"balance":620})"));
  }
  QCoro::Task<QJsonObject> requestStepUp(QString, QString) override { co_return QJsonObject(); }
  QCoro::Task<RaceEligibility> eligibility(QString raceId, QString, QString) override {
    // "rich" has 340 points for a cost of 80, "poor" has 40 for the same cost. Both rows carry the
    // status category_blocked, so the difference lies in the figures.
    if (raceId == QStringLiteral("rich"))
      co_return RaceEligibility::fromRow(obj(R"({"status":"category_blocked","point_balance":340,"point_cost":80,
                                                 "tier_gap":2})"));
    if (raceId == QStringLiteral("poor"))
      co_return RaceEligibility::fromRow(obj(R"({"status":"category_blocked","point_balance":40,"point_cost":80})"));
    // Any other race id is returned as the status itself: the id open_request gives a row with the
    // status open_request.
    co_return RaceEligibility::fromRow(QJsonObject{{QStringLiteral("status"), raceId}});
  }
  QCoro::Task<RequestResult> requestEntry(QString, QString, QString) override { co_return RequestResult(); }
  QCoro::Task<QHash<QString, RaceAward>> raceAwards(QString) override { co_return {}; }
};

class CannedRequests : public AdminRequestService {
 public:
  QCoro::Task<QList<PendingRequest>> listPending() override {
    QList<PendingRequest> out;
    // The balances lie on each side of the price and on it: 340 for 80 is plenty, 60 for 120 too
    // little, 80 for 80 exactly enough. The root is an array, which obj would turn into an empty
    // object, so it is parsed here.
    const QJsonArray rows = QJsonDocument::fromJson(QByteArrayLiteral(R"([
      {"request_id":"q1","race_id":"r1","team_id":"t1","rider_id":"p1","race_name":"Mountain Classic",
       "team_name":"Alpine Works","rider_name":"Ann Keller","points_required":80,"team_balance":340},
      {"request_id":"q2","race_id":"r2","team_id":"t2","rider_id":"p2","race_name":"Coastal Crit",
       "team_name":"Bravo Cycling","rider_name":"Ben Moreau","points_required":120,"team_balance":60},
      {"request_id":"q3","race_id":"r3","team_id":"t3","rider_id":"p3","race_name":"Hilly GP",
       "team_name":"Cobalt Racing","rider_name":"Chiara Rossi","points_required":80,"team_balance":80}])"))
                                .array();
    for (const QJsonValue& v : rows) out.append(PendingRequest::fromRow(v.toObject()));
    co_return out;
  }
  // Nothing is stored, so a decided request is still in the next listPending answer.
  QCoro::Task<QString> decide(bool approve, QString) override {
    co_return approve ? QStringLiteral("approved") : QStringLiteral("rejected");
  }
};

// The services are handed over by address, so they are static: built on the first call and alive
// until the program exits, not just until this function returns.
void useCannedServices() {
  static CannedQualification qualification;
  static CannedRequests requests;
  QualificationService::setInstanceForTesting(&qualification);
  AdminRequestService::setInstanceForTesting(&requests);
}

QWidget* cards() {
  using namespace ui;
  useCannedServices();
  auto* page = new QWidget;
  Column{padding(16),
         gap(16),
         new QualificationCard({.teamId = QStringLiteral("t1")}),
         new QualificationCard({.teamId = QStringLiteral("t1"), .compact = true}),
         new QualificationCard({.teamId = QStringLiteral("new")}),
         new StepUpCard({.teamId = QStringLiteral("t1")}),
         new StepUpCard({.teamId = QStringLiteral("blocked")}),
         Stretch{}}
      .into(page);
  return page;
}

QWidget* panels() {
  using namespace ui;
  useCannedServices();
  auto* page = new QWidget;
  std::vector<Item> items;
  // The race id picks the answer in eligibility(): the first three names come back as the status,
  // the last two choose between the blocked rows.
  for (const char* race : {"has_request", "open_request", "no_division", "rich", "poor"}) {
    items.push_back(new RegistrationRequestPanel({.teamId = QStringLiteral("t1"),
                                                  .raceId = QString::fromLatin1(race),
                                                  .riderId = QStringLiteral("p1"),
                                                  .onRequested = {}}));
  }
  Column{padding(16), gap(12), std::move(items), Stretch{}}.into(page);
  return page;
}

QWidget* queue() {
  useCannedServices();
  return new AdminRequestQueueScreen;
}

// The confirmation as the dialog shows it, on the surface colour.
QWidget* confirmation() {
  auto* page = new QWidget;
  // A plain QWidget inside another one doesn't fill its own background unless told to.
  page->setAutoFillBackground(true);
  const StepUpStatus status = StepUpStatus::fromMap(obj(R"({"visible":true,"allowed":true,"season_id":"s9",
    "season_name":"Season 9","to_division":{"id":"d2","name":"Division 2","tier":2},"cost":500,"balance":620})"));
  ui::Column{ui::padding(16), stepUpConfirmationBody(status, [](bool) {}), ui::Stretch{}}.into(page);
  return page;
}

const GalleryRegistration stepUpConfirmation{QStringLiteral("step-up-confirmation"), confirmation};
const GalleryRegistration qualificationCards{QStringLiteral("qualification-cards"), cards};
const GalleryRegistration requestPanels{QStringLiteral("registration-request-panel"), panels};
const GalleryRegistration requestQueue{QStringLiteral("admin-request-queue"), queue, 640};

}  // namespace
}  // namespace qor::gallery
