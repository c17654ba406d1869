#pragma once

#include <QWidget>

namespace qor {

// The frame of the training charts and the connect card: a 12 px inner
// margin, corners of 10 px, the surface colour at 55 % and a subtle border.
class TrainingFrame : public QWidget {
  Q_OBJECT
 public:
  explicit TrainingFrame(QWidget* child, const QString& key = {}, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace qor
