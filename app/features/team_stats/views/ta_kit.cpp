/*
 * Implements the small team stats components as thin layers over the shared box, dot and button
 * widgets. Card, pill and badge hand their base functions for the colours, not finished values, so
 * these can follow the palette. Pill and badge let the base draw box and text, then paint an icon
 * or dot into left padding that their style has widened for it; the padding sums and the paint
 * positions must therefore change together. League colours go through leagueDotColor(), with the
 * muted text colour as the fallback.
 */
#include "app/features/team_stats/views/ta_kit.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_styles.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_button.h"
#include "app/features/team_stats/views/ta_text.h"
#include "lib/base/notifier.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>

#include <cmath>

namespace qor {

namespace {

constexpr int kPillIcon = 12;
constexpr int kBadgeDot = 8;

QColor pillColorOf(const TaPill::ColorSource& source) {
  return source ? source() : QorColors::textSecondary();
}

// The kit's badge in the pill colour, without its border and in the caption
// weight 700; the icon's room is added to the left padding.
QorTextBoxStyle pillStyle(const QColor& color, bool withIcon) {
  QorTextBoxStyle style = QorStyles::badge(color);
  style.font = QorType::captionStyle(std::nullopt, 700).font;
  style.text = color;
  style.fill = qorWithOpacity(color, 0.12);
  style.borderWidth = 0;
  // With an icon the left padding is 8 + 12 + 4 = 24, so the text starts 4 px after the icon that
  // paintEvent() draws at 8; without one it is 8.
  style.padding = QMargins(QorSpace::s8 + (withIcon ? kPillIcon + QorSpace::s4 : 0), QorSpace::s2, QorSpace::s8,
                           QorSpace::s2);
  return style;
}

QorTextBoxStyle badgeStyle() {
  QorTextBoxStyle style = QorStyles::badge(QorColors::textPrimary());
  style.font = QorType::captionStyle(std::nullopt, 600).font;
  style.text = QorColors::textPrimary();
  style.fill = qorWithOpacity(QorColors::overlay(), 0.05);
  style.border = QorColors::border();
  style.borderWidth = QorSize::hairline;
  // Left padding holds the margin, the dot and a gap, which leaves the dot painted by SquadBadge
  // clear of the text.
  style.padding = QMargins(QorSpace::s8 + kBadgeDot + QorSpace::s6, QorSpace::s4, QorSpace::s8, QorSpace::s4);
  return style;
}

}  // namespace

std::optional<QColor> leagueDotColor(const std::optional<QString>& hex) {
  if (!hex) return std::nullopt;
  // Anchored at both true ends: a plain "$" would also accept a line feed after the last digit.
  // Static, so the pattern is compiled once.
  static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("#[0-9A-Fa-f]{6}")));
  if (!pattern.match(*hex).hasMatch()) return std::nullopt;
  // The pattern guarantees six hex digits, so the conversion cannot fail. "#1E90FF" gives
  // 0x1E90FF, and the OR below sets the alpha byte to make 0xFF1E90FF.
  const uint rgb = hex->mid(1).toUInt(nullptr, 16);
  return QColor::fromRgb(QRgb(0xFF000000u | rgb));
}

QColor squadDotColor(const std::optional<QString>& hex) {
  return leagueDotColor(hex).value_or(QorColors::textMuted());
}

// ---- TaCard ----

TaCard::TaCard(QWidget* content, bool emphasised, QMargins padding, const QString& key, QWidget* parent)
    : QorTintedBox(content,
                   Look{.fill = [emphasised] { return taCardDecoration(emphasised).background; },
                        .border = [emphasised] { return taCardDecoration(emphasised).borderColor; },
                        .radius = taCardDecoration(emphasised).radius,
                        .padding = padding},
                   parent),
      emphasised_(emphasised) {
  if (!key.isEmpty()) setObjectName(key);
}

// ---- TaPill ----

TaPill::TaPill(const QString& label, ColorSource color, std::optional<char16_t> icon, QWidget* parent)
    : QorTextBox(
          label,
          std::function<QorTextBoxStyle()>([color, withIcon = icon.has_value()] {
            // The lambda holds its own copy of the source. The base is built before the members,
            // so `color` is copied here before color_ takes it by move.
            return pillStyle(pillColorOf(color), withIcon);
          }),
          parent),
      color_(std::move(color)),
      icon_(icon) {}

// A fixed colour is wrapped as a source that returns it each time; such a pill keeps its colour
// when the palette changes.
TaPill::TaPill(const QString& label, const QColor& color, std::optional<char16_t> icon, QWidget* parent)
    : TaPill(label, ColorSource([color] { return color; }), icon, parent) {}

QColor TaPill::pillColor() const {
  return pillColorOf(color_);
}

void TaPill::paintEvent(QPaintEvent* event) {
  QorTextBox::paintEvent(event);
  if (!icon_) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Dividing by 2.0 keeps half pixels: a height of 21 puts the icon at 4.5, not 4.
  drawMaterialIcon(p, QRectF(QorSpace::s8, (height() - kPillIcon) / 2.0, kPillIcon, kPillIcon), *icon_, kPillIcon,
                   pillColor());
}

// ---- TaAction ----

TaAction::TaAction(const QString& label, char16_t icon, std::function<void()> action, bool primary,
                   const QString& key, QWidget* parent)
    : QWidget(parent),
      button_(qorButton(label, key, primary ? QorButtonKind::filled : QorButtonKind::outlined, QorButtonTone::accent,
                        icon, QorSize::iconMd)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(button_);
  button_->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  // Must come before the connect below, which moves `action` away and leaves it unfit to test.
  button_->setEnabled(static_cast<bool>(action));
  if (action) connect(button_, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
}

// ---- SquadDot ----

SquadDot::SquadDot(std::optional<QString> hex, double diameter, QWidget* parent)
    : QorDot(squadDotColor(hex), int(std::lround(diameter)), 0, parent), hex_(std::move(hex)) {
  setAccessibleName({});
  // The muted fallback is the palette's: follow a switch of it.
  QObject::connect(&qorThemeChanges(), &Notifier::changed, this, [this] { setColor(squadDotColor(hex_)); });
}

// ---- SquadBadge ----

SquadBadge::SquadBadge(const Squad& squad, bool withLeagueCode, QWidget* parent)
    : QorTextBox(squad.badge(withLeagueCode), std::function<QorTextBoxStyle()>(badgeStyle), parent), hex_(squad.hex) {
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

// Only the padding counts towards the least width, so a layout may squeeze the badge until its
// text is cut, while the dot keeps its room. The height stays that of the full badge.
QSize SquadBadge::minimumSizeHint() const {
  const QorTextBoxStyle style = boxStyle();
  return {style.padding.left() + style.padding.right(), sizeHint().height()};
}

void SquadBadge::paintEvent(QPaintEvent* event) {
  QorTextBox::paintEvent(event);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  // The colour is worked out at each paint, so the muted fallback needs no theme connection like
  // the one SquadDot has.
  p.setBrush(squadDotColor(hex_));
  p.drawEllipse(QRectF(QorSpace::s8, (height() - kBadgeDot) / 2.0, kBadgeDot, kBadgeDot));
}

}  // namespace qor
