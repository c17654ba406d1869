#pragma once

#include "app/features/ds_live/radio/ds_radio_status.h"
#include "app/features/ds_live/services/live_race_source.h"
#include "app/features/ds_live/views/live_components.h"
#include "app/features/ds_live/views/live_style.h"
#include "lib/ui/motion/animated_value.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <optional>

namespace qor {

class LiveChip;
class LiveOverpaint;
class LiveRaceController;
struct LiveSnapshot;
class QorTextLine;

// ---- Texts and colours of the live header -----------------------------------

// The source status as the header's badge says it.
struct LiveStatusBadgeLook {
  QString text;
  QColor color;
  bool operator==(const LiveStatusBadgeLook&) const = default;
};
// "PRACTICE" (warning) whatever the source says in a practice race; else
// "LIVE" (error), "FINISHED", "NO DATA", "WAITING" (muted).
LiveStatusBadgeLook liveStatusBadge(LiveSourceStatus status, bool practice);

// The whole milliseconds from the frame to now, in seconds; a frame stamped
// ahead of the race clock counts as just arrived.
double liveFrameAgeS(const QDateTime& frameAt, const QDateTime& now);
// Riders with a latest sample that is not stale.
int liveFreshRiders(const LiveSnapshot& snapshot);
// "<fresh> of <riders> · <age with one decimal> s".
QString liveFreshnessLine(int fresh, int riders, double ageS);
// success under 5 s, warning from 5.0 s on.
QColor liveFreshnessColor(double ageS);

// The lap of the front of the race and what is left of the course.
struct LiveLapLine {
  int lap = 1;
  int laps = 1;
  QString toGo;  // "12.4 km", "380 m"
};
LiveLapLine liveLapLine(LiveRaceController& controller);

// The reason's symbol in the on-air band and pill (a Material code point).
char16_t dsRadioSymbol(DsRadioReason reason);
// The band's status line: the label, then " · " and the sender's name while
// someone other than the viewer is on air.
QString onAirBandText(const DsRadioStatus& status);
// "onAir", "muted", "deafened", "oneToOne", "offRadio", "onRadio", "unknown".
QString dsRadioReasonKey(DsRadioReason reason);

// ---- LiveTopBar --------------------------------------------------------------

// The cockpit's header: source status, race clock, race and course lines,
// lap and distance to go, how many riders send fresh data, who holds the
// race call, then the cockpit's own buttons. It reads everything from the
// controller: the lines again whenever it changes, the clock and the
// freshness line on every tick of the cockpit's ticker.
class LiveTopBar : public QWidget {
 public:
  // `actions`: placed at the end of the bar, in this order; the bar holds them.
  LiveTopBar(LiveRaceController& controller, LiveTick* tick, bool compact, QList<QWidget*> actions = {},
             QWidget* parent = nullptr);

  bool compact() const { return compact_; }
  const LiveStatusBadgeLook& status() const;
  QString clockText() const;
  QString freshnessText() const;
  QColor freshnessColor() const;
  // Full form: "LAP 2/3" and "12.4 km to go"; compact: the caption line.
  QString lapText() const;
  QString toGoText() const;
  QString titleText() const;
  QString subtitleText() const;
  // The call holder's chip while one holds the call, else none.
  LiveChip* holderChip() const;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  class Badge;
  class Freshness;

  void rebuild();
  void onTick();
  void placeHolder();

  QPointer<LiveRaceController> controller_;
  bool compact_;
  Badge* badge_;
  Freshness* freshness_;
  QorTextLine* clock_;
  QorTextLine* title_ = nullptr;
  QorTextLine* subtitle_ = nullptr;
  QorTextLine* lap_ = nullptr;
  QorTextLine* toGo_ = nullptr;
  QorTextLine* caption_ = nullptr;
  LiveChip* holder_ = nullptr;
  bool holderWanted_ = false;
};

// ---- OnAirBand ---------------------------------------------------------------

// A full-width strip under the header that says what the directeur
// sportif's team radio is doing. Gone (no height) while the radio status is
// unknown, and with `onlyOnAir` while nobody is on air. Its look changes
// over 150 ms and its height grows and shrinks over 150 ms from the top;
// both at once while motion is reduced. Screen readers read it as one live
// status line: the label and the hint.
class OnAirBand : public QWidget {
 public:
  static constexpr std::chrono::milliseconds kChange{150};
  static constexpr int kHeight = 34;

  OnAirBand(LiveRaceController& controller, bool onlyOnAir = false, QWidget* parent = nullptr);

  bool shownNow() const { return shown_; }
  bool onlyOnAir() const { return onlyOnAir_; }
  // Its holder's view changed (the rider's view in portrait with a call open).
  void setOnlyOnAir(bool only);
  const DsRadioStatus& radioStatus() const { return status_; }
  DsRadioTone tone() const { return dsRadioToneOf(status_); }
  QString text() const;
  // "<label>. <hint>", read for the whole strip.
  QString spokenText() const;
  // The share of its height the band shows now.
  double heightShare() const { return height_.value(); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  class Strip;

  void rebuild();

  QPointer<LiveRaceController> controller_;
  bool onlyOnAir_;
  bool shown_ = false;
  DsRadioStatus status_;
  Strip* strip_;
  LiveOverpaint* glow_;
  AnimatedValue<double> height_;
};

// ---- OnAirPill ---------------------------------------------------------------

// The same radio status as a small pill among the header's buttons, shown
// only while someone is on air or the directeur sportif cannot be heard; an
// empty box otherwise. A change of reason cross-fades over 150 ms.
class OnAirPill : public QWidget {
 public:
  static constexpr std::chrono::milliseconds kFade{150};

  explicit OnAirPill(LiveRaceController& controller, QWidget* parent = nullptr);

  bool shownNow() const { return shown_; }
  const DsRadioStatus& radioStatus() const { return status_; }
  QString labelText() const;
  QorTextLine* label() const { return label_; }
  // The share of the new face shown (1 at rest).
  double fade() const { return fade_.value(); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  struct Face {
    DsRadioReason reason = DsRadioReason::unknown;
    QString label;
  };

  void rebuild();
  void paintFace(QPainter& p, const Face& face, double opacity, bool withText) const;
  void placeLabel();
  int faceWidth(const Face& face) const;

  QPointer<LiveRaceController> controller_;
  bool shown_ = false;
  DsRadioStatus status_;
  Face face_;
  std::optional<Face> previous_;
  QorTextLine* label_;
  LiveOverpaint* glow_;
  AnimatedValue<double> fade_;
};

// ---- Message -----------------------------------------------------------------

// Leaves a live view: back to the page below when there is one, else home.
void leaveLiveView(const QWidget* from);

// The page a live race screen shows instead of a live view: a symbol, the
// title, an optional detail and "Back", which leaves the live view (back
// to the previous page, or home when the page was opened directly).
class Message : public QWidget {
 public:
  explicit Message(QString title, QString detail = {}, QWidget* parent = nullptr);

  const QString& title() const { return title_; }
  const QString& detail() const { return detail_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void leave();

  QString title_;
  QString detail_;
};

}  // namespace qor
