/*
 * Asks for a name in a modal dialog, waits for the answer and turns it into one lookup request to
 * the backend. The dialog part only closes the modal, with the trimmed text or with no value; the
 * coroutine decides what either means. It suspends twice, once for the dialog and once for the
 * request, and the calling widget may be destroyed meanwhile, so it is reached through a guarded
 * pointer afterwards.
 */
#include "app/features/onboarding/services/zwift_lookup.h"

#include "app/core/errors/error_texts.h"
#include "app/core/zwift/zwift_data_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/auth/auth_api.h"
#include "lib/ui/layout/layout_builder.h"

#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace qor {

namespace {

QWidget* buildDialog(QorModal& modal, const QString& name) {
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("zwift-lookup-dialog"));
  auto* field =
      new GlassField(QStringLiteral("Your name on Zwift"), QStringLiteral("zwift-lookup-name"), {.maxLength = 80});
  field->setText(name);
  auto* cancel = authkit::button(QStringLiteral("Cancel"), QStringLiteral("zwift-lookup-cancel"), QorButtonKind::text);
  auto* ask = authkit::button(QStringLiteral("Look me up"), QStringLiteral("zwift-lookup-ask"));
  QPointer<QorModal> guard(&modal);
  // Shared by the button and Enter, so both hand over the same trimmed text. Once the modal is
  // gone the guard is null and a late signal does nothing.
  const auto answer = [guard, field] {
    if (guard) guard->close(QVariant(field->text().trimmed()));
  };
  QObject::connect(cancel, &QPushButton::clicked, content, [guard] {
    if (guard) guard->close();
  });
  QObject::connect(ask, &QPushButton::clicked, content, answer);
  QObject::connect(field, &GlassField::submitted, content, answer);
  using namespace ui;
  Column{padding(24),
         gap(16),
         authkit::title(QStringLiteral("Look me up on Zwift")),
         authkit::label(QStringLiteral("Type your name as it shows on Zwift. We look for riders with that name — it "
                                       "takes a few minutes, and we'll ask you on Home which one is you. Only you see "
                                       "what we find, and it is gone after a day."),
                        [] { return QorType::bodyStyle(QorColors::textSecondary()); }),
         field,
         Row{gap(8), Stretch{}, cancel, ask}}
      .into(content);
  authkit::focusOnArrival(field->edit());
  return content;
}

}  // namespace

QCoro::Task<bool> showZwiftLookupDialog(QWidget* context, QString name) {
  QPointer<QWidget> guard(context);
  // Named before the await: GCC 12 destroys a lambda written inside an
  // awaiting statement twice, with the name it holds.
  QorModal::Builder builder = [name](QorModal& modal) { return buildDialog(modal, name); };
  const std::optional<QString> asked = co_await showQorDialog<QString>(context, std::move(builder));
  // Cancel gives no value, and a name of spaces only, such as "  ", arrives trimmed to an empty
  // string; both stop before the request.
  if (!asked || asked->isEmpty()) co_return false;
  try {
    co_await ZwiftDataService::instance().requestLookup(*asked);
  } catch (const std::exception& e) {
    if (guard) showSnackBar(guard, friendlyErrorText(e));
    co_return false;
  }
  // Reached only when the request did not throw, so a failed try leaves no mark behind.
  markZwiftLookupAsked();
  if (guard) showSnackBar(guard, QStringLiteral("We're looking — we'll ask you on Home when we find you"));
  co_return true;
}

}  // namespace qor
