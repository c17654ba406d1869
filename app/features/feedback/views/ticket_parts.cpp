/*
 * Turns the type and status keys of a ticket into display texts and colours, and builds a title
 * bar with its action buttons. The lookups are plain, case-sensitive comparisons without shared
 * state, and each has its own answer for an unknown key, so a new ticket type has to be added to
 * every type lookup.
 */
#include "app/features/feedback/views/ticket_parts.h"

#include "app/core/feedback/qor_icon_button.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_app_bar.h"
#include "app/core/widgets/qor_plain_label.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>

namespace qor {

QString ticketTypeChipLabel(const QString& type) {
  if (type == u"feature_request") return QStringLiteral("Feature Request");
  if (type == u"bug_report") return QStringLiteral("Bug Report");
  if (type == u"support_ticket") return QStringLiteral("Need Help");
  return {};
}

// An unknown type reads "Help" here, whereas ticketTypeChipLabel() gives an empty string for it.
QString ticketTypeBadge(const QString& type) {
  if (type == u"feature_request") return QStringLiteral("Feature");
  if (type == u"bug_report") return QStringLiteral("Bug");
  return QStringLiteral("Help");
}

QColor ticketTypeBadgeColor(const QString& type) {
  if (type == u"feature_request") return QorColors::accent();
  if (type == u"bug_report") return QorColors::error();
  return QorColors::primary();
}

QString ticketFormTitle(const QString& type) {
  if (type == u"feature_request") return QStringLiteral("Feature Request");
  if (type == u"bug_report") return QStringLiteral("Report a Bug");
  if (type == u"support_ticket") return QStringLiteral("Get Help");
  return QStringLiteral("Submit Feedback");
}

QString ticketStatusBadge(const QString& status) {
  // A copy, since replace() changes the string in place: "in_progress" becomes "IN PROGRESS".
  QString shown = status;
  return shown.replace(u'_', u' ').toUpper();
}

QColor ticketStatusColor(const QString& status) {
  if (status == u"open") return QorColors::warning();
  if (status == u"in_progress") return QorColors::primary();
  if (status == u"resolved") return QorColors::success();
  return QorColors::textMuted();
}

QWidget* ticketTitleBar(const QString& title, const QString& titleKey, std::vector<TicketBarAction> actions,
                        QLabel** titleLabel) {
  using namespace ui;
  QLabel* label = qorPlainLabel(title, QorType::headingStyle(), titleKey);
  label->setWordWrap(false);
  // The ignored width lets the growing label shrink below its text, so a long title does not push
  // the action buttons out of the bar.
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  if (titleLabel) *titleLabel = label;
  std::vector<Item> row{gap(QorSpace::s8), align(grow(label), Qt::AlignVCenter)};
  for (TicketBarAction& action : actions) {
    auto* button = new QorIconButton(action.icon, 22, QorColors::textPrimary(), action.tooltip);
    button->setObjectName(action.key);
    // The button is also the context object, so the connection ends with it.
    QObject::connect(button, &QAbstractButton::clicked, button, std::move(action.onPressed));
    row.push_back(button);
  }
  return new QorAppBar(Row{std::move(row)}.widget());
}

}  // namespace qor
