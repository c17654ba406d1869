#pragma once

#include "app/features/ds_live/models/live_alert.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>

namespace qor {

class LiveAlertCard;
class LiveChip;
class LivePanel;
class LiveRaceController;
class RaceCallFeedState;

// One line of the race log: an alert or a call.
struct LiveLogEntry {
  QDateTime at;
  QColor color;
  char16_t icon = 0;
  QString text;
  bool operator==(const LiveLogEntry&) const = default;
};

// One race log entry as a row: its local time, its symbol and its text.
class LogLine : public QWidget {
 public:
  explicit LogLine(const LiveLogEntry& entry, QWidget* parent = nullptr);
  const LiveLogEntry& entry() const { return entry_; }
  // "hh:mm:ss" of the entry's local time.
  QString timeText() const;

 private:
  LiveLogEntry entry_;
};

struct LiveAlertsOptions {
  int maxAlerts = 3;
  bool showLog = true;
  std::function<void(const LiveAlert&)> onSuggest;
  // Alerts a view built earlier showed already: they stay in place instead
  // of sliding in again.
  QSet<QString> settled;
};

// The cockpit's "Alerts" panel: the open alerts of the live engine as
// cards, "All calm" without any, and the race log. Built from the
// controller as it is; the cockpit builds it anew on each change.
class LiveAlertsPanel : public QWidget {
 public:
  static constexpr int kLogSize = 12;

  LiveAlertsPanel(LiveRaceController& controller, LiveAlertsOptions options = {}, QWidget* parent = nullptr);

  // Every alert, open or resolved, and every call with a time that is not
  // a hand-over, newest first, at most kLogSize.
  static QList<LiveLogEntry> log(const LiveRaceController& controller);
  static QList<LiveLogEntry> log(const QList<LiveAlert>& alerts, const RaceCallFeedState& calls);

  LivePanel* panel() const { return panel_; }
  // "<open> open" over the cards; none without a card.
  LiveChip* chip() const { return chip_; }
  const QList<LiveAlertCard*>& cards() const { return cards_; }
  bool calm() const { return calm_; }
  const QList<LogLine*>& logLines() const { return logLines_; }

 private:
  LivePanel* panel_ = nullptr;
  LiveChip* chip_ = nullptr;
  QList<LiveAlertCard*> cards_;
  QList<LogLine*> logLines_;
  bool calm_ = false;
};

}  // namespace qor
