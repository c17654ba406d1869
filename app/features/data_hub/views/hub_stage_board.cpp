/*
 * Shows the results of one stage in one division and reads them itself. reload starts a read and
 * readBoard stores its outcome in loading_, error_ and rows_; show then redraws the whole layout
 * from those three. Rows from an earlier read stay visible while a new one runs and when it fails.
 */
#include "app/features/data_hub/views/hub_stage_board.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/json_readers.h"
#include "app/core/widgets/load_error_view.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/features/data_hub/services/data_hub_api.h"
#include "lib/base/async.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QVBoxLayout>

namespace qor {

HubStageBoard::HubStageBoard(QString stageId, QString divisionId, QWidget* parent)
    : QWidget(parent), stageId_(std::move(stageId)), divisionId_(std::move(divisionId)) {
  setObjectName(QStringLiteral("hub-stage-board"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(14, 10, 14, 10);
  layout_->setSpacing(0);
  // The first read starts here, and it has to come last: reload draws at once and needs layout_.
  reload();
}

// rows_ is left alone on purpose of the rule in show: a spinner appears only when there are no
// rows yet. The new ticket makes every earlier read out of date.
void HubStageBoard::reload() {
  loading_ = true;
  error_ = nullptr;
  show();
  readBoard(QPointer<HubStageBoard>(this), tickets_.take(), stageId_, divisionId_);
}

// Works through the guarded pointer because the widget can be destroyed during the wait. The ids
// are copies for the same reason.
QCoro::Task<> HubStageBoard::readBoard(QPointer<HubStageBoard> self, LoadTicket ticket, QString stageId, QString divisionId) {
  const Settled<QJsonArray> rows = co_await settle(data_hub_api::stageBoard(stageId, divisionId, 10));
  // Two reads can end in the wrong order. If the first one answers after the second, its ticket is
  // no longer the newest and its rows are dropped.
  if (!self || !ticket.isNewest()) co_return;
  self->loading_ = false;
  if (rows.failure)
    self->error_ = rows.failure;
  else
    self->rows_ = *rows.value;
  self->show();
}

// Rebuilds the layout's content from the current state. It hides QWidget::show and does not change
// the widget's visibility.
void HubStageBoard::show() {
  while (QLayoutItem* item = layout_->takeAt(0)) {
    // Deletion is deferred because the call can come from the error view's own retry, which must
    // not be destroyed while its callback is still running. The layout item is no widget and can
    // go at once.
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
  if (loading_ && !rows_) {
    layout_->addWidget(new QorSpinner(20), 0, Qt::AlignHCenter);
    return;
  }
  if (error_ && !rows_) {
    QPointer<HubStageBoard> self(this);
    layout_->addWidget(new LoadErrorView(error_, QStringLiteral("the stage results"), [self] {
      if (self) self->reload();
    }, true));
    return;
  }
  // rows_ holds a value here: a read that is still running or has failed without rows returned
  // above, and a successful one has set it.
  if (rows_->isEmpty()) {
    QLabel* none = qorPlainLabel(QStringLiteral("No results in this division yet."),
                                 QorTextStyle{QorType::font(14), QorColors::textMuted(), std::nullopt});
    none->setAlignment(Qt::AlignHCenter);
    layout_->addWidget(none);
    return;
  }
  int n = 0;
  for (const QJsonValue& v : *rows_) {
    const QJsonObject row = v.toObject();
    auto* line = new QWidget();
    // Names count from 1 in the answer's order, independent of the position shown, so a row
    // without a position still has its own name.
    line->setObjectName(QStringLiteral("hub-stage-row-%1").arg(++n));
    auto* h = new QHBoxLayout(line);
    h->setContentsMargins(0, 6, 0, 6);
    h->setSpacing(8);
    const std::optional<qint64> place = readIntTruncating(row.value(QStringLiteral("position")));
    QLabel* pos = qorPlainLabel(place ? QString::number(*place) : QStringLiteral("—"),
                                QorTextStyle{QorType::font(14, 800), QorColors::textMuted(), std::nullopt});
    pos->setFixedWidth(26);
    h->addWidget(pos);
    QLabel* name = qorPlainLabel(row.value(QStringLiteral("rider_name")).toString(),
                                 QorTextStyle{QorType::font(14, 600), QorColors::textPrimary(), std::nullopt});
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    h->addWidget(name, 1);
    const std::optional<qint64> points = readIntTruncating(row.value(QStringLiteral("points")));
    h->addWidget(qorPlainLabel(points ? QStringLiteral("%1 pts").arg(*points) : QStringLiteral("—"),
                               QorTextStyle{QorType::font(14, 700), QorColors::textSecondary(), std::nullopt}));
    layout_->addWidget(line);
  }
}

}  // namespace qor
