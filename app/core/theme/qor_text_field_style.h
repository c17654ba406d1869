#pragma once

#include <QColor>
#include <QFont>

class QPainter;
class QRectF;

namespace qor {

// A text field: filled, rounded, outlined, with the accent outline while it
// has focus. Built by QorStyles::textField(); the proxy style draws standard
// line edits with it.
struct QorTextFieldStyle {
  QFont font;
  QColor text;
  QColor fill;
  QColor border;
  QColor focusedBorder;
  QColor disabledFill;
  QColor disabledBorder;
  qreal borderWidth = 1;
  qreal focusedBorderWidth = 1.5;
  qreal radius = 8;
  int paddingX = 12;
  int minHeight = 44;
  QColor label;
  QColor hint;

  // Paints the field's panel filling `rect`, in the disabled colours unless `enabled`.
  void paintPanel(QPainter& painter, const QRectF& rect, bool focused, bool enabled) const;

  bool operator==(const QorTextFieldStyle&) const = default;
};

}  // namespace qor
