#pragma once

#include <QLabel>

namespace qor {

// Marks a Zwift kit that the catalogue has no drawing for: "Not drawn yet".
class NotDrawnBadge : public QLabel {
  Q_OBJECT

 public:
  explicit NotDrawnBadge(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace qor
