#include "app/core/shell/shell_skip_link.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "lib/ui/input_modality.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

namespace qor {

namespace {

QFont skipFont() {
  return QorType::bodyStyle(std::nullopt, 700).font;
}

}  // namespace

ShellSkipLink::ShellSkipLink(QWidget* parent) : QPushButton(QStringLiteral("Skip to content"), parent) {
  setObjectName(QStringLiteral("shell-skip-to-content"));
  setAccessibleName(QStringLiteral("Skip to content"));
  setFocusPolicy(Qt::TabFocus);
  setFont(skipFont());
  const QFontMetrics fm(skipFont());
  resize(fm.horizontalAdvance(text()) + 2 * QorSpace::s16, QorSize::tapTarget);
  move(QorSpace::s8, QorSpace::s8);
  connect(this, &QPushButton::clicked, this, [this] { skip(); });
  follow(false);
}

bool ShellSkipLink::skip() {
  if (!page_) return false;
  // The page's controls in the window's Tab order, from the page on.
  QWidget* w = page_;
  for (int guard = 0; guard < 10000; ++guard) {
    w = w->nextInFocusChain();
    if (!w || w == page_ || w == window()) break;
    if (page_->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
      w->setFocus(Qt::TabFocusReason);
      return true;
    }
  }
  // A page without controls takes the focus itself: the next Tab starts there, past the navigation.
  page_->setFocus(Qt::TabFocusReason);
  return false;
}

void ShellSkipLink::follow(bool shown) {
  shown_ = shown;
  // Out of sight, it must not take the clicks meant for the navigation under it.
  setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
  if (shown) raise();
  update();
}

void ShellSkipLink::focusInEvent(QFocusEvent* event) {
  QPushButton::focusInEvent(event);
  // The focus also falls here after a click hid or dropped the widget that
  // had it: the pill would then cover the logo for a mouse user. It shows
  // for the keyboard only, and once the user starts typing.
  follow(keyboardModality());
}

void ShellSkipLink::focusOutEvent(QFocusEvent* event) {
  QPushButton::focusOutEvent(event);
  follow(false);
}

void ShellSkipLink::keyPressEvent(QKeyEvent* event) {
  const bool moves = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
  if (!shown_ && !moves) {
    // Held unseen after a click: the first key shows it before it acts.
    follow(true);
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    click();
    return;
  }
  QPushButton::keyPressEvent(event);
}

void ShellSkipLink::paintEvent(QPaintEvent*) {
  if (!hasFocus() || !shown_) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
  p.setPen(QPen(QorColors::onPrimary(), 2));
  p.setBrush(QorColors::primary());
  p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
  p.setFont(skipFont());
  p.setPen(QorColors::onPrimary());
  p.drawText(rect(), Qt::AlignCenter, text());
}

}  // namespace qor
