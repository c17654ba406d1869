#pragma once

#include <QScrollArea>

namespace qor {

// The scrolling body of the honours sheets: it asks for the whole height
// its content needs at the sheet's width (a plain scroll area asks for a
// fixed few hundred pixels), so the sheet opens as tall as the trophy's
// details and scrolls only where the window is shorter.
class TrophySheetScroll : public QScrollArea {
  Q_OBJECT
 public:
  explicit TrophySheetScroll(QWidget* content, QWidget* parent = nullptr);
  QSize sizeHint() const override;
};

}  // namespace qor
