/*
 * Shows a confidence meter only while the shared own slate belongs to this widget's team. Each
 * change of the notifier runs follow(), which builds the meter, hands it new objectives or deletes
 * it, so meter_ is null whenever there is nothing to show.
 */
#include "app/features/home/views/home_board_confidence.h"

#include "app/core/season_blocks/own_slate_notifier.h"
#include "app/core/season_blocks/season_block_rules.h"
#include "app/core/season_blocks/views/board_confidence_meter.h"
#include "lib/base/unhandled.h"

#include <QVBoxLayout>

namespace qor {

HomeBoardConfidence::HomeBoardConfidence(QString teamId, QWidget* parent)
    : QWidget(parent), teamId_(std::move(teamId)) {
  setObjectName(QStringLiteral("home-desk-board"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  connect(&ownSlateNotifier(), &Notifier::changed, this, [this] { follow(); });
  const std::optional<OwnSlate>& slate = ownSlateNotifier().value();
  // Connected above first, so a change that comes early from this request still reaches follow().
  // A held slate of another team counts as none.
  if (!slate || slate->teamId != teamId_) startDetached(refreshOwnSlate(teamId_));
  follow();
}

QSize HomeBoardConfidence::sizeHint() const {
  return meter_ ? QWidget::sizeHint() : QSize(0, 0);
}

void HomeBoardConfidence::follow() {
  const std::optional<OwnSlate>& slate = ownSlateNotifier().value();
  if (!slate || slate->teamId != teamId_) {
    // Cleared along with the delete, because sizeHint() and the next follow() decide by this
    // pointer.
    delete meter_;
    meter_ = nullptr;
    updateGeometry();
    return;
  }
  const QList<SeasonObjective> objectives = objectivesOfRows(slate->rows);
  if (meter_) {
    meter_->setObjectives(objectives);
  } else {
    meter_ = new BoardConfidenceMeter(objectives, teamId_, false, this);
    layout()->addWidget(meter_);
  }
  updateGeometry();
}

}  // namespace qor
