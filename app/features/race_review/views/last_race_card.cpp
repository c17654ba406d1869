/*
 * Builds the race desk's card for a team's latest race: a caption, the review panel on a surface
 * and, for a rider with a result in it, a link to their own race page. The base class supplies the
 * review and the debrief actions, and `build` makes a new widget tree from each review it is
 * given. What the panel offers depends on which actions are filled in here.
 */
#include "app/features/race_review/views/last_race_card.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_surface.h"
#include "app/features/home/home_api.h"
#include "app/features/race_review/views/race_review_panel.h"
#include "app/features/race_review/views/review_text.h"
#include "lib/base/unhandled.h"
#include "lib/routing/route_location.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLayout>
#include <QPointer>
#include <QPushButton>

namespace qor {

namespace {

constexpr char16_t kFinishFlag = 0xf06e;  // sports_score

// The signed-in user has a result among the review's riders.
bool hasOwnResult(const RaceReview& review) {
  const std::optional<backend::User> user = SupabaseService::currentUser();
  // An empty user id is turned away first, as it could otherwise match a rider whose id is an
  // empty text. A rider without an id never matches, because an empty optional is unequal to any
  // text.
  if (!user || user->id.isEmpty()) return false;
  // Reserves and riders outside the line-up count too, as long as they have a result.
  for (const QList<ReviewRider>* list : {&review.starters, &review.reserves, &review.extra})
    for (const ReviewRider& r : *list)
      if (r.riderId == user->id && r.result) return true;
  return false;
}

}  // namespace

LastRaceCard::LastRaceCard(const QString& teamId, OpenStage openStage, QWidget* parent)
    : ReviewHost(QStringLiteral("LastRaceCard"), true, parent), openStage_(std::move(openStage)) {
  layout()->setContentsMargins(0, 0, 0, QorSpace::s16);
  // The key is set here in the body, not during base construction: only now is `openStage_` in
  // place, and only now does a virtual call to `build` reach this class.
  setKey(teamId);
}

QWidget* LastRaceCard::build(const RaceReview& review) {
  using namespace ui;
  RaceReviewPanel::Actions actions;
  actions.editDebrief = [this] { editDebrief(); };
  // An action left empty takes its button off the panel, both for sending and for opening the
  // results.
  if (canSend()) actions.sendDebrief = [this] { sendDebrief(); };
  // Copied for the callbacks, which run long after `review`, a reference, may be gone.
  const QString stageId = review.stage.stageId;
  if (openStage_)
    actions.openResults = [this, stageId] {
      if (openStage_) openStage_(stageId, QStringLiteral("results"));
    };
  QFont caption = QorType::font(11, 700);
  caption.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
  std::vector<Item> items;
  items.push_back(Item(reviewText(QStringLiteral("LAST RACE"), caption, &QorColors::textSecondary)));
  items.push_back(Item(new QorSurface(new RaceReviewPanel(review, actions, true))));
  // The rider's own race page, for a rider with a result of his own.
  if (hasOwnResult(review)) {
    // Reads as null once the card is destroyed, so a late click does nothing. The router is looked
    // up at the click, not when the card is built.
    QPointer<LastRaceCard> self(this);
    auto* link = new RlLink(
        QStringLiteral("Your race"),
        [self, stageId] {
          if (!self) return;
          // The id is encoded to stay one path segment whatever characters it holds.
          if (routing::Router* router = routing::Router::of(self))
            startDetached(router->push(QStringLiteral("/stage/") + routing::RouteLocation::encodePathSegment(stageId) +
                                       QStringLiteral("/your-race")));
        },
        kFinishFlag);
    link->button()->setObjectName(QStringLiteral("last-race-your-race"));
    items.push_back(Item(align(link, Qt::AlignLeft)));
  }
  auto* column = Column{gap(QorSpace::s8), std::move(items)}.widget();
  column->setObjectName(QStringLiteral("last-race-card"));
  return column;
}

}  // namespace qor
