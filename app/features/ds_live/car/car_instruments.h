#pragma once

#include "app/features/ds_live/models/live_course.h"
#include "app/features/ds_live/models/live_roster.h"
#include "app/features/ds_live/models/live_snapshot.h"
#include "app/features/ds_live/radio/ds_radio_status.h"
#include "app/features/ds_live/radio/live_radio_state.h"

#include <QAbstractButton>
#include <QList>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QTransform>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

namespace qor {

// The live instruments of the team car besides its main screen: the speed
// cluster and the radio display, laid out at a fixed size and projected
// onto their quads of the photograph, and the phone with the team radio,
// fitted into its rectangle. Each is rebuilt from the controller by set()
// whenever the controller notifies; none takes pointer input.

class LiveRaceController;
class QorElidedText;
class QorTextLine;
class RaceCallFeedState;

// Shows a child laid out at a fixed size, carried by the projective
// transform from (0, 0)-size onto four points of this view (top-left,
// top-right, bottom-right, bottom-left). The child still paints and updates
// as a widget of its own; only what reaches the screen is transformed.
// Pointer input passes through to whatever lies under the view.
class QuadMapped : public QWidget {
 public:
  QuadMapped(QWidget* child, QSize size, const std::array<QPointF, 4>& quad, QWidget* parent = nullptr);
  void setQuad(const std::array<QPointF, 4>& quad);
  QWidget* child() const { return child_; }
  const std::array<QPointF, 4>& quad() const { return quad_; }
  // None while the quad folds onto a line (the child is then not drawn).
  std::optional<QTransform> transform() const;

 private:
  class Projection;

  QWidget* child_;
  QSize size_;
  std::array<QPointF, 4> quad_;
  Projection* projection_;
};

// What the speed cluster reads from one snapshot of the race.
struct CarClusterReading {
  int kmh = 0;
  double toGoM = 0;
  double gradientPct = 0;
  int lap = 1;
  int laps = 1;

  // The head of the race's speed (the riders within 1 m of the leading
  // distance, else the fastest rider), the distance left, the gradient and
  // the lap at the head of the race.
  static CarClusterReading of(const LiveSnapshot& snapshot, const LiveCourse& course);

  QString speedText() const { return QString::number(kmh); }
  // "12.3 km".
  QString toGoText() const { return liveDistanceLabel(toGoM); }
  // "+3.2 %  ·  LAP 1/3", "-2.0 %  ·  LAP 2/3".
  QString gradientLine() const;
  // Steeper than 4 %: the gradient line is drawn in the warning colour.
  bool steep() const { return gradientPct > 4; }

  bool operator==(const CarClusterReading&) const = default;
};

// The dashboard's speed cluster, on a black ground: the speed in km/h on
// the left, the distance to go and the gradient line on the right.
class CarCluster : public QWidget {
 public:
  static constexpr QSize kSize{300, 110};

  explicit CarCluster(LiveRaceController& controller, QWidget* parent = nullptr);
  void set(LiveRaceController& controller);
  const CarClusterReading& reading() const { return reading_; }
  QColor gradientColor() const;
  QSize sizeHint() const override { return kSize; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  CarClusterReading reading_;
};

// The texts of the radio display for the directeur sportif's channel.
struct CarRadioFace {
  QString key;     // "car-radio-" and the channel's name
  QString number;  // "CH 1", "CH 2", "--"
  QString name;    // "TEAM", "1:1", "NO CHANNEL", "" while unknown
  bool dim = false;

  static CarRadioFace of(DsRadioChannel channel);
  bool operator==(const CarRadioFace&) const = default;
};

// The car radio's display: the directeur sportif's channel on a black
// ground in the warning colour, dimmed without a channel.
class CarRadioLcd : public QWidget {
 public:
  static constexpr QSize kSize{340, 104};
  static const QString kSettings;  // "SQUELCH 3 · VOL 7"

  explicit CarRadioLcd(LiveRaceController& controller, QWidget* parent = nullptr);
  void set(LiveRaceController& controller);
  const CarRadioFace& face() const { return face_; }
  QSize sizeHint() const override { return kSize; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void setFace(const CarRadioFace& face);

  CarRadioFace face_;
};

// One roster rider on the phone.
struct CarPhoneRow {
  QString rk;
  QString name;                           // the first word of the rider's name
  std::optional<RadioMemberState> radio;  // none without a team radio entry
  bool speaking() const { return radio && radio->onAir; }
  bool operator==(const CarPhoneRow&) const = default;
};

// What the phone shows of the team radio and the calls.
struct CarPhoneReading {
  int onAir = 0;   // team radio members on radio, muted or deafened
  int riders = 0;  // the race's roster
  QList<CarPhoneRow> rows;
  std::optional<QString> call;  // the latest race call's text, handovers left out

  static CarPhoneReading of(const LiveRoster& roster, const LiveRadioState& radio, const RaceCallFeedState& calls);
  // "3 of 5".
  QString countText() const;
  bool operator==(const CarPhoneReading&) const = default;
};

// The phone in its holder with the team radio: who of the roster is on the
// radio and speaking, and the latest call. The 120 × 240 content is scaled
// to fit the view's rectangle, centred, over the phone of the photograph
// (nothing is painted behind it).
class CarPhoneRadio : public QWidget {
 public:
  static constexpr QSize kSize{120, 240};

  explicit CarPhoneRadio(LiveRaceController& controller, QWidget* parent = nullptr);
  void set(LiveRaceController& controller);
  const CarPhoneReading& reading() const { return reading_; }
  // The screen at its own size, as laid out before scaling.
  QWidget* screen() const { return screen_; }
  // The shown rider names and the call text (empty without a call).
  QStringList nameTexts() const;
  QList<QColor> nameColors() const;
  QString callText() const;
  // The scale the screen is drawn at in the current rectangle.
  double scale() const;

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  class Fit;

  QWidget* screen_;
  QorTextLine* count_;
  QWidget* rows_;
  QorElidedText* call_;
  Fit* fit_;
  CarPhoneReading reading_;
};

// A button of the car's frame, top right: filled with the background at
// 78 %, outlined, a 20 px icon and the label when there is one, at least
// 44 × 44, with its tooltip.
class CarButton : public QAbstractButton {
 public:
  CarButton(char16_t icon, const QString& label, const QString& toolTip, std::function<void()> action,
            QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  char16_t icon_;
};

}  // namespace qor
