#include "app/features/onboarding/views/onboarding_pager.h"

#include <cmath>

using namespace std::chrono_literals;

namespace qor {

OnboardingPager::OnboardingPager(QWidget* parent)
    : QWidget(parent), slide_(this, [this] {
        place();
        if (!slide_.isRunning()) Q_EMIT arrived(current_);
      }) {
  setObjectName(QStringLiteral("onboarding-pager"));
}

void OnboardingPager::addPage(QWidget* page) {
  page->setParent(this);
  pages_.append(page);
  place();
}

void OnboardingPager::slideTo(int index) {
  if (index < 0 || index >= count()) return;
  from_ = current_;
  current_ = index;
  // Show the new page before the old one goes, so the focus has somewhere to go.
  place();
  slide_.start(250ms, CubicBezier::standard());
}

void OnboardingPager::jumpTo(int index) {
  if (index < 0 || index >= count()) return;
  slide_.stop();
  from_ = current_ = index;
  place();
  Q_EMIT arrived(current_);
}

void OnboardingPager::resizeEvent(QResizeEvent*) {
  place();
}

void OnboardingPager::place() {
  // The position in pages: from the old page to the new one as the slide runs.
  const double at = slide_.isRunning() ? from_ + (current_ - from_) * slide_.progress() : current_;
  for (int i = 0; i < count(); ++i) {
    QWidget* page = pages_[i];
    const double offset = (i - at) * width();
    const bool inView = std::abs(i - at) < 1.0;
    page->setGeometry(int(std::lround(offset)), 0, width(), height());
    // A page out of view takes no focus and is not read.
    page->setVisible(inView && (i == current_ || slide_.isRunning()));
  }
}

}  // namespace qor
