/*
 * Reads the rows of one stage or division and swaps a spinner for the board or an error line. Each
 * `reload` empties the column, shows the spinner and starts `read` with a new ticket. When the
 * answer arrives, `read` goes on only if the widget still exists and its ticket is the newest, so
 * a slow older answer cannot replace a later one.
 */
#include "app/features/stage_page/views/results/stage_results_board_loader.h"

#include "app/core/stages/stage_results_api.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/features/stage_page/views/results/stage_results_board.h"
#include "lib/base/async.h"

#include <QHBoxLayout>
#include <QLabel>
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
  // Setting the same stage and division again keeps the board and starts no read.
  if (stageId == stageId_ && divisionId == divisionId_) return;
  stageId_ = std::move(stageId);
  divisionId_ = std::move(divisionId);
  reload();
}

void StageResultsBoardLoader::clear() {
  // `takeAt` hands over the layout item, which is deleted here; the widget is not owned by the
  // item and is deleted later, from the event loop.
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
  // The ids are passed by value, so a later `setStage` does not change a read that is under way.
  read(QPointer<StageResultsBoardLoader>(this), tickets_.take(), stageId_, divisionId_);
}

QCoro::Task<> StageResultsBoardLoader::read(QPointer<StageResultsBoardLoader> self, LoadTicket ticket, QString stageId,
                                            std::optional<QString> divisionId) {
  const bool byDivision = divisionId.has_value();
  const Settled<QList<StageResult>> rows = co_await settle(StagePageService::resultRows(stageId, divisionId));
  // The widget may have been destroyed during the wait, so `self` is tested before anything is
  // touched.
  if (!self || !ticket.isNewest()) co_return;
  self->clear();
  self->loading_ = false;
  if (rows.failure) {
    // Never an empty board; the line stays until the stage or division changes.
    QorTextStyle style = QorType::captionStyle(QorColors::textMuted());
    style.font.setPixelSize(12);
    self->column_->addWidget(
        qorPlainLabel(QStringLiteral("Could not load results."), style, QStringLiteral("results-board-error")));
  } else {
    self->board_ = new StageResultsBoard(*rows.value, byDivision, false, std::nullopt);
    self->column_->addWidget(self->board_);
  }
  // Sent after a failure as well; a receiver can tell the cases apart by `board()`, which is null
  // then.
  Q_EMIT self->loaded();
}

}  // namespace qor
