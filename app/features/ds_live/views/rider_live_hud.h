#pragma once

#include "app/features/ds_live/radio/live_radio_state.h"
#include "app/features/ds_live/views/live_components.h"
#include "app/features/race_calls/race_calls_api.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;
class QKeyEvent;
class QPushButton;

namespace qor {

class LiveChip;
class LiveEnergyBar;
class LiveNumber;
class LivePanel;
class LiveRaceController;
class LiveTicker;
class QorTextLine;
class RadioBadge;
class RiderPositionCard;
class OnAirBand;
class Takeover;

// How the rider's view is arranged for the room it has.
struct RiderHudShape {
  bool landscape = false;  // wider than 1.15 times its height
  bool shortView = false;  // under 480 px high
  static RiderHudShape of(const QSize& size);
  bool operator==(const RiderHudShape&) const = default;
};

// The label of the rider's radio button: "Join" off radio, else what he is.
QString riderRadioLabel(const std::optional<RadioMemberState>& state);
// "12.4 km to go", and on a short view " to go · lap 2/3".
QString riderDistanceLine(LiveRaceController& controller, bool shortView);

// The rider's own live view: his numbers, his energy, where he stands, the
// course ahead, his job and the latest calls, large enough to read beside
// the trainer. A call for him takes over the top until he answers it with
// a tap, R or N. The view rebuilds its content when the controller changes;
// the clock and the course repaint on the ticker.
class RiderLiveHud : public QWidget {
 public:
  RiderLiveHud(LiveRaceController& controller, std::function<void()> onClose, QWidget* parent = nullptr);
  ~RiderLiveHud() override;

  bool saver() const { return saver_; }
  RiderHudShape shape() const { return shape_; }
  LiveTicker* ticker() const { return ticker_; }
  Takeover* takeover() const { return takeover_; }
  OnAirBand* onAirBand() const { return onAir_; }
  // What the header and sections show now (for the view's tests).
  QString statusText() const;
  QString clockText() const;
  QString distanceText() const;
  QStringList feedTexts() const { return feedTexts_; }
  QString energyLabel() const;
  QString heartLabel() const;

 protected:
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  class Numbers;
  class Energy;
  class Role;
  class Feed;

  void buildTicker();
  QWidget* buildContent(LiveTick& tick);
  QWidget* buildHeader();
  void refresh();
  void arrange();
  bool onlyOnAirNow() const;
  void updateClock();
  void answer(RaceCallAnswer answer);
  void toggleSaver();

  QPointer<LiveRaceController> controller_;
  std::function<void()> onClose_;
  bool saver_ = false;
  RiderHudShape shape_;
  std::optional<bool> arrangedCallOpen_;
  std::optional<RiderHudShape> arrangedShape_;
  LiveTicker* ticker_ = nullptr;
  LiveTick* tick_ = nullptr;
  QWidget* content_ = nullptr;
  QWidget* body_ = nullptr;
  QWidget* dimmer_ = nullptr;
  // Header.
  LiveChip* status_ = nullptr;
  QorTextLine* clock_ = nullptr;
  QorTextLine* distance_ = nullptr;
  QPushButton* radio_ = nullptr;
  RadioBadge* radioBadge_ = nullptr;
  QorTextLine* radioLabel_ = nullptr;
  QPushButton* sounds_ = nullptr;
  QPushButton* saverButton_ = nullptr;
  // Sections, placed by arrange().
  Takeover* takeover_ = nullptr;
  OnAirBand* onAir_ = nullptr;
  Numbers* numbers_ = nullptr;
  Energy* energy_ = nullptr;
  RiderPositionCard* position_ = nullptr;
  LivePanel* profile_ = nullptr;
  Role* role_ = nullptr;
  Feed* feed_ = nullptr;
  QStringList feedTexts_;
};

}  // namespace qor
