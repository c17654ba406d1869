/*
 * Loads one squad's standings and swaps the widget in its layout to match the state of the load.
 * reload() starts a load, fetchData() supplies the answer and loadEnded() shows it and then wakes
 * whoever waits in reloadAndWait(). waiting_ and quiet_ are filled by those waiters and emptied
 * together when a load ends.
 */
#include "app/features/team_stats/standings/standings_loader.h"

#include "app/core/theme/qor_theme_changes.h"
#include "app/features/team_stats/services/team_stats_api.h"
#include "app/features/team_stats/views/ta_loader.h"
#include "lib/base/notifier.h"

#include <QVBoxLayout>

namespace qor {

StandingsLoader::StandingsLoader(TeamStatsApi* api, QString teamId, QString squadId, QString what, Builder builder,
                                 QString key, QWidget* parent)
    : QorDataSection(parent),
      api_(api),
      teamId_(std::move(teamId)),
      squadId_(std::move(squadId)),
      what_(std::move(what)),
      builder_(std::move(builder)) {
  if (!key.isEmpty()) setObjectName(key);
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  // Builds again from the data already held, without a new request.
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { present(); });
  // Comes last, since present() needs the layout made above.
  reload();
}

StandingsLoader::~StandingsLoader() {
  // Whoever waits for a reload learns that it will not come.
  const QList<Completer<bool>> waiting = std::move(waiting_);
  for (Completer<bool> done : waiting) done.complete(false);
}

void StandingsLoader::reload() {
  load();
  if (!data()) present();  // the placeholder, until the first answer
}

QCoro::Task<bool> StandingsLoader::reloadAndWait(QPointer<StandingsLoader> self) {
  if (!self) co_return false;
  Completer<bool> done;
  // Queued and counted before the reload starts, so that loadEnded() finds both however soon it
  // runs.
  self->waiting_ << done;
  ++self->quiet_;
  self->reload();
  co_return co_await done;
}

StandingsRefresh StandingsLoader::refresher() {
  QPointer<StandingsLoader> self(this);
  return [self] { return reloadAndWait(self); };
}

QCoro::Task<std::shared_ptr<const SquadStandings>> StandingsLoader::fetchData() {
  return fetch(api_, teamId_, squadId_);
}

// Static and given copies, so the coroutine does not touch the loader while it waits for the
// backend.
QCoro::Task<std::shared_ptr<const SquadStandings>> StandingsLoader::fetch(TeamStatsApi* api, QString teamId,
                                                                          QString squadId) {
  SquadStandings standings = co_await api->standings(std::move(teamId), std::move(squadId));
  co_return std::make_shared<const SquadStandings>(std::move(standings));
}

void StandingsLoader::loadEnded() {
  const bool quiet = quiet_ > 0;
  quiet_ = 0;
  // The last argument is true only when standings are already on screen and no write is waiting to
  // report the failure itself.
  if (failure()) ta_loader_detail::reportFailure(this, what_, failure(), data().has_value() && !quiet);
  // A failed reload leaves the standings on screen as they are: the user's
  // place on the page, and whatever was opened from it, stay.
  if (!failure() || !data()) present();
  const bool ok = !failure();
  // Waiters are told after present(), so true means the new standings are in place. The list is
  // emptied first because a waiter may resume at once and queue another reload.
  const QList<Completer<bool>> waiting = std::move(waiting_);
  waiting_.clear();
  for (Completer<bool> done : waiting) done.complete(ok);
}

void StandingsLoader::present() {
  if (shown_) {
    // Hidden now, deleted later: its own button may be what asked.
    shown_->hide();
    shown_->deleteLater();
  }
  QPointer<StandingsLoader> self(this);
  // Data is tested first, so a running or failed reload never replaces standings with the
  // placeholder or the error view.
  if (data())
    shown_ = builder_ ? builder_(this, *data(), refresher()) : nullptr;
  else if (loadRunning())
    shown_ = ta_loader_detail::loadingView(this);
  else
    shown_ = ta_loader_detail::failedView(failure(), what_, [self] {
      if (self) self->reload();
    }, this);
  if (shown_) layout_->addWidget(shown_);
}

}  // namespace qor
