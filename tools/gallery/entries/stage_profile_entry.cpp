// A stage's route overview: a three-lap stage on a route with an approximated
// profile, and one whose route carries a recorded ride, with the admin card.
#include "tools/gallery/gallery_registry.h"

#include "app/core/theme/qor_colors.h"
#include "app/features/stage_page/stage_page_api.h"

#include <QJsonArray>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace qor::gallery {
namespace {

// Registers two gallery pages that take the same path and differ by one flag, passed through
// overview() to route(). With the flag off, the route has totals and segments but no profile rows,
// and the view gets a null admin card. With it on, route() adds a made-up ride and the card is
// built from the same facts as the view. The page paints the app background itself, which shows in
// the 16 px side margins.
class Page : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QorColors::background()); }
};

RouteFacts route(bool recorded) {
  RouteFacts r;
  r.id = 9002;
  r.name = QStringLiteral("Hilly Route");
  r.world = QStringLiteral("Watopia");
  r.distanceKm = 9.1;
  r.elevationM = 129;
  r.leadInKm = 0.4;
  r.ziUrl = QStringLiteral("https://zwiftinsider.com/route/hilly-route/");
  r.wozUrl = QStringLiteral("https://whatsonzwift.com/world/watopia/route/hilly-route");
  r.segments = {RouteSegment{.ord = 1, .fromKm = 4.0, .toKm = 4.9, .name = QStringLiteral("Hilly KOM"),
                             .type = QStringLiteral("climb"), .climbType = QStringLiteral("3"), .avgIncline = 5.5},
                RouteSegment{.ord = 2, .fromKm = 7.8, .toKm = 8.1, .name = QStringLiteral("Watopia Sprint"),
                             .type = QStringLiteral("sprint")}};
  if (recorded) {
    QJsonArray rows;
    for (int i = 0; i < 200; ++i) {
      // Dividing by 199 puts the last of the 200 samples on 9.5, which is distanceKm plus leadInKm
      // (9.1 + 0.4). The bell curve adds up to 45 to a base of 10 around 4.9, where the climb
      // segment ends; the sine moves that by at most 6, so heights stay above 0.
      const double x = 9.5 * i / 199;
      rows.append(QJsonArray{x, 10 + 45 * std::exp(-std::pow((x - 4.9) / 0.9, 2)) + 6 * std::sin(x * 2)});
    }
    r.profile = rows;
    r.profileSource = QStringLiteral("ride");
  }
  return r;
}

QWidget* overview(bool recorded) {
  Stage stage;
  stage.id = recorded ? QStringLiteral("gallery-recorded") : QStringLiteral("gallery-approximate");
  stage.laps = 3;
  stage.name = QStringLiteral("Stage 2");
  auto* page = new Page;
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(16, 0, 16, 0);
  const RouteFacts facts = route(recorded);
  QWidget* admin = recorded ? makeRouteProfileAdminCard(facts, [] {}) : nullptr;
  column->addWidget(makeStageProfileView({.stage = stage, .facts = facts, .adminCard = admin}));
  page->setMinimumHeight(recorded ? 1100 : 950);
  return page;
}

// The lambda defers the build: this object is constructed during static initialisation, and a
// QWidget needs a QApplication first.
const GalleryRegistration approximate{QStringLiteral("stage-profile-approximate"), [] { return overview(false); }};
const GalleryRegistration recorded{QStringLiteral("stage-profile-recorded"), [] { return overview(true); }};

}  // namespace
}  // namespace qor::gallery
