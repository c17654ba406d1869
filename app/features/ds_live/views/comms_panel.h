#pragma once

#include "app/features/ds_live/radio/live_radio_state.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

namespace qor {

class LiveChip;
class LivePanel;
class LiveRaceController;

struct LiveCommsOptions {
  std::function<void()> onJoinRadio;  // none: the join button shows disabled
  std::function<void()> onOneToOne;   // none: the 1:1 button shows disabled
  bool compact = false;               // no radio buttons
};

// Members muted or deafened: both are silent on the radio, so both count.
int liveSilentCount(const LiveRadioState& radio);
// Where calls travel: practice keeps them local, else Discord when the
// team is on the league's Discord, else the app only.
QString liveCallRouteLine(bool practice, bool discord);

// The cockpit's "Team radio" panel: each roster rider's radio state, how
// fresh that is, how calls travel and the buttons to join the radio. Built
// from the controller as it is; the cockpit builds it anew on each change.
class LiveCommsPanel : public QWidget {
 public:
  LiveCommsPanel(LiveRaceController& controller, LiveCommsOptions options = {}, QWidget* parent = nullptr);

  LivePanel* panel() const { return panel_; }
  // The "<n> of <riders> on" chip; none before radio data is known.
  LiveChip* chip() const { return chip_; }
  // The shown first names with their colours, roster order.
  const QList<std::pair<QString, QColor>>& members() const { return members_; }
  // "<n> muted", empty when none is shown.
  const QString& silentText() const { return silentText_; }
  const QString& routeText() const { return routeText_; }

 private:
  LivePanel* panel_ = nullptr;
  LiveChip* chip_ = nullptr;
  QList<std::pair<QString, QColor>> members_;
  QString silentText_;
  QString routeText_;
};

}  // namespace qor
