#include "app/core/shell/shell_nav_parts.h"

#include "app/core/shell/admin_tabs.h"
#include "app/core/shell/shell_services.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/motion/qor_brand.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace qor {

ShellNavInputs shellNavInputsNow() {
  ShellNavInputs in;
  in.context = TeamContextService::instance().contextNotifier().value();
  in.viewAsRider = viewAsRider().value();
  in.severalSquads = teamRunsSeveralSquads().value();
  return in;
}

QWidget* setActiveTiles(const QList<NavTile>& tiles, const QString& location) {
  QWidget* active = nullptr;
  for (const NavTile& t : tiles) {
    if (!t.target || !t.face) continue;
    const bool on = routeActiveNow(location, t.route);
    t.face->setActive(on);
    t.target->setProperty("active", on);
    if (on && !active) active = t.target;
  }
  return active;
}

QString focusedNameIn(const QWidget* root) {
  // The window's focus widget, also while another window is active.
  QWidget* focus = root ? root->window()->focusWidget() : nullptr;
  return focus && root && root->isAncestorOf(focus) ? focus->objectName() : QString();
}

void refocusByName(QWidget* root, const QString& name) {
  if (!root || name.isEmpty()) return;
  if (auto* w = root->findChild<QWidget*>(name); w && w->focusPolicy() != Qt::NoFocus) w->setFocus();
}

bool routeActiveNow(const QString& location, const QString& itemRoute) {
  return routeActive(location, itemRoute, adminShownTab().value());
}

const QString& ElidedText::in(const QString& text, const QFont& font, int width) {
  if (width != width_ || text != text_ || font != font_) {
    text_ = text;
    font_ = font;
    width_ = width;
    elided_ = QFontMetrics(font).elidedText(text, Qt::ElideRight, width);
  }
  return elided_;
}

ShellElidedLabel::ShellElidedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setTextFormat(Qt::PlainText);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QSize ShellElidedLabel::minimumSizeHint() const {
  return {1, QLabel::minimumSizeHint().height()};
}

void ShellElidedLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setFont(font());
  p.setPen(palette().color(foregroundRole()));
  const QRect box = contentsRect();
  p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, elided_.in(text(), font(), box.width()));
}

void setShownInPlace(QWidget* widget, bool shown) {
  if (widget->parentWidget() || !shown) widget->setVisible(shown);
}

QString navBadgeText(int count, int cap) {
  if (count > cap) return QString::number(cap) + QStringLiteral("+");
  return QString::number(count);
}

ShellNavBadge::ShellNavBadge(int cap, QWidget* parent) : QWidget(parent), cap_(cap), pop_(this) {
  setObjectName(QStringLiteral("shell-mail-badge"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  hide();
}

void ShellNavBadge::setCount(int count) {
  const bool first = !counted_;
  const bool changed = count != count_;
  counted_ = true;
  count_ = count;
  setVisible(count > 0);
  resize(sizeHint());
  if (count > 0 && (first ? ShellMailBadge::instance().justArrived() : changed))
    pop_.start(kPop, CubicBezier::linear());
  update();
}

void ShellNavBadge::followMail() {
  ValueNotifier<int>& total = ShellMailBadge::instance().unreadTotal();
  setCount(total.value());
  connect(&total, &Notifier::changed, this, [this] { setCount(ShellMailBadge::instance().unreadTotal().value()); });
}

double ShellNavBadge::scale() const {
  if (!pop_.isRunning()) return 1.0;
  return 1.0 + 0.25 * std::sin(std::numbers::pi * pop_.linearProgress());
}

QSize ShellNavBadge::sizeHint() const {
  const int w = QFontMetrics(QorType::font(10, 700)).horizontalAdvance(text()) + 8;
  return {std::max(16, w) + 2 * kPopRoom, 16 + 2 * kPopRoom};
}

void ShellNavBadge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF pill = QRectF(rect()).adjusted(kPopRoom, kPopRoom, -kPopRoom, -kPopRoom);
  const double s = scale();
  p.translate(pill.center());
  p.scale(s, s);
  p.translate(-pill.center());
  p.setPen(Qt::NoPen);
  p.setBrush(QorColors::jerseyYellow());
  p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
  p.setFont(QorType::font(10, 700));
  p.setPen(QColor(0x11, 0x11, 0x11));
  p.drawText(pill, Qt::AlignCenter, text());
}

ShellLogoMark::ShellLogoMark(int size, QWidget* parent) : QWidget(parent) {
  setFixedSize(size, size);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // The shell's first frame shows the mark: read the logo meanwhile.
  QorBrand::prepareLogo(size, devicePixelRatioF());
}

void ShellLogoMark::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor c = QorColors::jerseyYellow();
  const QImage logo = QorBrand::tintedLogo(width(), devicePixelRatioF(), c);
  if (!logo.isNull()) {
    p.drawImage(QRectF(rect()), logo);
    return;
  }
  p.setPen(QPen(c, width() / 9.0));
  const qreal m = width() / 6.0;
  p.drawEllipse(QRectF(rect()).adjusted(m, m, -m, -m));
  p.drawLine(QPointF(width() * 0.58, height() * 0.58), QPointF(width() * 0.86, height() * 0.86));
}

NavFace::NavFace(NavItem item, QColor accent, bool active, Form form, QWidget* parent)
    : QWidget(parent),
      item_(std::move(item)),
      accent_(accent),
      active_(active),
      form_(form),
      badge_(new ShellNavBadge(form == Form::stacked ? 9 : 99, this)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void NavFace::setActive(bool active) {
  if (active == active_) return;
  active_ = active;
  update();
}

void NavFace::setAccent(QColor accent) {
  accent_ = accent;
  update();
}

QSize NavFace::sizeHint() const {
  switch (form_) {
    case Form::sideIcon:
      return {44, 44};
    case Form::sideRow:
      return {200, 44};
    case Form::stacked:
      return {72, 56};
  }
  return {44, 44};
}

QRectF NavFace::iconRect() const {
  switch (form_) {
    case Form::sideIcon:
      return QRectF((width() - 20) / 2.0, (height() - 20) / 2.0, 20, 20);
    case Form::sideRow:
      return QRectF(16, (height() - 20) / 2.0, 20, 20);
    case Form::stacked:
      return QRectF((width() - 22) / 2.0, 8, 22, 22);
  }
  return {};
}

void NavFace::resizeEvent(QResizeEvent*) {
  const QRectF icon = iconRect();
  const int room = ShellNavBadge::kPopRoom;
  badge_->move(int(icon.right() + (form_ == Form::stacked ? 8 : 6) - badge_->width() + room),
               int(icon.top() - (form_ == Form::stacked ? 6 : 4)) - room);
}

NavFace::Look NavFace::lookNow() const {
  return Look{size(),
              devicePixelRatioF(),
              active_,
              accent_.rgba(),
              QorColors::textMuted().rgba(),
              QorColors::textPrimary().rgba()};
}

void NavFace::paintEvent(QPaintEvent*) {
  if (size().isEmpty()) return;
  const Look look = lookNow();
  if (picture_.isNull() || !(look == pictured_)) {
    const qreal dpr = look.dpr;
    picture_ = QPixmap(QSize(int(std::ceil(width() * dpr)), int(std::ceil(height() * dpr))));
    picture_.setDevicePixelRatio(dpr);
    picture_.fill(Qt::transparent);
    QPainter into(&picture_);
    paintFace(into);
    pictured_ = look;
  }
  // The painter keeps to the parts asked for: a frame of the backdrop repaints small pieces.
  QPainter p(this);
  p.drawPixmap(QPoint(0, 0), picture_);
}

void NavFace::paintFace(QPainter& p) {
  ++faceDraws_;
  p.setRenderHint(QPainter::Antialiasing);
  const QColor color = active_ ? accent_ : QorColors::textMuted();
  if (active_ && form_ != Form::stacked) {
    QColor fill = accent_;
    fill.setAlphaF(0.12);
    QColor line = accent_;
    line.setAlphaF(0.25);
    p.setPen(QPen(line, 1));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
  } else if (active_) {
    QColor fill = accent_;
    fill.setAlphaF(0.12);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 12, 12);
  }
  const char16_t glyph = active_ && item_.activeIcon ? *item_.activeIcon : item_.icon;
  const QRectF icon = iconRect();
  drawMaterialIcon(p, icon, glyph, int(icon.width()), color, !(active_ && item_.activeIcon));
  if (form_ == Form::sideIcon) return;
  if (form_ == Form::sideRow) {
    p.setPen(Qt::NoPen);
    p.setBrush(active_ ? accent_ : Qt::transparent);
    p.drawRoundedRect(QRectF(4, (height() - 20) / 2.0, 3, 20), 1.5, 1.5);
    p.setFont(QorType::font(14, active_ ? 700 : 400));
    p.setPen(active_ ? QorColors::textPrimary() : QorColors::textMuted());
    const QRect text(int(icon.right()) + 12, 0, width() - int(icon.right()) - 20, height());
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, label_.in(item_.label, p.font(), text.width()));
    return;
  }
  p.setFont(QorType::font(11, active_ ? 700 : 400));
  p.setPen(color);
  const QRect text(2, int(icon.bottom()) + 4, width() - 4, 16);
  p.drawText(text, Qt::AlignCenter, label_.in(item_.label, p.font(), text.width()));
}

}  // namespace qor
