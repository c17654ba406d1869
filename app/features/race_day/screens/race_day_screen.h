#pragma once

#include "app/core/routing/route_arguments.h"
#include "app/core/widgets/qor_screen.h"
#include "app/features/race_day/models/race_day_data.h"
#include "app/features/race_day/services/race_day_api.h"
#include "lib/base/clock.h"

#include <QPointer>

#include <memory>
#include <optional>

class QBoxLayout;

namespace qor {

class RaceCallsController;
class RadeVaziLink;
class RadioPresence;
class RaceDayCallsBlock;
class RaceDayCard;

// "/race-day/:kind/:id": one race in the hour around its start: the header
// with countdown, live chip and start lights, the user's own race, the
// line-up, the race calls (the call pad for a user who may send, the live
// calls once the race's call context is known), team radio, the plan and the
// quick calls (while there are no call cards to send from). Wide (840 px and more)
// the cards sit in two columns, three parts to two; narrower in one.
// Only the newest load applies; a failed reload keeps the cards and says so
// in a snack bar. View keys "race-day-screen", "race-day", "race-day-back",
// "race-day-refresh", "race-day-briefing-room", "race-day-error" and
// "race-day-error-action".
class RaceDayScreen : public QorScreen {
  Q_OBJECT
 public:
  RaceDayScreen(RaceDayKind kind, QString id, QWidget* parent = nullptr);
  ~RaceDayScreen() override;

  const std::optional<RaceDayData>& data() const { return data_; }
  bool notFound() const { return notFound_; }
  // Refresh, Retry: reloads, keeping what is shown.
  QCoro::Task<> refresh();
  // Whether the cards sit side by side (the width is 840 px or more).
  bool twoColumns() const { return twoColumns_; }
  // The race's calls, made with the first data that names a team; none before.
  RaceCallsController* calls() const { return calls_; }
  // The race's deck link, made once the call context names the user a sender; none before.
  RadeVaziLink* deckLink() const { return deckLink_; }
  // The team's radio presence, held while the page stands; none before the data names a team.
  RadioPresence* radio() const { return radio_.get(); }

 protected:
  QCoro::Task<Keep> fetch(LoadOptions options) override;
  void showContent() override;
  QString errorText(const std::exception_ptr& error) const override;
  // Three bars where the race's cards will stand.
  QWidget* createLoadingView() override;
  void resizeEvent(QResizeEvent* event) override;
  // Shown again 30 s or more after its last load, it reloads.
  std::chrono::seconds revisitMaxAge() const override { return std::chrono::seconds(30); }
  bool keepsFreshOnRevisit() const override { return true; }

 private:
  void leave();
  void placeColumns();
  // Makes the calls controller once and (re)loads it.
  void loadCalls();
  // Puts the call cards the controller's context asks for in their place.
  void placeCallCards();
  // A deck key's "open" action: the route it names for this race, pushed.
  void onDeckPress(const QString& action);
  // Holds the data's team's radio presence (another team's is let go) and reads it again.
  void loadRadio();
  // The presence changed: the pad's marks and the radio card follow.
  void onRadio();
  std::optional<RadioPresenceState> radioState() const;
  // On a build more than 20 minutes after the start, with a call context: the
  // live summary after the live entry (the team's for a sender, the user's own
  // otherwise); no timer brings it.
  void placeLiveSummary();

  RaceDayKind kind_;
  QString id_;
  std::optional<RaceDayData> data_;
  std::optional<RaceDayRadioPanel> panel_;
  bool notFound_ = false;
  quint64 refreshes_ = 0;
  bool twoColumns_ = false;
  QBoxLayout* columns_ = nullptr;
  QWidget* main_ = nullptr;
  QWidget* side_ = nullptr;
  RaceCallsController* calls_ = nullptr;  // a child: it goes with the screen, disposed first
  // The call cards keep their place (and the pad its selection) across page rebuilds.
  QPointer<QWidget> callCards_;
  // The pad and the live calls, in a block whose height calls do not move.
  QPointer<RaceDayCallsBlock> callBlock_;
  QPointer<QWidget> pad_;
  QPointer<QWidget> feed_;
  QPointer<QWidget> deckCard_;
  // Not a child: it outlives the screen by the time its dispose takes.
  RadeVaziLink* deckLink_ = nullptr;
  QPointer<QWidget> quickCalls_;
  // Shared with every other page that shows the team's radio.
  std::shared_ptr<RadioPresence> radio_;
  QPointer<RaceDayCard> radioCard_;
  // The way into the live views, made for the call context's (can call, in line-up).
  QPointer<QWidget> liveEntry_;
  std::pair<bool, bool> liveEntryFor_{false, false};
  // Kept across page rebuilds while it is for the same reader (team or own).
  QPointer<QWidget> liveSummary_;
  std::optional<bool> liveSummaryMine_;
};

}  // namespace qor
