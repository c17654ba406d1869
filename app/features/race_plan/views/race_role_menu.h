#pragma once

#include "app/core/lineups/race_role.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QMenu;
class QPainter;

namespace qor {

// A race role picker: a button with the role's label (or "Role") and a
// drop-down arrow that opens "No role" and the offered roles, 48 px an item.
// Choosing reports the role (none for "No role") through `onChanged`; without
// one the menu still opens and choosing changes nothing. Keeps no state: the
// owner rebuilds it with the new role. Key "race-role-menu", items
// "race-role-menu-none" and "race-role-menu-" + the role's stored key.
class RaceRoleMenu : public QWidget {
  Q_OBJECT
 public:
  using OnChanged = std::function<void(std::optional<RaceRole>)>;

  RaceRoleMenu(std::optional<RaceRole> role, OnChanged onChanged, QList<RaceRole> roles = allRaceRoles(),
               QWidget* parent = nullptr);

  std::optional<RaceRole> role() const { return role_; }
  QMenu* menu() const { return menu_; }
  QSize sizeHint() const override;

  // The button as it is drawn, for a view that paints its rows itself (the
  // line-up board): the role's label in bold, or a muted "Role", and the arrow.
  static QSize buttonSize(std::optional<RaceRole> role);
  static void paintButton(QPainter& p, const QRect& rect, std::optional<RaceRole> role, bool focused);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void open();
  QString shownText() const;

  std::optional<RaceRole> role_;
  OnChanged onChanged_;
  QMenu* menu_;
};

}  // namespace qor
