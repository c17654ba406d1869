/*
 * Shows a team's availability matrix, with a reminder row for riders who have not answered for its
 * first stage. startLoad notes the reason for a load and starts it through the base class;
 * fetchData supplies the request, and loadEnded turns the outcome into loading_, reloadError_ and
 * the kept data, from which rebuild draws. A tapped row runs editCondition, which loads again
 * after a save. With no matrix and no spinner to show, the card hides itself.
 */
#include "app/features/stage_lineups/views/team_availability_card.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/features/stage_lineups/views/availability_matrix_view.h"
#include "app/features/stage_lineups/views/condition_sheet.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qor {

QList<RemindTarget> unansweredFor(const AvailabilityMatrix& matrix, const QString& stageId) {
  QList<RemindTarget> out;
  for (const MatrixRider& rider : matrix.riders) {
    const auto cell = rider.cells.constFind(stageId);
    // The end test comes first because an end iterator must not be dereferenced.
    if (cell == rider.cells.cend() || (!cell->answer && cell->status == StageAvailability::unknown))
      out.append({rider.riderId, rider.name});
  }
  return out;
}

TeamAvailabilityCard::TeamAvailabilityCard(QString teamId, int stages, QMargins padding, QWidget* parent)
    : QorDataSection(parent), teamId_(std::move(teamId)), stages_(stages), padding_(padding) {
  setObjectName(QStringLiteral("team-availability-card"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  rebuild();
  startLoad(false);
}

void TeamAvailabilityCard::setTeamId(const QString& teamId) {
  if (teamId == teamId_) return;
  // Another team: nothing of the last one stays on screen, and its answers
  // still on their way no longer land here.
  teamId_ = teamId;
  forget();
  reloadError_.reset();
  loading_ = true;
  rebuild();
  startLoad(false);
}

// Flattens two cases into one empty value: nothing loaded, and a load that brought no matrix. The
// empty value is static because a reference to it is returned.
const std::optional<AvailabilityMatrix>& TeamAvailabilityCard::matrix() const {
  static const std::optional<AvailabilityMatrix> none;
  return data() ? *data() : none;
}

void TeamAvailabilityCard::startLoad(bool afterSave) {
  // Set before load, because loadEnded reads it when the result comes in.
  afterSave_ = afterSave;
  load();
}

QCoro::Task<std::optional<AvailabilityMatrix>> TeamAvailabilityCard::fetchData() {
  return TeamAvailabilityApi::teamAvailability(teamId_);
}

// A success clears the old error, a failed reload after a save keeps the matrix beside a new one,
// and any other failure drops the data, after which rebuild hides the card. loaded is emitted in
// all three cases.
void TeamAvailabilityCard::loadEnded() {
  loading_ = false;
  if (!failure()) {
    reloadError_.reset();
  } else if (afterSave_ && matrix()) {
    // The condition is saved; only the fresh read failed: the matrix stays
    // and says that it may be behind.
    reloadError_ = friendlyErrorText(failure());
    qor::log(u"TeamAvailabilityCard", QStringLiteral("reload failed: ") + *reloadError_);
  } else {
    dropData();
  }
  rebuild();
  Q_EMIT loaded();
}

// The rider is passed by value because the matrix it came from can be replaced while the sheet is
// open.
QCoro::Task<> TeamAvailabilityCard::editCondition(QPointer<TeamAvailabilityCard> self, MatrixRider rider) {
  if (!self || !self->matrix()) co_return;
  // The team the tapped row belongs to, not whatever the card shows later.
  const QString teamId = self->matrix()->teamId;
  const std::optional<bool> saved = co_await showConditionSheet(self, rider, teamId);
  // An empty result and false both differ from true, so only a confirmed save goes on to reload,
  // and only if the card still shows the same team.
  if (!self || saved != true || self->teamId_ != teamId) co_return;
  // loading_ is not set here, so the matrix stays on screen instead of the spinner until the fresh
  // read ends.
  self->startLoad(true);
}

void TeamAvailabilityCard::rebuild() {
  using namespace ui;
  if (content_) {
    content_->hide();
    content_->deleteLater();
    content_ = nullptr;
  }
  if (!loading_ && !matrix()) {
    setVisible(false);
    return;
  }
  setVisible(true);
  content_ = new QWidget(this);
  content_->setObjectName(QStringLiteral("team-availability-content"));
  const Padding outer = padding(padding_.left(), padding_.top(), padding_.right(), padding_.bottom());
  if (loading_) {
    auto* box = new QWidget;
    box->setFixedHeight(48);
    Row{Stretch{}, align(new QorSpinner(24), Qt::AlignCenter), Stretch{}}.into(box);
    box->setObjectName(QStringLiteral("team-availability-loading"));
    Column{outer, box}.into(content_);
  } else {
    std::vector<Item> rows;
    AvailabilityMatrixView::RiderTap tap;
    if (matrix()->canEditCondition) {
      QPointer<TeamAvailabilityCard> self(this);
      tap = [self](const MatrixRider& rider) {
        if (self) startDetached(editCondition(self, rider));
      };
    }
    rows.push_back(new AvailabilityMatrixView(*matrix(), tap));
    if (reloadError_)
      rows.push_back(qorPlainLabel(*reloadError_, QorType::bodyStyle(QorColors::error()),
                                   QStringLiteral("team-availability-error")));
    // The first stage in the matrix counts as the next one, and once it is locked no reminder is
    // offered. The empty test has to precede first().
    if (!matrix()->stages.isEmpty() && !matrix()->stages.first().locked) {
      const MatrixStage& next = matrix()->stages.first();
      const QList<RemindTarget> others = othersOnly(unansweredFor(*matrix(), next.stageId));
      if (!others.isEmpty())
        rows.push_back(
            new UnansweredRemindRow(others, QStringLiteral("Stage ") + QString::number(next.stageNumber), true));
    }
    Column{outer, gap(QorSpace::s8), rows}.into(content_);
  }
  layout()->addWidget(content_);
  content_->show();
}

}  // namespace qor
