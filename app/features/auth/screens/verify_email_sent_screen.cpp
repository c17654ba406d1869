/*
 * Keeps the rider on a waiting page until the address is confirmed, with three ways on: check
 * again, resend the mail, or start over. Each button starts a detached coroutine that calls the
 * auth client and returns through a QPointer. Checking and resending have separate busy flags, so
 * one can run while the other is pending, but they report through the same two lines, where the
 * later result replaces the earlier. Only a confirmed address or starting over leads away from the
 * page.
 */
#include "app/features/auth/screens/verify_email_sent_screen.h"

#include "app/core/navigation/app_mode.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/features/auth/views/auth_error_line.h"
#include "app/features/auth/views/auth_form_kit.h"
#include "app/features/auth/views/auth_icon.h"
#include "app/features/auth/views/auth_page_frame.h"
#include "lib/backend/auth_client.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPushButton>

namespace qor {

namespace {
const QString kRecheck = QStringLiteral("I verified — check again");
const QString kResend = QStringLiteral("Resend verification email");
}  // namespace

VerifyEmailSentScreen::VerifyEmailSentScreen(QString email, QWidget* parent)
    : QWidget(parent), email_(std::move(email)) {
  setObjectName(QStringLiteral("verify-email-sent-screen"));
  info_ = authkit::label(
      QString(), [] { return QorType::bodyStyle(QorColors::legible(QorColors::jerseyYellow())); }, Qt::AlignHCenter,
      QStringLiteral("verify-info"));
  // There is no message yet, so the line starts hidden; setLines() later hands its text to
  // showNotice().
  info_->hide();
  error_ = new AuthErrorLine(QStringLiteral("verify-error"));
  recheck_ = authkit::mainButton(kRecheck, QStringLiteral("verify-recheck"));
  resend_ = authkit::mainButton(kResend, QStringLiteral("verify-resend"));
  qorSetButtonKind(resend_, QorButtonKind::outlined);
  startOver_ = authkit::button(QStringLiteral("Wrong email? Start over"), QStringLiteral("verify-start-over"),
                               QorButtonKind::text);
  connect(recheck_, &QPushButton::clicked, this, [this] { recheck(); });
  connect(resend_, &QPushButton::clicked, this, [this] { resend(); });
  connect(startOver_, &QPushButton::clicked, this, [this] { startOver(); });

  auto* column = new QWidget;
  using namespace ui;
  Column{gap(12),
         new AuthIcon(kIconOpenedMail, 48, [] { return QorColors::jerseyYellow(); }),
         authkit::label(
             QStringLiteral("Check your email"), [] { return QorType::headingStyle(std::nullopt, 700); },
             Qt::AlignHCenter),
         authkit::label(
             QStringLiteral("We sent a verification link to"), [] { return QorType::bodyStyle(); }, Qt::AlignHCenter),
         authkit::label(
             email_, [] { return QorType::bodyStyle(std::nullopt, 600); }, Qt::AlignHCenter,
             QStringLiteral("verify-email")),
         authkit::label(
             QStringLiteral("Open the link on this device to finish signup."),
             [] { return QorType::bodyStyle(QorColors::textMuted()); }, Qt::AlignHCenter),
         info_,
         error_,
         recheck_,
         resend_,
         align(startOver_, Qt::AlignHCenter)}
      .into(column);
  // The road photo under the flat veil, the plain wordmark, a plain column.
  auto* frame = new AuthPageFrame(AuthPageFrame::Page::plain);
  frame->setContent(column);
  Column{frame}.into(this);
  authkit::chainTabOrder({recheck_, resend_, startOver_});
}

// The focus goes to the check button on the first show only, so returning to the window does not
// move it.
void VerifyEmailSentScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (focused_) return;
  focused_ = true;
  authkit::focusOnArrival(recheck_);
}

// Writes both lines on each call, so an old error cannot remain beside a new notice. Passing two
// empty strings clears them, as done when a request starts.
void VerifyEmailSentScreen::setLines(const QString& info, const QString& error) {
  showNotice(info_, info);
  error_->setError(error);
}

// Ignores repeated presses while a request is pending. The address goes to the coroutine as a
// copy, so it does not depend on the page staying alive.
void VerifyEmailSentScreen::resend() {
  if (resending_) return;
  setResending(true);
  setLines({}, {});
  startDetached(runResend(this, email_));
}

QCoro::Task<> VerifyEmailSentScreen::runResend(QPointer<VerifyEmailSentScreen> self, QString email) {
  // Becomes true only after the await returns normally; any exception leaves it false and leads to
  // the one general message.
  bool sent = false;
  try {
    co_await SupabaseService::client().auth().resendSignUp(email);
    sent = true;
  } catch (...) {
  }
  if (!self) co_return;
  self->setResending(false);
  if (sent)
    self->setLines(QStringLiteral("Verification email resent."), {});
  else
    self->setLines({}, QStringLiteral("Could not resend. Try again in a minute."));
}

void VerifyEmailSentScreen::recheck() {
  if (checking_) return;
  setChecking(true);
  setLines({}, {});
  startDetached(runRecheck(this));
}

QCoro::Task<> VerifyEmailSentScreen::runRecheck(QPointer<VerifyEmailSentScreen> self) {
  // Three outcomes share this value: empty means the check itself failed, false means the address
  // is still unconfirmed, and true means it is confirmed. A plain bool would report a network
  // failure as "Not verified yet".
  std::optional<bool> confirmed;
  try {
    const backend::User user = co_await SupabaseService::client().auth().getUser();
    confirmed = user.emailConfirmedAt.has_value();
  } catch (...) {
  }
  // The page may have been closed during the check, and then neither a message nor a navigation
  // should follow.
  if (!self) co_return;
  self->setChecking(false);
  if (!confirmed) {
    self->setLines({}, QStringLiteral("Check failed. Try again."));
  } else if (!*confirmed) {
    self->setLines(QStringLiteral("Not verified yet. Check your inbox."), {});
  } else {
    // The refresh is started without being awaited, so the navigation on the next line does not
    // wait for its result.
    startDetached(SupabaseService::client().auth().refreshSession());
    authkit::go(self, AppModeService::instance().homeRoute());
  }
}

void VerifyEmailSentScreen::startOver() {
  startDetached(runStartOver(this));
}

// The Local scope limits the sign-out to this session and leaves the user's other sessions alone.
// Navigation comes after the attempt has ended, whether it succeeded or threw.
QCoro::Task<> VerifyEmailSentScreen::runStartOver(QPointer<VerifyEmailSentScreen> self) {
  try {
    co_await SupabaseService::client().auth().signOut(backend::AuthClient::SignOutScope::Local);
  } catch (...) {
    // Starting over never depends on the server.
  }
  // If the rider has already left the page, there is nothing to navigate from.
  if (self) authkit::go(self, QStringLiteral("/register"));
}

// Pairs the flag that resend() tests with its button's state; the check button stays unaffected.
void VerifyEmailSentScreen::setResending(bool on) {
  resending_ = on;
  authkit::setBusy(resend_, on, kResend);
}

// The same pairing for recheck(), released before the outcome is shown so that another check is
// possible at once.
void VerifyEmailSentScreen::setChecking(bool on) {
  checking_ = on;
  authkit::setBusy(recheck_, on, kRecheck);
}

}  // namespace qor
