#pragma once

#include <QWidget>

namespace qor {

// The "NEW" chip: the label in upper case on a tint of the accent colour.
// View key "new-chip".
class QorNewChip : public QWidget {
  Q_OBJECT
 public:
  explicit QorNewChip(QString label = QStringLiteral("New"), QWidget* parent = nullptr);

  QString shownText() const { return label_.toUpper(); }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QFont font() const;
  QString label_;
};

}  // namespace qor
