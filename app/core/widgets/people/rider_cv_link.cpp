#include "app/core/widgets/people/rider_cv_link.h"

#include "app/core/feature/built_places.h"
#include "app/core/widgets/people/person_menu_routes.h"
#include "app/core/widgets/qor_button.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"

#include <QPointer>
#include <QPushButton>

namespace qor {

namespace {

constexpr char16_t kArrowForward = 0xe5c8;

}  // namespace

QWidget* makeRiderCvLink(const QString& riderId, RiderCvLinkCloser closeFirst, QWidget* parent) {
  const QString location = riderCvRoute(riderId);
  if (riderId.trimmed().isEmpty() || !BuiltPlaces::offered(location)) return nullptr;
  QPushButton* link = qorButton(QStringLiteral("Full CV"), QStringLiteral("rider-full-cv"), QorButtonKind::text,
                                QorButtonTone::accent, kArrowForward, 16);
  if (parent) link->setParent(parent);
  // The arrow after the label.
  link->setLayoutDirection(Qt::RightToLeft);
  link->setMinimumSize(44, 44);
  QObject::connect(link, &QPushButton::clicked, link, [link, location, closeFirst] {
    QPointer<routing::Router> router(routing::Router::of(link));
    auto push = [router, location] {
      if (router) startDetached(router->push(location));
    };
    if (closeFirst)
      closeFirst(push);
    else
      push();
  });
  return link;
}

}  // namespace qor
