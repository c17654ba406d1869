#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace qor {

// Makes a small view tappable with a hit area of at least 44 x 44 logical
// pixels (the child centred in it), a hover highlight in the accent at 7 %
// (drawn in the highlight shape; the press ink is the same tint, a little
// stronger, not a ripple), a tooltip and an accessible name. Without an
// action it is not tappable and draws no highlight. The accessible name is
// the semantic label, else the tooltip; with neither nothing is announced.
//
// A tappable target is a button to assistive technology (with the press
// action) and to the keyboard: Tab reaches it, Space, Return and Enter press
// it, and while it has the focus the focus ring is drawn over the child, in
// the highlight shape. A labelled target stands for its child: the child's
// own accessible parts are not listed.
class TapTarget : public QWidget {
  Q_OBJECT
 public:
  using Action = std::function<void()>;

  explicit TapTarget(QWidget* child, Action onTap = {}, QString tooltip = {}, QString semanticLabel = {},
                     qreal borderRadius = 8, QWidget* parent = nullptr);

  // An icon button: the Material icon at `size` (20 by default) in `color`
  // (the muted text colour by default), 44 x 44, disabled without an action.
  static TapTarget* icon(char16_t codepoint, Action onPressed, QString tooltip, std::optional<QColor> color = {},
                         QString key = {}, int size = 20, QWidget* parent = nullptr);

  bool isTappable() const { return static_cast<bool>(onTap_); }
  // Runs the action, as a tap does (nothing while disabled or without one).
  void press();
  QWidget* child() const { return child_; }
  void setAction(Action onTap);
  // The child takes the whole area instead of its own size, centred.
  void setFillsChild(bool fill);
  bool isHovered() const { return hovered_; }
  // The corner radius of the highlight and of the focus ring.
  qreal borderRadius() const { return radius_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  // A filled child whose height follows its width (wrapped text) gives its
  // height at the width the target gets, not its height at its own hint's.
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void showFocusRing(bool shown);

  QPointer<QWidget> child_;
  QWidget* ring_ = nullptr;
  Action onTap_;
  qreal radius_;
  bool hovered_ = false;
  bool pressed_ = false;
  bool fill_ = false;
};

// The plain Material icon drawn centred in its box (a child for TapTarget).
class MaterialIconView : public QWidget {
  Q_OBJECT
 public:
  MaterialIconView(char16_t codepoint, int size, std::optional<QColor> color = {}, QWidget* parent = nullptr);
  void setIcon(char16_t codepoint) {
    codepoint_ = codepoint;
    update();
  }
  void setColor(std::optional<QColor> color) {
    color_ = color;
    update();
  }
  char16_t codepoint() const { return codepoint_; }
  QSize sizeHint() const override { return {size_, size_}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  char16_t codepoint_;
  int size_;
  std::optional<QColor> color_;
};

}  // namespace qor
