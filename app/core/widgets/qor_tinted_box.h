#pragma once

#include <QColor>
#include <QMargins>
#include <QWidget>

#include <functional>

namespace qor {

// A rounded box around one content widget: a fill and a 1 px border, each a
// colour read from the active palette every time the box paints (a role such
// as &QorColors::surface, or a role at an opacity), so a palette switch
// needs no rebuild. The advice boxes, gap cards and notes of the squad views
// are these.
class QorTintedBox : public QWidget {
  Q_OBJECT
 public:
  using ColorSource = std::function<QColor()>;

  struct Look {
    ColorSource fill;
    ColorSource border;  // none: no border
    qreal radius = 10;
    QMargins padding{12, 12, 12, 12};
  };

  QorTintedBox(QWidget* content, Look look, QWidget* parent = nullptr);

  QWidget* content() const { return content_; }
  QColor fillColor() const;
  QColor borderColor() const;

  // `role` at `opacity` (0..1), read at paint time: the tinted boxes' fill and border.
  static ColorSource tint(ColorSource role, double opacity);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* content_;
  Look look_;
};

}  // namespace qor
