#pragma once

#include "app/core/theme/qor_button_style.h"

#include <QString>

#include <qcoro/qcorotask.h>

class QWidget;

namespace qor {

// The yes-or-no dialog of the economy steps, on the surface colour: the
// title, the body, a text button "Cancel" that answers false and the confirm
// button (view key `confirmKey`, of the given kind and tone) that answers
// true. Dismissing it answers false. The dialog's view key is `dialogKey`,
// or `confirmKey` + "-dialog" when none is given; "Cancel"'s is the given
// dialog key + "-cancel", else `confirmKey` + "-cancel".
QCoro::Task<bool> economyConfirm(QWidget* context, QString title, QString body, QString confirmLabel,
                                 QString confirmKey, QorButtonKind kind = QorButtonKind::filled,
                                 QorButtonTone tone = QorButtonTone::accent, QString dialogKey = {});

}  // namespace qor
