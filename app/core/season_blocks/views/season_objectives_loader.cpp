/*
 * Reads a team's season objectives and shows them in a block, or shows an error, a substitute
 * widget or nothing. reload() starts a detached load with a new ticket and a copy of the
 * arguments; a load stops after a wait if the widget is gone or its ticket is no longer the
 * newest. Otherwise it ends in apply(), fail() or the no-season case, which set the state flags
 * and then call rebuild(). rebuild() picks the widget from those flags and hands new objectives to
 * an existing block where it can.
 */
#include "app/core/season_blocks/views/season_objectives_loader.h"

#include "app/core/economy/current_user_id.h"
#include "app/core/league/league_cache.h"
#include "app/core/season_blocks/own_slate_notifier.h"
#include "app/core/season_blocks/season_block_rules.h"
#include "app/core/season_blocks/season_objectives_read.h"
#include "app/core/season_blocks/views/season_objectives_block.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/load_error_view.h"
#include "app/core/widgets/qor_plain_label.h"
#include "lib/base/unhandled.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qor {

SeasonObjectivesLoader::SeasonObjectivesLoader(SeasonObjectivesLoaderArgs args, QWidget* parent)
    : QWidget(parent), args_(std::move(args)) {
  setObjectName(QStringLiteral("season-objectives-loader"));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  reload();
}

void SeasonObjectivesLoader::setArgs(SeasonObjectivesLoaderArgs args) {
  // Compared before args_ is overwritten. Another team or season clears the old content at once; a
  // new token alone leaves it up until the load ends.
  const bool other = args.teamId != args_.teamId || args.seasonId != args_.seasonId;
  const bool again = args.reloadToken != args_.reloadToken;
  args_ = std::move(args);
  if (other) {
    objectives_.clear();
    loaded_ = false;
    noSeason_ = false;
    error_ = nullptr;
    rebuild();
  }
  if (other || again) reload();
}

void SeasonObjectivesLoader::reload() {
  noSeason_ = false;
  loading_ = true;
  // Taking a ticket makes the earlier loads stale, so of several overlapping reloads only the last
  // one can still change the widget.
  startDetached(load(QPointer<SeasonObjectivesLoader>(this), tickets_.take(), args_));
}

QCoro::Task<> SeasonObjectivesLoader::load(QPointer<SeasonObjectivesLoader> self, LoadTicket ticket,
                                           SeasonObjectivesLoaderArgs args) {
  // The user the load is for: an own slate read for one user is never
  // published after another signed in.
  const std::optional<QString> user = currentUserIdProvider();
  // The error is kept, not handled in the catch, so that the tests for a dead widget and a stale
  // ticket come first on failure too.
  std::exception_ptr failure;
  std::optional<QString> seasonId = args.seasonId;
  std::optional<QString> seasonName = args.seasonName;
  QList<QJsonObject> rows;
  try {
    if (!args.seasonId) {
      const std::optional<LeagueSeason> season = co_await LeagueCache::instance().leagueSeason();
      if (season) {
        seasonId = season->id;
        seasonName = season->name;
      }
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self || !ticket.isNewest()) co_return;
  if (failure) {
    self->fail(failure);
    co_return;
  }
  // rebuild() passes both to a new block, so they are stored before apply() runs.
  self->seasonId_ = seasonId;
  self->seasonName_ = seasonName;
  if (!seasonId) {
    self->loading_ = false;
    self->loaded_ = true;
    self->noSeason_ = true;
    self->error_ = nullptr;
    self->rebuild();
    co_return;
  }
  try {
    rows = co_await seasonObjectiveRows(args.teamId, *seasonId);
  } catch (...) {
    failure = std::current_exception();
  }
  // Tested again, since the widget may have gone or a newer load begun during the second wait.
  if (!self || !ticket.isNewest()) co_return;
  if (failure) {
    self->fail(failure);
    co_return;
  }
  // Only the own team's rows for the season found by lookup are published, and only while the user
  // is still the one seen before the first wait.
  if (args.ownTeam && !args.seasonId && currentUserIdProvider() == user)
    publishOwnSlate(OwnSlate{args.teamId, rows});
  self->apply(std::move(rows));
}

void SeasonObjectivesLoader::apply(QList<QJsonObject> rows) {
  objectives_ = objectivesOfRows(rows);
  loading_ = false;
  loaded_ = true;
  error_ = nullptr;
  rebuild();
}

void SeasonObjectivesLoader::fail(std::exception_ptr error) {
  loading_ = false;
  loaded_ = true;
  // The objectives shown stay, with no error text and nothing logged. Only
  // the report sheet, which would say "No objectives were set" for an empty
  // list, says that the read failed when it has none to show.
  error_ = args_.emptyReport && objectives_.isEmpty() ? error : nullptr;
  rebuild();
}

QSize SeasonObjectivesLoader::sizeHint() const {
  return content_ ? QWidget::sizeHint() : QSize(0, 0);
}

void SeasonObjectivesLoader::rebuild() {
  // Keeping the block also keeps its record of having been shown and of the objectives newly met,
  // which a new one would lack.
  if (block_ && !error_ && loaded_ && !objectives_.isEmpty()) {
    // The same block takes the new list: the old cards stay until it does.
    block_->setObjectives(objectives_);
    updateGeometry();
    return;
  }
  delete content_;
  content_ = nullptr;
  block_ = nullptr;
  QWidget* inner = nullptr;
  if (!loaded_ || noSeason_) {
    inner = nullptr;
  } else if (error_) {
    inner = qorFlowLabel(loadFailedText(error_, QStringLiteral("the season objectives")),
                         QorType::captionStyle(QorColors::textMuted()), QStringLiteral("season-objectives-error"));
  } else if (objectives_.isEmpty()) {
    // emptyReport is optional; without it an empty list shows nothing, and content_ stays null,
    // which makes sizeHint() zero.
    if (args_.emptyReport) inner = args_.emptyReport();
  } else {
    block_ = new SeasonObjectivesBlock(SeasonObjectivesArgs{.objectives = objectives_,
                                                            .dense = args_.dense,
                                                            .teamId = args_.teamId,
                                                            .ownTeam = args_.ownTeam,
                                                            .seasonId = seasonId_,
                                                            .seasonName = seasonName_,
                                                            .teamName = args_.teamName});
    inner = block_;
  }
  if (inner) {
    content_ = new QWidget(this);
    auto* box = new QVBoxLayout(content_);
    box->setContentsMargins(args_.padding);
    box->addWidget(inner);
    layout()->addWidget(content_);
  }
  updateGeometry();
}

}  // namespace qor
