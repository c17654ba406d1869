/*
 * Builds the suspension dialog's panel and shows it, holding the awaiting caller until the dialog
 * ends. The builder receives the modal that will carry the panel, and the OK button closes that
 * modal, which in turn lets the coroutine finish.
 */
#include "app/features/auth/views/suspended_notice.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_dialog_actions.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace qor {

QString suspendedNoticeTitle() { return QStringLiteral("Your account is suspended"); }

QString suspendedNoticeText() {
  return QStringLiteral(
      "A league admin suspended this account. You can sign in and look around, but you can't race, sign contracts, "
      "join a team or finish setting up until the suspension is lifted. If you think this is a mistake, write to the "
      "league's support.");
}

QCoro::Task<> showSuspendedNotice(QWidget* context) {
  QorModal::Builder builder = [](QorModal& modal) -> QWidget* {
    using namespace ui;
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("auth-suspended-dialog"));
    QLabel* heading = qorFlowLabel(suspendedNoticeTitle(), QorType::headingStyle(QorColors::textPrimary()),
                                   QStringLiteral("auth-suspended-title"));
    QLabel* text = qorFlowLabel(suspendedNoticeText(), QorType::bodyStyle(QorColors::textSecondary()),
                                QStringLiteral("auth-suspended-text"));
    QPushButton* ok = qorButton(QStringLiteral("OK"), QStringLiteral("auth-suspended-ok"), QorButtonKind::filled);
    // The click handler outlives this builder call, so it keeps a guarded pointer that turns null
    // once the modal is destroyed. With the panel as context object, the connection also goes when
    // the panel does.
    QPointer<QorModal> owner(&modal);
    QObject::connect(ok, &QPushButton::clicked, panel, [owner] {
      if (owner) owner->close(QVariant(true));
    });
    Column{padding(QorSpace::s24), gap(QorSpace::s12), heading, text, new QorDialogActions({ok})}.into(panel);
    // The panel stays between 320 and 480 wide, so the long text cannot stretch it across a wide
    // window.
    panel->setMinimumWidth(320);
    panel->setMaximumWidth(480);
    return panel;
  };
  // Named before the await (a capturing lambda made inside an awaiting
  // statement is mishandled by GCC 12).
  auto shown = showQorDialog<bool>(context, std::move(builder), false);
  // The bool result is dropped: callers learn only that the notice is over.
  co_await std::move(shown);
}

}  // namespace qor
