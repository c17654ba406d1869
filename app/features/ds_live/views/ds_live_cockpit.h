#pragma once

#include "app/features/ds_live/models/live_alert.h"
#include "app/features/ds_live/views/alerts_panel.h"
#include "app/features/ds_live/views/live_components.h"
#include "app/features/race_calls/race_calls_api.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QBoxLayout;
class QKeyEvent;
class QPushButton;

namespace qor {

class LiveAlertCard;
class LiveAlertsPanel;
class LiveCallPad;
class LiveCommsPanel;
class LivePanel;
class LiveRaceController;
class LiveRiderRow;
class LiveRiderTile;
class LiveTicker;
class LiveTopBar;
struct LiveSnapshot;
class QorTextLine;

// How the cockpit arranges itself for the width it is given.
enum class CockpitLayout { desktop, tablet, phone };

// 1400 px and wider the desktop, from 600 px the tablet, else the phone.
CockpitLayout cockpitLayoutFor(int width);

// The next landmark of the team rider furthest along the course (the first
// of equals in snapshot order; riders without a sample do not count), or
// nothing when there is none or he has no landmark ahead.
QString cockpitLeaderLandmark(const LiveSnapshot& snapshot);

// The directeur sportif's working screen during a live or practice race:
// the team's riders, the course, the gaps, the open alerts, the team radio
// and the race calls, sent by mouse, touch and keyboard. It holds no race
// state: selection, focus, the alerts seen and the suggestions called are
// the controller's, which it drives every display frame through a
// LiveTicker. It arranges itself as a desktop, tablet or phone by its width,
// and anew when that changes; the panels follow the controller on each of
// its changes, and the course, the gaps and the race clock repaint on the
// ticker without touching the rest.
class DsLiveCockpit : public QWidget {
 public:
  // The tablet's panels are short below this height.
  static constexpr int kShortBelow = 700;

  // `onTeamCar`: the team-car button and the Z key; `onClose`: the close button.
  DsLiveCockpit(LiveRaceController& controller, std::function<void()> onTeamCar, std::function<void()> onClose,
                QWidget* parent = nullptr);
  ~DsLiveCockpit() override;

  CockpitLayout layoutKind() const { return layout_; }
  // The tablet's panels area is under kShortBelow high.
  bool shortPanels() const { return short_; }
  LiveTicker* ticker() const { return ticker_; }
  // Under the top bar: the two columns, or the phone's list and bottom bar.
  QWidget* panelsArea() const { return body_; }

  // It takes the room it is given: no arrangement holds its window open.
  QSize minimumSizeHint() const override { return {0, 0}; }

  // Sends a call word to the selected rider, or to everybody.
  void word(const RaceCallWord& word);
  // Sends an alert's suggested call.
  void suggest(const LiveAlert& alert);
  // The selected rider again clears the selection; another rider takes it.
  void tap(const QString& rk);
  // The keyboard map; true when the key did something (or was meant to).
  bool key(const QKeyEvent& event);
  // The answers to a call, oldest first, as "ROGER Tove · NEGATIVE Kai", or
  // "waiting for an answer" without any.
  QString answers(const QString& callId) const;
  // In practice, shows that Team Radio opens on Discord in a real race; none in a real race.
  std::function<void()> practiceRadio();

  // Waits for a send that `host`'s window was taken for and shows its failure text there.
  static QCoro::Task<> send(QPointer<QWidget> host, QCoro::Task<RaceCallSendOutcome> pending);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  class Backdrop;

  QWidget* buildContent(LiveTick& tick);
  void arrange();
  void arrangeBody();
  void clearBody();
  void refresh();

  QList<QWidget*> barActions(bool compact);
  QPushButton* radioSounds();
  void showRadioSounds();
  LivePanel* rows(bool wide, bool dense);
  LivePanel* ladderPanel(bool compact, bool isShort);
  LivePanel* profilePanel(bool overview, double r = 11, double spanScale = 1);
  QWidget* tiles();
  QWidget* phoneBottomBar();
  void openPad();

  void syncRows();
  void syncTiles();
  void syncAlerts();
  void syncComms();
  void syncPhone();

  QPointer<LiveRaceController> controller_;
  std::function<void()> onTeamCar_;
  std::function<void()> onClose_;
  bool focusTaken_ = false;
  CockpitLayout layout_ = CockpitLayout::tablet;
  bool short_ = false;
  bool arranged_ = false;
  LiveTicker* ticker_ = nullptr;
  LiveTick* tick_ = nullptr;
  Backdrop* content_ = nullptr;
  LiveTopBar* topBar_ = nullptr;
  QWidget* body_ = nullptr;
  QList<QPointer<QPushButton>> soundButtons_;
  // Alerts already on screen once: built again, they show in place.
  QSet<QString> shownAlerts_;

  // What the arrangement holds that follows the controller.
  QBoxLayout* rowsColumn_ = nullptr;
  QList<LiveRiderRow*> rows_;
  bool rowsWide_ = false;
  bool rowsDense_ = false;
  QBoxLayout* tilesRow_ = nullptr;
  QList<LiveRiderTile*> tiles_;
  QorTextLine* ladderCaption_ = nullptr;
  QorTextLine* landmark_ = nullptr;
  QWidget* commsSlot_ = nullptr;
  LiveCommsPanel* comms_ = nullptr;
  QWidget* alertsSlot_ = nullptr;
  LiveAlertsPanel* alerts_ = nullptr;
  std::optional<std::pair<QStringList, QList<LiveLogEntry>>> alertsShown_;
  int alertsMax_ = 3;
  bool alertsLog_ = true;
  QWidget* phoneAlertSlot_ = nullptr;
  LiveAlertCard* phoneAlert_ = nullptr;
  QorTextLine* lastCall_ = nullptr;
  QorTextLine* lastAnswers_ = nullptr;
  QorTextLine* noCalls_ = nullptr;
  QPushButton* openPad_ = nullptr;
};

}  // namespace qor
