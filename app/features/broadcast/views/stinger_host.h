#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace qor {

class QorMomentController;

namespace broadcast {

class BroadcastStinger;

// The layer over the whole window that plays one stinger: its clock runs
// once over 1300 ms at a linear pace; from 27 % on it calls `onCut` (the
// navigation starts beneath the band) and at the end `onDone`. A tap on the
// band sets the clock to its end, which cuts and ends at once.
class StingerHost : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kDurationMs = 1300;
  static constexpr double kCut = 0.27;

  StingerHost(QWidget* window, QColor color, QString kicker, QString title, std::function<void()> onCut,
              std::function<void()> onDone);

  QorMomentController* controller() const { return c_; }
  BroadcastStinger* picture() const { return picture_; }
  // Runs the clock from the start.
  void start();
  void skip();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void onTick();

  QPointer<QWidget> window_;
  QorMomentController* c_;
  BroadcastStinger* picture_;
  std::function<void()> onCut_;
  std::function<void()> onDone_;
  bool done_ = false;
};

}  // namespace broadcast
}  // namespace qor
