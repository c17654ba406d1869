/*
 * Shows a list of entries as a popover modal of buttons and hands the picked one back to the
 * awaiting caller. The widget form only measures its anchor and forwards to the rectangle form,
 * which builds the buttons and waits on the modal's result. A click closes the modal with the
 * entry's index, and that value ends the wait.
 */
#include "app/features/roster/views/roster_popover_menu.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_sheet.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

QCoro::Task<std::optional<int>> showPopoverMenu(QWidget* anchor, QString menuKey, QList<PopoverMenuEntry> entries) {
  // The rectangle has no height and lies along the anchor's bottom edge, in window coordinates as
  // the other function expects.
  const QPoint at = anchor->mapTo(anchor->window(), QPoint(0, anchor->height()));
  return showPopoverMenuAt(anchor, QRect(at, QSize(anchor->width(), 0)), std::move(menuKey), std::move(entries));
}

QCoro::Task<std::optional<int>> showPopoverMenuAt(QWidget* context, QRect anchorInWindow, QString menuKey,
                                                  QList<PopoverMenuEntry> entries) {
  QorModal::Options options;
  options.kind = QorModal::Kind::popover;
  options.minWidth = 200;
  options.maxWidth = 280;
  options.anchor = anchorInWindow;
  QorModal* modal = QorModal::open(
      context,
      [menuKey, entries](QorModal& m) -> QWidget* {
        auto* menu = new QWidget;
        menu->setObjectName(menuKey);
        auto* col = new QVBoxLayout(menu);
        col->setContentsMargins(0, 4, 0, 4);
        col->setSpacing(0);
        QPointer<QorModal> layer(&m);
        for (int i = 0; i < entries.size(); ++i) {
          const PopoverMenuEntry& e = entries[i];
          auto* b = new QPushButton(e.label, menu);
          b->setObjectName(e.key);
          b->setAccessibleName(e.label);
          qorSetButtonKind(b, QorButtonKind::text);
          if (e.danger) qorSetButtonTone(b, QorButtonTone::danger);
          b->setMinimumHeight(48);
          b->setFont(QorType::font(14));
          if (e.icon)
            setMaterialButtonIcon(b, e.icon, 18, e.danger ? QorColors::error() : QorColors::textSecondary());
          // Each handler keeps its own copy of i, and the QPointer turns a click after the modal's
          // destruction into a no-op.
          QObject::connect(b, &QPushButton::clicked, menu, [layer, i] {
            if (layer) layer->close(QVariant(i));
          });
          col->addWidget(b);
        }
        return menu;
      },
      options);
  const std::optional<QVariant> chosen = co_await modal->result();
  // Index 0 is a real choice, so callers must test the optional and not the number in it.
  if (!chosen || !chosen->canConvert<int>()) co_return std::nullopt;
  co_return chosen->toInt();
}

}  // namespace qor
