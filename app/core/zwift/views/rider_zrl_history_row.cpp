/*
 * Lists a rider's ZRL results, one line per race, and stays out of sight until there is something
 * to say. The constructor prepares the layout and starts the load; fetchData() supplies the list
 * and loadEnded() turns the outcome held by the base class into widgets.
 */
#include "app/core/zwift/views/rider_zrl_history_row.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/zwift/zwift_data_service.h"
#include "app/core/zwift/zwift_data_texts.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

namespace qor {

RiderZrlHistoryRow::RiderZrlHistoryRow(QString riderId, QWidget* parent)
    : QorDataSection<QList<ZrlHistoryEntry>>(parent), riderId_(std::move(riderId)) {
  setObjectName(QStringLiteral("rider-zrl-history"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, QorSpace::s8, 0, QorSpace::s8);
  layout_->setSpacing(QorSpace::s4);
  hide();
  // Comes last because loadEnded() adds to layout_, which must exist by then.
  load();
}

QCoro::Task<QList<ZrlHistoryEntry>> RiderZrlHistoryRow::fetchData() {
  return ZwiftDataService::instance().riderZrlHistory(riderId_);
}

QWidget* RiderZrlHistoryRow::line(const ZrlHistoryEntry& entry) const {
  using namespace ui;
  auto* row = new QWidget;
  row->setObjectName(QStringLiteral("rider-zrl-") + entry.eventId);
  QLabel* place = qorPlainLabel(ordinal(entry.position), QorType::bodyStyle(QorColors::textPrimary(), 700));
  // A fixed width lets the texts after the places start at the same column on each line.
  place->setFixedWidth(44);
  // The round label is always there; team and date are added only when known, so no empty
  // separators appear.
  QStringList pieces{entry.roundLabel()};
  if (entry.teamName) pieces << *entry.teamName;
  if (entry.startsAt) pieces << zwiftShortDate(*entry.startsAt);
  QLabel* rest = qorFlowLabel(pieces.join(QStringLiteral(" · ")), QorType::captionStyle(QorColors::textSecondary()));
  Row{gap(QorSpace::s8), align(place, Qt::AlignVCenter),
      when(!entry.category.isEmpty(),
           align(qorPlainLabel(entry.category, QorType::captionStyle(QorColors::textSecondary(), 700)), Qt::AlignVCenter)),
      grow(rest)}
      .into(row);
  return row;
}

void RiderZrlHistoryRow::loadEnded() {
  // A failure or missing data hides the section. An empty list is a real answer and is shown as a
  // sentence under the caption.
  if (failure() || !data()) {
    if (failure()) log(u"ZwiftData", QStringLiteral("ZRL history failed: ") + errorText(failure()));
    hide();
    return;
  }
  QLabel* caption = qorPlainLabel(QStringLiteral("ZRL"), QorType::captionStyle(QorColors::textMuted(), 800, 1.4));
  layout_->addWidget(caption);
  if (data()->isEmpty()) {
    layout_->addWidget(qorPlainLabel(QStringLiteral("No ZRL results yet"), QorType::captionStyle(QorColors::textMuted()),
                                     QStringLiteral("rider-zrl-history-empty")));
  } else {
    for (const ZrlHistoryEntry& entry : *data()) layout_->addWidget(line(entry));
  }
  show();
}

}  // namespace qor
