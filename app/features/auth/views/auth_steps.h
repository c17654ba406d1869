#pragma once

#include <QList>
#include <QWidget>

namespace qor {

// Pages of which one is shown at a time (a form's steps, a page's states).
// Unlike a stacked layout it is only as tall as the page shown.
class AuthSteps : public QWidget {
  Q_OBJECT
 public:
  explicit AuthSteps(QWidget* parent = nullptr);

  void addPage(QWidget* page);
  void setCurrentIndex(int index);
  int currentIndex() const { return current_; }

 private:
  QList<QWidget*> pages_;
  int current_ = 0;
};

}  // namespace qor
