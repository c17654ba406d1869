/*
 * Asks for confirmation before a rider is blocked and then writes the block. confirmAndBlockRider
 * checks the viewer, awaits the dialog and calls the writer only after a clear yes. The dialog's
 * buttons close the modal with true or false, and that value is what the awaiting coroutine gets.
 */
#include "app/core/moderation/block_rider_dialog.h"

#include "app/core/moderation/report_route.h"
#include "app/core/moderation/rider_block_writer.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_state_text.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPointer>
#include <QPushButton>

namespace qor {

namespace {

constexpr int kDialogWidth = 400;

// `color` is a function, such as &QorColors::textPrimary, and is handed to the label uncalled.
QorStateText* paragraph(const QString& text, const QFont& font, QColor (*color)(), QWidget* parent) {
  auto* label = new QorStateText(parent);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setTextFont(font);
  label->setColor(color);
  label->setText(text);
  return label;
}

}  // namespace

// Never returns an empty text: "  Ana " gives "Ana" and "   " gives "this rider". The snack bar in
// ReportBlockMenu relies on this when it changes the first letter.
QString blockDisplayName(const std::optional<QString>& name) {
  const QString trimmed = name.value_or(QString()).trimmed();
  return trimmed.isEmpty() ? QStringLiteral("this rider") : trimmed;
}

// Puts `name` into the title as given; confirmAndBlockRider passes it through blockDisplayName
// first.
BlockRiderDialog::BlockRiderDialog(QorModal& modal, const QString& name) {
  setObjectName(QStringLiteral("block-dialog"));
  auto* title =
      paragraph(QStringLiteral("Block ") + name + u'?', QorType::font(18, 700), &QorColors::textPrimary, this);
  title->setObjectName(QStringLiteral("block-dialog-title"));
  auto* text = paragraph(QStringLiteral("They won't be able to DM you, apply to your team, or see private content. "
                                        "You can unblock them from their profile in the Peloton at any time."),
                         QorType::font(14), &QorColors::textSecondary, this);
  text->setObjectName(QStringLiteral("block-dialog-text"));
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("block-dialog-cancel"));
  qorSetButtonKind(cancel, QorButtonKind::text);
  cancel->setMinimumSize(64, 44);
  auto* block = new QPushButton(QStringLiteral("Block"), this);
  block->setObjectName(QStringLiteral("block-dialog-block"));
  qorSetButtonKind(block, QorButtonKind::text);
  qorSetButtonTone(block, QorButtonTone::danger);
  block->setMinimumSize(80, 44);
  using namespace ui;
  Column{padding(QorSpace::s24, QorSpace::s24, QorSpace::s24, QorSpace::s16), gap(QorSpace::s12), title, text,
         Row{gap(QorSpace::s8), Stretch{}, cancel, block}}
      .into(this);
  // The pointer turns null when the modal is destroyed, so a late click does nothing instead of
  // reaching a dead object.
  QPointer<QorModal> owner(&modal);
  connect(cancel, &QPushButton::clicked, this, [owner] {
    if (owner) owner->close(false);
  });
  connect(block, &QPushButton::clicked, this, [owner] {
    if (owner) owner->close(true);
  });
}

// The width is fixed and the height follows from how the texts wrap at 400 px, so a long name
// makes the dialog taller.
QSize BlockRiderDialog::sizeHint() const {
  return QSize(kDialogWidth, heightForWidth(kDialogWidth));
}

QCoro::Task<bool> BlockRiderDialog::ask(QWidget* context, QString name) {
  // The name is captured by value, so the builder does not depend on the life of this coroutine's
  // parameter.
  QorModal::Builder builder = [name](QorModal& modal) { return new BlockRiderDialog(modal, name); };
  // No answer, as when the dialog is dismissed, counts as false.
  const std::optional<bool> answer = co_await showQorDialog<bool>(context, std::move(builder));
  co_return answer.value_or(false);
}

// The parameters are taken by value because the coroutine still needs riderId after it has been
// suspended for the dialog.
QCoro::Task<bool> confirmAndBlockRider(QWidget* context, std::optional<QString> name, QString riderId) {
  const auto viewer = moderationViewerId();
  // These checks run before the dialog opens, so nobody is asked about a block that could not be
  // written.
  if (!viewer || *viewer == riderId || !context) co_return false;
  const bool confirmed = co_await BlockRiderDialog::ask(context, blockDisplayName(name));
  if (!confirmed) co_return false;
  // The result is the writer's, so true means the block was written and not merely confirmed.
  co_return co_await writeRiderBlock(riderId);
}

}  // namespace qor
