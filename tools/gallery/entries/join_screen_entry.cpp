// Joining a team: the join screen with an offer, an accepted decision and
// three recruiting teams; its cards one by one (the pending application,
// the declined decision, a team card applied to, one on a team); and the
// accepted decision still and held at two points of its celebration.
#include "tools/gallery/gallery_registry.h"

#include "app/core/feedback/qor_moment_controller.h"
#include "app/core/feedback/qor_quiet_note.h"
#include "app/core/feedback/qor_small_moment.h"
#include "app/core/feedback/qor_tick.h"
#include "app/core/moments/moment_ledger.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/features/joining/screens/join_screen.h"
#include "app/features/joining/services/join_api.h"
#include "app/features/joining/views/application_decision_card.h"
#include "app/features/joining/views/join_offers_card.h"
#include "app/features/joining/views/join_team_card.h"
#include "lib/ui/layout/layout_builder.h"

#include "lib/base/clock.h"
#include "lib/base/error.h"

#include <QDateTime>
#include <QWidget>

namespace qor::gallery {
namespace {

// The gallery takes one still frame: the decision on the screen is shown as
// after its celebration, the ticks drawn.
const QString kScreenDecision = QStringLiteral("gallery-a1");

MyDecision acceptedDecision(QString applicationId) {
  MyDecision d;
  d.applicationId = std::move(applicationId);
  d.teamId = QStringLiteral("t2");
  d.teamName = QStringLiteral("Harbour Flyers");
  d.accepted = true;
  d.reviewedAt = clock().nowDateTime();
  return d;
}

// Holds each decision card's celebration at a clock value, ribbon and all,
// or shows the card still; finishes the ticks of its result pills.
class Still : public QWidget {
 public:
  void hold(ApplicationDecisionCard* card, double t) { held_.push_back({card, t}); }

 protected:
  void showEvent(QShowEvent* event) override {
    QWidget::showEvent(event);
    for (QorTick* tick : findChildren<QorTick*>()) tick->finish();
    for (const auto& [card, t] : held_) {
      QorSmallMoment* moment = card->moment();
      if (!moment) continue;
      moment->clock()->seek(t);
      moment->setController(moment->clock());
      moment->ribbon()->setGeometry(0, 0, moment->width(), 3);
      moment->ribbon()->show();
      moment->ribbon()->raise();
    }
  }

 private:
  std::vector<std::pair<ApplicationDecisionCard*, double>> held_;
};

QList<JoinTeam> teams() {
  return {JoinTeam{QStringLiteral("t3"), QStringLiteral("Zephyr Racing"), QStringLiteral("Continental")},
          JoinTeam{QStringLiteral("t2"), QStringLiteral("Harbour Flyers"), QStringLiteral("Pro Division")},
          JoinTeam{QStringLiteral("t1"), QStringLiteral("Coastline Velo"), std::nullopt}};
}

// Answers from memory, at once.
class GalleryJoinApi : public JoinApi {
 public:
  enum class Mode { full, empty, failing };
  explicit GalleryJoinApi(Mode mode = Mode::full) : mode_(mode) {}

  QCoro::Task<QList<JoinTeam>> recruitingTeams() override {
    if (mode_ == Mode::failing) throw Error(QStringLiteral("SocketException"), QStringLiteral("offline"));
    if (mode_ == Mode::empty) co_return QList<JoinTeam>();
    co_return teams();
  }
  QCoro::Task<std::optional<MyApplication>> myPendingApplication() override { co_return std::nullopt; }
  QCoro::Task<QList<JoinOffer>> myOpenOffers() override {
    if (mode_ != Mode::full) co_return QList<JoinOffer>();
    co_return QList<JoinOffer>{JoinOffer{QStringLiteral("o1"), QStringLiteral("Ridge Runners"), true}};
  }
  QCoro::Task<std::optional<MyDecision>> myLatestDecision() override {
    if (mode_ != Mode::full) co_return std::nullopt;
    co_return acceptedDecision(kScreenDecision);
  }
  QCoro::Task<> apply(QString, std::optional<QJsonObject>) override { co_return; }
  QCoro::Task<bool> hasPendingApplicationTo(QString, QString) override { co_return false; }
  QCoro::Task<> withdraw(QString) override { co_return; }

 private:
  Mode mode_;
};

QWidget* screen() {
  MomentLedger::instance().claimOnce(moment::applicationAccepted.onceKey(kScreenDecision));
  return new JoinScreen(std::make_shared<GalleryJoinApi>());
}
QWidget* emptyScreen() {
  return new JoinScreen(std::make_shared<GalleryJoinApi>(GalleryJoinApi::Mode::empty));
}
QWidget* failedScreen() {
  return new JoinScreen(std::make_shared<GalleryJoinApi>(GalleryJoinApi::Mode::failing));
}

QWidget* cards() {
  using namespace ui;
  auto* page = new Still;
  const QList<JoinTeam> list = teams();
  auto* declinedNote = new ApplicationDecisionCard(
      MyDecision{QStringLiteral("a2"), QStringLiteral("t1"), QStringLiteral("Coastline Velo"), false, {}, {}}, 3);
  auto* application = new JoinApplicationCard(
      MyApplication{QStringLiteral("a3"), QStringLiteral("t3"), QStringLiteral("Zephyr Racing")}, [] {});
  auto* offers = new JoinOffersCard({JoinOffer{QStringLiteral("o1"), QStringLiteral("Ridge Runners"), false},
                                     JoinOffer{QStringLiteral("o2"), QStringLiteral("Harbour Flyers"), true}},
                                    [] {});
  auto* applied = new JoinTeamCard(list[0], {.applied = true}, std::nullopt, [] {});
  auto* open = new JoinTeamCard(list[2], {}, std::nullopt, [] {});
  auto* dimmed = new JoinTeamCard(list[1], {.onTeam = true}, std::nullopt, [] {});
  for (auto* note : declinedNote->findChildren<QorQuietNote*>()) note->skipEntrance();
  Column{padding(16), gap(16), offers, application, declinedNote, applied, open, dimmed, Stretch{}}.into(page);
  return page;
}

// The accepted card still, and held at 0.2 (chip still PENDING, ring closing)
// and at 0.45 (landed chip, tick drawing, title rising, ribbon across).
QWidget* decision() {
  using namespace ui;
  auto* page = new Still;
  MomentLedger::instance().claimOnce(moment::applicationAccepted.onceKey(QStringLiteral("gallery-still")));
  auto* still = new ApplicationDecisionCard(acceptedDecision(QStringLiteral("gallery-still")), 3);
  auto* early = new ApplicationDecisionCard(acceptedDecision(QStringLiteral("gallery-early")), 3);
  auto* late = new ApplicationDecisionCard(acceptedDecision(QStringLiteral("gallery-late")), 3);
  page->hold(early, 0.2);
  page->hold(late, 0.45);
  Column{padding(16), gap(16), still, early, late, Stretch{}}.into(page);
  return page;
}

const GalleryRegistration joinScreen{QStringLiteral("join-screen"), screen, 900};
const GalleryRegistration joinScreenEmpty{QStringLiteral("join-screen-empty"), emptyScreen, 600};
const GalleryRegistration joinScreenFailed{QStringLiteral("join-screen-failed"), failedScreen, 600};
const GalleryRegistration joinCards{QStringLiteral("join-cards"), cards};
const GalleryRegistration joinDecision{QStringLiteral("join-decision"), decision};

}  // namespace
}  // namespace qor::gallery
