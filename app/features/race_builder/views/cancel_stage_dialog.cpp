/*
 * The dialog collects the reason for cancelling a stage and hands it back as text; it does not
 * cancel the stage itself. show() opens it in a modal and waits, the confirm button closes that
 * modal with the trimmed reason, and the keep button closes it without a value. A blank reason is
 * stopped at the button, in the click handler and again in show(), so a caller that gets a string
 * has a non-empty, trimmed one.
 */
#include "app/features/race_builder/views/cancel_stage_dialog.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_dialog_actions.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/features/race_builder/views/builder_view_parts.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace qor {

CancelStageDialog::CancelStageDialog(QorModal& modal, BuilderStage stage) {
  using namespace ui;
  setObjectName(QStringLiteral("cancel-stage-dialog"));
  setMinimumWidth(320);
  setMaximumWidth(480);
  auto* title = builderview::text(QStringLiteral("Cancel stage ") + QString::number(stage.stageNumber), 18, 800,
                                  &QorColors::textPrimary, QStringLiteral("cancel-stage-title"));
  auto* text = builderview::text(
      QStringLiteral("\"") + stage.name +
          QStringLiteral("\" will not be raced. Its league races without entries are deleted and its Discord event is "
                         "removed; the stage tick then closes it without results. This cannot be undone."),
      14, 400, &QorColors::textSecondary, QStringLiteral("cancel-stage-text"));
  auto* note = builderview::text(QStringLiteral("The reason is shown to riders and posted on Discord."), 14, 700,
                                 &QorColors::textPrimary, QStringLiteral("cancel-reason-public"));
  reason_ = new QLineEdit;
  reason_->setObjectName(QStringLiteral("cancel-reason"));
  reason_->setPlaceholderText(QStringLiteral("Reason (required, shown to riders)"));
  // QLineEdit counts UTF-16 units, and many emoji take two, so twice the limit leaves room for
  // kCancelReasonMaxChars of them. Plain text can therefore run past the limit here, and nothing
  // in this dialog shortens it.
  reason_->setMaxLength(kCancelReasonMaxChars * 2);
  auto* keep = qorButton(QStringLiteral("Keep stage"), QStringLiteral("cancel-keep"), QorButtonKind::text);
  confirm_ = qorButton(QStringLiteral("Cancel stage"), QStringLiteral("cancel-confirm"), QorButtonKind::filled,
                       QorButtonTone::danger);
  QPointer<QorModal> layer(&modal);
  connect(keep, &QPushButton::clicked, this, [layer] {
    if (layer && !layer->isClosing()) layer->close();
  });
  connect(confirm_, &QPushButton::clicked, this, [this, layer] {
    // The text is read at click time and checked again, so closing with a value does not depend on
    // the button's enabled state alone.
    const QString reason = reason_->text().trimmed();
    if (reason.isEmpty() || !layer || layer->isClosing()) return;
    layer->close(QVariant(reason));
  });
  // Whitespace does not count: three spaces leave the button disabled, while " ice " enables it
  // and is later returned as "ice".
  connect(reason_, &QLineEdit::textChanged, this,
          [this](const QString& t) { confirm_->setEnabled(!t.trimmed().isEmpty()); });
  // textChanged fires only on a change, so the button needs its disabled state set here for the
  // field that starts empty.
  confirm_->setEnabled(false);
  Column{padding(QorSpace::s24),
         gap(QorSpace::s12),
         title,
         text,
         note,
         builderview::text(QStringLiteral("Reason (required, shown to riders)"), 13, 600, &QorColors::textSecondary),
         reason_,
         Space{QorSpace::s4},
         new QorDialogActions({keep, confirm_})}
      .into(this);
  // Giving focus to the dialog puts the cursor in the reason field.
  setFocusProxy(reason_);
}

CancelStageDialog::~CancelStageDialog() = default;

// None covers both keeping the stage and dismissing the dialog, and callers must then leave the
// stage as it is. The stage is copied into the builder, so the dialog does not refer back to the
// caller's object.
QCoro::Task<std::optional<QString>> CancelStageDialog::show(QWidget* context, BuilderStage stage) {
  QorModal::Builder builder = [stage](QorModal& modal) -> QWidget* { return new CancelStageDialog(modal, stage); };
  auto shown = showQorDialog<QString>(context, std::move(builder));
  const std::optional<QString> reason = co_await std::move(shown);
  if (!reason || reason->trimmed().isEmpty()) co_return std::nullopt;
  co_return reason->trimmed();
}

}  // namespace qor
