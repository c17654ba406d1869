#pragma once

#include <QAbstractButton>
#include <QColor>

namespace qor {

// A round-ink icon button of at least the tap target: a Material icon glyph
// in a colour, with a tooltip that is also its accessible name. Disabled, it
// shows its glyph faded and no ink.
class QorIconButton : public QAbstractButton {
  Q_OBJECT
 public:
  QorIconButton(char16_t codepoint, int iconSize, QColor color, const QString& label, QWidget* parent = nullptr);

  QSize sizeHint() const override;
  void setColor(const QColor& color);
  QColor color() const { return color_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  char16_t codepoint_;
  int iconSize_;
  QColor color_;
  bool hovered_ = false;
};

}  // namespace qor
