#include "app/features/stage_page/views/results/stage_results_board_loader.h"

#include "app/core/stages/stage_results_api.h"
#include "app/core/widgets/load_error_view.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/features/stage_page/views/results/stage_results_board.h"
#include "lib/base/async.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qor {

StageResultsBoardLoader::StageResultsBoardLoader(QString stageId, std::optional<QString> divisionId, QWidget* parent)
    : QWidget(parent), stageId_(std::move(stageId)), divisionId_(std::move(divisionId)) {
  setObjectName(QStringLiteral("stage-results-board-loader"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(0);
  reload();
}

void StageResultsBoardLoader::setStage(QString stageId, std::optional<QString> divisionId) {
  if (stageId == stageId_ && divisionId == divisionId_) return;
  stageId_ = std::move(stageId);
  divisionId_ = std::move(divisionId);
  reload();
}

void StageResultsBoardLoader::clear() {
  while (QLayoutItem* item = column_->takeAt(0)) {
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
  board_ = nullptr;
}

void StageResultsBoardLoader::reload() {
  clear();
  loading_ = true;
  auto* ring = new QWidget;
  auto* row = new QHBoxLayout(ring);
  row->setContentsMargins(0, 8, 0, 8);
  row->addWidget(new QorSpinner(18));
  row->addStretch(1);
  column_->addWidget(ring);
  read(QPointer<StageResultsBoardLoader>(this), tickets_.take(), stageId_, divisionId_);
}

QCoro::Task<> StageResultsBoardLoader::read(QPointer<StageResultsBoardLoader> self, LoadTicket ticket, QString stageId,
                                            std::optional<QString> divisionId) {
  const bool byDivision = divisionId.has_value();
  const Settled<QList<StageResult>> rows = co_await settle(StagePageService::resultRows(stageId, divisionId));
  if (!self || !ticket.isNewest()) co_return;
  self->clear();
  self->loading_ = false;
  if (rows.failure) {
    // Nothing shown yet: the error with a way to try again, never an empty board.
    QPointer<StageResultsBoardLoader> guard(self);
    self->column_->addWidget(new LoadErrorView(
        rows.failure, QStringLiteral("results"),
        [guard] {
          if (guard) guard->reload();
        },
        true));
  } else {
    self->board_ = new StageResultsBoard(*rows.value, byDivision, false, std::nullopt);
    self->column_->addWidget(self->board_);
  }
  Q_EMIT self->loaded();
}

}  // namespace qor
