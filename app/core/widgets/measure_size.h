#pragma once

#include "lib/base/clock.h"

#include <QPointer>
#include <QSize>
#include <QWidget>

#include <functional>
#include <optional>

namespace qor {

// The text size a remembered height belongs to: 14 times the app's text
// scale, so a height measured at one text size is not reused at another.
double reservedTextKey(const QWidget* context);
// The app's text scale (1 at the default text size).
double qorTextScale();
void setQorTextScale(double scale);

// Reports the size its child took once it has kept it for the quiet period
// (500 ms): a block that keeps changing size is reported once it is still.
// Reports never come from a layout pass, only from the timer or, with a
// size still pending, from the view going away.
class MeasureSize : public QWidget {
  Q_OBJECT
 public:
  using OnSize = std::function<void(QSize)>;

  MeasureSize(QWidget* child, OnSize onSize, std::chrono::milliseconds quiet = std::chrono::milliseconds(500),
              QWidget* parent = nullptr);
  ~MeasureSize() override;

  QWidget* child() const { return child_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void sized(QSize size);
  void report();

  QPointer<QWidget> child_;
  OnSize onSize_;
  std::chrono::milliseconds quiet_;
  TimerHandle timer_;
  std::optional<QSize> pending_;
  std::optional<QSize> last_;
};

// Holds the height a block had last time while its content loads: with a
// remembered height for this width and text size it is exactly that high
// (under its key), the child at least that high from the top and clipped;
// without one it shows the child unchanged.
class ReservedHeight : public QWidget {
  Q_OBJECT
 public:
  using HeightFor = std::function<std::optional<double>(double width, double textKey)>;

  ReservedHeight(QWidget* child, HeightFor heightFor, QString key, QWidget* parent = nullptr);

  std::optional<int> reservedFor(int width) const;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* child_;
  HeightFor heightFor_;
  QString key_;
};

}  // namespace qor
