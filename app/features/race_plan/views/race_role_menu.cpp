/*
 * Builds a button that pops up a list of race roles and hands the pick to a callback. The
 * constructor fills the popup once, with one widget-backed action per choice, and mouse and
 * keyboard input on the button both end in the same open step. A click inside a row triggers that
 * row's action, whose handler closes the popup and passes on the role decoded from the action's
 * data. The held role is never reassigned here, so a pick leaves the button's label as it was.
 * Measuring and painting the button are static and take the role as an argument, so they need no
 * instance.
 */
#include "app/features/race_plan/views/race_role_menu.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWidgetAction>

namespace qor {

namespace {

constexpr int kItemHeight = 48;
constexpr int kMinTap = 44;

// The menu's box: the surface with a hairline border, read from the active palette.
class RoleMenuBox : public QMenu {
 public:
  using QMenu::QMenu;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QorColors::surface());
    p.setPen(QPen(QorColors::border(), 1));
    // The half-pixel inset centres the 1 px pen on the outermost pixels, so no side of the border
    // is clipped or smeared.
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
  }
};

// One 48-high item that paints its label and triggers its action on a click.
class RoleItem : public QWidget {
 public:
  RoleItem(QString text, bool current, QWidgetAction* action, QWidget* parent)
      : QWidget(parent), text_(std::move(text)), current_(current), action_(action) {
    setFixedHeight(kItemHeight);
    setMinimumWidth(180);
    // Makes Qt repaint the row when the pointer enters or leaves; the tint drawn from underMouse()
    // would otherwise go stale.
    setAttribute(Qt::WA_Hover);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (underMouse()) {
      QColor hover = QorColors::overlay();
      hover.setAlphaF(0.06f);
      p.fillRect(rect(), hover);
    }
    if (current_) {
      QColor fill = QorColors::primary();
      fill.setAlphaF(0.10f);
      p.fillRect(rect(), fill);
    }
    p.setFont(QorType::font(14, current_ ? 700 : 400));
    p.setPen(QorColors::textPrimary());
    p.drawText(rect().adjusted(QorSpace::s16, 0, -QorSpace::s16, 0), Qt::AlignLeft | Qt::AlignVCenter, text_);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    // Releasing outside the row does nothing, so a press can be cancelled by dragging off it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) action_->trigger();
  }

 private:
  QString text_;
  bool current_;
  QWidgetAction* action_;
};

}  // namespace

RaceRoleMenu::RaceRoleMenu(std::optional<RaceRole> role, OnChanged onChanged, QList<RaceRole> roles, QWidget* parent)
    : QWidget(parent), role_(role), onChanged_(std::move(onChanged)), menu_(new RoleMenuBox(this)) {
  setObjectName(QStringLiteral("race-role-menu"));
  setToolTip(QStringLiteral("Race role"));
  setAccessibleName(QStringLiteral("Race role: ") + shownText());
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setMinimumSize(std::max(kMinTap, sizeHint().width()), kMinTap);
  menu_->setObjectName(QStringLiteral("race-role-menu-list"));
  const auto add = [this](const QString& key, const QString& label, std::optional<RaceRole> value) {
    auto* action = new QWidgetAction(menu_);
    action->setObjectName(QStringLiteral("race-role-menu-") + key);
    action->setText(label);
    action->setData(value ? raceRoleKey(*value) : QString());
    // Two empty optionals compare equal, so "No role" is the highlighted row when no role is set.
    action->setDefaultWidget(new RoleItem(label, value == role_, action, menu_));
    // The row triggers the action itself, outside the menu's own mouse handling, so the popup is
    // closed here, and before the callback runs.
    connect(action, &QAction::triggered, this, [this, action] {
      menu_->close();
      // The item's value is the stored key; "" (No role) parses to none.
      if (onChanged_) onChanged_(raceRoleFromName(action->data().toString()));
    });
    menu_->addAction(action);
  };
  add(QStringLiteral("none"), QStringLiteral("No role"), std::nullopt);
  for (RaceRole r : roles) add(raceRoleKey(r), raceRoleLabel(r), r);
}

namespace {
QString buttonText(std::optional<RaceRole> role) { return role ? raceRoleLabel(*role) : QStringLiteral("Role"); }
}  // namespace

QString RaceRoleMenu::shownText() const { return buttonText(role_); }

QSize RaceRoleMenu::buttonSize(std::optional<RaceRole> role) {
  // Measured in bold even for the muted "Role", which is drawn lighter. The 20 is the room
  // paintButton keeps for the arrow: a 60 px label needs 60 + 20 + 4 plus both side insets.
  const QFontMetrics metrics(QorType::font(14, 700));
  // A few pixels to spare: the label is never cut where the device measures it a little wider.
  return {std::max(kMinTap, metrics.horizontalAdvance(buttonText(role)) + QorSpace::s8 * 2 + 20 + 4), kMinTap};
}

QSize RaceRoleMenu::sizeHint() const { return buttonSize(role_); }

void RaceRoleMenu::open() {
  // The popup's top left corner goes just under the button's bottom left; popup() returns without
  // waiting for a choice.
  menu_->popup(mapToGlobal(QPoint(0, height())));
}

void RaceRoleMenu::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) open();
}

void RaceRoleMenu::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    open();
    return;
  }
  QWidget::keyPressEvent(event);
}

void RaceRoleMenu::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintButton(p, rect(), role_, hasFocus());
}

// Saves and restores the painter, so a view drawing many rows with one painter keeps its own font,
// pen and brush.
void RaceRoleMenu::paintButton(QPainter& p, const QRect& rect, std::optional<RaceRole> role, bool focused) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const QRect inner = rect.adjusted(QorSpace::s8, 0, -QorSpace::s8, 0);
  p.setFont(role ? QorType::font(14, 700) : QorType::font(14));
  p.setPen(role ? QorColors::textPrimary() : QorColors::textMuted());
  p.drawText(inner.adjusted(0, 0, -20, 0), Qt::AlignLeft | Qt::AlignVCenter,
             p.fontMetrics().elidedText(buttonText(role), Qt::ElideRight, inner.width() - 20));
  // The drop-down arrow: a small muted chevron at the end.
  const QPointF c(inner.right() - 6, rect.top() + rect.height() / 2.0);
  p.setPen(QPen(QorColors::textMuted(), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPolyline(QPolygonF{{c.x() - 4, c.y() - 2}, {c.x(), c.y() + 2}, {c.x() + 4, c.y() - 2}});
  if (focused) {
    p.setPen(QPen(QorColors::primary(), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect).adjusted(1, 1, -1, -1), QorRadius::sm, QorRadius::sm);
  }
  p.restore();
}

}  // namespace qor
