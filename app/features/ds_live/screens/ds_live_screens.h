#pragma once

#include "app/features/ds_live/views/cockpit_top_bar.h"
#include "app/features/race_day/race_day_api.h"

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace qor {

class LiveRaceController;
class RadioPresence;
class RadioSpeakingRequest;

// The directeur sportif's view of a live race on a controller, with the
// action that leaves the live view. The feature gives the team car switch;
// tests give what they need.
using LiveStaffViewFactory = std::function<QWidget*(LiveRaceController&, std::function<void()> leave)>;

// Keeps the team's shared radio presence alive while the holder keeps it;
// letting go of the last holder disposes it.
std::shared_ptr<RadioPresence> holdTeamRadio(const QString& teamId);

// What both live screens have in common: the page on the theme's
// background, the flag message, and the rider's own view or the staff view
// on a controller.
class LiveScreenBase : public QWidget {
 public:
  static QString flagOffText() { return QStringLiteral("The live race view is not switched on yet."); }

  QWidget* content() const { return content_; }

 protected:
  LiveScreenBase(bool rider, LiveStaffViewFactory staffView, QWidget* parent);

  void setContent(QWidget* content);
  void showView(LiveRaceController& controller);
  void showMessage(const QString& title, const QString& detail = {});
  void leave() { leaveLiveView(this); }
  bool rider() const { return rider_; }

  void paintEvent(QPaintEvent*) override;

 private:
  bool rider_;
  LiveStaffViewFactory staffView_;
  QPointer<QWidget> content_;
};

// The demo race, for the directeur sportif or a rider, with no backend.
class DsLivePracticeScreen : public LiveScreenBase {
 public:
  DsLivePracticeScreen(bool rider, LiveStaffViewFactory staffView, QWidget* parent = nullptr);
  ~DsLivePracticeScreen() override;

  // None while the flag is off (the controller is made on first use).
  LiveRaceController* controller() const { return controller_.get(); }

 private:
  void rebuild();

  std::unique_ptr<LiveRaceController> controller_;
};

// One real race: loads it, decides whether the user may watch, holds the
// team radio and builds the race's controller, then shows the rider's own
// view or the staff view; a message when it cannot.
class DsLiveRaceScreen : public LiveScreenBase {
 public:
  static QString openingText() { return QStringLiteral("Opening the live view\u2026"); }
  static QString noDataText() { return QStringLiteral("There is no live data for this race."); }
  static QString lineUpOnlyText() { return QStringLiteral("The live view opens for riders in the published line-up."); }
  static QString staffOnlyText() {
    return QStringLiteral("Only the DS, captain or today\u2019s road captain can open the live cockpit.");
  }
  static QString connectionText() {
    return QStringLiteral("The live view could not open. Check your connection and try again.");
  }
  static QString practiceHint() {
    return QStringLiteral("Practice any time: the demo race shows every part of the live view.");
  }

  DsLiveRaceScreen(RaceDayKind kind, QString raceId, bool rider, LiveStaffViewFactory staffView,
                   QWidget* parent = nullptr);
  ~DsLiveRaceScreen() override;

  bool loading() const { return loading_; }
  const std::optional<QString>& message() const { return message_; }
  LiveRaceController* controller() const { return controller_.get(); }
  RadioSpeakingRequest* speakingRequest() const { return speaking_.get(); }
  RadioPresence* teamRadio() const { return teamRadio_.get(); }

  // The app came back to the foreground: the live source joins its topic
  // again and the team's radio presence is read again.
  void resume();

 private:
  static QCoro::Task<> load(QPointer<DsLiveRaceScreen> self);
  void rebuild();
  void fail(QString message);

  RaceDayKind kind_;
  QString raceId_;
  bool loading_ = true;
  std::optional<QString> message_;
  std::unique_ptr<LiveRaceController> controller_;
  std::unique_ptr<RadioSpeakingRequest> speaking_;
  std::shared_ptr<RadioPresence> teamRadio_;
};

}  // namespace qor
