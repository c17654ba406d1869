/*
 * Keeps one warning band in step with ConnectionStatus. follow() decides the visibility and runs
 * at construction, when the offline notifier changes and when the banner gets another parent.
 * restyle() only reapplies colours after a theme change. Retry starts a new attempt, and its
 * outcome comes back through the offline notifier.
 */
#include "app/core/shell/connection_banner.h"

#include "app/core/backend/connection_status.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/tap_target.h"
#include "lib/base/unhandled.h"
#include "lib/ui/a11y/live_region.h"
#include "lib/ui/layout/layout_builder.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace qor {

QString ConnectionBanner::text() {
  return QStringLiteral(
      "Can't reach Qorvane Dizuro \u2014 check your internet, VPN or ad-blocker. We'll retry automatically.");
}

ConnectionBanner::ConnectionBanner(QWidget* parent)
    : QWidget(parent), label_(new QLabel(text())), retry_(new QPushButton(QStringLiteral("Retry"))) {
  setObjectName(QStringLiteral("connection-banner"));
  label_->setObjectName(QStringLiteral("connection-banner-text"));
  label_->setTextFormat(Qt::PlainText);
  label_->setWordWrap(true);
  label_->setContentsMargins(0, 8, 0, 8);
  retry_->setObjectName(QStringLiteral("connection-banner-retry"));
  qorSetButtonKind(retry_, QorButtonKind::text);
  retry_->setMinimumSize(44, 44);
  auto* icon = new MaterialIconView(materialicon::cloudOff, 18);
  icon->setObjectName(QStringLiteral("connection-banner-icon"));
  icon->setFixedSize(18, 18);
  using namespace ui;
  Row{padding(16, 0, 8, 0), gap(8), align(icon, Qt::AlignVCenter), grow(label_, 1), align(retry_, Qt::AlignVCenter)}
      .into(this);
  // The click handler cannot await the attempt, so the task runs detached and the banner does not
  // look at its result.
  connect(retry_, &QPushButton::clicked, this, [] { startDetached(ConnectionStatus::instance().retryNow()); });
  connect(&ConnectionStatus::instance().offline(), &Notifier::changed, this, [this] { follow(); });
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { restyle(); });
  restyle();
  follow();
}

bool ConnectionBanner::event(QEvent* event) {
  // A wish to be shown that was kept while there was no parent is met now.
  if (event->type() == QEvent::ParentChange) follow();
  return QWidget::event(event);
}

void ConnectionBanner::restyle() {
  QorType::captionStyle(QorColors::textPrimary()).applyTo(label_);
  if (auto* icon = findChild<MaterialIconView*>()) icon->setColor(QorColors::legible(QorColors::warning()));
  // The band's fill is read from the theme in paintEvent, so a repaint is enough to renew it.
  update();
}

void ConnectionBanner::follow() {
  const bool offline = ConnectionStatus::instance().isOffline();
  // Without a parent, showing would open a window of its own: the banner
  // shows with the parent it is given.
  if (!parentWidget()) {
    if (!offline) hide();
    return;
  }
  // isVisibleTo ignores whether the parent itself is on view. On a hidden page a banner already
  // set to show still counts as shown, so another notification returns here and the text is not
  // announced twice.
  if (offline == isVisibleTo(parentWidget())) return;
  setVisible(offline);
  if (offline) announce(this, text());
}

void ConnectionBanner::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QColor fill = QorColors::warning();
  fill.setAlphaF(0.14);
  p.fillRect(rect(), fill);
}

}  // namespace qor
