/*
 * Builds menu entries out of ordinary widgets wrapped in a QWidgetAction, and paints the box
 * behind them. The entry's widget handles its own mouse release and triggers the action, so
 * callers connect to the returned action as to a plain menu item. Entry colours are passed on as a
 * function rather than a fixed QColor.
 */
#include "app/core/widgets/qor_menu_entry.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QWidgetAction>

namespace qor {

namespace {

class MenuEntry : public QWidget {
 public:
  MenuEntry(const QString& key, const QString& icon, const QString& text, QorMenuColor color, QWidgetAction* action,
            QWidget* parent)
      : QWidget(parent), action_(action) {
    setObjectName(key);
    setFixedHeight(48);
    setMinimumWidth(180);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(12);
    if (!icon.isEmpty()) {
      constexpr int kIconSize = 18;
      auto* glyph = new QorStateText(this);
      glyph->setWordWrap(false);
      // Without the icon font the glyph stays empty but keeps its 22 px square, so labels still
      // line up.
      if (const auto font = materialIconFont(kIconSize, true)) {
        glyph->setTextFont(*font);
        glyph->setText(icon);
      }
      glyph->setAccessibleName(QString());  // the label names the entry
      glyph->setColor(color);
      glyph->setFixedSize(kIconSize + 4, kIconSize + 4);
      row->addWidget(glyph);
    }
    auto* label = new QorTextLine(text, this);
    label->setObjectName(key + QStringLiteral("-label"));
    label->setTextFont(QorType::font(14));
    label->setColor(color);
    row->addWidget(label, 1);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    // A release outside the entry does nothing, so a press can be cancelled by dragging off.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) action_->trigger();
  }

 private:
  QWidgetAction* action_;
};

}  // namespace

void QorSurfaceMenu::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QorColors::surface());
  p.setPen(QPen(QorColors::border(), 1));
  p.setBrush(Qt::NoBrush);
  // The half pixel inset puts the 1 px pen on whole pixels; on the bare rect, half the line would
  // fall outside.
  p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

QWidgetAction* addQorMenuEntry(QMenu* menu, const QString& key, const QString& text, QorMenuColor color,
                               const QString& icon) {
  auto* action = new QWidgetAction(menu);
  action->setObjectName(key);
  action->setText(text);
  // The entry needs the action's pointer, so the action is made first; it then takes ownership of
  // the widget.
  action->setDefaultWidget(new MenuEntry(key, icon, text, color, action, menu));
  menu->addAction(action);
  return action;
}

}  // namespace qor
