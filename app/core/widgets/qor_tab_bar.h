#pragma once

#include <QTabBar>

namespace qor {

// The app's tab bar: the tabs as pills on the page (the selected one in the
// primary colour on the primary at 14 %, the others in the muted text colour),
// a focus ring on the tab that holds the keyboard, and no platform frame or
// base line. A QTabBar underneath, so keys, scroll buttons and the tab
// controller's API stay those of the platform.
class QorTabBar : public QTabBar {
  Q_OBJECT
 public:
  explicit QorTabBar(QWidget* parent = nullptr);

  static QFont labelFont();

 protected:
  QSize tabSizeHint(int index) const override;
  QSize minimumTabSizeHint(int index) const override;
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace qor
