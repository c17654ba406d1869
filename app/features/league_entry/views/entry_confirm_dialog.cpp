#include "app/features/league_entry/views/entry_confirm_dialog.h"

#include "app/core/widgets/confirm_sheet.h"

namespace qor {

QCoro::Task<bool> confirmEntryAction(QWidget* context, QString title, QString text, QString cancelLabel,
                                     QString confirmLabel, QString confirmKey) {
  return confirmInDialog(context,
                         {.heading = title,
                          .text = text,
                          .yes = confirmLabel,
                          .yesKey = confirmKey,
                          .no = cancelLabel,
                          .noKey = confirmKey + QStringLiteral("-cancel")},
                         {.yesTone = QorButtonTone::danger});
}

}  // namespace qor
