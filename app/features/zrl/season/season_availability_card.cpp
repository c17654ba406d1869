/*
 * Lists the rider's open races with answer controls and offers one button that answers yes to the
 * whole list. rowsOf picks the races once, at construction, and both the rows on screen and the
 * bulk write use that same list. Pressing the button goes through allIn to the runAllIn coroutine,
 * which changes busy_ and error_ and calls refresh to show them. After a successful write the
 * owner's callback takes over.
 */
#include "app/features/zrl/season/season_availability_card.h"

#include "app/core/calendar/calendar_service.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_card.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/zrl/zrl_season_api.h"
#include "app/features/zrl/views/zrl_availability_buttons.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

QList<ZrlSeasonRace> SeasonAvailabilityCard::rowsOf(const ZrlSeasonBoard& board, const QDateTime& now,
                                                    const std::optional<QString>& seasonFilter) {
  QList<ZrlSeasonRace> rows;
  // board.upcoming decides which races come up and in what order; this loop just drops some of
  // them. Without a season filter, races of different seasons stay together.
  for (const ZrlSeasonRace& race : board.upcoming(now)) {
    if (!race.canAnswer) continue;
    if (seasonFilter && race.season != *seasonFilter) continue;
    rows << race;
  }
  return rows;
}

SeasonAvailabilityCard::SeasonAvailabilityCard(ZrlSeasonBoard board, QDateTime now, std::function<void()> onChanged,
                                               std::optional<QString> seasonFilter, QWidget* parent)
    : QWidget(parent), rows_(rowsOf(board, now, seasonFilter)), onChanged_(std::move(onChanged)) {
  using namespace ui;
  setObjectName(QStringLiteral("season-availability-card"));
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  // Stops before any child is built, so allIn_ and errorLine_ stay null; refresh and runAllIn both
  // allow for that.
  if (rows_.isEmpty()) {
    hide();
    return;
  }
  auto* title = qorParagraph(QStringLiteral("YOUR ANSWERS"), QorType::font(12, 800), &QorColors::textSecondary,
                             QStringLiteral("season-answers-title"));
  QFont spaced = title->font();
  spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.4);
  title->setFont(spaced);
  allIn_ = qorButton(QStringLiteral("All in · ") + QString::number(rows_.size()), QStringLiteral("season-all-in"),
                     QorButtonKind::filled);
  allIn_->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  connect(allIn_, &QPushButton::clicked, this, [this] { allIn(); });
  errorLine_ = qorParagraph(QString(), QorType::font(12), &QorColors::error, QStringLiteral("season-all-in-error"));

  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(QorSpace::s12);
  column->addWidget(Row{gap(QorSpace::s8), grow(title), allIn_}.widget());
  column->addWidget(errorLine_);
  for (const ZrlSeasonRace& race : rows_) {
    QString line = race.columnLabel() + QStringLiteral(" · ") + race.whenShort();
    if (race.squad) line += QStringLiteral(" · squad ") + *race.squad;
    std::optional<QString> setBy;
    if (race.my) setBy = race.my->setByLine();
    // The arguments of when() are evaluated whatever its condition, so value_or keeps an absent
    // setBy from being dereferenced.
    QWidget* row = Column{gap(QorSpace::s4),
                          qorParagraph(line, QorType::font(14, 700), &QorColors::textPrimary,
                                       QStringLiteral("season-row-title-") + race.eventId),
                          when(setBy.has_value(), qorParagraph(setBy.value_or(QString()), QorType::font(12),
                                                               &QorColors::textMuted,
                                                               QStringLiteral("season-row-setby-") + race.eventId)),
                          new ZrlAvailabilityButtons(race.eventId, race.my ? race.my->status : std::nullopt, false,
                                                     false, onChanged_)}
                       .widget();
    row->setObjectName(QStringLiteral("season-row-") + race.eventId);
    column->addWidget(row);
  }
  root->addWidget(new QorCard(content));
  // Hides the still empty error line before the card is first shown.
  refresh();
}

void SeasonAvailabilityCard::allIn() {
  startDetached(runAllIn(QPointer<SeasonAvailabilityCard>(this)));
}

// Static and guarded by a QPointer, because the card can be destroyed while the write is under
// way. busy_ is tested and set without a suspension in between, so two quick taps produce one
// write.
QCoro::Task<> SeasonAvailabilityCard::runAllIn(QPointer<SeasonAvailabilityCard> self) {
  if (!self || self->busy_ || self->rows_.isEmpty()) co_return;
  self->busy_ = true;
  self->error_.reset();
  self->refresh();
  // Every listed race "yes", answered or not, in row order.
  ZrlAnswerList answers;
  for (const ZrlSeasonRace& race : self->rows_) answers.append({race.eventId, QStringLiteral("yes")});
  auto write = ZrlSeasonApi::instance().setMany(std::move(answers));
  const Settled<void> done = co_await settle(std::move(write));
  if (!self) co_return;
  if (done.failure) {
    self->busy_ = false;
    self->error_ = teamEventErrorText(done.failure);
    self->refresh();
    co_return;
  }
  // Written: the button stays off until the reloaded page replaces the card,
  // so a second tap cannot send the same answers again.
  if (self->onChanged_) {
    // Returns straight after the callback: it may replace the card, so self must not be relied on
    // afterwards.
    self->onChanged_();
    co_return;
  }
  // Without a callback nothing replaces the card, so the button is enabled again here.
  self->busy_ = false;
  self->refresh();
}

// allIn_ and errorLine_ are created together, so one null check covers both. A hidden error line
// takes no room in the column layout.
void SeasonAvailabilityCard::refresh() {
  if (!allIn_) return;
  allIn_->setEnabled(!busy_);
  errorLine_->setText(error_.value_or(QString()));
  errorLine_->setVisible(error_.has_value());
}

}  // namespace qor
