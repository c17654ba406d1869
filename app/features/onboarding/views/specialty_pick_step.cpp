/*
 * Offers the specialties as cards of which one at most is chosen, and passes the chosen key to the
 * host or reports a skip. A card's tapped() leads to select(), which alone moves the selection,
 * and Continue or Enter leads to next(). Nothing is chosen at first.
 */
#include "app/features/onboarding/views/specialty_pick_step.h"

#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/moments/qor_moments.h"
#include "app/core/theme/qor_colors.h"
#include "app/features/auth/auth_api.h"
#include "app/features/onboarding/models/rider_specialty_choice.h"
#include "app/features/onboarding/views/onboarding_kit.h"
#include "app/features/onboarding/views/specialty_card.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPushButton>

namespace qor {

SpecialtyPickStep::SpecialtyPickStep(Pick onPick, Skip onSkip, QWidget* parent)
    : QWidget(parent), onPick_(std::move(onPick)) {
  setObjectName(QStringLiteral("onboarding-specialty"));
  next_ = onboardingkit::mainButton(QStringLiteral("Continue"), QStringLiteral("specialty-next"));
  // Stays off until select() has run once; a choice can be moved afterwards but not taken back.
  next_->setEnabled(false);
  skip_ = authkit::button(QStringLiteral("Skip / not sure"), QStringLiteral("specialty-skip"), QorButtonKind::text);
  connect(next_, &QPushButton::clicked, this, [this] { next(); });
  connect(skip_, &QPushButton::clicked, this, [onSkip = std::move(onSkip)] { onSkip(); });

  auto* list = new QWidget;
  list->setAccessibleName(QStringLiteral("Specialty"));
  for (const RiderSpecialtyChoice& choice : RiderSpecialtyChoice::all()) {
    auto* card = new SpecialtyCard(choice, false);
    // Taken before the append, so it equals the card's place in the list: 0 for the first.
    const int index = int(cards_.size());
    connect(card, &SpecialtyCard::tapped, this, [this, index] { select(index); });
    // On Enter the card emits tapped() first, so select() has already run when next() reads the
    // choice.
    connect(card, &SpecialtyCard::submitRequested, this, [this] { next(); });
    cards_.append(card);
  }
  using namespace ui;
  Column{gap(8), each(cards_, [](SpecialtyCard* c) { return c; })}.into(list);
  Column{gap(16),
         onboardingkit::title(QStringLiteral("What kind of rider are you?"), 800),
         onboardingkit::lead(QStringLiteral("Pick one — this is just a starting guess so your profile isn't empty. "
                                            "Your real race results will tune this over the first few stages."),
                             [] { return QorColors::textSecondary(); }),
         list,
         next_,
         align(skip_, Qt::AlignHCenter)}
      .into(this);
  QList<QWidget*> order;
  for (SpecialtyCard* card : cards_) order.append(card);
  order << next_ << skip_;
  authkit::chainTabOrder(order);
}

void SpecialtyPickStep::select(int index) {
  // With nothing chosen yet, `selected_` equals no index, so a first choice always gets past. The
  // return also keeps the moment from firing again.
  if (selected_ == index) return;  // the chosen card again: nothing new
  QorMoments::fire(this, moment::specialtyPicked);
  selected_ = index;
  // Goes through all cards so that the old choice is cleared; a card whose state stays the same
  // ignores the call.
  for (qsizetype i = 0; i < cards_.size(); ++i) cards_[i]->setSelected(i == index);
  next_->setEnabled(true);
}

void SpecialtyPickStep::next() {
  // Without a choice there is no card to read a key from, and the callback is not called.
  if (!selected_) return;
  onPick_(cards_[*selected_]->choice().key);
}

}  // namespace qor
