#pragma once

#include "app/core/widgets/motion/qor_brand.h"
#include "lib/ui/motion/frame_ticker.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QImageReader;
class QBuffer;

namespace qor {

class GlobalPressWatch;

// Whether the logo may move.
struct LogoMotion {
  // The server's "logo_intro" flag.
  static bool enabled();
  // enabled() and motion not reduced for `view`.
  static bool allowed(const QWidget* view);
};

// Plays an animated logo frame by frame at 30 frames a second and then
// stands still on the static vector logo. Any key or pointer press skips
// to the end (the event still reaches the app). `onDone` is called once:
// when the animation has finished or was skipped, or right after the first
// frame when it does not animate. A logo that cannot be read finishes at
// once. While playing, the frames are drawn three times the logo's size,
// centred on it and overflowing its box (into the nearest ancestor marked
// with the property "qorLogoStage", else the window).
class LogoMotionPlayer : public QWidget, private FrameClient {
  Q_OBJECT
 public:
  // The brand's logo assets (QorBrand).
  static constexpr const char* kRouteAsset = QorBrand::kRouteAsset;
  static constexpr const char* kIntroAsset = QorBrand::kIntroAsset;
  static constexpr const char* kStaticAsset = QorBrand::kLogoAsset;

  LogoMotionPlayer(QString asset, int size, bool animate, std::function<void()> onDone = {}, QWidget* parent = nullptr);
  ~LogoMotionPlayer() override;

  bool isPlaying() const { return playing_; }
  int frameIndex() const { return frameIndex_; }
  // The decoder's frame count (72 while there is none).
  int frameCount() const;
  bool isDone() const { return doneCalled_; }
  // The frames' drawing surface while playing; null otherwise.
  QWidget* stage() const { return stage_; }
  // Skips to the end, as a key press does.
  void skip() { finish(); }

  // The static logo at a size (device pixels of the app's screen).
  static QImage staticLogo(int size, qreal devicePixelRatio = 1.0);
  int logoSize() const { return size_; }
  // A new layout size (a window that was resized); the frames follow.
  void setLogoSize(int size);

  QSize sizeHint() const override { return {size_, size_}; }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  class Stage;
  void start();
  void load();
  void onFrame(Micros now) override;
  void pump();
  void finish();
  void release();
  void placeStage();
  void callDoneAfterFrame();

  QString asset_;
  int size_;
  bool animate_;
  std::function<void()> onDone_;
  bool started_ = false;
  bool playing_ = false;
  bool doneCalled_ = false;
  bool donePending_ = false;
  std::unique_ptr<QBuffer> bytes_;
  std::unique_ptr<QImageReader> decoder_;
  QImage frame_;
  int frameIndex_ = -1;
  int frames_ = 0;
  bool ticking_ = false;
  Micros startedAt_{0};
  Micros elapsed_{0};
  QPointer<GlobalPressWatch> watch_;
  QPointer<QWidget> stage_;
};

}  // namespace qor
