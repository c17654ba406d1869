#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>

namespace qor::broadcast {

// The stinger's picture at a progress t (0..1 of 1300 ms): the band, and on
// it the product mark, the kicker word and the title in capitals. The pages
// themselves lie beneath it, so it draws nothing where the band is not; a
// tap on the band calls `onSkip`.
class BroadcastStinger : public QWidget {
  Q_OBJECT
 public:
  BroadcastStinger(QColor color, QString kicker, QString title, std::function<void()> onSkip,
                   QWidget* parent = nullptr);

  void setAnimation(double t);
  double animation() const { return t_; }
  // The ink of mark, kicker and title: dark on a light band, else light.
  QColor ink() const;
  // The column's opacity and shift now.
  double columnOpacity() const;
  double columnShift() const;
  // Where the product mark sits (before the column's shift) and how far it has drawn.
  QRectF markBox() const;
  double markProgress() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  static QFont kickerFont();
  static QFont titleFont();

  QColor color_;
  QString kicker_;
  QString title_;
  std::function<void()> onSkip_;
  double t_ = 0;
};

}  // namespace qor::broadcast
