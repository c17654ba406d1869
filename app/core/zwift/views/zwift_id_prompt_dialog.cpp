#include "app/core/zwift/views/zwift_id_prompt_dialog.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/getting_in_texts.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace qor {

namespace {

const QString kUnlink = QStringLiteral("unlink");

QPushButton* button(const QString& text, const QString& key, QorButtonKind kind) {
  auto* b = new QPushButton(text);
  if (!key.isEmpty()) b->setObjectName(key);
  qorSetButtonKind(b, kind);
  b->setMinimumHeight(QorSize::tapTarget);
  return b;
}

QWidget* buildDialog(QorModal& modal, const ZwiftIdDialogOptions& options) {
  using namespace ui;
  auto* panel = new QWidget;
  panel->setObjectName(QStringLiteral("zwift-id-dialog"));
  auto* title = qorPlainLabel(options.title, QorType::headingStyle(QorColors::textPrimary()), QStringLiteral("zwift-id-title"));
  auto* note = qorPlainLabel(options.note.value_or(zwiftIdDialogNote()), QorType::bodyStyle(QorColors::textSecondary()),
                     QStringLiteral("zwift-id-note"));
  auto* consent = qorPlainLabel(options.consentText.value_or(QString()), QorTextStyle{QorType::font(11), QorColors::textMuted()},
                        QStringLiteral("zwift-consent-text"));
  consent->setVisible(options.consentText.has_value());
  auto* field = new QLineEdit(panel);
  field->setObjectName(QStringLiteral("zwift-id-field"));
  field->setPlaceholderText(QStringLiteral("e.g. 1234567"));
  field->setInputMethodHints(Qt::ImhDigitsOnly);
  if (options.current) field->setText(QString::number(*options.current));
  // Only digits go in; a paste keeps its digits rather than being refused.
  QObject::connect(field, &QLineEdit::textEdited, field, [field](const QString& text) {
    QString digits;
    for (const QChar c : text)
      if (c >= u'0' && c <= u'9') digits.append(c);
    if (digits != text) field->setText(digits);
  });
  auto* error = qorPlainLabel(QString(), QorType::captionStyle(QorColors::error()), QStringLiteral("zwift-id-error"));
  error->hide();
  auto* unlink = button(QStringLiteral("Unlink"), QStringLiteral("zwift-unlink-btn"), QorButtonKind::text);
  unlink->setVisible(options.allowUnlink);
  auto* cancel = button(QStringLiteral("Cancel"), QStringLiteral("zwift-cancel-btn"), QorButtonKind::text);
  auto* save = button(QStringLiteral("Save"), QStringLiteral("zwift-save-btn"), QorButtonKind::filled);
  QPointer<QorModal> owner(&modal);
  QObject::connect(cancel, &QPushButton::clicked, panel, [owner] {
    if (owner) owner->close();
  });
  QObject::connect(unlink, &QPushButton::clicked, panel, [owner] {
    if (owner) owner->close(QVariant(kUnlink));
  });
  const auto submit = [owner, field, error] {
    const QString text = field->text().trimmed();
    if (const std::optional<QString> problem = validateZwiftId(text)) {
      error->setText(*problem);
      error->show();
      return;
    }
    if (owner) owner->close(QVariant::fromValue<qint64>(text.toLongLong()));
  };
  QObject::connect(save, &QPushButton::clicked, panel, submit);
  QObject::connect(field, &QLineEdit::returnPressed, panel, submit);
  Column{padding(QorSpace::s24),
         gap(QorSpace::s12),
         title,
         note,
         consent,
         field,
         error,
         Row{gap(QorSpace::s8), Stretch{}, unlink, cancel, save}}
      .into(panel);
  panel->setMinimumWidth(320);
  panel->setFocusProxy(field);
  return panel;
}

}  // namespace

QString zwiftIdDialogNote() {
  return QStringLiteral(
      "Enter your Zwift Athlete ID (Zwift Companion → profile, or the number at the end of your ZwiftPower profile "
      "link). Your race results count once it is checked: we match it to your name on ZwiftPower, or an admin checks "
      "it. Earlier results are linked by an admin. Your Zwift ID is visible to everyone in the league.");
}

QCoro::Task<std::optional<ZwiftIdChoice>> showZwiftIdDialog(QWidget* context, ZwiftIdDialogOptions options) {
  QorModal::Builder builder = [options](QorModal& modal) { return buildDialog(modal, options); };
  const std::optional<QVariant> answer = co_await showQorDialog<QVariant>(context, std::move(builder));
  if (!answer) co_return std::nullopt;
  if (answer->typeId() == QMetaType::QString && answer->toString() == kUnlink) co_return ZwiftIdChoice{std::nullopt};
  bool ok = false;
  const qint64 id = answer->toLongLong(&ok);
  if (!ok) co_return std::nullopt;
  co_return ZwiftIdChoice{id};
}

}  // namespace qor
