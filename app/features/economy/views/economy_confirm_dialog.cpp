#include "app/features/economy/views/economy_confirm_dialog.h"

#include "app/core/widgets/confirm_sheet.h"

namespace qor {

QCoro::Task<bool> economyConfirm(QWidget* context, QString title, QString body, QString confirmLabel,
                                 QString confirmKey, QorButtonKind kind, QorButtonTone tone, QString dialogKey) {
  const QString key = dialogKey.isEmpty() ? confirmKey + QStringLiteral("-dialog") : dialogKey;
  const QString cancelKey = (dialogKey.isEmpty() ? confirmKey : dialogKey) + QStringLiteral("-cancel");
  return confirmInDialog(
      context,
      {.dialogKey = key, .heading = title, .text = body, .yes = confirmLabel, .yesKey = confirmKey, .noKey = cancelKey},
      {.yesKind = kind, .yesTone = tone});
}

}  // namespace qor
