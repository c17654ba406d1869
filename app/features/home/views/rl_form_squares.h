#pragma once

#include <QList>
#include <QPointF>
#include <QWidget>

class QPainter;

namespace qor {

// A row of `count` squares of the last stage places, oldest first; positions
// without a place are empty. Read out as one label.
class RlFormSquares : public QWidget {
  Q_OBJECT
 public:
  RlFormSquares(QList<int> places, int count, int squareSize, QWidget* parent = nullptr);

  // The places shown: the last `count` of those given.
  const QList<int>& kept() const { return kept_; }
  static QString spokenLabel(const QList<int>& kept);
  // Paints `count` squares of the last places of `places` from `origin` (the
  // painted tables draw them without a widget per row).
  static void paintSquares(QPainter& painter, QPointF origin, const QList<int>& places, int count, int squareSize);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QList<int> kept_;
  int count_;
  int size_;
};

}  // namespace qor
