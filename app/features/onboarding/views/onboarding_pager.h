#pragma once

#include "lib/ui/motion/animation.h"

#include <QList>
#include <QWidget>

namespace qor {

// The onboarding pages side by side, one shown at a time. Only the pages'
// own buttons move it (there is no swiping): to the next page with a slide,
// or straight to any page.
class OnboardingPager : public QWidget {
  Q_OBJECT
 public:
  explicit OnboardingPager(QWidget* parent = nullptr);

  void addPage(QWidget* page);
  QWidget* page(int index) const { return pages_.value(index); }
  int count() const { return int(pages_.size()); }
  int currentIndex() const { return current_; }
  bool isSliding() const { return slide_.isRunning(); }

  // Slides over 250 ms with the standard easing.
  void slideTo(int index);
  void jumpTo(int index);

 Q_SIGNALS:
  // The page has arrived (at once for a jump, after the slide otherwise).
  void arrived(int index);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void place();

  QList<QWidget*> pages_;
  int current_ = 0;
  int from_ = 0;
  Animation slide_;
};

}  // namespace qor
