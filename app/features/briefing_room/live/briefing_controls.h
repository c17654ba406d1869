#pragma once

#include "app/features/briefing_room/live/briefing_lights.h"
#include "app/features/briefing_room/scene/bus_palette.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QSlider;

namespace qor {

class TapTarget;
class BusKeyFace;

// The colour that stands for an LED setting: the team colour, the team's
// primary or secondary, the board white, or the metal of a dark strip.
QColor ledSwatch(LedColour led, const BusPalette& palette);

// Paints the bus controls' plate under `rect`: a diagonal gradient of the
// cabin panels, a seam-coloured border and a soft shadow 4 px down.
void paintBusControlPlate(QPainter& painter, const QRectF& rect, qreal radius = 10);

// One key of the bus controls, 52 x 48: an icon (and an optional colour
// dot) over its label; the background turns live red while active.
// The key is a tap target named by its key name; its label is its tooltip.
class BusKey : public QWidget {
  Q_OBJECT
 public:
  BusKey(const QString& key, char16_t icon, const QString& label, std::function<void()> onTap,
         QWidget* parent = nullptr);

  void setIcon(char16_t icon);
  void setLabel(const QString& label);
  void setActive(bool active);
  void setDot(std::optional<QColor> dot);

  QString label() const;
  bool isActive() const;
  std::optional<QColor> dot() const;
  char16_t icon() const;
  // Taps the key, as a click does.
  void press();

 private:
  TapTarget* target_ = nullptr;
  BusKeyFace* face_ = nullptr;
};

// A widget that lays its content on the bus controls' plate, leaving room
// for the plate's shadow around it.
class BusControlPlate : public QWidget {
  Q_OBJECT
 public:
  explicit BusControlPlate(QWidget* parent = nullptr, qreal radius = 10);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  qreal radius_;
};

// The light panel for whoever may set the lights: Dim, Raise, Cinema, LED,
// Blinds and Spot. Every tap hands the changed lights to `onChanged`; the
// panel shows what `setLights` last gave it. Compact, the keys wrap in a
// row; otherwise they stand in a column under the lights' label.
class LightPanel : public BusControlPlate {
  Q_OBJECT
 public:
  using Changed = std::function<void(const LightState&)>;

  LightPanel(LightState lights, BusPalette palette, Changed onChanged, bool compact, QWidget* parent = nullptr);

  void setLights(const LightState& lights);
  void setPalette(const BusPalette& palette);
  const LightState& lights() const { return lights_; }

 private:
  void refresh();
  void tap(const LightState& next);

  LightState lights_;
  BusPalette palette_;
  Changed onChanged_;
  QLabel* label_ = nullptr;
  BusKey* dim_ = nullptr;
  BusKey* raise_ = nullptr;
  BusKey* cinema_ = nullptr;
  BusKey* led_ = nullptr;
  BusKey* blinds_ = nullptr;
  BusKey* spot_ = nullptr;
};

// The presenter's seat remote in the wide bus view: Prev, Next, Laser and
// Present (Stop while presenting).
class SeatRemote : public BusControlPlate {
  Q_OBJECT
 public:
  struct Actions {
    std::function<void()> onPrevious;
    std::function<void()> onNext;
    std::function<void()> onLaser;
    std::function<void()> onPresent;
  };

  SeatRemote(bool presenting, bool laserActive, Actions actions, QWidget* parent = nullptr);

  void setPresenting(bool presenting);
  void setLaserActive(bool active);

 private:
  BusKey* laser_ = nullptr;
  BusKey* present_ = nullptr;
};

// A rider's own brightness of the bus picture, 0.6 .. 1.4, for those who
// may not set the room's lights.
class LocalBrightness : public QWidget {
  Q_OBJECT
 public:
  static constexpr double kMin = 0.6;
  static constexpr double kMax = 1.4;

  LocalBrightness(double value, std::function<void(double)> onChanged, QWidget* parent = nullptr);

  // Shows the value (clamped to the range) without reporting it.
  void setValue(double value);
  double value() const;
  QSlider* slider() const { return slider_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QSlider* slider_ = nullptr;
  std::function<void(double)> onChanged_;
  bool quiet_ = false;
};

}  // namespace qor
