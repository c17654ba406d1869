/*
 * Builds and opens the context menu of one mail row. Each entry's text and effect are fixed from
 * the row's state when the menu opens, and a chosen entry closes the menu before its action runs.
 * The call returns as soon as the menu is up, so the actions run later.
 */
#include "app/features/mail/views/mail_row_menu.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/qor_menu_entry.h"

#include <QPointer>
#include <QWidgetAction>

namespace qor {

void popUpMailRowMenu(QWidget* parent, const MailListItem& row, const QPoint& globalPos, MailRowMenuActions actions) {
  auto* menu = new QorSurfaceMenu(parent);
  menu->setObjectName(QStringLiteral("mail-row-menu"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  // The menu deletes itself on closing, so the handlers hold a guarded pointer that turns null
  // then.
  QPointer<QMenu> shown(menu);
  const auto add = [&](const QString& text, const QString& key, std::function<void()> run,
                       QorMenuColor color = &QorColors::textPrimary) {
    QWidgetAction* a = addQorMenuEntry(menu, key, text, color);
    // With parent as the context object, the connection ends when parent is destroyed and the
    // action no longer runs.
    QObject::connect(a, &QAction::triggered, parent, [shown, run = std::move(run)] {
      if (shown) shown->close();
      run();
    });
  };
  const auto set = actions.set;
  // Each entry names just the one flag it changes. The state is copied, since row may not outlive
  // this call.
  add(row.starred ? QStringLiteral("Unpin") : QStringLiteral("Pin"), QStringLiteral("mail-menu-pin"),
      [set, starred = row.starred] { set({.starred = !starred}); });
  add(row.archived ? QStringLiteral("Move to Inbox") : QStringLiteral("Archive"), QStringLiteral("mail-menu-archive"),
      [set, archived = row.archived] { set({.archived = !archived}); });
  // No negation here, unlike the others: the flag is read while the row holds unread, so an unread
  // row sends read = true.
  add(row.unread ? QStringLiteral("Mark read") : QStringLiteral("Mark unread"), QStringLiteral("mail-menu-read"),
      [set, unread = row.unread] { set({.read = unread}); });
  add(row.muted ? QStringLiteral("Unmute") : QStringLiteral("Mute"), QStringLiteral("mail-menu-mute"),
      [set, muted = row.muted] { set({.muted = !muted}); });
  add(QStringLiteral("Labels…"), QStringLiteral("mail-menu-label"), actions.label);
  add(QStringLiteral("Select"), QStringLiteral("mail-menu-select"), actions.select);
  add(QStringLiteral("Delete from my inbox"), QStringLiteral("mail-menu-hide"), actions.hide, &QorColors::error);
  // popup(), not exec(): no nested event loop.
  menu->popup(globalPos);
}

}  // namespace qor
