#pragma once

#include "app/core/shell/shell_nav_tables.h"
#include "lib/ui/motion/animation.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

namespace qor {

class NavFace;

// The navigation rules' inputs now: the team context, view-as-rider, several
// squads, whether pages offer the way to "/join".
ShellNavInputs shellNavInputsNow();
// routeActive with the admin tab shown now.
bool routeActiveNow(const QString& location, const QString& itemRoute);

// One entry of a navigation column that stays while the location changes:
// its tap target (which carries the "active" property), its face and route.
struct NavTile {
  QPointer<QWidget> target;
  QPointer<NavFace> face;
  QString route;
};
// Moves the active state of the tiles to `location`; the tile now active, or none.
QWidget* setActiveTiles(const QList<NavTile>& tiles, const QString& location);
// The focused widget's object name when it lies inside `root`, for putting
// the focus back after `root`'s content is built again.
QString focusedNameIn(const QWidget* root);
void refocusByName(QWidget* root, const QString& name);

// The text `text` shows in `width` px with `font`, cut with an ellipsis, kept
// while the three stay: what lies over the moving backdrop repaints with
// its frames, and cutting a text shapes it again each time.
class ElidedText {
 public:
  const QString& in(const QString& text, const QFont& font, int width);

 private:
  QString text_;
  QFont font_;
  int width_ = -1;
  QString elided_;
};

// A one-line plain-text label that takes the width it is given and cuts its
// text with an ellipsis when the text does not fit; text() stays whole.
class ShellElidedLabel : public QLabel {
  Q_OBJECT
 public:
  explicit ShellElidedLabel(const QString& text, QWidget* parent = nullptr);
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ElidedText elided_;
};

// Shows or hides `widget` without ever showing it on its own as a window:
// while it has no parent a wish to be shown is kept (it shows with the
// parent it gets); call again on QEvent::ParentChange.
void setShownInPlace(QWidget* widget, bool shown);

// The badge text: the count up to `cap`, then "<cap>+" (99 in the sidebar, 9 in the bars).
QString navBadgeText(int count, int cap);

// The unread pill at an icon's top right ("shell-mail-badge"); hidden at 0.
// It pops each time its count changes, and once when it first shows a count
// while a mail has just arrived; never while motion is reduced. The widget
// has a margin of kPopRoom around the pill so that the pop is not clipped.
class ShellNavBadge : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kPopRoom = 3;
  static constexpr std::chrono::milliseconds kPop{300};

  ShellNavBadge(int cap, QWidget* parent = nullptr);
  void setCount(int count);
  // Follows the shell's mail badge from now on.
  void followMail();
  int count() const { return count_; }
  QString text() const { return navBadgeText(count_, cap_); }
  bool isPopping() const { return pop_.isRunning(); }
  // The pill's scale now: 1 at rest, up to 1.25 in the middle of a pop.
  double scale() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int cap_;
  int count_ = 0;
  bool counted_ = false;
  Animation pop_;
};

// The logo, tinted in the yellow jersey colour (a drawn mark when the
// artwork cannot be read); it takes no clicks.
class ShellLogoMark : public QWidget {
  Q_OBJECT
 public:
  explicit ShellLogoMark(int size, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A navigation entry's face: icon (the active icon when active), optional
// label beside or below it, the active fill and bar. Painted; it takes no
// clicks (the TapTarget around it does). The backdrop moving under the
// sidebar repaints parts of a face on each of its frames: the face is drawn
// once into a picture of its own, which those frames copy, and drawn again
// only when its size, state, colours or pixel ratio change.
class NavFace : public QWidget {
  Q_OBJECT
 public:
  enum class Form { sideIcon, sideRow, stacked };
  NavFace(NavItem item, QColor accent, bool active, Form form, QWidget* parent = nullptr);
  bool isActive() const { return active_; }
  const NavItem& item() const { return item_; }
  void setActive(bool active);
  void setAccent(QColor accent);
  ShellNavBadge* badge() const { return badge_; }
  QSize sizeHint() const override;
  // Draws the face into `painter` at the face's size, as its picture holds it.
  void paintFace(QPainter& painter);
  // How many times the face was drawn (its picture made).
  int faceDraws() const { return faceDraws_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QRectF iconRect() const;
  // What the picture was drawn for: a change of any of it draws it again.
  struct Look {
    QSize size;
    qreal dpr = 0;
    bool active = false;
    QRgb accent = 0;
    QRgb muted = 0;
    QRgb primary = 0;
    bool operator==(const Look&) const = default;
  };
  Look lookNow() const;

  QPixmap picture_;
  Look pictured_;
  int faceDraws_ = 0;
  ElidedText label_;
  NavItem item_;
  QColor accent_;
  bool active_;
  Form form_;
  ShellNavBadge* badge_;
};

}  // namespace qor
