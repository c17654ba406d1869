#pragma once

#include <QString>
#include <QWidget>

namespace qor {

// The kit's two-thumb slider over a continuous span: a 4 px track in the
// subtle border colour, the chosen stretch in the primary colour and two
// 18 px thumbs, 48 px high (the upper part holds the label of a thumb while
// it is dragged). Dragging a thumb, or the arrow keys on the active one,
// move it without passing the other; each move emits valuesChanged. The
// owner sets the thumbs back with setValues (no signal) and may give each
// thumb a label of its own that differs from its position.
class QorRangeSlider : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kThumb = 18;
  static constexpr int kHeight = 48;

  enum class Thumb { start, end };

  QorRangeSlider(double minimum, double maximum, QWidget* parent = nullptr);

  double minimum() const { return min_; }
  double maximum() const { return max_; }
  double start() const { return start_; }
  double end() const { return end_; }
  // New ends; the thumbs are clamped into them (no signal).
  void setEnds(double minimum, double maximum);
  // Puts the thumbs at `start` and `end`, clamped into the ends (no signal).
  void setValues(double start, double end);
  // Moves the thumbs as the user does (clamped, start never above end) and
  // emits valuesChanged when they moved.
  void moveThumbs(double start, double end);

  void setThumbLabels(const QString& start, const QString& end);
  const QString& startLabel() const { return startLabel_; }
  const QString& endLabel() const { return endLabel_; }

  bool isDragging() const { return dragging_; }
  Thumb activeThumb() const { return active_; }
  // Where a thumb's centre sits, in the widget's coordinates.
  QPointF thumbCentre(Thumb thumb) const;

  QSize sizeHint() const override { return {200, kHeight}; }
  QSize minimumSizeHint() const override { return {2 * kThumb + 16, kHeight}; }

 Q_SIGNALS:
  void valuesChanged(double start, double end);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  double valueAt(double x) const;
  double xOf(double value) const;
  void dragTo(double x);
  void updateAccessibleName();

  double min_;
  double max_;
  double start_;
  double end_;
  QString startLabel_;
  QString endLabel_;
  Thumb active_ = Thumb::start;
  bool dragging_ = false;
};

}  // namespace qor
