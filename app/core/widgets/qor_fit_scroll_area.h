#pragma once

#include <QScrollArea>

namespace qor {

// A frameless scroll area that asks for its content's whole size rather than
// a plain scroll area's fixed few lines, and asks again whenever the content
// changes its layout (rows that arrive after it was shown). Its parent's
// layout then gives it the content's height up to what it has room for, or
// up to a maximum height set on it; only beyond that does it scroll.
class QorFitScrollArea : public QScrollArea {
  Q_OBJECT
 public:
  explicit QorFitScrollArea(QWidget* content = nullptr, QWidget* parent = nullptr);

  QSize sizeHint() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace qor
