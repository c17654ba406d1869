#pragma once

#include <QColor>
#include <QFont>
#include <QSize>
#include <QSizeF>
#include <QStyle>

class QPainter;
class QPushButton;
class QRectF;
class QString;
class QWidget;

namespace qor {

// The three kinds of button: filled with the accent (the main action),
// outlined (secondary actions such as "Retry"), and text only.
enum class QorButtonKind { filled, outlined, text };

// Marks a standard push button as one of the kinds; the app's proxy style
// draws it so. A flat button without a mark is a text button.
void qorSetButtonKind(QPushButton* button, QorButtonKind kind);
QorButtonKind qorButtonKind(const QWidget* button);

// The colour a button speaks in: the accent; the palette's error colour for
// an action that destroys or cuts off (such as "Block"); its success colour
// for one that grants (such as "Approve"); its warning colour for one that
// goes ahead against a caution (such as a request that needs review).
enum class QorButtonTone { accent, danger, success, warning };

// Marks a standard push button with a tone; the app's proxy style draws it
// in that tone (the accent unless marked).
void qorSetButtonTone(QPushButton* button, QorButtonTone tone);
QorButtonTone qorButtonTone(const QWidget* button);
// The palette colour a tone stands for (the accent is the primary colour),
// for views that draw a toned button's label or icon themselves.
QColor qorButtonToneColor(QorButtonTone tone);

// A button of one kind: colours of every state, corners, padding and the
// minimum size (never below the tap target). Built by QorStyles::button();
// the proxy style draws standard buttons with it and painted views paint
// their own buttons with paint().
struct QorButtonStyle {
  QorButtonKind kind = QorButtonKind::filled;
  QFont font;
  QColor background;  // transparent for outlined and text buttons
  QColor foreground;
  QColor border;  // transparent unless outlined
  qreal borderWidth = 0;
  QColor disabledBackground;
  QColor disabledForeground;
  QColor focusRing;
  qreal focusRingWidth = 2;
  qreal radius = 8;
  QSizeF padding;  // horizontal, vertical
  QSize minimumSize;
  qreal hoverLayer = 0.08;  // opacity of the foreground laid over the fill
  qreal pressLayer = 0.10;

  // The size of a button whose label measures `label`.
  QSize sizeFor(const QSize& label) const;
  // Paints the button's box (fill, border, state layer, focus ring) filling
  // `rect` for a style `state` (enabled, hover, pressed, keyboard focus).
  void paintBox(QPainter& painter, const QRectF& rect, QStyle::State state) const;
  // The box and `text` centred in it.
  void paint(QPainter& painter, const QRectF& rect, const QString& text, QStyle::State state) const;
  // The label colour for a style `state`.
  QColor labelColor(QStyle::State state) const;
  // The same button in `tone` instead of the accent: the fill of a filled
  // button, the label and focus ring of the others.
  QorButtonStyle toned(const QColor& tone) const;

  bool operator==(const QorButtonStyle&) const = default;
};

}  // namespace qor
