/*
 * Builds the whole view in the constructor, nesting the words in a rise, a card, a celebration and
 * a leave wrapper, and then leaves the rest to two callbacks. The timer tells the wrapper to
 * leave, and the wrapper's own callback passes control to the owner through onDone_.
 */
#include "app/features/home/views/get_started_all_set.h"

#include "app/core/feedback/qor_check_ring.h"
#include "app/core/feedback/qor_leave.h"
#include "app/core/feedback/qor_moment_rise.h"
#include "app/core/feedback/qor_small_moment.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/features/home/views/home_card.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace qor {

GetStartedAllSet::GetStartedAllSet(std::function<void()> onDone, std::chrono::milliseconds showFor, QWidget* parent)
    : QWidget(parent), onDone_(std::move(onDone)) {
  using namespace ui;
  auto* column = new QWidget;
  auto* title = homeLabel(QStringLiteral("All set"), QorType::headingStyle(QorColors::textPrimary(), 800), column);
  auto* line = homeLabel(QStringLiteral("You're ready to race."), QorType::bodyStyle(QorColors::textSecondary()), column);
  auto* words = new QWidget(column);
  Column{gap(QorSpace::s4), title, line}.into(words);
  Row{gap(QorSpace::s12), align(new QorCheckRing(32, QorColors::success(), column), Qt::AlignVCenter),
      grow(new QorMomentRise(words, 0.3, 0.65, column), 1)}
      .into(column);
  auto* card = new HomeCard(column, QorSpace::s16);
  card->setObjectName(QStringLiteral("get-started-all-set"));
  QorSmallMoment::Options moment;
  moment.spec = moment::getStartedDone;
  moment.active = true;
  moment.announce = QStringLiteral("All set. You're ready to race.");
  moment.onceKey = QStringLiteral("get_started_done:rider");
  auto* celebration = new QorSmallMoment(card, moment);
  // Both callbacks below may fire after the owner has dropped this widget, so they reach it
  // through a guarded pointer and do nothing once it is gone.
  QPointer<GetStartedAllSet> self(this);
  leave_ = new QorLeave(celebration, false, [self] {
    // An empty onDone_ is allowed: the card then folds away and tells nobody.
    if (self && self->onDone_) self->onDone_();
  });
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(leave_);
  // Created last, because its callback uses leave_. The handle is kept in timer_, so the timer
  // belongs to this widget.
  timer_ = clock().singleShot(std::chrono::duration_cast<Micros>(showFor), [self] {
    if (self) self->leave_->setLeaving(true);
  });
}

}  // namespace qor
