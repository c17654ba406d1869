#include "app/core/widgets/people/rider_cv_link.h"

#include "app/core/widgets/people/person_menu_routes.h"
#include "app/core/widgets/qor_button.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"

#include <QPointer>
#include <QPushButton>

#include <memory>

namespace qor {

namespace {

constexpr char16_t kArrowForward = 0xe5c8;

}  // namespace

QWidget* makeRiderCvLink(const QString& riderId, RiderCvLinkCloser closeFirst, QWidget* parent) {
  const QString location = riderCvRoute(riderId);
  if (riderId.trimmed().isEmpty()) return nullptr;
  QPushButton* link = qorButton(QStringLiteral("Full CV"), QStringLiteral("rider-full-cv"), QorButtonKind::text,
                                QorButtonTone::accent, kArrowForward, 16);
  if (parent) link->setParent(parent);
  // The arrow after the label.
  link->setLayoutDirection(Qt::RightToLeft);
  link->setMinimumSize(44, 44);
  // A link that closes its layer first is spent by its first tap: the layer
  // animates out after the close, and a tap meanwhile (before or after the
  // closer has run the push) would push the CV a second time.
  auto spent = std::make_shared<bool>(false);
  QObject::connect(link, &QPushButton::clicked, link, [link, location, closeFirst, spent] {
    QPointer<routing::Router> router(routing::Router::of(link));
    auto push = [router, location] {
      if (router) startDetached(router->push(location));
    };
    if (!closeFirst) return push();
    if (*spent) return;
    *spent = true;
    closeFirst(std::move(push));
  });
  return link;
}

}  // namespace qor
