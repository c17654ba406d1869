#include "app/features/joining/views/rider_zwift_id_dialog.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/utils/getting_in_texts.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/features/joining/views/join_text.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/ui/layout/layout_builder.h"

#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace qor {

namespace {

constexpr auto kConsentVersion = "2026-10-16";

QWidget* buildDialog(QorModal& modal, std::optional<qint64> typed) {
  using namespace ui;
  auto* panel = new QWidget;
  auto* title = joinLabel(QStringLiteral("Link your Zwift ID"), QorType::headingStyle(), panel);
  auto* intro = joinLabel(QStringLiteral("Your Zwift ID is the number in your Zwift profile. The league uses it to "
                                         "match your race results to you, and reads your Zwift race data for that."),
                          QorType::bodyStyle(QorColors::textSecondary()), panel);
  auto* field = new QLineEdit(panel);
  field->setObjectName(QStringLiteral("rider-zwift-id-input"));
  field->setPlaceholderText(QStringLiteral("Zwift ID"));
  field->setInputMethodHints(Qt::ImhDigitsOnly);
  if (typed) field->setText(QString::number(*typed));
  auto* error = joinLabel(QString(), QorType::captionStyle(QorColors::error()), panel);
  error->setObjectName(QStringLiteral("rider-zwift-id-error"));
  error->hide();
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), panel);
  cancel->setObjectName(QStringLiteral("rider-zwift-id-cancel"));
  qorSetButtonKind(cancel, QorButtonKind::text);
  auto* link = new QPushButton(QStringLiteral("Link"), panel);
  link->setObjectName(QStringLiteral("rider-zwift-id-link"));
  qorSetButtonKind(link, QorButtonKind::filled);
  QPointer<QorModal> owner(&modal);
  QObject::connect(cancel, &QPushButton::clicked, panel, [owner] {
    if (owner) owner->close();
  });
  auto submit = [owner, field, error] {
    const QString text = field->text().trimmed();
    if (auto problem = validateZwiftId(text)) {
      error->setText(*problem);
      error->show();
      return;
    }
    if (owner) owner->close(QVariant::fromValue(text.toLongLong()));
  };
  QObject::connect(link, &QPushButton::clicked, panel, submit);
  QObject::connect(field, &QLineEdit::returnPressed, panel, submit);
  Column{padding(QorSpace::s24),
         gap(QorSpace::s12),
         title,
         intro,
         field,
         error,
         Row{gap(QorSpace::s8), Stretch{}, cancel, link}}
      .into(panel);
  panel->setMinimumWidth(320);
  field->setFocus();
  return panel;
}

}  // namespace

static QJsonObject consentParams() {
  return QJsonObject{{QStringLiteral("p_data_enabled"), QJsonValue::Null},
                     {QStringLiteral("p_share_power"), QJsonValue::Null},
                     {QStringLiteral("p_consent_version"), QString::fromLatin1(kConsentVersion)}};
}

QCoro::Task<> recordZwiftLinkConsent() {
  co_await SupabaseService::client().rpc(QStringLiteral("fn_set_zwift_data_prefs"), consentParams());
}

QCoro::Task<std::optional<RiderZwiftIdChoice>> showRiderZwiftIdDialog(QWidget* context, std::optional<qint64> typed) {
  QorModal::Builder builder = [typed](QorModal& modal) { return buildDialog(modal, typed); };
  const std::optional<qint64> id = co_await showQorDialog<qint64>(context, std::move(builder));
  if (!id) co_return std::nullopt;
  try {
    co_await recordZwiftLinkConsent();
  } catch (const std::exception& e) {
    qor::log("JoinScreen", QStringLiteral("Zwift data consent not recorded: ") + errorText(e));
  }
  co_return RiderZwiftIdChoice{id};
}

}  // namespace qor
