/*
 * Lays out a bordered card with a lock and heading, the reason text and, if a route was given, a
 * button that leads there. The constructor fixes the content once; the button's label comes from
 * fixLabel() and its click hands the route to the router found from this widget. The size hint and
 * the painted background work with the width limits set in the constructor.
 */
#include "app/features/economy/views/create_team_locked.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/features/economy/views/economy_text.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLayout>
#include <QPainter>
#include <QPushButton>

namespace qor {

CreateTeamLocked::CreateTeamLocked(QString reason, std::optional<QString> fixRoute, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("create-team-locked"));
  setMaximumWidth(420);
  setMinimumWidth(260);
  // Vertically the size hint is the upper limit, so spare height in the owner's layout goes around
  // the card and not into it.
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
  using namespace ui;
  std::vector<Item> items;
  items.push_back(
      Item(Row{gap(QorSpace::s8), new QorIconGlyph(economyicon::lock, 20, QorColors::textMuted()),
               grow(economyLine(QStringLiteral("Create a team"), QorType::font(18, 800), &QorColors::textPrimary), 1)}
               .widget()));
  items.push_back(Item(
      economyParagraph(reason, QorType::font(14), &QorColors::textSecondary, QStringLiteral("create-team-reason"))));
  if (fixRoute) {
    auto* fix = economyButton(fixLabel(*fixRoute), QStringLiteral("create-team-fix"), QorButtonKind::filled);
    // The route is copied into the handler because the constructor's argument is gone by the time
    // of a click. When no router is found, the click does nothing.
    connect(fix, &QPushButton::clicked, this, [this, route = *fixRoute] {
      if (routing::Router* router = routing::Router::of(this)) router->go(route);
    });
    items.push_back(Item(Space{QorSpace::s4}));
    items.push_back(Item(align(fix, Qt::AlignLeft)));
  }
  Column{padding(QorSpace::s24), gap(QorSpace::s12), std::move(items)}.into(this);
}

// A route other than the two named here gets the team label, so a new kind of fix needs its own
// case.
QString CreateTeamLocked::fixLabel(const QString& route) {
  if (route == QStringLiteral("/onboarding")) return QStringLiteral("Finish onboarding");
  if (route == QStringLiteral("/settings")) return QStringLiteral("Link Zwift ID in Settings");
  return QStringLiteral("Go to my team");
}

// The text wraps, so the height depends on the width. Asking the layout at 420 gives the height
// for the full card; without a height-for-width layout the plain hint serves.
QSize CreateTeamLocked::sizeHint() const {
  // As wide as the card may be; as tall as its wrapped reason needs there.
  const int h =
      layout() && layout()->hasHeightForWidth() ? layout()->heightForWidth(420) : QWidget::sizeHint().height();
  return {420, h};
}

void CreateTeamLocked::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QorColors::border(), 1));
  painter.setBrush(QorColors::surface());
  // The pen is 1 wide and centred on the outline: at a width of 420 the outline runs from 0.5 to
  // 419.5, so the border fills exactly the first and last pixel columns.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), QorRadius::lg, QorRadius::lg);
}

}  // namespace qor
