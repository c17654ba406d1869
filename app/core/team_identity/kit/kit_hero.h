#pragma once

#include "app/core/kit/kit_enums.h"
#include "app/core/kit/zwift_kit_catalog.h"
#include "app/core/team_identity/team_identity.h"
#include "lib/base/clock.h"
#include "lib/ui/motion/animated_value.h"

#include <QWidget>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace qor {

class KitLive;
class NotDrawnBadge;
struct KitRendition;

// The kit hero's live view of a side drawn another way (the photoreal
// torso): given the team, the kit rendition and the side, a view owned by
// `parent`, or null for the flat kit. Set once at start-up by the installer
// of that drawing; none until then.
using LiveKitJerseyBuilder =
    std::function<QWidget*(const TeamIdentity& identity, const KitRendition& rendition, KitSide side, QWidget* parent)>;
const LiveKitJerseyBuilder& liveKitJerseyBuilder();
// Installs the builder (an empty one restores the flat kit everywhere).
void setLiveKitJerseyBuilder(LiveKitJerseyBuilder builder);

// A large kit preview: the jersey (or the whole rider figure when there is
// room), a Front | Back selector, the kit's name, the badge of an undrawn
// Zwift kit and the line confirming a Zwift kit worn in game.
//
// A turnable hero holds one view per side, stacked in the kit box: a turn
// cross-fades the incoming side over the outgoing one in 300 ms on the frame
// ticker (at once while motion is reduced), and a horizontal swipe over the
// box that ends faster than 100 px/s turns the kit. A jersey hero shows the
// installed live-kit jersey (photoreal) where the builder gives one, the
// flat live kit otherwise; the whole rider figure is always drawn flat.
class KitHero : public QWidget {
  Q_OBJECT

 public:
  struct Options {
    std::optional<ZwiftKit> preview;
    bool showName = true;
    bool turnable = true;
    bool figure = false;
    KitSide side = KitSide::front;
  };

  static constexpr std::chrono::milliseconds kTurnDuration{300};
  // The speed, in logical pixels a second, a swipe must end faster than to turn the kit.
  static constexpr double kSwipeSpeed = 100;

  KitHero(TeamIdentity identity, Options options, QWidget* parent = nullptr);
  ~KitHero() override;

  KitSide shownSide() const { return shown_; }
  void showSide(KitSide side);
  void turn() { showSide(shown_ == KitSide::front ? KitSide::back : KitSide::front); }
  // The name shown under the kit (before it is cut to the width).
  QString kitName() const;
  // Whether a turn's cross-fade is under way.
  bool isTurning() const { return fade_.isAnimating(); }
  // The view of a side in the kit box (null for a side a hero that does not turn never shows).
  QWidget* sideView(KitSide side) const { return views_[index(side)]; }
  // That view when it is the flat live kit, else null.
  KitLive* flatView(KitSide side) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Stage;
  static int index(KitSide side) { return side == KitSide::front ? 0 : 1; }
  void rebuild();
  void placeBox();
  void showFade();
  void swipeMoved(double x, double y);
  bool swipeEnded(double x, double y);

  TeamIdentity identity_;
  Options options_;
  KitSide shown_;
  Stage* stage_ = nullptr;
  QWidget* box_ = nullptr;
  QWidget* views_[2] = {nullptr, nullptr};
  // What a built (not flat) view of each side was made for; it is made again only when that changes.
  QByteArray builtFor_[2];
  QPushButton* front_ = nullptr;
  QPushButton* back_ = nullptr;
  QLabel* name_ = nullptr;
  NotDrawnBadge* badge_ = nullptr;
  QLabel* confirmed_ = nullptr;
  QWidget* confirmedRow_ = nullptr;
  bool figureShown_ = false;
  QString fullName_;
  // The opacity of the incoming side while a turn cross-fades.
  AnimatedValue<double> fade_;

  struct SwipeSample {
    Micros at;
    double x;
  };
  std::optional<QPointF> swipeStart_;
  bool swiping_ = false;
  std::deque<SwipeSample> swipeSamples_;
};

}  // namespace qor
