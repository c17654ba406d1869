#include "app/features/economy/controllers/create_team_founder_search.h"

#include "app/core/economy/economy_service.h"
#include "lib/base/unhandled.h"

namespace qor {

CreateTeamFounderSearch::CreateTeamFounderSearch(QObject* parent) : QObject(parent) {}

CreateTeamFounderSearch::~CreateTeamFounderSearch() {
  *alive_ = false;
  timer_.cancel();
}

void CreateTeamFounderSearch::search(const QString& query) {
  timer_ = clock().singleShot(kDebounce, [this, query] { fire(query); });
}

void CreateTeamFounderSearch::fire(QString query) {
  searching_ = true;
  Q_EMIT changed();
  startDetached(run(alive_, this, std::move(query), ++generation_));
}

QCoro::Task<> CreateTeamFounderSearch::run(std::shared_ptr<bool> alive, CreateTeamFounderSearch* self, QString query,
                                           quint64 generation) {
  QList<RiderStub> found;
  try {
    auto asked = economyServiceProvider().searchFreeAgents(query, kLimit);
    found = co_await std::move(asked);
  } catch (...) {
    found.clear();  // a failed search lists nobody; the founders picked stay picked
  }
  // A newer query has been asked since: its answer is the one that counts.
  if (!*alive || generation != self->generation_) co_return;
  // The list is as the league answers it: a founder who rides too picks himself.
  self->results_ = std::move(found);
  self->searching_ = false;
  Q_EMIT self->changed();
}

}  // namespace qor
