/*
 * Shows one button for each bar route of the current mode above the router's branch container. The
 * bar is built in the constructor and again whenever the mode notifier fires; a click runs open(),
 * which hands the route to the shell's router. The bar keeps no record of the open route.
 */
#include "app/core/widgets/app_shell/app_shell.h"

#include "app/core/navigation/app_mode.h"
#include "lib/routing/router.h"
#include "lib/routing/shell_context.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

AppShell::AppShell(routing::ShellContext& shell, QWidget* parent)
    : QWidget(parent), shell_(&shell), bar_(new QWidget(this)), barLayout_(new QHBoxLayout(bar_)) {
  setObjectName(QStringLiteral("app-shell"));
  bar_->setObjectName(QStringLiteral("app-shell-bar"));
  barLayout_->setContentsMargins(8, 4, 8, 4);
  barLayout_->setSpacing(4);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(bar_);
  // Adding the container to the layout makes it a child of this widget; stretch 1 gives it the
  // height the bar leaves.
  layout->addWidget(shell.branchContainer(), 1);

  rebuildBar();
  connect(&AppModeService::instance().mode(), &Notifier::changed, this, [this] { rebuildBar(); });
}

AppShell::~AppShell() = default;

void AppShell::rebuildBar() {
  while (QLayoutItem* item = barLayout_->takeAt(0)) {
    // Later: the mode may change while one of these buttons is handling its click.
    if (QWidget* w = item->widget()) {
      // Hidden at once, since deleteLater() leaves the old button alive until the event loop runs,
      // beside its replacement.
      w->hide();
      w->deleteLater();
    }
    // takeAt() passes the item's ownership to the caller; deleting the item does not delete its
    // widget.
    delete item;
  }
  const QList<QString> routes =
      barRoutesForMode(AppModeService::instance().current(), [](const QString&) { return true; });
  for (const QString& route : routes) {
    auto* button = new QPushButton(route, bar_);
    button->setObjectName(QStringLiteral("app-shell-bar-route"));
    button->setProperty("route", route);
    button->setMinimumSize(44, 44);
    button->setFocusPolicy(Qt::TabFocus);
    connect(button, &QPushButton::clicked, this, [this, route] { open(route); });
    barLayout_->addWidget(button);
  }
  barLayout_->addStretch(1);
}

void AppShell::open(const QString& route) {
  if (shell_) shell_->router().go(route);
}

}  // namespace qor
