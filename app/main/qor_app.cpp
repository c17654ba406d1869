#include "app/main/qor_app.h"

#include "app/core/feedback/qor_moment_host.h"
#include "app/core/routing/app_router.h"
#include "app/core/backend/auth_revision.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette_scope.h"
#include "app/core/moments/views/welcome_moment.h"
#include "app/l10n/generated/app_localizations.h"
#include "app/main/heap_trim.h"
#include "lib/base/unhandled.h"
#include "lib/routing/back_dispatcher.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"

#include <QPainter>
#include <QVBoxLayout>

#include <functional>

namespace qor {

namespace {

// A layer that shows its one child filling it.
class PassThrough : public QWidget {
 public:
  explicit PassThrough(const QString& name, QWidget* parent = nullptr) : QWidget(parent) {
    setObjectName(name);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
  }
  void setChild(QWidget* child) { layout_->addWidget(child); }

 private:
  QVBoxLayout* layout_;
};

// The auth-state listener at the root: raises the auth revision after each
// auth change, so the router's redirect runs again.
class AuthStateListener : public PassThrough {
 public:
  explicit AuthStateListener(QWidget* parent)
      : PassThrough(QStringLiteral("auth-state-listener"), parent), listener_(new AuthRevisionListener(this)) {}

 private:
  AuthRevisionListener* listener_;
};

// Pushes a location above the page shown; the moment does not wait for its page to close.
QCoro::Task<> pushLocation(QString location) {
  co_await appRouter().push(std::move(location));
}

}  // namespace

QorApp::QorApp(QWidget* parent) : QWidget(parent), scope_(new QorPaletteScope(this)) {
  setObjectName(QStringLiteral("qor-app"));
  // English whatever the system's locale: the app has no other texts.
  setLocale(AppLocalizations::supportedLocale());
  setWindowTitle(AppLocalizations::of().appTitle());
  scope_->setSubtree(this);

  routing::Router& router = appRouter();
  // A navigation, a sign-in or a sign-out builds pages and drops others.
  connect(&router, &routing::Router::locationChanged, this, [] { trimHeapWhenSettled(); });

  auto* auth = new AuthStateListener(this);
  auto* welcome = new WelcomeMoment(auth);
  auto* host = new QorMomentHost(
      nullptr,
      // A moment's action pushes its location above the page shown.
      [](const QString& location) { startDetached(pushLocation(location)); }, &router.backDispatcher(), welcome);
  routerView_ = new routing::RouterView(&router, host);
  routerView_->setObjectName(QStringLiteral("qor-app-router"));
  host->setChild(routerView_);
  welcome->setChild(host);
  auth->setChild(welcome);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(auth);

  // The theme switches at once, with no cross-fade: the scope has repainted
  // everything below; the background follows here.
  connect(scope_, &QorPaletteScope::refreshed, this, [this] { update(); });
}

QorApp::~QorApp() = default;

void QorApp::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QorColors::background());
}

}  // namespace qor
