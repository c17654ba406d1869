/*
 * Fetches a team's readiness from the constructor in a detached coroutine and, if the panel still
 * exists when the answer comes, adds a card for it. A failure is logged and leaves the panel
 * empty; nothing tries again.
 */
#include "app/features/league_entry/views/readiness_lines.h"

#include "app/core/errors/error_texts.h"
#include "app/core/league/league_readiness_api.h"
#include "app/core/league/league_status_cache.h"
#include "app/features/league_entry/views/readiness_lines_card.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

#include <QVBoxLayout>

namespace qor {

namespace {
// Outside the coroutine: GCC 12 miscompiles QStringLiteral inside a coroutine body.
void logFailure(const std::exception_ptr& error) {
  QString what;
  // An exception_ptr cannot be read directly; rethrowing it is the way to reach the message.
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    what = QString::fromUtf8(e.what());
  } catch (...) {
    what = QStringLiteral("unknown failure");
  }
  log("ReadinessLines", what);
}
}  // namespace

ReadinessLines::ReadinessLines(QString teamId, QWidget* parent) : QWidget(parent), teamId_(std::move(teamId)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  startDetached(load(this, teamId_));
}

QCoro::Task<> ReadinessLines::load(QPointer<ReadinessLines> self, QString teamId) {
  std::optional<LeagueReadiness> readiness;
  try {
    readiness = co_await LeagueReadinessApi::instance().lines(teamId);
  } catch (...) {
    // Caught here so that a failed load ends in the log and readiness stays empty, which the next
    // test treats as nothing to show.
    logFailure(std::current_exception());
  }
  if (!self || !readiness) co_return;
  self->show(std::move(*readiness));
}

void ReadinessLines::show(LeagueReadiness readiness) {
  // Stored before the test below, so readiness() also answers when no card is shown.
  readiness_ = std::move(readiness);
  if (LeagueStatus::inLeague(readiness_->leagueStatus) || readiness_->lines.isEmpty()) return;
  layout()->setContentsMargins(0, 0, 0, 16);
  layout()->addWidget(new ReadinessLinesCard(*readiness_));
}

}  // namespace qor
