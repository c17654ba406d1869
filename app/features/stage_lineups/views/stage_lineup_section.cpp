/*
 * Loads a team's line-up board for one stage and shows it as an editable picker or a plain team
 * view. load takes a ticket and hands over to run, which finds the team, reads the board and
 * records the outcome in loading_, failed_ and board_; rebuild picks what to draw from those
 * three. Results apply only while their ticket is the newest, so a later load overtakes an earlier
 * one. Unless load is called directly, the first one waits for the first show or a change of stage
 * or team. Default roles follow in a separate step after the board.
 */
#include "app/features/stage_lineups/views/stage_lineup_section.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/features/stage_lineups/views/lineup_picker.h"
#include "app/features/stage_lineups/views/lineup_team_view.h"
#include "app/features/stage_lineups/views/lineup_texts.h"
#include "lib/base/async.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {
StageLineupSection::DefaultRolesLoader& installedRolesLoader() {
  static StageLineupSection::DefaultRolesLoader loader;
  return loader;
}
}  // namespace

// Sections copy the installed loader when they are constructed, so one installed later does not
// reach those that already exist.
void StageLineupSection::installDefaultRolesLoader(DefaultRolesLoader loader) {
  installedRolesLoader() = std::move(loader);
}

StageLineupSection::StageLineupSection(Inputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)), rolesLoader_(installedRolesLoader()) {
  setObjectName(QStringLiteral("lineup-") + inputs_.stageId);
  new QVBoxLayout(this);
  layout()->setContentsMargins(0, 0, 0, 0);
  rebuild();
}

std::optional<QString> StageLineupSection::teamOf(const Inputs& inputs) const {
  if (inputs.teamId) return inputs.teamId;
  if (inputs.status && inputs.status->teamId) return inputs.status->teamId;
  return std::nullopt;
}

void StageLineupSection::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (started_) return;
  started_ = true;
  startDetached(load());
}

void StageLineupSection::setInputs(Inputs inputs) {
  // Compared before inputs_ is replaced, and by the resolved team: the same id moving from the
  // status to teamId is no change. Unchanged inputs are stored without a redraw.
  const bool changed = inputs.stageId != inputs_.stageId || teamOf(inputs) != teamOf(inputs_);
  inputs_ = std::move(inputs);
  if (!changed) return;
  // Another stage or team: nothing of the old one stays on screen.
  board_.reset();
  defaultRoles_.clear();
  setObjectName(QStringLiteral("lineup-") + inputs_.stageId);
  // Marks the first load as started, so that a section not yet shown does not load a second time
  // in showEvent.
  started_ = true;
  startDetached(load());
}

QCoro::Task<> StageLineupSection::load() {
  return run(this, loads_.take());
}

// self is used unchecked up to the first await, since load passes this and a QCoro task starts
// running at the call.
QCoro::Task<> StageLineupSection::run(QPointer<StageLineupSection> self, LoadTicket ticket) {
  self->loading_ = true;
  self->failed_ = false;
  self->rebuild();
  StageLineupApi& api = self->api_ ? *self->api_ : StageLineupApi::instance();
  const QString stageId = self->inputs_.stageId;
  std::optional<QString> team = self->teamOf(self->inputs_);
  // A given status without a team is taken as the answer and not asked for again. The board read
  // is then skipped, and the section ends up empty without an error.
  const bool askStatus = !team && !self->inputs_.status;
  std::optional<LineupBoard> board;
  std::exception_ptr failure;
  if (askStatus) {
    const Settled<std::optional<MyStageStatus>> status = co_await settle(api.myStatus(stageId));
    failure = status.failure;
    if (!failure && *status.value) team = (*status.value)->teamId;
  }
  if (!failure && team && self) {
    auto read = co_await settle(api.board(stageId, *team));
    failure = read.failure;
    if (!failure) board = std::move(*read.value);
  }
  if (!self || !ticket.isNewest()) co_return;  // gone, or a later load started
  self->loading_ = false;
  if (failure) {
    log("StageLineupSection", QStringLiteral("load failed: ") + friendlyErrorText(failure));
    // A failed reload replaces the board with the error, as a first one does.
    self->board_.reset();
    self->failed_ = true;
    self->rebuild();
    co_return;
  }
  self->board_ = board;
  self->rebuild();
  if (board && board->canEdit && self->rolesLoader_) startDetached(loadRoles(self, ticket, board->teamId));
}

// Shares the ticket of the load that read the board, so roles arriving after a newer load has
// started are dropped.
QCoro::Task<> StageLineupSection::loadRoles(QPointer<StageLineupSection> self, LoadTicket ticket, QString teamId) {
  std::optional<QHash<QString, RaceRole>> roles;
  try {
    auto asked = self->rolesLoader_(teamId);
    roles = co_await std::move(asked);
  } catch (...) {
    co_return;  // the roles stay as they were
  }
  if (!self || !ticket.isNewest() || !roles) co_return;
  self->defaultRoles_ = *roles;
  if (self->picker_) self->picker_->setDefaultRoles(*roles);  // the draft stays
}

void StageLineupSection::rebuild() {
  QLayout* box = layout();
  while (QLayoutItem* item = box->takeAt(0)) {
    // Deferred, because rebuild can run inside a signal or callback of the very widget it removes,
    // such as Retry's click or the picker's own callback.
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
  // The old picker lives on until its deferred deletion and the QPointer would stay set that long,
  // so loadRoles could still reach it.
  picker_.clear();
  using namespace ui;
  // Every load, a reload after a save included, shows the loading area: the
  // picker that asked for it goes and a fresh one follows from the new board.
  if (loading_) {
    auto* area = Row{Stretch{}, new QorSpinner(24), Stretch{}}.widget();
    area->setObjectName(QStringLiteral("lineup-loading"));
    area->setFixedHeight(64);
    box->addWidget(area);
    return;
  }
  if (!board_) {
    if (!failed_) return;
    auto* retry = new QPushButton(QStringLiteral("Retry"));
    retry->setObjectName(QStringLiteral("lineup-retry"));
    qorSetButtonKind(retry, QorButtonKind::text);
    retry->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
    connect(retry, &QPushButton::clicked, this, [this] { startDetached(load()); });
    box->addWidget(Column{gap(QorSpace::s8),
                          lineupText(QStringLiteral("The line-up could not be loaded."), QorType::font(13),
                                     &QorColors::textMuted, QStringLiteral("lineup-load-error")),
                          Row{retry, Stretch{}}}
                       .widget());
    return;
  }
  if (board_->canEdit) {
    StageLineupApi& api = api_ ? *api_ : StageLineupApi::instance();
    // written goes out before the reload, whose rebuild removes this picker while its callback is
    // still running.
    auto* picker = new LineupPicker(*board_, defaultRoles_, inputs_.stageLabel, api, [this] {
      Q_EMIT written();
      startDetached(load());
    });
    picker_ = picker;
    box->addWidget(picker);
  } else {
    box->addWidget(new LineupTeamView(*board_, inputs_.stageLabel));
  }
}

}  // namespace qor
