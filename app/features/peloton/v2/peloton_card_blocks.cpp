/*
 * Turns categories, region names, attribute figures, specialties and team colours into colours,
 * texts and painted shapes, and offers two of those shapes as clickable buttons. The free
 * functions hold no state: the colour lookups feed the painters, and each function that draws
 * saves the painter first and restores it at the end, so the caller's pen, brush, font and clip
 * survive. PelotonPill measures and paints through the same function, so its size and its picture
 * agree. PelotonButton adds up its width in sizeHint and walks the same paddings and gaps again in
 * paintEvent, so a change to one needs the same change in the other.
 */
#include "app/features/peloton/v2/peloton_card_blocks.h"

#include "app/core/rider/rider_specialty.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/nationality.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/people/avatar_circle.h"
#include "app/core/widgets/plain_tool_tip.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace qor {

namespace {

constexpr char16_t kCloseIcon = 0xe5cd;

// Falls back in two cases: no text at all, and a text that QColor can't parse.
QColor hexColor(const std::optional<QString>& hex, const QColor& fallback) {
  if (!hex) return fallback;
  const QColor color = QColor::fromString(*hex);
  return color.isValid() ? color : fallback;
}

}  // namespace

QColor pelotonCatColor(const std::optional<QString>& category) {
  if (!category) return QorColors::textMuted();
  if (*category == u"A" || *category == u"A+") return QorColors::error();
  if (*category == u"B") return QorColors::success();
  if (*category == u"C") return QorColors::info();
  if (*category == u"D") return QorColors::warning();
  return QorColors::textMuted();
}

QString pelotonCatTooltip(const std::optional<QString>& category) {
  return category ? QStringLiteral("ZwiftPower category ") + *category : QStringLiteral("No ZwiftPower category yet");
}

void paintPelotonCatBadge(QPainter& painter, const QRectF& rect, const std::optional<QString>& category) {
  const QColor color = pelotonCatColor(category);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(qorTimesOpacity(color, 0.7), 1));
  painter.setBrush(qorTimesOpacity(color, 0.18));
  // The half-pixel inset centres the 1 px outline on whole pixels and keeps it inside the rect.
  painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
  painter.setPen(color);
  // Half the badge height, but not under 9: a 24 high badge gets 12, a 16 high one would get 8 and
  // is raised to 9.
  painter.setFont(QorType::font(qMax(9, int(rect.height() * 0.5)), 700));
  painter.drawText(rect, Qt::AlignCenter, category ? *category : QStringLiteral("—"));
  painter.restore();
}

std::optional<QColor> pelotonRegionColor(const QString& region) {
  if (region == u"red") return QorColors::error();
  if (region == u"yellow") return QorColors::warning();
  if (region == u"green") return QorColors::success();
  if (region == u"blue") return QorColors::info();
  if (region == u"purple") return QorColors::secondary();
  return std::nullopt;
}

QColor pelotonTileAttrColor(int value) {
  if (value >= 75) return QorColors::jerseyYellow();
  if (value >= 65) return QorColors::success();
  if (value >= 55) return QorColors::textSecondary();
  return QorColors::textMuted();
}

QString pelotonLastWord(const QString& displayName) {
  // Skipping empty parts makes doubled or trailing spaces harmless: "Anna  Berg " gives "Berg". A
  // name that is empty or only spaces leaves no words, and is returned as it came because last()
  // needs a non-empty list.
  const QStringList words = displayName.split(u' ', Qt::SkipEmptyParts);
  return words.isEmpty() ? displayName : words.last();
}

QString pelotonNatCodes(const std::optional<QString>& location) {
  if (!location) return {};
  const QString codes = nationalityCode(*location);
  // The dash is the text for "nothing recognised"; it becomes an empty string here so that callers
  // can test isEmpty().
  return codes == u"—" ? QString() : codes;
}

// A null painter makes this a measuring call that returns before anything is drawn. With a 50 wide
// label, an icon and a remove cross the width is 10 + 50 + 10, plus 18, plus 16, so 104. The
// drawing below steps through the same amounts, so the two parts must change together.
qreal paintPelotonPill(QPainter* painter, const QPointF& topLeft, const PelotonPillSpec& pill) {
  const QFont font = QorType::font(12, 700);
  const QFontMetricsF metrics(font);
  const qreal pad = 10;
  qreal width = pad + metrics.horizontalAdvance(pill.label) + pad;
  if (pill.icon) width += 14 + 4;
  if (pill.removable) width += 4 + 12;
  if (!painter) return width;
  const QRectF box(topLeft, QSizeF(width, kPelotonPillHeight));
  // On a solid pill the pill's own colour is the ground, so text and icons can't use it and take
  // the on-primary colour.
  const QColor content = pill.solid ? QorColors::onPrimary() : pill.color;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(QPen(pill.solid ? pill.color : qorTimesOpacity(pill.color, 0.45), 1));
  painter->setBrush(pill.solid ? pill.color : qorTimesOpacity(pill.color, 0.14));
  painter->drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), box.height() / 2, box.height() / 2);
  qreal x = box.left() + pad;
  if (pill.icon) {
    drawMaterialIcon(*painter, QRectF(x, box.top() + 5, 14, 14), *pill.icon, 14, content);
    // The 14 wide icon and its gap of 4, as counted in the width above.
    x += 18;
  }
  painter->setFont(font);
  painter->setPen(content);
  const qreal textWidth = metrics.horizontalAdvance(pill.label);
  // One spare unit in the text box keeps rounding from cutting the last letter; x then moves on by
  // the true text width, so the cross lands where the measured width expects it.
  painter->drawText(QRectF(x, box.top(), textWidth + 1, box.height()), Qt::AlignVCenter | Qt::AlignLeft, pill.label);
  x += textWidth;
  if (pill.removable) drawMaterialIcon(*painter, QRectF(x + 4, box.top() + 6, 12, 12), kCloseIcon, 12, content);
  painter->restore();
  return width;
}

std::optional<PelotonPillSpec> pelotonSpecPill(const std::optional<QString>& specialty) {
  if (!specialty) return std::nullopt;
  const std::optional<RiderSpecialty> known = riderSpecialtyFromSql(*specialty);
  if (!known) return std::nullopt;
  // solid and removable keep their default of false, so this pill paints tinted and without a
  // cross.
  PelotonPillSpec pill;
  pill.label = specialtyLabel(*known);
  pill.color = QorColors::legible(QColor::fromRgba(specialtyArgb(*known)));
  pill.icon = specialtyIcon(*known).codePoint;
  return pill;
}

QColor pelotonFabricBase(const std::optional<TeamIdentity>& identity) {
  if (!identity) return QorColors::surfaceLight();
  // A first colour that is unset or unparsable gives the same light surface as a rider without a
  // team.
  return hexColor(identity->primaryHex(), QorColors::surfaceLight());
}

QColor pelotonFabricTrim(const std::optional<TeamIdentity>& identity) {
  if (!identity) return QorColors::success();
  // The accent comes first, then the second colour, then a lighter shade of the base. The choice
  // between accent and second colour looks only at whether the accent is set, not at whether it
  // parses.
  return hexColor(identity->accentHex() ? identity->accentHex() : identity->secondaryHex(),
                  QorColors::legible(pelotonFabricBase(identity).lighter(160)));
}

void paintPelotonFabric(QPainter& painter, const QRectF& rect, const std::optional<TeamIdentity>& identity) {
  painter.save();
  // Keeps the last pinstripe and the smoothed edges of the sash inside the band; the restore at
  // the end lifts the clip again.
  painter.setClipRect(rect);
  if (!identity) {
    // Pinstripes: the light surface crossed by the border colour, with a
    // success thread every fourth stripe.
    painter.fillRect(rect, QorColors::surfaceLight());
    // The first stripe sits half a step in. On a band 98 wide starting at 0, ten stripes begin at
    // 4.9, 14.7 and so on to 94.1, and those with i of 3 and 7, at 34.3 and 73.5, are the success
    // threads.
    const qreal step = 9.8;
    int i = 0;
    for (qreal x = rect.left() + step / 2; x < rect.right(); x += step, ++i) {
      painter.fillRect(QRectF(x, rect.top(), 1.4, rect.height()),
                       i % 4 == 3 ? QorColors::success() : QorColors::border());
    }
  } else {
    const QColor base = pelotonFabricBase(identity);
    // A team without a usable second colour gets its sash in a darker shade of the base.
    const QColor second = hexColor(identity->secondaryHex(), base.darker(130));
    painter.fillRect(rect, base);
    // A diagonal sash of the second colour, as a jersey's chest reads.
    QPainterPath sash;
    // The corners are fractions of the width, so the sash scales with the band. At 100 wide it
    // runs from 55 to 78 at the top and from 25 to 48 at the bottom: 23 wide throughout, leaning
    // 30 to the left on its way down.
    sash.moveTo(rect.left() + rect.width() * 0.55, rect.top());
    sash.lineTo(rect.left() + rect.width() * 0.78, rect.top());
    sash.lineTo(rect.left() + rect.width() * 0.48, rect.bottom());
    sash.lineTo(rect.left() + rect.width() * 0.25, rect.bottom());
    sash.closeSubpath();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(sash, second);
  }
  painter.restore();
}

void paintPelotonCrest(QPainter& painter, const QRectF& rect, const TeamIdentity& identity) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QorColors::surfaceLight());
  painter.drawRoundedRect(rect, rect.width() / 4, rect.width() / 4);
  painter.setPen(QorColors::textPrimary());
  // Scales the monogram with the mark, with a floor of 8: a height of 40 gives 14, a height of 20
  // would give 7 and is raised to 8.
  painter.setFont(QorType::font(qMax(8, int(rect.height() * 0.36)), 800));
  painter.drawText(rect, Qt::AlignCenter, identity.monogram());
  painter.restore();
}

void paintPelotonAvatar(QPainter& painter, const QRectF& rect, const QString& name, const QString& key) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // The colour comes from the key and the initials from the name, so a changed name keeps its
  // colour as long as the key stays the same.
  const QColor ground = AvatarCircle::deterministicColor(key);
  painter.setPen(Qt::NoPen);
  painter.setBrush(ground);
  painter.drawEllipse(rect);
  // Black or white by the disc's own lightness: the disc, not the page, is the ground.
  painter.setPen(TeamIdentity::relativeLuminance(ground) > 0.4 ? QColor(0x11, 0x11, 0x11) : QColor(Qt::white));
  painter.setFont(QorType::font(qMax(8, int(rect.height() * 0.38)), 700));
  painter.drawText(rect, Qt::AlignCenter, AvatarCircle::initials(name));
  painter.restore();
}

PelotonPill::PelotonPill(PelotonPillSpec spec, std::function<void()> onTap, std::function<void()> onRemove,
                         QString removeLabel, QWidget* parent)
    : QAbstractButton(parent), spec_(std::move(spec)) {
  // Overrides whatever the given spec said, so the cross depends on there being a remove action.
  // This has to come before the next line, which may move onRemove away.
  spec_.removable = static_cast<bool>(onRemove);
  // A click has a single action: the tap when one is given, otherwise the remove.
  std::function<void()> action = onTap ? std::move(onTap) : std::move(onRemove);
  setEnabled(static_cast<bool>(action));
  setCursor(action ? Qt::PointingHandCursor : Qt::ArrowCursor);
  setAccessibleName(spec_.label);
  if (!removeLabel.isEmpty()) setPlainToolTip(this, removeLabel);
  // The lambda holds its own copy of the action, so it lives as long as the connection does.
  connect(this, &QAbstractButton::clicked, this, [action] {
    if (action) action();
  });
}

QSize PelotonPill::sizeHint() const {
  // The null painter only measures. Rounding up keeps the pill's right end from being cut, and the
  // height of 44 leaves 10 px of clickable room above and below the 24 high pill.
  return {int(std::ceil(paintPelotonPill(nullptr, {}, spec_))), 44};
}

void PelotonPill::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintPelotonPill(&painter, QPointF(0, (height() - kPelotonPillHeight) / 2), spec_);
}

PelotonButton::PelotonButton(QString label, std::optional<char16_t> icon, bool primary, std::function<void()> onTap,
                             bool iconOnly, QWidget* parent)
    : QAbstractButton(parent), label_(std::move(label)), icon_(icon), primary_(primary), iconOnly_(iconOnly) {
  setAccessibleName(label_);
  if (iconOnly_) setPlainToolTip(this, label_);
  // Also sets the enabled state and the cursor, so a button built without an action starts
  // disabled.
  setAction(std::move(onTap));
  // Connected once and reading onTap_ at the time of the click, so setAction can swap the action
  // without connecting again.
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (onTap_) onTap_();
  });
}

void PelotonButton::setBadge(std::optional<QString> badge) {
  badge_ = std::move(badge);
  // The badge is part of sizeHint, so the layout must ask for the size again; a repaint alone
  // would keep the old width.
  updateGeometry();
  update();
}

void PelotonButton::setAction(std::function<void()> onTap) {
  onTap_ = std::move(onTap);
  // Tests the member, not the parameter, which has just been moved from.
  setEnabled(static_cast<bool>(onTap_));
  setCursor(onTap_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
  update();
}

// Adds padding, icon, gap, label and badge from left to right. An icon and a 60 wide label give 16
// + 18 + 8 + 60 + 16 = 118; an icon alone gives 8 + 18 + 8 = 34 and is raised to the minimum of
// 44. A badge adds its text width and 16.
QSize PelotonButton::sizeHint() const {
  const QFontMetricsF metrics(QorType::font(14, 600));
  qreal width = iconOnly_ ? 8 : 16;
  if (icon_) width += 18;
  if (!iconOnly_) width += (icon_ ? 8 : 0) + metrics.horizontalAdvance(label_);
  if (badge_) width += 4 + QFontMetricsF(QorType::font(12, 800)).horizontalAdvance(*badge_) + 12;
  width += iconOnly_ ? 8 : 16;
  return {int(std::ceil(qMax<qreal>(width, 44))), 44};
}

void PelotonButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setPen(QPen(primary_ ? QorColors::primary() : QorColors::border(), 1));
  painter.setBrush(primary_ ? QorColors::primary() : QorColors::surface());
  painter.drawRoundedRect(box, 10, 10);
  if (underMouse() && isEnabled()) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(qorTimesOpacity(primary_ ? QorColors::onPrimary() : QorColors::primary(), 0.08));
    painter.drawRoundedRect(box, 10, 10);
  }
  const QColor content =
      primary_ ? QorColors::onPrimary() : (isEnabled() ? QorColors::textPrimary() : QorColors::textMuted());
  const QSize hint = sizeHint();
  // Centres a box of the hinted width and starts after its left padding, so a stretched button
  // keeps its content together: with a hint of 118 in a width of 138, drawing starts at 10 + 16 =
  // 26.
  qreal x = (width() - hint.width()) / 2.0 + (iconOnly_ ? 8 : 16);
  if (icon_) {
    drawMaterialIcon(painter, QRectF(x, (height() - 18) / 2.0, 18, 18), *icon_, 18, content);
    x += 18;
  }
  if (!iconOnly_) {
    if (icon_) x += 8;
    painter.setFont(QorType::font(14, 600));
    painter.setPen(content);
    const qreal w = QFontMetricsF(painter.font()).horizontalAdvance(label_);
    painter.drawText(QRectF(x, 0, w + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, label_);
    x += w;
  }
  if (badge_) {
    const QFont font = QorType::font(12, 800);
    // The badge text with 6 on each side, the same 12 that sizeHint adds. Its colours are the
    // button's swapped round, so it stands out on either kind.
    const qreal w = QFontMetricsF(font).horizontalAdvance(*badge_) + 12;
    const QRectF pill(x + 4, (height() - 20) / 2.0, w, 20);
    painter.setPen(Qt::NoPen);
    painter.setBrush(primary_ ? QorColors::onPrimary() : QorColors::primary());
    painter.drawRoundedRect(pill, 10, 10);
    painter.setPen(primary_ ? QorColors::primary() : QorColors::onPrimary());
    painter.setFont(font);
    painter.drawText(pill, Qt::AlignCenter, *badge_);
  }
}

}  // namespace qor
