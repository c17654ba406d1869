#include "app/core/widgets/qor_row_button.h"

#include "app/core/theme/qor_proxy_style.h"
#include "app/core/theme/qor_styles.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_button.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace qor {

namespace {
// Between the icon and the label, as the toolkit lays out an icon button.
constexpr int kIconGap = 4;
}  // namespace

QorRowButton::QorRowButton(const QString& text, const QString& key, QorButtonTone tone, char16_t icon, int iconSize,
                           QWidget* parent)
    : QPushButton(parent), text_(text) {
  qorSetUpButton(this, qorButtonLabel(text), key, QorButtonKind::text, tone, icon, iconSize);
  // A row spans its list; its text gives way rather than widen it.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QorButtonStyle QorRowButton::look() const {
  // The app's style draws the box; the label is drawn here in the colour it
  // would give it. Without that style (a bare test) the kit's own style.
  if (const auto* kit = qobject_cast<const QorProxyStyle*>(style())) {
    QStyleOptionButton option;
    initStyleOption(&option);
    return kit->buttonStyle(&option, this);
  }
  return QorStyles::button(QorButtonKind::text).toned(qorButtonToneColor(qorButtonTone(this)));
}

QRect QorRowButton::textRect() const {
  const int pad = int(look().padding.width());
  QRect r = rect().adjusted(pad, 0, -pad, 0);
  if (!icon().isNull()) r.setLeft(r.left() + iconSize().width() + kIconGap);
  return r;
}

QString QorRowButton::shownText() const {
  return fontMetrics().elidedText(text_, Qt::ElideRight, std::max(0, textRect().width()));
}

QSize QorRowButton::minimumSizeHint() const {
  // The icon and an ellipsis: what is left of the row at its narrowest.
  const QorButtonStyle style = look();
  int width = fontMetrics().horizontalAdvance(QStringLiteral("…"));
  if (!icon().isNull()) width += iconSize().width() + kIconGap;
  return QSize(style.sizeFor(QSize(width, fontMetrics().height())).width(), sizeHint().height());
}

bool QorRowButton::event(QEvent* event) {
  // A cut row tells the rest on hover; a tooltip set on purpose wins.
  if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
    showPlainToolTip(static_cast<QHelpEvent*>(event)->globalPos(), isElided() ? text_ : QString(), this);
    return true;
  }
  return QPushButton::event(event);
}

void QorRowButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  painter.drawControl(QStyle::CE_PushButtonBevel, option);
  const QRect text = textRect();
  if (!icon().isNull()) {
    const QSize size = iconSize();
    const QRect at(text.left() - kIconGap - size.width(), (height() - size.height()) / 2, size.width(), size.height());
    icon().paint(&painter, at, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
  }
  painter.setPen(look().labelColor(option.state));
  painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownText());
}

}  // namespace qor
