#pragma once

#include <QWidget>

namespace qor {

// A page's top bar: its content padded on the surface colour, with a thin
// border below.
class QorAppBar : public QWidget {
 public:
  explicit QorAppBar(QWidget* content, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace qor
