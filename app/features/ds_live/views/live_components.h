#pragma once

#include "app/core/theme/qor_type.h"
#include "lib/base/clock.h"
#include "lib/base/notifier.h"
#include "lib/ui/motion/animated_value.h"

#include <QColor>
#include <QGraphicsEffect>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QPainter;

namespace qor {

class LiveRaceController;
struct LiveRosterRider;
struct GapLadderInputs;
struct RouteProfileInputs;
class QorTextLine;

// The tick notifier of a live view: the time since its ticker started.
using LiveTick = ValueNotifier<Micros>;

// Paints what a live view draws beyond its own box, under it (a glow) or
// over it (a badge), and draws the view itself faded and shifted. Qt clips a
// widget to its rectangle; an effect paints in its parent's area.
class LiveOverpaint : public QGraphicsEffect {
 public:
  using Paint = std::function<void(QPainter&, const QRectF& box)>;

  // `reach`: how far beyond the box anything is drawn, on every side.
  explicit LiveOverpaint(double reach, QObject* parent = nullptr);
  void setUnder(Paint under);
  void setOver(Paint over);
  void setOpacity(double opacity);
  void setShiftX(double shift);
  double opacity() const { return opacity_; }
  double shiftX() const { return shift_; }

 protected:
  QRectF boundingRectFor(const QRectF& rect) const override;
  void draw(QPainter* painter) override;

 private:
  double reach_;
  double opacity_ = 1;
  double shift_ = 0;
  Paint under_;
  Paint over_;
};

// The frame of a live panel: a card with a 24 px header of the upper-cased
// title (live label style, cut with an ellipsis) and an optional trailing
// view, then the content. Expanding, the content takes all the height left
// and the panel fills the height it is given; otherwise the panel is as
// tall as its content.
class LivePanel : public QWidget {
 public:
  LivePanel(const QString& title, QWidget* content, QWidget* trailing = nullptr, bool expand = false,
            QWidget* parent = nullptr);
  QWidget* content() const { return content_; }
  QWidget* trailing() const { return trailing_; }
  QString shownTitle() const;
  void setTitle(const QString& title);
  bool expands() const { return expand_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QorTextLine* title_;
  QWidget* content_;
  QWidget* trailing_;
  bool expand_;
};

// A small rounded tag in one colour: outlined, or filled with a light tint,
// with an optional 12 px icon before the label.
class LiveChip : public QWidget {
 public:
  LiveChip(const QString& label, const QColor& color, bool filled = false, char16_t icon = 0,
           QWidget* parent = nullptr);
  void set(const QString& label, const QColor& color);
  const QString& label() const { return label_; }
  const QColor& color() const { return color_; }
  bool filled() const { return filled_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QString label_;
  QColor color_;
  bool filled_;
  char16_t icon_;
};

// A live figure: prefix, the value with its decimals and suffix on one
// line with tabular digits, or "—" in the muted colour without a value. The
// first value shows at once; a change counts from the value on screen to
// the new one over 400 ms (at once while motion is reduced).
class LiveNumber : public QWidget {
 public:
  static constexpr std::chrono::milliseconds kCount{400};

  explicit LiveNumber(QorTextStyle style, int decimals = 0, QString prefix = {}, QString suffix = {},
                      QWidget* parent = nullptr);
  void setValue(std::optional<double> value);
  void setStyle(QorTextStyle style);
  void setAlignment(Qt::Alignment alignment);
  std::optional<double> value() const { return value_; }
  // What is drawn at this moment.
  QString shownText() const;
  QColor shownColor() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QString textFor(double value) const;

  QorTextStyle style_;
  int decimals_;
  QString prefix_, suffix_;
  Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
  std::optional<double> value_;
  AnimatedValue<double> shown_;
};

// A rider's W′ balance as a bar with fully rounded ends: a plain bar
// without a value; the first value at once, a change over 600 ms (at once
// while motion is reduced), filled to the value clamped to 0..1 and
// coloured by the value itself.
class LiveEnergyBar : public QWidget {
 public:
  static constexpr std::chrono::milliseconds kMove{600};

  explicit LiveEnergyBar(int height = 8, QWidget* parent = nullptr);
  void setFraction(std::optional<double> fraction);
  std::optional<double> fraction() const { return fraction_; }
  // The value drawn at this moment.
  std::optional<double> shownFraction() const;
  QSize sizeHint() const override { return {64, height_}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  int height_;
  std::optional<double> fraction_;
  AnimatedValue<double> shown_;
};

// One segment of a zone bar: its zone (1..5) and its share of 1000.
struct LiveZoneSegment {
  int zone = 1;
  int share = 0;
  bool operator==(const LiveZoneSegment&) const = default;
};
// The segments of the time in five zones, zone order, zones without time
// left out; a tiny zone still gets a share of 1. None when no time at all.
QList<LiveZoneSegment> liveZoneSegments(const std::array<double, 5>& seconds);

// The time in each training zone as one 8 px bar of coloured segments, a
// plain bar while there is no time.
class LiveZoneBar : public QWidget {
 public:
  explicit LiveZoneBar(QWidget* parent = nullptr);
  void setSeconds(const std::array<double, 5>& seconds);
  const QList<LiveZoneSegment>& segments() const { return segments_; }
  QSize sizeHint() const override { return {120, 8}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QList<LiveZoneSegment> segments_;
};

// A rider's W/kg trend, full width and 36 px high.
class LiveSparkline : public QWidget {
 public:
  explicit LiveSparkline(QWidget* parent = nullptr);
  void setPoints(const QList<double>& points, const QColor& color);
  const QList<double>& points() const { return points_; }
  QSize sizeHint() const override { return {120, 36}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QList<double> points_;
  QColor color_;
};

// A roster rider's avatar in a ring of a colour, with the line-up slot on a
// small badge at the bottom right when asked for and known. The avatar takes
// a square of size + 2; the badge reaches 3 px beyond it, and the view keeps
// those 3 px (right and below) while it shows a badge.
class LiveRiderAvatar : public QWidget {
 public:
  LiveRiderAvatar(const LiveRosterRider& rider, const QColor& ring, int size, bool slotBadge = true,
                  QWidget* parent = nullptr);
  void setRing(const QColor& ring);
  // max(0.44 × size, 13).
  static double badgeDiameter(double size);
  std::optional<int> shownSlot() const { return slot_; }
  QSize sizeHint() const override { return size(); }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void paintBadge(QPainter& p) const;

  int size_;
  QColor ring_;
  std::optional<int> slot_;
};

// What a ladder or profile canvas shares: it paints straight from the
// controller, on an opaque canvas of its own so that its repaints leave the
// panel around it alone, again on every change of the controller and, while
// motion may run, on every tick.
class LiveCanvas : public QWidget {
 public:
  LiveCanvas(LiveRaceController& controller, LiveTick* tick, QWidget* parent);
  // Repaints asked for (a test counts them; the views are never rebuilt).
  int repaintsAsked() const { return asked_; }

 protected:
  LiveRaceController* controller() const { return controller_; }
  void paintEvent(QPaintEvent*) override;
  virtual void paintLive(QPainter& p) = 0;

 private:
  void ask();

  QPointer<LiveRaceController> controller_;
  int asked_ = 0;
};

// The gaps of the race on a time axis, from the controller.
class LiveGapLadder : public LiveCanvas {
 public:
  LiveGapLadder(LiveRaceController& controller, LiveTick* tick, bool compact = false, QWidget* parent = nullptr);
  GapLadderInputs inputs() const;

 protected:
  void paintLive(QPainter& p) override;

 private:
  bool compact_;
};

// What a route profile shows besides the controller's race.
struct LiveRouteProfileOptions {
  bool strip = false;  // the whole-course strip above the chart
  double leadM = 520;
  double dotSize = 11;
  std::optional<QString> highlightRk;
  double spanScale = 1;
};

// The course around the riders, from the controller.
class LiveRouteProfile : public LiveCanvas {
 public:
  LiveRouteProfile(LiveRaceController& controller, LiveTick* tick, LiveRouteProfileOptions options = {},
                   QWidget* parent = nullptr);
  RouteProfileInputs inputs() const;

 protected:
  void paintLive(QPainter& p) override;

 private:
  LiveRouteProfileOptions options_;
};

class LiveAttackPulse;

// A rider tile's glow while an attack is flagged: three fading flashes in
// the primary colour when the flag turns on (none when it is on as first
// shown), a steady glow while it is on with motion reduced.
class AttackPulse : public QWidget {
 public:
  AttackPulse(QWidget* child, bool active, QWidget* parent = nullptr);
  ~AttackPulse() override;
  void setActive(bool active);
  bool active() const { return active_; }
  double intensity() const;
  QWidget* child() const { return child_; }

 private:
  void refresh();

  QWidget* child_;
  bool active_;
  std::unique_ptr<LiveAttackPulse> pulse_;
  LiveOverpaint* glow_;
};

}  // namespace qor
