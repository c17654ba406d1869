#pragma once

#include "app/core/routing/route_arguments.h"
#include "app/features/ds_live/services/ds_live_api.h"
#include "app/features/ds_live/services/live_share_state.h"

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QPushButton;

namespace qor {

class QorTextLine;

// "/race-live/practice" for staff, "/race-live/practice/rider" for everyone else.
QString livePracticeRoute(bool staff);

// The way from the race day into the live views ("race-day-live"): the
// cockpit for race staff ("race-day-open-cockpit", filled), the rider's own
// view for a rider of the line-up ("race-day-open-hud", outlined beside the
// cockpit button, filled alone) and always a practice on the demo race
// ("race-day-practice": the directeur sportif's for staff, the rider's
// otherwise). Each button pushes its route through `open`, the card's router
// when none is given. Hidden, and no space taken, while the live views are off.
class LiveEntryCard : public QWidget {
  Q_OBJECT
 public:
  using Open = std::function<void(const QString& route)>;
  LiveEntryCard(RaceDayKind kind, QString raceId, bool staff, bool inLineup, Open open = {}, QWidget* parent = nullptr);

 private:
  void push(const QString& route);

  Open open_;
};

// A switch: a rounded track with its knob, 44 px high. A click asks for the
// other position; the owner decides what it then shows (`setChecked`).
class LiveSwitch : public QAbstractButton {
  Q_OBJECT
 public:
  explicit LiveSwitch(QWidget* parent = nullptr);

 protected:
  void nextCheckState() override {}
  void paintEvent(QPaintEvent*) override;
  void changeEvent(QEvent* event) override;
};

// One switch row: a title and an explanation to the left, the switch to the
// right; a click anywhere on the row clicks the switch.
class LiveSwitchRow : public QWidget {
  Q_OBJECT
 public:
  LiveSwitchRow(const QString& title, const QString& explanation, QWidget* parent = nullptr);
  LiveSwitch* button() const { return switch_; }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  LiveSwitch* switch_;
};

// The rider's consent to share live race numbers with the team staff, in the
// settings' training-data group. The switch ("live-share-switch") shows the
// choice the backend holds, off and untouchable until it was read and while a
// change is saved; a failed read says so with "Retry" ("live-share-retry")
// instead of offering a switch over an unknown value. A failed save says so in
// a snack bar and the switch stays where it was. Hidden while the live views
// are off; it reads once, when it is made.
class LiveShareCard : public QWidget {
  Q_OBJECT
 public:
  static QString title();
  static QString explanation();

  // `api` (not owned): the app's when none.
  explicit LiveShareCard(DsLiveApi* api = nullptr, QWidget* parent = nullptr);

  const LiveShareState& state() const { return state_; }
  LiveSwitch* switchButton() const { return switch_; }
  // The user flipped the switch: saves the other position.
  void flip();

 private:
  static QCoro::Task<> save(QPointer<LiveShareCard> self, bool wanted);
  void apply();

  LiveShareState state_;
  LiveSwitchRow* row_ = nullptr;
  LiveSwitch* switch_ = nullptr;
  QorTextLine* note_ = nullptr;
  QPushButton* retry_ = nullptr;
};

// The heading line of a summary: in the team view "P<pos> · " when the
// position is known, then the name or "Rider"; in the own view "P<pos>", or
// none without a position.
std::optional<QString> liveSummaryTitle(const LiveRaceSummary& summary, bool showName);
// The figures of a summary as (label, value), each left out without its value:
// "AVG", "NP", "MAX" in W, "HR" (the average, " / " and the maximum when
// known), "CAD" and "W′ LOW" in percent.
QList<std::pair<QString, QString>> liveSummaryFigures(const LiveRaceSummary& summary);

// One kept summary: the heading line ("live-summary-title"), the figures side
// by side and wrapping (each label over its value, "live-summary-<label>"),
// and with exactly five zone values their bar ("live-summary-zones") over
// "Power zones" or "Heart-rate zones".
class SummaryRow : public QWidget {
  Q_OBJECT
 public:
  SummaryRow(const LiveRaceSummary& summary, bool showName, QWidget* parent = nullptr);
};

// After a race, its kept live summaries: the user's own ("live-summary-me",
// "YOUR RACE · LIVE DATA") or the team's riders who share
// ("live-summary-team", "THE RACE · LIVE DATA", names shown). Takes no space
// while the live views are off, while it reads, and when no summary came
// back or the read failed. It reads once, when it is made.
class LiveSummaryCard : public QWidget {
  Q_OBJECT
 public:
  // `api` (not owned): the app's when none.
  LiveSummaryCard(bool mine, QString raceKind, QString raceId, LiveSummaryApi* api = nullptr,
                  QWidget* parent = nullptr);

  bool mine() const { return mine_; }
  const LiveSummariesState& state() const { return state_; }

 protected:
  bool event(QEvent* event) override;

 private:
  void apply();
  // Shown or hidden; a card not yet placed shows once it is (never as a window of its own).
  void setShown(bool shown);

  bool mine_;
  LiveSummariesState state_;
  bool shown_ = false;
  QPointer<QWidget> body_;
};

// Fills the app's live card slots with these cards (the live views' install).
void provideLiveCards();

}  // namespace qor
