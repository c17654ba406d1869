#pragma once

#include <QWidget>

class QScrollArea;

namespace qor {

// One page of the onboarding screen: its content in a column centred across
// and down, at most `maxWidth` wide, 24 pixels from the edges, scrolling when
// the window is too short. It draws nothing itself: the screen's backdrop
// shows through.
class OnboardingPage : public QWidget {
  Q_OBJECT
 public:
  OnboardingPage(int maxWidth, QWidget* parent = nullptr);

  // The column's content (owned by the page from now on).
  void setContent(QWidget* content);
  QWidget* content() const { return content_; }

 private:
  QScrollArea* scroll_;
  QWidget* content_ = nullptr;
};

}  // namespace qor
