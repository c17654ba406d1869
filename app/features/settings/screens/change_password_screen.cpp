/*
 * Builds the change-password form and runs the change: the typed values are checked locally, the
 * current password is verified with the backend, and only then is the new one set. The two obscure
 * flags, the saving flag and the error text make up the page's state. Code that changes one of
 * them calls refresh(), which redraws the fields, button and spinner from it. The save runs as a
 * coroutine that can outlive the widget, so it holds a guarded pointer and tests it after waiting.
 */
#include "app/features/settings/screens/change_password_screen.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/feedback/qor_moment_line.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_card.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/features/auth/auth_api.h"
#include "app/features/settings/services/password_check.h"
#include "app/features/settings/services/settings_texts.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kVisibility = 0xe8f4;     // visibility
constexpr char16_t kVisibilityOff = 0xe8f5;  // visibility_off

// Paints the glyph into a transparent 20 by 20 pixmap, because a QAction takes a QIcon and not a
// font character. The colour is fixed when the icon is made; refresh() makes new icons on each
// call.
QIcon eyeIcon(char16_t codepoint) {
  QPixmap pixmap(20, 20);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  drawMaterialIcon(p, QRectF(0, 0, 20, 20), codepoint, 20, QorColors::textSecondary());
  return QIcon(pixmap);
}

}  // namespace

ChangePasswordScreen::ChangePasswordScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("change-password-screen"));
  // The three edits exist before any layout work because passwordField() only dresses an edit it
  // is given, and refresh() later reads all three.
  current_ = new QLineEdit;
  next_ = new QLineEdit;
  confirm_ = new QLineEdit;

  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, QorSpace::s16, 0, QorSpace::s32);
  column->setSpacing(QorSpace::s16);
  QLabel* title = qorPlainLabel(QStringLiteral("CHANGE PASSWORD"), QorType::headingStyle(QorColors::textPrimary(), 800),
                                QStringLiteral("change-password-title"));
  QFont f = title->font();
  f.setLetterSpacing(QFont::AbsoluteSpacing, 2);
  title->setFont(f);
  column->addWidget(title);

  auto* fields = new QWidget;
  auto* form = new QVBoxLayout(fields);
  form->setContentsMargins(QorSpace::s16, QorSpace::s16, QorSpace::s16, QorSpace::s16);
  form->setSpacing(QorSpace::s12);
  form->addWidget(passwordField(current_, QStringLiteral("current-password-field"), QStringLiteral("Current password"),
                                true, &obscureCurrent_));
  form->addWidget(
      passwordField(next_, QStringLiteral("new-password-field"), QStringLiteral("New password"), true, &obscureNext_));
  // The confirm field gets no eye of its own and shares the new password's flag, so one press on
  // the new field's eye shows or hides both.
  form->addWidget(passwordField(confirm_, QStringLiteral("confirm-password-field"), QStringLiteral("Confirm new password"),
                                false, &obscureNext_));
  error_ = qorFlowLabel(QString(), QorType::captionStyle(QorColors::error()), QStringLiteral("change-password-error"));
  form->addWidget(error_);
  button_ = qorButton(QStringLiteral("Change password"), QStringLiteral("change-password-btn"), QorButtonKind::filled);
  button_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  spinner_ = new QorSpinner(22, QorColors::onPrimary());
  spinner_->setObjectName(QStringLiteral("change-password-spinner"));
  // The spinner sits in a layout inside the button, so it is centred where the caption was.
  // refresh() blanks the caption while saving so that the two don't overlap.
  auto* spinnerBox = new QHBoxLayout(button_);
  spinnerBox->setContentsMargins(0, 0, 0, 0);
  spinnerBox->addWidget(spinner_, 0, Qt::AlignCenter);
  connect(button_, &QPushButton::clicked, this, [this] {
    if (!saving_) startDetached(save(this));
  });
  // Return in the last field submits too. It doesn't pass through the button, so disabling the
  // button would not stop it; the saving_ test is what prevents a second save from here.
  connect(confirm_, &QLineEdit::returnPressed, this, [this] {
    if (!saving_) startDetached(save(this));
  });
  form->addWidget(button_);
  column->addWidget(new QorCard(fields));
  column->addWidget(qorFlowLabel(QStringLiteral("Forgot your current password? Sign out and use \"Forgot password?\" on "
                                                "the sign-in screen to reset it by email."),
                                 QorType::captionStyle(QorColors::textMuted()), QStringLiteral("change-password-forgot")));
  column->addStretch(1);

  fillWithScrollingPage(this, body);
  // Must come after all the widgets exist, since it dereferences each of them. It also gives the
  // eyes their first icons and hides the empty error line and the idle spinner.
  refresh();
}

// Returns a box that owns the caption and the edit through its layout. The obscured pointer must
// point at a member of this screen: the eye's handler keeps it and writes through it on later
// presses, and is disconnected when the screen goes.
QWidget* ChangePasswordScreen::passwordField(QLineEdit* edit, const QString& key, const QString& label, bool toggle,
                                             bool* obscured) {
  edit->setObjectName(key);
  edit->setAccessibleName(label);
  edit->setPlaceholderText(label);
  edit->setEchoMode(QLineEdit::Password);
  // No autofill, no prediction: the field holds a secret.
  edit->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                            Qt::ImhNoAutoUppercase);
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(QorSpace::s4);
  column->addWidget(qorPlainLabel(label, QorType::captionStyle(QorColors::textSecondary(), 600)));
  column->addWidget(edit);
  if (toggle) {
    // Added with an empty icon; refresh() picks the icon and text from the edit's echo mode.
    QAction* eye = edit->addAction(QIcon(), QLineEdit::TrailingPosition);
    eye->setObjectName(key + QStringLiteral("-toggle"));
    eye->setText(QStringLiteral("Show password"));
    connect(eye, &QAction::triggered, this, [this, obscured] {
      *obscured = !*obscured;
      refresh();
    });
  }
  return box;
}

// Derives the look of the form from the flags and the error text. It is cheap to repeat and
// changes no flag, so it can be called after any change of state.
void ChangePasswordScreen::refresh() {
  const auto mode = [](bool hidden) { return hidden ? QLineEdit::Password : QLineEdit::Normal; };
  current_->setEchoMode(mode(obscureCurrent_));
  next_->setEchoMode(mode(obscureNext_));
  confirm_->setEchoMode(mode(obscureNext_));
  for (QLineEdit* edit : {current_, next_}) {
    // The icon and text name what a press will do, not the present state: a hidden password offers
    // "Show password" with the open eye, a visible one offers "Hide password".
    const bool hidden = edit->echoMode() == QLineEdit::Password;
    for (QAction* a : edit->actions()) {
      a->setText(hidden ? QStringLiteral("Show password") : QStringLiteral("Hide password"));
      a->setIcon(eyeIcon(hidden ? kVisibility : kVisibilityOff));
    }
  }
  // An empty text hides the label, so clearing the error is enough to remove the line on the next
  // refresh.
  error_->setVisible(!error_->text().isEmpty());
  button_->setEnabled(!saving_);
  button_->setText(saving_ ? QString() : QStringLiteral("Change password"));
  spinner_->setVisible(saving_);
}

// Static with a QPointer rather than a plain member, because the page may be closed while a
// request is running. Up to the first co_await the screen is still there, so self is used without
// a test.
QCoro::Task<> ChangePasswordScreen::save(QPointer<ChangePasswordScreen> self) {
  const std::optional<backend::User> user = SupabaseService::currentUser();
  const std::optional<QString> email = user ? user->email : std::nullopt;
  // Copies are taken before the first wait, so typing during the request changes nothing that is
  // sent, and the requests need no widget.
  const QString current = self->current_->text();
  const QString next = self->next_->text();
  if (const std::optional<QString> refusal = changePasswordError(self->confirm_->text(), current, email, next)) {
    self->error_->setText(*refusal);
    self->refresh();
    co_return;
  }
  self->saving_ = true;
  self->error_->clear();
  self->refresh();
  try {
    // The order matters: a failed verify throws past update, so the password stays as it was. The
    // screen isn't tested between the two, so leaving the page after verify doesn't stop the
    // update.
    co_await passwordChangeApi().verify(*email, current);
    co_await passwordChangeApi().update(next);
    if (!self) co_return;
    QWidget* messenger = self->window();
    QorMomentLine::show(self, moment::passwordChanged, QStringLiteral("Password changed"), messenger);
    self->saving_ = false;
    if (routing::Router* router = routing::Router::of(self)) router->go(QStringLiteral("/settings"));
    co_return;
  } catch (...) {
    // The screen may have gone during either request, and then there is nowhere to show the error.
    // Otherwise the typed passwords stay in the fields for another try.
    if (!self) co_return;
    self->error_->setText(AuthErrorTranslator::translate(std::current_exception()));
  }
  // Reached only after a failure, since the success path returns above. The refresh shows the
  // error and enables the button again.
  self->saving_ = false;
  self->refresh();
}

}  // namespace qor
