#include "app/core/theme/qor_proxy_style.h"

#include "app/core/theme/qor_palette.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>

namespace qor {

namespace {

constexpr int kInputPaddingX = 12;
constexpr int kInputMinHeight = 40;
constexpr int kButtonMinWidth = 64;
constexpr int kButtonMinHeight = 40;

bool isFilledButton(const QStyleOption* option) {
  const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
  return button && !(button->features & QStyleOptionButton::Flat);
}

bool isFramedInput(const QStyleOption* option) {
  const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
  return frame && frame->lineWidth > 0;
}

}  // namespace

QorProxyStyle::QorProxyStyle(QorStyleSettings settings)
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), settings_(std::move(settings)) {}

void QorProxyStyle::setSettings(QorStyleSettings settings) {
  if (settings == settings_) return;
  settings_ = std::move(settings);
  for (QWidget* widget : QApplication::allWidgets())
    if (widget->style() == this) widget->update();
}

void QorProxyStyle::drawButtonBevel(const QStyleOption* option, QPainter* painter) const {
  const bool enabled = option->state & State_Enabled;
  QColor fill = enabled ? settings_.buttonBackground : qorWithOpacity(settings_.onSurface, 0.12);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(Qt::NoPen);
  const QRectF r = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
  painter->setBrush(fill);
  painter->drawRoundedRect(r, settings_.buttonRadius, settings_.buttonRadius);
  // Hover, focus and press lay a tint of the label colour over the fill.
  double layer = 0;
  if (enabled && (option->state & (State_Sunken | State_On))) {
    layer = 0.10;
  } else if (enabled && (option->state & State_HasFocus)) {
    layer = 0.10;
  } else if (enabled && (option->state & State_MouseOver)) {
    layer = 0.08;
  }
  if (layer > 0) {
    painter->setBrush(qorWithOpacity(settings_.buttonForeground, layer));
    painter->drawRoundedRect(r, settings_.buttonRadius, settings_.buttonRadius);
  }
  painter->restore();
}

void QorProxyStyle::drawInputPanel(const QStyleOption* option, QPainter* painter) const {
  const bool focused = option->state & State_HasFocus;
  const qreal width = focused ? settings_.inputFocusedBorderWidth : settings_.inputBorderWidth;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  if (!(option->state & State_Enabled)) painter->setOpacity(0.6);
  const QRectF r = QRectF(option->rect).adjusted(width / 2, width / 2, -width / 2, -width / 2);
  painter->setPen(QPen(focused ? settings_.inputFocusedBorder : settings_.inputBorder, width));
  painter->setBrush(settings_.inputFill);
  painter->drawRoundedRect(r, settings_.inputRadius, settings_.inputRadius);
  painter->restore();
}

void QorProxyStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const {
  if ((element == PE_PanelLineEdit || element == PE_FrameLineEdit) && isFramedInput(option)) {
    // The panel draws the whole field; the separate frame pass adds nothing.
    if (element == PE_PanelLineEdit) drawInputPanel(option, painter);
    return;
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void QorProxyStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const {
  if (element == CE_PushButtonBevel && isFilledButton(option)) {
    drawButtonBevel(option, painter);
    return;
  }
  if (element == CE_PushButtonLabel && isFilledButton(option)) {
    QStyleOptionButton label = *qstyleoption_cast<const QStyleOptionButton*>(option);
    const QColor text =
        (option->state & State_Enabled) ? settings_.buttonForeground : qorWithOpacity(settings_.onSurface, 0.38);
    label.palette.setColor(QPalette::ButtonText, text);
    QProxyStyle::drawControl(element, &label, painter, widget);
    return;
  }
  if (element == CE_ShapedFrame) {
    if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        frame && (frame->frameShape == QFrame::HLine || frame->frameShape == QFrame::VLine)) {
      const qreal t = settings_.dividerThickness;
      const QRectF r(option->rect);
      const QRectF line = frame->frameShape == QFrame::HLine ? QRectF(r.left(), r.center().y() - t / 2, r.width(), t)
                                                             : QRectF(r.center().x() - t / 2, r.top(), t, r.height());
      painter->fillRect(line, settings_.dividerColor);
      return;
    }
  }
  QProxyStyle::drawControl(element, option, painter, widget);
}

QSize QorProxyStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                      const QWidget* widget) const {
  if (type == CT_PushButton && isFilledButton(option)) {
    const QSize padded(size.width() + int(2 * settings_.buttonPadding.width()),
                       size.height() + int(2 * settings_.buttonPadding.height()));
    return padded.expandedTo(QSize(kButtonMinWidth, kButtonMinHeight));
  }
  if (type == CT_LineEdit && isFramedInput(option)) {
    QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
    s.rwidth() += 2 * kInputPaddingX;
    s.setHeight(std::max(s.height(), kInputMinHeight));
    return s;
  }
  return QProxyStyle::sizeFromContents(type, option, size, widget);
}

QRect QorProxyStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const {
  QRect r = QProxyStyle::subElementRect(element, option, widget);
  if (element == SE_LineEditContents && isFramedInput(option)) r.adjust(kInputPaddingX, 0, -kInputPaddingX, 0);
  return r;
}

void QorProxyStyle::polish(QWidget* widget) {
  QProxyStyle::polish(widget);
  if (qobject_cast<QPushButton*>(widget) || qobject_cast<QLineEdit*>(widget)) widget->setAttribute(Qt::WA_Hover);
}

}  // namespace qor
