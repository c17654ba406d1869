/*
 * Stores a button's kind and tone as dynamic properties on the widget and paints buttons from a
 * QorButtonStyle value. The setters write the marks and ask for a repaint, and the getters read
 * them back with a default for unmarked or null widgets. In painting, the box comes first, with
 * its state layer and focus ring, and the label goes on top.
 */
#include "app/core/theme/qor_button_style.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_tokens.h"

#include <QPainter>
#include <QPushButton>
#include <QVariant>

namespace qor {

namespace {
// Setters and getters must share these names; a mark written under another name would read as
// unset.
const char* const kKindProperty = "qorButtonKind";
const char* const kToneProperty = "qorButtonTone";
}  // namespace

void qorSetButtonTone(QPushButton* button, QorButtonTone tone) {
  if (!button) return;
  button->setProperty(kToneProperty, int(tone));
  button->update();
}

QorButtonTone qorButtonTone(const QWidget* button) {
  const QVariant mark = button ? button->property(kToneProperty) : QVariant();
  return mark.isValid() ? QorButtonTone(mark.toInt()) : QorButtonTone::accent;
}

QColor qorButtonToneColor(QorButtonTone tone) {
  switch (tone) {
    case QorButtonTone::danger:
      return QorColors::error();
    case QorButtonTone::success:
      return QorColors::success();
    case QorButtonTone::warning:
      return QorColors::warning();
    case QorButtonTone::accent:
      break;
  }
  // The accent leaves the switch and ends here, as does a stored number that matches no tone.
  return QorColors::primary();
}

void qorSetButtonKind(QPushButton* button, QorButtonKind kind) {
  if (!button) return;
  button->setProperty(kKindProperty, int(kind));
  // Outlined buttons are made flat too, so flatness alone cannot tell them from text buttons;
  // qorButtonKind reads the mark first for that reason.
  button->setFlat(kind != QorButtonKind::filled);
  button->update();
  // The kind may change the size hint, so the layout is told as well; a change of tone only
  // repaints.
  button->updateGeometry();
}

QorButtonKind qorButtonKind(const QWidget* button) {
  if (!button) return QorButtonKind::filled;
  const QVariant mark = button->property(kKindProperty);
  if (mark.isValid()) return QorButtonKind(mark.toInt());
  const auto* push = qobject_cast<const QPushButton*>(button);
  return push && push->isFlat() ? QorButtonKind::text : QorButtonKind::filled;
}

QSize QorButtonStyle::sizeFor(const QSize& label) const {
  // Padding counts on both sides, then the minimum applies to each dimension: a 60 x 16 label with
  // padding 16 x 8 gives 92 x 32, and a minimum of 64 x 40 makes it 92 x 40.
  const QSize padded(label.width() + int(2 * padding.width()), label.height() + int(2 * padding.height()));
  return padded.expandedTo(minimumSize);
}

QColor QorButtonStyle::labelColor(QStyle::State state) const {
  return (state & QStyle::State_Enabled) ? foreground : disabledForeground;
}

QorButtonStyle QorButtonStyle::toned(const QColor& tone) const {
  QorButtonStyle s = *this;
  // A filled button keeps its label and ring colours, since the tone becomes the fill beneath
  // them.
  if (kind == QorButtonKind::filled) {
    s.background = tone;
  } else {
    s.foreground = tone;
    s.focusRing = tone;
  }
  return s;
}

void QorButtonStyle::paintBox(QPainter& painter, const QRectF& rect, QStyle::State state) const {
  const bool enabled = state & QStyle::State_Enabled;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal inset = borderWidth > 0 ? borderWidth / 2 : 0.5;
  const QRectF r = rect.adjusted(inset, inset, -inset, -inset);
  const qreal corner = QorRadius::clampTo(radius, r.width(), r.height());
  // Only filled buttons change their fill when disabled; the other kinds keep their background and
  // show the state through label and border.
  const QColor fill = enabled ? background : (kind == QorButtonKind::filled ? disabledBackground : background);
  painter.setPen(borderWidth > 0 ? QPen(enabled ? border : disabledForeground, borderWidth) : QPen(Qt::NoPen));
  painter.setBrush(fill);
  painter.drawRoundedRect(r, corner, corner);
  // Hover, focus and press lay a tint of the label colour over the fill.
  qreal layer = 0;
  // One layer at most is laid, and the first match wins: pressed or checked, then focus, then
  // hover.
  if (enabled && (state & (QStyle::State_Sunken | QStyle::State_On))) {
    layer = pressLayer;
  } else if (enabled && (state & QStyle::State_HasFocus)) {
    layer = pressLayer;
  } else if (enabled && (state & QStyle::State_MouseOver)) {
    layer = hoverLayer;
  }
  if (layer > 0) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(qorWithOpacity(foreground, layer));
    painter.drawRoundedRect(r, corner, corner);
  }
  // The keyboard focus ring lies inside the edge, so it is never clipped.
  if (enabled && (state & QStyle::State_HasFocus) && (state & QStyle::State_KeyboardFocusChange)) {
    const qreal half = focusRingWidth / 2;
    // On a filled button the ring moves in by its own width so that fill shows outside it. With a
    // width of 2 it covers 2 to 4 px from the edge; on the other kinds it covers 0 to 2.
    const qreal gap = kind == QorButtonKind::filled ? focusRingWidth : 0;
    const QRectF ring = rect.adjusted(half + gap, half + gap, -half - gap, -half - gap);
    // The radius shrinks by the same gap, which keeps the ring parallel to the button's corner.
    const qreal ringCorner = QorRadius::clampTo(radius - gap, ring.width(), ring.height());
    painter.setPen(QPen(focusRing, focusRingWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(ring, ringCorner, ringCorner);
  }
  painter.restore();
}

void QorButtonStyle::paint(QPainter& painter, const QRectF& rect, const QString& text, QStyle::State state) const {
  // The box must come first, or its fill and state layer would cover the label.
  paintBox(painter, rect, state);
  painter.save();
  painter.setFont(font);
  painter.setPen(labelColor(state));
  painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
  painter.restore();
}

}  // namespace qor
