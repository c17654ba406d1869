/*
 * Fills the hero with one of three bodies, chosen once in the constructor from the inputs: the
 * podium scene, a loading skeleton, or a short text saying why there is no podium. Nothing here
 * updates the choice later, so new results need a new widget. The painted ground and the resize
 * mask share the same rounded shape and work the same way under each body.
 */
#include "app/features/home/views/league_podium_hero.h"

#include "app/core/feedback/broadcast/broadcast_look.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/stage_title.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/features/home/views/home_card.h"
#include "app/features/broadcast/broadcast_api.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace qor {

LeaguePodiumHero::LeaguePodiumHero(LeaguePodiumInputs inputs, QWidget* parent) : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("league-podium"));
  std::optional<broadcast::StagePodiumRecords> podium;
  if (inputs.results) podium = broadcast::stagePodiumOf(inputs.results->results, true, inputs.results->jerseys);
  // The scene needs both parts: the podium gives places and jerseys, while the stage gives the
  // title, the trophy and the object name. With either one missing, waiting picks the skeleton
  // over the empty text.
  if (!podium || !inputs.stage) {
    if (inputs.waiting) {
      auto* bars = new QWidget;
      Column{qorSkeletonBar(QorSkeletonBarSpec{.widthFactor = 0.3, .height = 14, .radius = 4}), Space{QorSpace::s8},
             qorSkeletonBar(QorSkeletonBarSpec{.widthFactor = 0.6, .height = 32, .radius = 4})}
          .into(bars);
      auto* skeleton = new QorSkeleton(bars, QStringLiteral("Loading the last result"));
      skeleton->setObjectName(QStringLiteral("league-podium-loading"));
      Column{padding(QorSpace::s24), skeleton}.into(this);
      return;
    }
    auto* empty = new QWidget(this);
    empty->setObjectName(QStringLiteral("league-podium-empty"));
    QorTextStyle eyebrowStyle = QorType::bodyStyle(broadcast::secondaryText(), 800);
    eyebrowStyle.font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    auto* eyebrow = homeLabel(QStringLiteral("LAST RESULT"), eyebrowStyle, empty, false);
    // A known stage without a podium, say number 4, reads "Stage 4 · results are not in yet";
    // without a stage the season is taken as not begun.
    const QString heading = inputs.stage ? QStringLiteral("Stage ") + QString::number(inputs.stage->stageNumber) +
                                               QStringLiteral(" · results are not in yet")
                                         : QStringLiteral("No stage raced yet");
    auto* title = homeLabel(heading, QorType::headingStyle(broadcast::mainText(), 800), empty);
    title->setObjectName(QStringLiteral("league-podium-empty-title"));
    auto* body = homeLabel(QStringLiteral("The podium of each stage shows here, with the leaders' jerseys."),
                           QorType::bodyStyle(broadcast::secondaryText()), empty);
    Column{padding(QorSpace::s24), eyebrow, Space{QorSpace::s8}, title, Space{QorSpace::s4}, body}.into(empty);
    Column{empty}.into(this);
    return;
  }
  QString eyebrow = QStringLiteral("Last result");
  if (inputs.divisionName) eyebrow += QStringLiteral(" · ") + *inputs.divisionName;
  const QString number = QString::number(inputs.stage->stageNumber);
  // The only place scene_ is set: both early returns above leave it null, so callers of scene()
  // must check it.
  scene_ = new broadcast::BroadcastPodium(
      eyebrow, stageTitle(inputs.stage->stageNumber, inputs.stage->name, QStringLiteral(" · ")), podium->places,
      podium->jerseys,
      broadcast::stageWinTrophy(QStringLiteral("stage-") + inputs.stage->id,
                                QStringLiteral("Stage ") + number + QStringLiteral(" win"), inputs.stage->id),
      this);
  // A podium seen before rests on its finished picture.
  if (inputs.seen) scene_->skip();
  scene_->setObjectName(QStringLiteral("league-podium-") + inputs.stage->id);
  Column{scene_}.into(this);
}

void LeaguePodiumHero::resizeEvent(QResizeEvent*) {
  // The scene paints to its edges: the card's corners clip it.
  QPainterPath card;
  card.addRoundedRect(QRectF(rect()), 16, 16);
  // A mask is a set of whole pixels in widget coordinates, so it has to be cut again for each new
  // size. It also clips the child widgets, which the rounded fill in paintEvent cannot do.
  setMask(QRegion(card.toFillPolygon().toPolygon()));
}

void LeaguePodiumHero::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath card;
  card.addRoundedRect(QRectF(rect()), 16, 16);
  // Painted beneath the children, this ground shows around the padded skeleton and text. The
  // radius must stay equal to the one in resizeEvent, or the fill and the clip would part at the
  // corners.
  p.fillPath(card, broadcast::onPodium());
}

}  // namespace qor
