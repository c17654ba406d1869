/*
 * Asks for the reason to pick a rider who cannot race and hands it back to the awaiting caller.
 * The dialog is built inside a callback that receives the modal; closing the modal with a value
 * delivers the reason, closing it without one means no pick.
 */
#include "app/features/stage_lineups/views/override_dialog.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/features/stage_lineups/views/lineup_texts.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLineEdit>
#include <QPushButton>

namespace qor {

// The phrase follows the effective availability, while the quoted note comes from the availability
// record, if there is one. An injured rider with the note "knee" gives: <name> is marked injured
// by the team: "knee".
QString overrideDialogText(const LineupRider& rider) {
  QString phrase = QStringLiteral("is not available");
  switch (rider.effective()) {
    case StageAvailability::no: phrase = QStringLiteral("said they cannot race this stage"); break;
    case StageAvailability::injured: phrase = QStringLiteral("is marked injured by the team"); break;
    case StageAvailability::unavailable: phrase = QStringLiteral("is marked unavailable by the team"); break;
    default: break;
  }
  QString text = rider.name + QLatin1Char(' ') + phrase;
  if (rider.availability && rider.availability->note)
    text += QStringLiteral(": \"") + *rider.availability->note + QStringLiteral("\".");
  else
    text += QLatin1Char('.');
  return text + QStringLiteral(" The reason stays inside the team.");
}

QCoro::Task<std::optional<QString>> showOverrideDialog(QWidget* context, LineupRider rider,
                                                       std::optional<QString> initial) {
  // The rider and the initial reason are captured by copy, so the callback does not depend on the
  // caller's objects.
  return showQorDialog<QString>(context, [rider, initial](QorModal& modal) -> QWidget* {
    auto* dialog = new QWidget;
    dialog->setObjectName(QStringLiteral("override-dialog"));
    dialog->setMinimumWidth(340);
    dialog->setMaximumWidth(480);
    auto* field = new QLineEdit(initial.value_or(QString()));
    field->setObjectName(QStringLiteral("override-reason"));
    field->setPlaceholderText(QStringLiteral("Reason (required)"));
    field->setAccessibleName(QStringLiteral("Reason (required)"));
    // Also cuts a longer initial reason: 300 characters filled in above become 280.
    field->setMaxLength(280);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("override-cancel"));
    auto* confirm = new QPushButton(QStringLiteral("Pick anyway"));
    confirm->setObjectName(QStringLiteral("override-confirm"));
    auto sync = [field, confirm] { confirm->setEnabled(!field->text().trimmed().isEmpty()); };
    // Called once by hand because the initial text was set before the signal was connected;
    // without it an empty field would start with the button enabled.
    sync();
    QObject::connect(field, &QLineEdit::textChanged, dialog, sync);
    QObject::connect(cancel, &QPushButton::clicked, dialog, [&modal] { modal.close(); });
    QObject::connect(confirm, &QPushButton::clicked, dialog, [&modal, field] {
      const QString reason = field->text().trimmed();
      // Tests the trimmed text again, so a reason of spaces alone is never returned, whatever the
      // button's state.
      if (!reason.isEmpty()) modal.close(QVariant(reason));
    });
    using namespace ui;
    Column{padding(QorSpace::s24), gap(QorSpace::s12),
           lineupText(QStringLiteral("Pick ") + rider.name + QStringLiteral(" anyway?"), QorType::headingStyle().font,
                      &QorColors::textPrimary),
           lineupText(overrideDialogText(rider), QorType::font(13), &QorColors::textSecondary), field,
           Row{gap(QorSpace::s8), Stretch{}, cancel, confirm}}
        .into(dialog);
    dialog->setFocusProxy(field);
    return dialog;
  });
}

}  // namespace qor
