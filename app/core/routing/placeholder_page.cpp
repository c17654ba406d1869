#include "app/core/routing/placeholder_page.h"

#include "app/core/account/sign_out.h"
#include "app/core/account/views/sign_out_control.h"
#include "app/core/navigation/app_mode.h"
#include "app/core/shell/shell_nav_tables.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/snack_bar.h"
#include "lib/backend/backend_client.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/notifier.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPointer>
#include <QPushButton>

namespace qor {

namespace {

QPushButton* wayOut(const QString& text, const QString& name, QorButtonKind kind, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  qorSetButtonKind(button, kind);
  return button;
}

}  // namespace

PlaceholderPage::PlaceholderPage(const ScreenRequest& request, Frame frame, QWidget* parent)
    : QWidget(parent), screen_(request.screen), route_(request.route), label_(new QorStateText(this)) {
  setObjectName(QStringLiteral("placeholder-page"));
  label_->setObjectName(QStringLiteral("placeholder-page-text"));
  label_->setText(textFor(request));
  applyStyle();
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { applyStyle(); });

  using namespace ui;
  if (frame == Frame::inShell) {
    Column{padding(QorSpace::s24), Stretch{1}, label_, Stretch{2}}.into(this);
    return;
  }
  home_ = wayOut(QStringLiteral("Go to home"), QStringLiteral("placeholder-home"), QorButtonKind::filled, this);
  signOut_ = wayOut(QStringLiteral("Sign out"), QStringLiteral("placeholder-sign-out"), QorButtonKind::text, this);
  connect(home_, &QPushButton::clicked, this, [this] { goHome(); });
  connect(signOut_, &QPushButton::clicked, this, [this] { signOut(); });
  followSignOut(signOut_);
  setTabOrder(home_, signOut_);
  // Whoever focuses the page (the router does on arrival) focuses the way home.
  setFocusProxy(home_);
  Column{padding(QorSpace::s24),
         gap(QorSpace::s16),
         Stretch{1},
         label_,
         Row{gap(QorSpace::s8), Stretch{}, home_, signOut_, Stretch{}},
         Stretch{2}}
      .into(this);
}

QString PlaceholderPage::text() const {
  return label_->text();
}

QString PlaceholderPage::textFor(const ScreenRequest& request) {
  // Words for the user, never the screen's name or the route; nothing of the
  // location either (it may come from a link).
  const QString location = request.state.location.isEmpty() ? request.route : request.state.location;
  const auto item = navItemsByRoute().constFind(location);
  const QString what = item != navItemsByRoute().constEnd() ? item->label + QStringLiteral(" is not built yet.")
                                                            : QStringLiteral("This page is not built yet.");
  return what + QStringLiteral("\nIt will open here once it is part of the app.");
}

QString PlaceholderPage::screenTitle(const ScreenRequest& request) {
  if (request.gate.isEmpty()) return request.screen;
  return request.screen + QStringLiteral(" inside ") + request.gate;
}

void PlaceholderPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!home_ || focused_) return;
  focused_ = true;
  // The keyboard has somewhere to go: Space goes home, Tab reaches "Sign out".
  setFocus(Qt::OtherFocusReason);
}

void PlaceholderPage::goHome() {
  if (routing::Router* router = routing::Router::of(this)) router->go(AppModeService::instance().homeRoute());
}

void PlaceholderPage::signOut() {
  if (signingOut_ || signOutRunning().value()) return;
  signingOut_ = true;
  signOut_->setEnabled(false);
  startDetached(runSignOut(this));
}

// Signs out (when signed in) and leaves for the sign-in page while the page
// is still shown; a failed sign-out keeps the user here with a line saying so.
QCoro::Task<> PlaceholderPage::runSignOut(QPointer<PlaceholderPage> self) {
  std::exception_ptr failure;
  if (SupabaseService::isInitialized() && SupabaseService::isAuthenticated())
    failure = (co_await settle(signOutUser())).failure;
  if (!self) co_return;
  self->signingOut_ = false;
  self->signOut_->setEnabled(true);
  if (failure) {
    log(u"Placeholder", u"sign-out failed: " + errorText(failure));
    showSnackBar(self, QStringLiteral("Could not sign out. Try again."));
    co_return;
  }
  if (routing::Router* router = routing::Router::of(self)) router->go(QStringLiteral("/login"));
}

void PlaceholderPage::applyStyle() {
  // Between the body and heading sizes: it is the only text on the page.
  label_->setTextFont(QorType::font(15));
  label_->setColor(QorColors::textSecondary());
}

}  // namespace qor
