/*
 * Shows a two-button modal and turns its result into a plain bool. confirmEntryAction() passes a
 * builder to showQorDialog(), the buttons close the modal with a false or true QVariant, and
 * answerOf() reduces the optional answer to yes or no.
 */
#include "app/features/league_entry/views/entry_confirm_dialog.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/features/league_entry/views/entry_buttons.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPushButton>

namespace qor {

namespace {

QorStateText* text(const QString& value, const QFont& font, const QColor& color) {
  auto* t = new QorStateText;
  t->setText(value);
  t->setTextFont(font);
  t->setColor(color);
  t->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return t;
}

// The body parameter is not called `text`, since that would hide the helper used below.
QorModal::Builder dialogBuilder(QString title, QString body, QString cancelLabel, QString confirmLabel,
                                QString confirmKey) {
  // Captures by value, so the builder keeps its own strings and does not depend on this function's
  // parameters when it runs. A key of "remove-member-confirm" names the cancel button
  // "remove-member-confirm-cancel".
  return [=](QorModal& modal) -> QWidget* {
    auto* cancel = entryButton(cancelLabel, confirmKey + QStringLiteral("-cancel"), QorButtonKind::text);
    auto* confirm = entryButton(confirmLabel, confirmKey, QorButtonKind::filled);
    qorSetButtonTone(confirm, QorButtonTone::danger);
    QObject::connect(cancel, &QPushButton::clicked, &modal, [&modal] { modal.close(QVariant(false)); });
    QObject::connect(confirm, &QPushButton::clicked, &modal, [&modal] { modal.close(QVariant(true)); });
    auto* content = new QWidget;
    using namespace ui;
    Column{padding(24, 24, 24, 16), gap(12), text(title, QorType::font(18, 700), QorColors::textPrimary()),
           text(body, QorType::font(14), QorColors::textSecondary()), Row{gap(8), Stretch{}, cancel, confirm}}
        .into(content);
    return content;
  };
}

QCoro::Task<bool> answerOf(QCoro::Task<std::optional<bool>> answer) {
  const std::optional<bool> value = co_await std::move(answer);
  // No value means the dialog closed without an answer, which counts as a refusal.
  co_return value.value_or(false);
}

}  // namespace

QCoro::Task<bool> confirmEntryAction(QWidget* context, QString title, QString text, QString cancelLabel,
                                     QString confirmLabel, QString confirmKey) {
  return answerOf(showQorDialog<bool>(context, dialogBuilder(title, text, cancelLabel, confirmLabel, confirmKey)));
}

}  // namespace qor
