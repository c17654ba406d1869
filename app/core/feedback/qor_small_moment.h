#pragma once

#include "app/core/feedback/qor_moment_clock.h"
#include "app/core/moments/qor_moment_spec.h"

#include <QString>

#include <chrono>
#include <optional>

class QPainter;
class QRectF;

namespace qor {

class QorMomentController;

// An in-place celebration around a feature's own view. When it may play
// (`active`, the once-key not seen yet, the spec's pop-up kind allowed) it
// fires its moment once and runs a 1200 ms clock, so the rising and drawn
// parts inside the view animate once; a thin ribbon draws across its top
// edge while it plays. Before and after a play the view is still. With
// motion reduced it still fires (sound, haptic, announcement) but nothing
// moves.
//
// It plays when first shown with `active` true, and again when updated to
// active from inactive or with another once-key while active.
class QorSmallMoment : public QorMomentClock {
  Q_OBJECT
 public:
  static constexpr std::chrono::milliseconds kDuration{1200};

  struct Options {
    QorMomentSpec spec;
    bool active = false;
    QString announce;                // read to assistive technology when it fires
    std::optional<QString> onceKey;  // plays only if the ledger has not seen it
    int ribbonRadius = 12;           // the card's corner radius
    bool ribbon = true;
  };

  QorSmallMoment(QWidget* child, Options options, QWidget* parent = nullptr);

  // An update from the owner: may start a play (see above).
  void setActive(bool active, std::optional<QString> onceKey);
  void setActive(bool active) { setActive(active, options_.onceKey); }

  bool isPlaying() const { return playing_; }
  QorMomentController* clock() const { return clock_; }
  const Options& options() const { return options_; }
  // The ribbon bar (key "moment-ribbon"); shown only while it draws.
  QWidget* ribbon() const { return ribbon_; }

  // The ribbon's width as a fraction of the full width, and its opacity, at
  // clock value t: it draws across in the first 45 %, holds, and fades over
  // the last 30 %.
  static double ribbonWidthAt(double t);
  static double ribbonOpacityAt(double t);
  static constexpr int kRibbonHeight = 3;

  // The two halves of a play, for a view that paints its own part of the
  // moment instead of wrapping a widget (a row of a painted list):
  // `fire` claims the once-key, asks the user's pop-up preferences and
  // fires, and answers whether it fired; `paintRibbon` draws the ribbon
  // along the top edge of `box`, its top corners rounded by `radius`, at
  // clock value t.
  static bool fire(QWidget* from, const QorMomentSpec& spec, const QString& announce,
                   const std::optional<QString>& onceKey);
  static void paintRibbon(QPainter& painter, const QRectF& box, double radius, double t);
  // Whether a play of this spec draws the ribbon (neither quiet nor subdued).
  static bool drawsRibbonFor(const QorMomentSpec& spec);

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void attempt();
  void finishPlay();
  bool drawsRibbon() const;

  Options options_;
  QorMomentController* clock_;
  QWidget* ribbon_;
  bool playing_ = false;
  bool firstHandled_ = false;
};

}  // namespace qor
