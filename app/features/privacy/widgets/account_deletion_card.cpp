/*
 * Shows one of three bodies: a spinner while the first read runs, the delete button when no
 * request is pending, or the erasure date with a way to keep the account. The coroutines change
 * the card's fields and then call rebuild, which creates the body anew from those fields, so no
 * widget is updated in place. They are static and take a guarded pointer, because the card can be
 * destroyed while they wait, and they test it again after each wait before touching a field.
 * Deleting runs through the confirmation dialog, the request and then a read of its time.
 */
#include "app/features/privacy/widgets/account_deletion_card.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/league_time.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_dialog_actions.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/features/privacy/services/account_deletion_service.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

const QString kCancelError =
    QStringLiteral("Could not cancel here. Contact Qorvane Dizuro support and they will cancel it for you.");

// A button that shows a small progress ring instead of its label while busy.
void showBusy(QPushButton* button, bool busy, const QColor& ring) {
  if (!busy) return;
  button->setText(QString());
  auto* box = new QHBoxLayout(button);
  box->setContentsMargins(0, 0, 0, 0);
  box->addWidget(new QorSpinner(18, ring), 0, Qt::AlignCenter);
}

// The confirmation: the request button is enabled only once the field holds DELETE.
QCoro::Task<bool> confirmDeletion(QWidget* context) {
  QorModal::Builder builder = [](QorModal& modal) -> QWidget* {
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("delete-account-dialog"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(QorSpace::s24, QorSpace::s24, QorSpace::s24, QorSpace::s24);
    column->setSpacing(QorSpace::s12);
    QorTextStyle titleStyle = QorType::bodyStyle(QorColors::textPrimary(), 800);
    titleStyle.font.setPixelSize(18);
    column->addWidget(qorPlainLabel(QStringLiteral("Delete your account?"), titleStyle));
    column->addWidget(
        qorFlowLabel(QStringLiteral("Your account will be erased 30 days from now. Type DELETE to confirm."),
                     QorType::bodyStyle(QorColors::textSecondary())));
    auto* field = new QLineEdit;
    field->setObjectName(QStringLiteral("delete-account-field"));
    field->setPlaceholderText(QStringLiteral("DELETE"));
    field->setAccessibleName(QStringLiteral("Type DELETE to confirm"));
    column->addWidget(field);
    QPushButton* cancel =
        qorButton(QStringLiteral("Cancel"), QStringLiteral("delete-account-dialog-cancel"), QorButtonKind::text);
    QPushButton* confirm = qorButton(QStringLiteral("Request deletion"), QStringLiteral("delete-account-confirm"),
                                     QorButtonKind::text, QorButtonTone::danger);
    confirm->setEnabled(false);
    // Runs on each edit, so deleting a letter from a complete DELETE disables the button again.
    QObject::connect(field, &QLineEdit::textChanged, confirm,
                     [confirm](const QString& text) { confirm->setEnabled(isDeletionConfirmation(text)); });
    // The click handlers may outlast the modal, so they hold it through a guarded pointer.
    QPointer<QorModal> layer(&modal);
    QObject::connect(cancel, &QPushButton::clicked, panel, [layer] {
      // The closing test keeps a second click, made while the dialog is going away, from closing
      // it twice with another answer.
      if (layer && !layer->isClosing()) layer->close(QVariant(false));
    });
    QObject::connect(confirm, &QPushButton::clicked, panel, [layer, field] {
      // Checks the text again at the click, so the answer true depends on what the field holds now
      // and not just on the button's enabled state.
      if (layer && !layer->isClosing() && isDeletionConfirmation(field->text())) layer->close(QVariant(true));
    });
    column->addWidget(new QorDialogActions({cancel, confirm}));
    panel->setFocusProxy(field);  // the dialog opens with the confirmation field focused
    return panel;
  };
  auto shown = showQorDialog<bool>(context, std::move(builder));
  const std::optional<bool> answer = co_await std::move(shown);
  // A dialog that ends without an answer counts as a refusal, so only an explicit confirmation
  // leads to a request.
  co_return answer.value_or(false);
}

}  // namespace

// Wires the card to the shared service. The constructor takes the operations as functions, so a
// card can also run on others without a backend.
AccountDeletionCard* AccountDeletionCard::live(QWidget* parent) {
  Operations ops;
  ops.fetchRequestedAt = [] { return AccountDeletionService::instance().fetchRequestedAt(); };
  ops.requestDeletion = [] { return AccountDeletionService::instance().requestDeletion(); };
  ops.cancelRequest = [] { return AccountDeletionService::instance().cancelRequest(); };
  return new AccountDeletionCard(std::move(ops), parent);
}

AccountDeletionCard::AccountDeletionCard(Operations operations, QWidget* parent)
    : QWidget(parent), ops_(std::move(operations)) {
  setObjectName(QStringLiteral("account-deletion-card"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(QorSpace::s16, QorSpace::s16, QorSpace::s16, QorSpace::s16);
  // Builds a first body before the read starts, so the card has content while it waits; fetchFirst
  // replaces it when the answer is in.
  rebuild();
  startDetached(fetchFirst(this));
}

void AccountDeletionCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QorColors::border(), 1));
  p.setBrush(QorColors::surface());
  // The half-pixel inset centres the one-pixel border on the pixel grid; drawn on the bare
  // rectangle, its outer half would be clipped.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

// A failed read is logged and leaves the time empty, so the card shows the same idle body as when
// no request is pending.
QCoro::Task<> AccountDeletionCard::fetchFirst(QPointer<AccountDeletionCard> self) {
  std::optional<QDateTime> at;
  try {
    auto fetch = self->ops_.fetchRequestedAt();
    at = co_await std::move(fetch);
  } catch (const std::exception& e) {
    log("AccountDeletion", QStringLiteral("fetch failed: %1").arg(errorText(e)));
  }
  if (!self) co_return;
  self->requestedAt_ = at;
  self->loading_ = false;
  self->rebuild();
}

QCoro::Task<> AccountDeletionCard::onDeletePressed(QPointer<AccountDeletionCard> self) {
  // Stops a second request while one is being sent. The flag is set only after the dialog is
  // confirmed, so cancelling the dialog leaves nothing to undo.
  if (!self || self->requesting_) co_return;
  const bool sure = co_await confirmDeletion(self);
  if (!sure || !self) co_return;
  self->requesting_ = true;
  // Clears the message of an earlier attempt before the rebuild, so the old error does not stand
  // beside the busy button.
  self->requestError_.reset();
  self->rebuild();
  try {
    auto request = self->ops_.requestDeletion();
    co_await std::move(request);
  } catch (...) {
    // Keeps the exception whole, because deletionRequestErrorMessage needs its code and message to
    // tell an ownership refusal from a general failure.
    const std::exception_ptr error = std::current_exception();
    if (!self) co_return;
    self->requestError_ = deletionRequestErrorMessage(error);
    self->requesting_ = false;
    self->rebuild();
    co_return;
  }
  // The backend took the request: a failed read of its time afterwards does
  // not undo that, so the card counts from now rather than offer the button
  // again.
  const QDateTime requested = clock().nowDateTime();
  std::optional<QDateTime> at;
  if (self) {
    try {
      auto fetch = self->ops_.fetchRequestedAt();
      at = co_await std::move(fetch);
    } catch (const std::exception& e) {
      log("AccountDeletion", QStringLiteral("fetch after the request failed: %1").arg(errorText(e)));
    }
  }
  if (!self) co_return;
  // Prefers the backend's time and falls back on the local one, both when the read failed and when
  // it succeeded without returning a time.
  self->requestedAt_ = at.value_or(requested);
  self->requesting_ = false;
  self->rebuild();
}

// Withdraws the pending request. On success the time is cleared without another read, which makes
// rebuild choose the idle body; on failure it stays, so the date and the button remain, with the
// error under them.
QCoro::Task<> AccountDeletionCard::cancel(QPointer<AccountDeletionCard> self) {
  if (!self || self->cancelling_) co_return;
  self->cancelling_ = true;
  self->cancelError_.reset();
  self->rebuild();
  try {
    auto withdraw = self->ops_.cancelRequest();
    co_await std::move(withdraw);
  } catch (const std::exception& e) {
    // The cause goes to the log, while the rider gets a fixed text that names another way to
    // cancel.
    log("AccountDeletion", QStringLiteral("cancel failed: %1").arg(errorText(e)));
    if (!self) co_return;
    self->cancelling_ = false;
    self->cancelError_ = kCancelError;
    self->rebuild();
    co_return;
  }
  if (!self) co_return;
  self->requestedAt_.reset();
  self->cancelling_ = false;
  self->rebuild();
}

// Needs the fields to be final before it is called, since the body is a snapshot of them. It can
// run any number of times, and the first call finds no old body to remove.
void AccountDeletionCard::rebuild() {
  if (body_) {
    layout_->removeWidget(body_);
    body_->hide();
    // Deletion has to wait for the event loop: cancel calls rebuild from within the click of a
    // button inside this body, and deleting at once would destroy the button while it is still
    // emitting. Hiding it first keeps the old body from showing beside the new one.
    body_->deleteLater();
  }
  if (loading_) {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto* ring = new QorSpinner(18);
    ring->setObjectName(QStringLiteral("account-deletion-loading"));
    row->addWidget(ring, 0, Qt::AlignCenter);
    body_ = box;
  } else {
    body_ = requestedAt_ ? requestedBody() : idleBody();
  }
  layout_->addWidget(body_);
}

// Reads requesting_ and requestError_, so the same body serves before, during and after a failed
// attempt.
QWidget* AccountDeletionCard::idleBody() {
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("account-deletion-idle"));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(QorSpace::s12);
  column->addWidget(
      qorFlowLabel(QStringLiteral("Permanently erase your account and personal data. After you request it "
                                  "there is a 30-day grace period, then the erasure runs automatically and "
                                  "cannot be undone."),
                   QorType::bodyStyle(QorColors::textSecondary())));
  QPushButton* button = qorButton(QStringLiteral("Delete account"), QStringLiteral("delete-account-btn"),
                                  QorButtonKind::outlined, QorButtonTone::danger);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  button->setMinimumHeight(44);
  // Disabled together with the ring, in addition to the guard in onDeletePressed, so the rider can
  // see that the request is on its way.
  button->setEnabled(!requesting_);
  showBusy(button, requesting_, QorColors::error());
  connect(button, &QPushButton::clicked, this, [this] { startDetached(onDeletePressed(this)); });
  column->addWidget(button);
  if (requestError_)
    column->addWidget(qorFlowLabel(*requestError_, QorType::captionStyle(QorColors::error()),
                                   QStringLiteral("account-deletion-error")));
  return box;
}

// Must be called only while requestedAt_ holds a value, because it is read without a test; rebuild
// makes that choice.
QWidget* AccountDeletionCard::requestedBody() {
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("account-deletion-requested"));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(QorSpace::s12);
  column->addWidget(
      qorPlainLabel(QStringLiteral("Deletion requested"), QorType::bodyStyle(QorColors::textPrimary(), 700)));
  // The 30 days are added first and the local day taken afterwards. A request on 1 January at
  // 23:30 UTC falls due on 31 January at 23:30 UTC, which a rider one hour ahead of UTC sees as 1
  // February.
  const QDate day = erasureDateFor(*requestedAt_).toLocalTime().date();
  column->addWidget(
      qorFlowLabel(QStringLiteral("Your account and personal data will be permanently erased on ") + ymd(day) +
                       QStringLiteral(". Changed your mind? You can keep your account until then."),
                   QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("account-deletion-date")));
  QPushButton* keep =
      qorButton(QStringLiteral("Keep my account"), QStringLiteral("account-deletion-cancel"), QorButtonKind::outlined);
  keep->setMinimumSize(44, 44);
  // While the withdrawal is being sent the button is disabled but keeps its label; a failure
  // enables it again through the next rebuild.
  keep->setEnabled(!cancelling_);
  connect(keep, &QPushButton::clicked, this, [this] { startDetached(cancel(this)); });
  column->addWidget(keep, 0, Qt::AlignLeft);
  if (cancelError_)
    column->addWidget(qorFlowLabel(*cancelError_, QorType::captionStyle(QorColors::error()),
                                   QStringLiteral("account-deletion-cancel-error")));
  return box;
}

}  // namespace qor
