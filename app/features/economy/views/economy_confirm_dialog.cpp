/*
 * Shows a modal question and turns its outcome into a plain bool. economyConfirm() hands the
 * dialog helper a function that builds the panel; the two buttons close the modal with false or
 * true, and answerOf() waits for that result and maps a missing one to false. Callers therefore
 * need to handle just one yes and one no.
 */
#include "app/features/economy/views/economy_confirm_dialog.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_dialog_actions.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/features/economy/views/economy_text.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPushButton>

namespace qor {

namespace {

QWidget* confirmDialog(QorModal& modal, const QString& title, const QString& body, const QString& confirmLabel,
                       const QString& confirmKey, QorButtonKind kind, QorButtonTone tone, const QString& dialogKey) {
  using namespace ui;
  auto* panel = new QWidget;
  panel->setObjectName(dialogKey.isEmpty() ? confirmKey + QStringLiteral("-dialog") : dialogKey);
  // For a confirm key "x" alone, the panel is "x-dialog" and the cancel button "x-cancel"; with a
  // dialog key "d" they are "d" and "d-cancel".
  const QString cancelKey = (dialogKey.isEmpty() ? confirmKey : dialogKey) + QStringLiteral("-cancel");
  auto* cancel = economyButton(QStringLiteral("Cancel"), cancelKey, QorButtonKind::text);
  auto* confirm = economyButton(confirmLabel, confirmKey, kind, tone);
  // The modal is the connection's context object, so the handlers, which hold a reference to it,
  // are disconnected when it is destroyed.
  QObject::connect(cancel, &QPushButton::clicked, &modal, [&modal] { modal.close(QVariant(false)); });
  QObject::connect(confirm, &QPushButton::clicked, &modal, [&modal] { modal.close(QVariant(true)); });
  Column{padding(QorSpace::s24), gap(QorSpace::s12),
         economyParagraph(title, QorType::headingStyle().font, &QorColors::textPrimary),
         economyParagraph(body, QorType::bodyStyle().font, &QorColors::textSecondary),
         new QorDialogActions({cancel, confirm})}
      .into(panel);
  panel->setMaximumWidth(480);
  return panel;
}

// Takes the task by value, so the coroutine owns it for as long as it waits.
QCoro::Task<bool> answerOf(QCoro::Task<std::optional<bool>> answer) {
  const std::optional<bool> value = co_await std::move(answer);
  co_return value.value_or(false);
}

}  // namespace

QCoro::Task<bool> economyConfirm(QWidget* context, QString title, QString body, QString confirmLabel,
                                 QString confirmKey, QorButtonKind kind, QorButtonTone tone, QString dialogKey) {
  // The builder captures copies of the texts and keys, so it does not depend on this function's
  // arguments still being there when it runs.
  return answerOf(showQorDialog<bool>(context, [=](QorModal& modal) {
    return confirmDialog(modal, title, body, confirmLabel, confirmKey, kind, tone, dialogKey);
  }));
}

}  // namespace qor
