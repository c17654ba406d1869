#pragma once

#include <QColor>
#include <QMenu>
#include <QString>

class QWidgetAction;

namespace qor {

// A pop-up menu's own box: the surface with a hairline border, read from the
// active palette while it paints. Its entries are widgets that paint
// themselves (addQorMenuEntry).
class QorSurfaceMenu : public QMenu {
 public:
  using QMenu::QMenu;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

using QorMenuColor = QColor (*)();

// One 48-high entry of `menu`: a Material icon when `icon` names one, and
// the label, both in `color` of the active palette; a click triggers the
// action, whose object name and the entry's are `key`.
QWidgetAction* addQorMenuEntry(QMenu* menu, const QString& key, const QString& text, QorMenuColor color,
                               const QString& icon = {});

}  // namespace qor
