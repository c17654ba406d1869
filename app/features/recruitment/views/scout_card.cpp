#include "app/features/recruitment/views/scout_card.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/rider/rider_rules.h"
#include "app/core/widgets/people/avatar_circle.h"
#include "app/core/widgets/specialty_badge.h"
#include "app/features/economy/economy_api.h"
#include "app/core/team/views/watch_rider_action.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPainter>
#include <QPushButton>
#include <QUrl>

#include <cmath>

namespace qor {

QString ScoutCard::contractRoute(const ScoutTarget& target) {
  return QStringLiteral("/rider/") + QString::fromUtf8(QUrl::toPercentEncoding(target.id)) +
         QStringLiteral("/contract?name=") + QString::fromUtf8(QUrl::toPercentEncoding(target.displayName));
}

ScoutCard::ScoutCard(ScoutTarget target, bool watched, std::function<void(bool)> onWatchChange, QWidget* parent)
    : QWidget(parent), target_(std::move(target)) {
  using namespace ui;
  setObjectName(QStringLiteral("scout-") + target_.id);
  auto* avatar = new AvatarCircle(target_.avatarUrl.value_or(QString()), target_.displayName, target_.id, 40);
  std::vector<Item> title{grow(economyLine(formatRiderName(target_.displayName), QorType::font(15, 800),
                                           &QorColors::textPrimary, QStringLiteral("scout-name-") + target_.id))};
  if (target_.specialty)
    if (QWidget* badge = SpecialtyBadge::fromSql(*target_.specialty, true)) title.push_back(badge);
  QStringList facts;
  if (target_.location) facts << *target_.location;
  if (target_.zrs && std::isfinite(*target_.zrs))
    facts << QStringLiteral("ZRS ") + QString::number(std::llround(*target_.zrs));
  if (target_.lastSeen)
    if (const std::optional<QString> seen = formatLastSeenCoarse(target_.lastSeen->coarseBucket)) facts << *seen;
  auto* meta = economyLine(facts.join(QStringLiteral(" · ")), QorType::font(12, 500), &QorColors::textMuted,
                           QStringLiteral("scout-meta-") + target_.id);
  auto* watch = new WatchRiderAction(target_.id, target_.displayName, watched, std::move(onWatchChange), std::nullopt,
                                     0, true);
  auto* scout = economyButton(QStringLiteral("Scout"), QStringLiteral("scout-open-") + target_.id,
                              QorButtonKind::outlined);
  const QString route = contractRoute(target_);
  connect(scout, &QPushButton::clicked, this, [this, route] {
    if (routing::Router* router = routing::Router::of(this)) startDetached(router->push(route));
  });
  Row{padding(QorSpace::s12), gap(QorSpace::s12), avatar,
      grow(Column{gap(QorSpace::s4), Row{gap(QorSpace::s8), std::move(title)}, meta}), watch, scout}
      .into(this);
}

void ScoutCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QorColors::border(), 1.0));
  p.setBrush(QorColors::surface());
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), QorRadius::lg, QorRadius::lg);
}

}  // namespace qor
