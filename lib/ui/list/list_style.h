#pragma once

#include <QColor>
#include <QFont>

class QPalette;

namespace qor::ui {

// What a painted list draws itself with: the row states, the table header and
// the sizes around rows. The list starts from its widget palette and font
// (fromPalette); a caller with the app's tokens sets its own.
struct ListStyle {
  QColor background;
  QColor text;
  QColor mutedText;
  QColor hover;
  QColor selected;
  QColor focusRing;
  QColor headerBackground;  // the table header and stuck section headers
  QColor headerText;
  QColor sortActiveText;  // the header label (and arrow) of the column the rows are sorted by
  QColor divider;
  QFont font;
  QFont headerFont;
  int horizontalPadding = 16;  // left and right of a row's content
  int tableHeaderHeight = 32;
  int columnGap = 12;
  int focusRingWidth = 2;

  static ListStyle fromPalette(const QPalette& palette, const QFont& font);
};

}  // namespace qor::ui
