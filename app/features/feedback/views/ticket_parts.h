#pragma once

#include <QColor>
#include <QString>

#include <functional>
#include <vector>

class QLabel;
class QWidget;

namespace qor {

// The rider's names for the ticket types: the chip of the form, the badge
// of a card and the form's title ("Submit Feedback" for a type outside the three).
QString ticketTypeChipLabel(const QString& type);
QString ticketTypeBadge(const QString& type);
QColor ticketTypeBadgeColor(const QString& type);
QString ticketFormTitle(const QString& type);
// A card's status badge: the key in capitals with blanks for "_", in its colour.
QString ticketStatusBadge(const QString& status);
QColor ticketStatusColor(const QString& status);

// A screen's top bar: the title (view key `titleKey`) and its actions.
struct TicketBarAction {
  char16_t icon = 0;
  QString tooltip;
  QString key;
  std::function<void()> onPressed;
};
QWidget* ticketTitleBar(const QString& title, const QString& titleKey, std::vector<TicketBarAction> actions,
                        QLabel** titleLabel = nullptr);

}  // namespace qor
