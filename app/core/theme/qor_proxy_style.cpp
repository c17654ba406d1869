/*
 * Draws and measures the standard controls from one settings struct and leaves the rest to Fusion.
 * Each override checks the element and the real type of the option, handles its own cases and
 * passes the others to QProxyStyle. Size, geometry and paint methods use the same paddings and
 * widths, so a change in one has to be matched in the others. polish() prepares widgets for hover,
 * key handling and tooltips, and setSettings() swaps the settings and repaints.
 */
#include "app/core/theme/qor_proxy_style.h"

#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_tokens.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>

namespace qor {

namespace {

// A line edit without a frame reports a line width of 0. That covers editors embedded in other
// controls, which would otherwise get a second panel inside their host's.
bool isFramedInput(const QStyleOption* option) {
  const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
  return frame && frame->lineWidth > 0;
}

// A drop-down field: a combo box whose text is chosen, not typed.
const QStyleOptionComboBox* dropDown(const QStyleOption* option) {
  // Serves as both test and cast: null means the combo box is editable, frameless or not a combo
  // box option, and Fusion handles it.
  const auto* box = qstyleoption_cast<const QStyleOptionComboBox*>(option);
  return box && !box->editable && box->frame ? box : nullptr;
}

// The width at the right of a drop-down field that holds its chevron.
constexpr int kDropDownArrow = 36;

bool isPushButton(const QStyleOption* option, const QWidget* widget) {
  // Tool buttons and check boxes pass button options too; only push buttons are ours.
  if (!qstyleoption_cast<const QStyleOptionButton*>(option)) return false;
  // Without a widget there is nothing more to check, so the option's type alone decides.
  return !widget || qobject_cast<const QPushButton*>(widget);
}

// The toolkit's tooltip window, a label of a private class (one a tooltip).
bool isToolTipLabel(const QWidget* widget) {
  // The class is not in a public header, so it can only be recognised by its name.
  return widget && widget->inherits("QTipLabel");
}

}  // namespace

QorProxyStyle::QorProxyStyle(QorStyleSettings settings)
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), settings_(std::move(settings)) {}

void QorProxyStyle::setSettings(QorStyleSettings settings) {
  // Equal settings end here, which spares a repaint of the whole application.
  if (settings == settings_) return;
  settings_ = std::move(settings);
  for (QWidget* widget : QApplication::allWidgets()) {
    if (widget->style() != this) continue;
    // A tooltip carries its colours in its own palette, so a repaint alone would keep the old
    // ones.
    if (isToolTipLabel(widget)) polishToolTip(widget);
    widget->update();
  }
}

// The kind gives the shape and the tone then recolours it, so any kind can be combined with any
// tone. Without a widget the tone is accent. The result is a value because a toned style exists
// only for this call.
QorButtonStyle QorProxyStyle::buttonStyle(const QStyleOption* option, const QWidget* widget) const {
  switch (widget ? qorButtonTone(widget) : QorButtonTone::accent) {
    case QorButtonTone::danger:
      return kindStyle(option, widget).toned(settings_.dangerTone);
    case QorButtonTone::success:
      return kindStyle(option, widget).toned(settings_.successTone);
    case QorButtonTone::warning:
      return kindStyle(option, widget).toned(settings_.warningTone);
    case QorButtonTone::accent:
      break;
  }
  return kindStyle(option, widget);
}

// With a widget, its own kind decides; the option's Flat feature counts only when no widget is
// given. The reference points into settings_, so it must not be kept across setSettings().
const QorButtonStyle& QorProxyStyle::kindStyle(const QStyleOption* option, const QWidget* widget) const {
  QorButtonKind kind = QorButtonKind::filled;
  if (widget) {
    kind = qorButtonKind(widget);
  } else if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
             button && (button->features & QStyleOptionButton::Flat)) {
    kind = QorButtonKind::text;
  }
  switch (kind) {
    case QorButtonKind::outlined:
      return settings_.outlinedButton;
    case QorButtonKind::text:
      return settings_.textButton;
    case QorButtonKind::filled:
      break;
  }
  return settings_.filledButton;
}

void QorProxyStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const {
  if ((element == PE_PanelLineEdit || element == PE_FrameLineEdit) && isFramedInput(option)) {
    // The panel draws the whole field; the separate frame pass adds nothing.
    if (element == PE_PanelLineEdit)
      settings_.field.paintPanel(*painter, QRectF(option->rect), option->state & State_HasFocus,
                                 option->state & State_Enabled);
    return;
  }
  if (element == PE_PanelTipLabel) {
    const qreal t = QorSize::hairline;
    painter->save();
    painter->fillRect(option->rect, settings_.toolTipFill);
    painter->setPen(QPen(settings_.toolTipBorder, t));
    painter->setBrush(Qt::NoBrush);
    // A pen is centred on its path. Moving the rectangle in by half the width, 0.5 for a line of
    // 1, keeps the whole border inside the tip.
    painter->drawRect(QRectF(option->rect).adjusted(t / 2, t / 2, -t / 2, -t / 2));
    painter->restore();
    return;
  }
  if (element == PE_FrameFocusRect) {
    // Only focus that came from the keyboard is marked; a push button draws
    // its own ring with its box.
    if (!(option->state & State_KeyboardFocusChange) || qobject_cast<const QPushButton*>(widget)) return;
    const qreal w = settings_.focusRingWidth;
    // Drawn half a pen width inside, so the ring is not cut off at the widget's edge. The radius
    // is then clamped to this smaller box, not to the option's.
    const QRectF ring = QRectF(option->rect).adjusted(w / 2, w / 2, -w / 2, -w / 2);
    const qreal r = QorRadius::clampTo(QorRadius::xs, ring.width(), ring.height());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(settings_.focusRing, w));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(ring, r, r);
    painter->restore();
    return;
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void QorProxyStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const {
  if (element == CE_PushButtonBevel && isPushButton(option, widget)) {
    buttonStyle(option, widget).paintBox(*painter, QRectF(option->rect), option->state);
    return;
  }
  if (element == CE_PushButtonLabel && isPushButton(option, widget)) {
    // The option is const and shared with the caller, so the colour and the state are changed in a
    // copy. Fusion takes the label colour from the palette's ButtonText role, which is how the
    // style's colour reaches it.
    QStyleOptionButton label = *qstyleoption_cast<const QStyleOptionButton*>(option);
    const QColor text = buttonStyle(option, widget).labelColor(option->state);
    label.palette.setColor(QPalette::ButtonText, text);
    // The ring is the focus mark; Fusion's dotted label frame would double it.
    label.state &= ~State_HasFocus;
    QProxyStyle::drawControl(element, &label, painter, widget);
    return;
  }
  if (element == CE_ComboBoxLabel && dropDown(option)) {
    // The chosen text in the field's own font and colour, like a text field's.
    QStyleOptionComboBox label = *dropDown(option);
    const QColor text = settings_.field.text;
    label.palette.setColor(QPalette::ButtonText, text);
    label.palette.setColor(QPalette::Text, text);
    painter->save();
    painter->setFont(settings_.field.font);
    // Fusion draws with the painter's current font, so the field's font is set on the painter and
    // taken back afterwards.
    QProxyStyle::drawControl(element, &label, painter, widget);
    painter->restore();
    return;
  }
  if (element == CE_ShapedFrame) {
    if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        frame && (frame->frameShape == QFrame::HLine || frame->frameShape == QFrame::VLine)) {
      const qreal t = settings_.dividerThickness;
      const QRectF r(option->rect);
      // The line is centred across the frame: in a horizontal frame 10 high with a thickness of 1
      // it covers 4.5 to 5.5. Frames of other shapes fall through to Fusion.
      const QRectF line = frame->frameShape == QFrame::HLine ? QRectF(r.left(), r.center().y() - t / 2, r.width(), t)
                                                             : QRectF(r.center().x() - t / 2, r.top(), t, r.height());
      painter->fillRect(line, settings_.dividerColor);
      return;
    }
  }
  QProxyStyle::drawControl(element, option, painter, widget);
}

void QorProxyStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                       const QWidget* widget) const {
  if (control == CC_ScrollBar && qstyleoption_cast<const QStyleOptionSlider*>(option)) {
    drawScrollBar(option, painter);
    return;
  }
  if (control == CC_ComboBox && dropDown(option)) {
    drawDropDown(option, painter);
    return;
  }
  QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void QorProxyStyle::drawDropDown(const QStyleOptionComplex* option, QPainter* painter) const {
  // The text field's panel (its outline while open or focused) and a chevron;
  // the chosen text is drawn by the label pass.
  const bool enabled = option->state & State_Enabled;
  // State_On is set while the popup is open, when the keyboard focus may have moved to the list.
  const bool active = option->state & (State_HasFocus | State_On);
  settings_.field.paintPanel(*painter, QRectF(option->rect), active, enabled);
  // QRect::right() is the last pixel inside, not the edge. For a field at 0 that is 200 wide it is
  // 199, so this box runs from 163 to 191 and the chevron is centred on 177, a little left of the
  // middle of the arrow area.
  const QRectF arrow(option->rect.right() - kDropDownArrow, option->rect.top(), kDropDownArrow - 8,
                     option->rect.height());
  const QPointF c = arrow.center();
  QPainterPath chevron;
  // A downward "v", 10 wide and 5 high, around the centre.
  chevron.moveTo(c.x() - 5, c.y() - 2.5);
  chevron.lineTo(c.x(), c.y() + 2.5);
  chevron.lineTo(c.x() + 5, c.y() - 2.5);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(
      QPen(enabled ? settings_.field.label : settings_.field.hint, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter->setBrush(Qt::NoBrush);
  painter->drawPath(chevron);
  painter->restore();
}

void QorProxyStyle::drawScrollBar(const QStyleOptionComplex* option, QPainter* painter) const {
  const QorScrollBarStyle& s = settings_.scrollBar;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  if (s.track.alpha() > 0) painter->fillRect(option->rect, s.track);
  // Asks the same method that the toolkit uses to find what was clicked, so the handle drawn and
  // the handle that can be dragged agree.
  const QRect slider = subControlRect(CC_ScrollBar, option, SC_ScrollBarSlider, nullptr);
  // A disabled bar shows its track at most, never a handle.
  if (slider.isValid() && (option->state & State_Enabled)) {
    QColor fill = s.handle;
    // Pressed is tested before hover, because the pointer is usually over the handle during a
    // press and both states are then set.
    if ((option->activeSubControls & SC_ScrollBarSlider) && (option->state & State_Sunken)) {
      fill = s.handlePressed;
    } else if ((option->activeSubControls & SC_ScrollBarSlider) && (option->state & State_MouseOver)) {
      fill = s.handleHover;
    }
    // The inset narrows only the painting; the full slider rectangle still takes the mouse.
    const QRectF handle = QRectF(slider).adjusted(s.inset, s.inset, -s.inset, -s.inset);
    const qreal r = QorRadius::clampTo(QorRadius::pill, handle.width(), handle.height());
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawRoundedRect(handle, r, r);
  }
  painter->restore();
}

QRect QorProxyStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                                    const QWidget* widget) const {
  // Splits the field into text and arrow without gap or overlap. At 200 wide the edit field ends
  // at pixel 163 and the arrow takes 164 to 199. The label pass places its text by the edit field,
  // and the popup gets the field's full width.
  if (control == CC_ComboBox && dropDown(option)) {
    const QRect r = option->rect;
    switch (sub) {
      case SC_ComboBoxEditField:
        return r.adjusted(settings_.field.paddingX, 0, -kDropDownArrow, 0);
      case SC_ComboBoxArrow:
        return QRect(r.right() - kDropDownArrow + 1, r.top(), kDropDownArrow, r.height());
      case SC_ComboBoxFrame:
      case SC_ComboBoxListBoxPopup:
        return r;
      default:
        break;
    }
    return QProxyStyle::subControlRect(control, option, sub, widget);
  }
  const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
  if (control != CC_ScrollBar || !bar) return QProxyStyle::subControlRect(control, option, sub, widget);
  // No arrow buttons: the track is the whole bar and the handle's length
  // shows how much of the content is in view.
  const QRect r = bar->rect;
  const bool horizontal = bar->orientation == Qt::Horizontal;
  const int length = horizontal ? r.width() : r.height();
  const int range = bar->maximum - bar->minimum;
  // With nothing to scroll the range is 0 and the handle fills the bar.
  int handle = length;
  if (range > 0) {
    // The handle is to the bar as the page is to the whole content: a bar of 200 with a page of
    // 100 and a range of 300 gives 200 * 100 / 400 = 50. The product is taken in 64 bits because a
    // long document could overflow an int.
    const qint64 proportional = qint64(length) * bar->pageStep / (qint64(range) + bar->pageStep);
    // On a bar shorter than the minimum handle the lower bound drops to the bar's length;
    // std::clamp is undefined when its lower bound is above its upper one.
    handle = std::clamp(int(proportional), std::min(settings_.scrollBar.minHandle, length), length);
  }
  // Uses the slider position, not the value, so the handle follows a drag even when the value
  // changes only on release. The handle can travel length - handle: with 200, 50 and position 150
  // of 300 it starts at 75.
  const int start =
      sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - handle, bar->upsideDown);
  auto span = [&](int from, int size) {
    return horizontal ? QRect(r.x() + from, r.y(), size, r.height()) : QRect(r.x(), r.y() + from, r.width(), size);
  };
  switch (sub) {
    case SC_ScrollBarAddLine:
    case SC_ScrollBarSubLine:
      // Empty rectangles leave the line buttons nothing to draw or to click.
      return {};
    case SC_ScrollBarGroove:
      return r;
    case SC_ScrollBarSlider:
      return span(start, handle);
    case SC_ScrollBarSubPage:
      return span(0, start);
    case SC_ScrollBarAddPage:
      // The two page areas and the handle add up to the whole bar: 75, 50 and 75 in the example
      // above.
      return span(start + handle, length - start - handle);
    default:
      return {};
  }
}

int QorProxyStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  switch (metric) {
    case PM_ScrollBarExtent:
      return settings_.scrollBar.thickness;
    case PM_ScrollBarSliderMin:
      return settings_.scrollBar.minHandle;
    case PM_FocusFrameHMargin:
    case PM_FocusFrameVMargin:
      // The metric is a whole number, so a fractional ring width loses its fraction here.
      return int(settings_.focusRingWidth);
    case PM_ToolTipLabelFrameWidth:
      return QorSpace::s4;
    default:
      return QProxyStyle::pixelMetric(metric, option, widget);
  }
}

int QorProxyStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                             QStyleHintReturn* returnData) const {
  // A click in the track jumps there: without arrows paging is the slower way.
  if (hint == SH_ScrollBar_LeftClickAbsolutePosition) return 1;
  return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QSize QorProxyStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                      const QWidget* widget) const {
  if (type == CT_PushButton && isPushButton(option, widget)) return buttonStyle(option, widget).sizeFor(size);
  if (type == CT_ComboBox && dropDown(option)) {
    QSize s = size;
    // Adds what subControlRect() takes away from the edit field. With less, the longest entry
    // would no longer fit in a field of its preferred size.
    s.rwidth() += settings_.field.paddingX + kDropDownArrow;
    s.setHeight(std::max(s.height() + 2 * QorSpace::s8, settings_.field.minHeight));
    return s;
  }
  if (type == CT_LineEdit && isFramedInput(option)) {
    QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
    // Makes room for the padding that subElementRect() cuts from both sides; the two have to stay
    // equal or the text area shrinks.
    s.rwidth() += 2 * settings_.field.paddingX;
    s.setHeight(std::max(s.height(), settings_.field.minHeight));
    return s;
  }
  return QProxyStyle::sizeFromContents(type, option, size, widget);
}

QRect QorProxyStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const {
  QRect r = QProxyStyle::subElementRect(element, option, widget);
  // Only the sides move in; the vertical placement stays as Fusion computed it.
  if (element == SE_LineEditContents && isFramedInput(option))
    r.adjust(settings_.field.paddingX, 0, -settings_.field.paddingX, 0);
  return r;
}

void QorProxyStyle::polish(QWidget* widget) {
  QProxyStyle::polish(widget);
  // With this attribute a widget repaints when the pointer enters or leaves it. Without it the
  // hover colours would appear only at the next repaint for some other reason.
  if (qobject_cast<QPushButton*>(widget) || qobject_cast<QLineEdit*>(widget) || qobject_cast<QScrollBar*>(widget) ||
      qobject_cast<QComboBox*>(widget))
    widget->setAttribute(Qt::WA_Hover);
  // Sends the button's events through eventFilter() below, which handles Return and Enter.
  if (qobject_cast<QPushButton*>(widget)) widget->installEventFilter(this);
  // A tooltip label is polished as it is made, before its text is set.
  if (isToolTipLabel(widget)) polishToolTip(widget);
}

void QorProxyStyle::unpolish(QWidget* widget) {
  // Undoes the filter from polish(), so a button that moves to another style no longer gets this
  // one's key handling.
  if (qobject_cast<QPushButton*>(widget)) widget->removeEventFilter(this);
  QProxyStyle::unpolish(widget);
}

// Used both when a tip is made and when settings change. It starts from the tip's own palette and
// replaces two roles, so the others stay. In plain text format a tip of "<b>Ann</b>" shows those
// very characters.
void QorProxyStyle::polishToolTip(QWidget* tip) const {
  if (auto* label = qobject_cast<QLabel*>(tip)) label->setTextFormat(Qt::PlainText);
  QPalette palette = tip->palette();
  palette.setColor(QPalette::ToolTipBase, settings_.toolTipFill);
  palette.setColor(QPalette::ToolTipText, settings_.toolTipText);
  tip->setPalette(palette);
}

bool QorProxyStyle::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QProxyStyle::eventFilter(watched, event);
  auto* button = qobject_cast<QPushButton*>(watched);
  const auto* key = static_cast<QKeyEvent*>(event);
  // With Ctrl, Alt or Meta held the key is a shortcut and goes on to others. Shift is not in the
  // set, nor is the keypad modifier, which the Enter key of the number pad carries.
  const Qt::KeyboardModifiers chord = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
  if (!button || !button->hasFocus() || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
      (key->modifiers() & chord))
    return QProxyStyle::eventFilter(watched, event);
  // Outside a dialog the toolkit leaves Return to Space alone. A held key
  // presses once: a repeat would send the action again.
  if (button->isEnabled() && !key->isAutoRepeat()) button->click();
  // The key counts as handled even when a repeat pressed nothing; otherwise it would travel on and
  // could set off a dialog's default button. The button is not used after click(), whose slots may
  // have deleted it.
  return true;
}

}  // namespace qor
