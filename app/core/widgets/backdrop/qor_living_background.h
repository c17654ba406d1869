#pragma once

#include "app/core/widgets/backdrop/living_painter.h"
#include "app/core/widgets/backdrop/living_scene.h"
#include "lib/base/clock.h"
#include "lib/base/notifier.h"
#include "lib/ui/motion/frame_ticker.h"

#include <QWidget>

#include <optional>

namespace qor {

// The living background: a slowly moving procedural scene (LivingPainter)
// tinted with an accent, filling its box and taking no input. Its clock
// runs while its window is in front (about 30 frames a second) and, slower,
// while another application has the focus (4 a second); it stands still when
// the window is minimised or hidden, while the background itself is hidden,
// and when motion is reduced. A still scene keeps its last frame, and a
// clock that starts again continues from where it stood.
//
// A frame repaints only what moved (LivingScene): the still layers come from
// an image, and nothing is repainted under an opaque cover. A hidden
// background keeps no image (a page behind another, the sign-in page's
// behind the shell); shown again, it draws its still layers anew.
class QorLivingBackground : public QWidget {
  Q_OBJECT
 public:
  // How often the scene moves on.
  enum class Pace { still, slow, full };
  // In front about 30 frames a second, on a timer of its own: an idle
  // window wakes for its frames only, not 60 times a second for the app's
  // frame clock to skip every other tick.
  static constexpr Micros kFullInterval{33'000};
  static constexpr Micros kSlowInterval{250'000};
  // In front, while the scene shows only in glimpses (less than
  // kGlimpseShare of it is neither covered nor veiled: the margins around a
  // page's card), its frames come every kGlimpseInterval. A repaint of a few
  // pixels costs the window system nearly as much as a large one, and a
  // sliver of scene moving on 15 times a second looks the same to the eye.
  static constexpr Micros kGlimpseInterval{66'000};
  static constexpr double kGlimpseShare = 0.1;

  explicit QorLivingBackground(std::optional<QColor> accent = std::nullopt, QWidget* parent = nullptr);
  ~QorLivingBackground() override;

  void setAccent(std::optional<QColor> accent);
  // The scene time in seconds.
  ValueNotifier<double>& sceneTime() { return sceneTime_; }
  // The scene's clock runs (at either pace).
  bool isRunning() const;
  Pace pace() const { return pace_; }
  // In front with the scene showing only in glimpses (frames every kGlimpseInterval).
  bool glimpsing() const { return glimpse_; }
  // The painter for the palette and date at this moment.
  LivingPainter painter() const;
  // The same for a background with `accent` (none: the palette's primary).
  static LivingPainter lookFor(const std::optional<QColor>& accent);
  // Has the still layers of a first background of `size` (at `dpr`, before
  // any team accent is known) drawn on another thread while the first page
  // is built; the first background painted takes them (LivingScene::prepare).
  static void prepareFirstScene(QSize size, qreal dpr);

  // Reads the reduce-motion setting again (the view's surroundings changed).
  void refreshMotion();

  // Marks `cover` as painted opaque inside its rounded rectangle (corners of
  // `radius`): a page's content surface over a living background. The
  // backgrounds under it leave that part alone when their scene moves, so
  // neither they nor the page repaint there. Only covers stacked above a
  // background, in its window and with no opacity effect on the way, count.
  static void addOpaqueCover(QWidget* cover, qreal radius);
  // The part of this background that opaque covers hide, in its coordinates.
  QRegion coveredRegion() const;
  // Marks `veil` as a translucent layer dense enough to hide most of the
  // motion under it (the shell's navigation column): there the scene moves
  // on in steps of the slow pace (kVeiledStep) rather than every frame, so
  // the veil's labels and icons are not painted again thirty times a second.
  // What the scene shows stays the same; it is only shown there less often.
  static void addVeil(QWidget* veil);
  static constexpr double kVeiledStep = double(kSlowInterval.count()) / 1e6;
  // How far the still layers under a veil may fall behind the scene's (in
  // scene seconds): a step repaints only what moved, and the veil hides most
  // of the still layers' slow drift.
  static constexpr double kVeiledSceneryStep = 4.0;
  // The part of this background under veils, in its coordinates.
  QRegion veiledRegion() const;
  // The round corners of the opaque covers, in its coordinates: the scene
  // shows through a few pixels there, under a surface whose content
  // (everything on a page's card) would otherwise repaint with every frame
  // the scene moves past a corner. There it moves on in the veil's steps.
  QRegion cornersRegion() const;

  // The bytes kept for the still layers: none while the background is hidden.
  qint64 keptBytes() const { return scene_.keptBytes(); }
  // How many times the still layers were drawn.
  int sceneryDraws() const { return scene_.sceneryDraws(); }
  // The pixels of still layers drawn so far, in device pixels.
  qint64 sceneryPixels() const { return scene_.sceneryPixels(); }
  // How many times it took still layers drawn ahead instead.
  int preparedTaken() const { return scene_.preparedTaken(); }
  // The pixels of scene painted so far, in logical pixels.
  qint64 paintedPixels() const { return paintedPixels_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  struct CoverRegions {
    QRegion covered, veiled, corners;
  };
  CoverRegions coverRegions() const;
  void onFrame(Micros now);
  void sync();
  void startFrames();
  void sceneMoved();

  std::optional<QColor> accent_;
  ValueNotifier<double> sceneTime_{0.0};
  LivingScene scene_;
  Pace pace_ = Pace::still;
  TimerHandle frameTimer_;
  Micros started_{0};
  Micros lastElapsed_{0};
  Micros offset_{0};
  // The scene time of the last frame asked for.
  double shownTime_ = 0;
  // The scene time the part under the veils was last moved on to, and the
  // scenery step it last showed whole.
  double veiledTime_ = 0;
  double veiledSceneryTime_ = 0;
  bool front_ = true;    // the app is resumed
  bool behind_ = false;  // visible, another application has the focus
  bool shown_ = false;
  bool reduced_ = false;
  bool glimpse_ = false;
  qint64 paintedPixels_ = 0;
};

}  // namespace qor
