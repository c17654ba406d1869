/*
 * Paints a rider's magnet and an empty place by hand, and supplies the marker text style and
 * dashed outline they use. A magnet takes its look once, at construction, and its size hint,
 * avatar position and painting are all worked out from that value, so a changed look needs a new
 * widget. The offset of tab, stripe and gap is computed separately in each of those three steps
 * and has to stay equal, or the name and avatar would overlap. Both widgets let the mouse through
 * to whatever lies behind them.
 */
#include "app/features/briefing_room/widgets/whiteboard_magnets.h"

#include "app/core/theme/qor_palette.h"
#include "app/features/briefing_room/widgets/briefing_avatar.h"
#include "app/features/briefing_room/widgets/briefing_props.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace qor {

namespace {

// The lowest pixels of a lying magnet hold its shadow.
constexpr double kShadowRoom = 2;

}  // namespace

// The size is rounded to whole pixels and kept at 1 or more, because QFont rejects a pixel size of
// zero or below. The pixel size set here replaces the size the base font came with.
QorTextStyle briefingBoardText(double size, std::optional<QColor> color, double letterSpacing, int weight) {
  QorTextStyle style;
  style.font = QorType::font(int(std::lround(size)), weight);
  style.font.setPixelSize(std::max(1, int(std::lround(size))));
  if (letterSpacing != 0) style.font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
  style.color = color.value_or(BusPalette::inkBlack());
  style.lineHeight = 1.15;
  return style;
}

void DashedRRectPainter::paint(QPainter& p, const QSizeF& size) const {
  // A stroke is centred on its path, so the outline moves in by half the width to stay on the
  // canvas: a 1.2 px line starts at 0.6 and the rectangle shrinks by 1.2 each way.
  const double inset = strokeWidth / 2;
  QPainterPath outline;
  outline.addRoundedRect(QRectF(QPointF(inset, inset), size - QSizeF(strokeWidth, strokeWidth)), 6, 6);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  if (fill) p.fillPath(outline, *fill);
  QPen pen(color, strokeWidth);
  // Flat caps keep a dash at 5 px. The pen's default square caps would add half the stroke width
  // at both ends, leaving only 3 px of gap with a 2 px line.
  pen.setCapStyle(Qt::FlatCap);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  // Walk the outline: a dash from every multiple of 10 px to 5 px further.
  const double length = outline.length();
  // The last dash is cut at the end of the outline: with a length of 203 it runs from 200 to 203.
  // An outline of length 0 draws no dash.
  for (double at = 0; at < length; at += 10) {
    const double end = std::min(at + 5, length);
    QPainterPath dash;
    // Four short straight pieces, 1.25 px each in a full dash, let a dash bend around a rounded
    // corner instead of cutting across it.
    const int steps = 4;
    dash.moveTo(outline.pointAtPercent(outline.percentAtLength(at)));
    for (int i = 1; i <= steps; ++i)
      dash.lineTo(outline.pointAtPercent(outline.percentAtLength(at + (end - at) * i / steps)));
    p.drawPath(dash);
  }
  p.restore();
}

QString magnetSpokenLabel(const QString& shortName, const std::optional<QString>& placeLabel,
                          std::optional<RaceRole> role, const QList<BoardKeyPoint>& points) {
  QStringList parts{shortName};
  // The missing label has to be tested first, since the later branches dereference it. A leading R
  // is what marks a reserve: "R2" becomes "reserve 2", while "2" becomes "starter 2".
  if (!placeLabel)
    parts << QStringLiteral("on the bench");
  else if (placeLabel->startsWith(QLatin1Char('R')))
    parts << QStringLiteral("reserve ") + placeLabel->mid(1);
  else
    parts << QStringLiteral("starter ") + *placeLabel;
  if (role) parts << raceRoleLabel(*role);
  for (const BoardKeyPoint& point : points) parts << point.label;
  return parts.join(QStringLiteral(", "));
}

RiderMagnet::RiderMagnet(BusPalette palette, RiderMagnetLook look, QWidget* parent)
    : QWidget(parent), palette_(std::move(palette)), look_(std::move(look)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setMinimumHeight(int(look_.height));
  setMaximumHeight(int(look_.height));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // A ghost gets no avatar: it paints only a faint plate, and a child widget would still show on
  // top of that.
  if (look_.photoUrl && !look_.ghost) {
    avatar_ = new BriefingAvatar(look_.fullName.value_or(look_.name), look_.photoUrl, avatarSize(look_.height),
                                 palette_.team(), this);
    avatar_->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
}

// The painter draws these same pieces one at a time, because each tag has its own colour. Keep the
// order here and there alike.
QString RiderMagnet::detailText() const {
  QStringList parts;
  if (look_.role) parts << raceRoleLabel(*look_.role);
  for (const BoardKeyPoint& point : look_.keyPoints) parts << point.tag;
  return parts.join(QLatin1Char(' '));
}

// Only the name counts towards the width, not the second line, which has to make do with the room
// there is. At height 52 an avatar adds 34 + 8 = 42 px.
QSize RiderMagnet::sizeHint() const {
  const QFontMetricsF name(briefingBoardText(14, std::nullopt, 0, 700).font);
  double w = kTab + kStripe + 8 + name.horizontalAdvance(look_.name) + 4;
  if (avatar_) w += avatarSize(look_.height) + 8;
  return {int(std::ceil(w)), int(look_.height)};
}

void RiderMagnet::resizeEvent(QResizeEvent*) {
  if (!avatar_) return;
  const double d = avatarSize(look_.height);
  // Centres on the plate rather than the widget. At height 52 a lying magnet has a 50 px plate, so
  // the 34 px avatar sits at 8; on a lifted one it sits at 9.
  const double plateHeight = height() - (look_.lift > 0 ? 0 : kShadowRoom);
  avatar_->setGeometry(int(kTab + kStripe + 8), int(std::lround((plateHeight - d) / 2)), int(std::lround(d)),
                       int(std::lround(d)));
}

void RiderMagnet::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF plate(0, 0, width(), height() - (look_.lift > 0 ? 0 : kShadowRoom));
  QPainterPath shape;
  shape.addRoundedRect(plate, 6, 6);
  if (look_.ghost) {
    p.fillPath(shape, qorWithOpacity(BusPalette::inkMuted(), 0.06));
    return;
  }
  // The shadow of a lying magnet: the dragged copy's deeper one is drawn by
  // whoever carries it, outside this plate.
  if (look_.lift <= 0) {
    // Painted before the face, so only the 1 px that sticks out below the plate stays visible,
    // within the room kept free there.
    QPainterPath below;
    below.addRoundedRect(plate.translated(0, 1), 6, 6);
    p.fillPath(below, QColor(0, 0, 0, int(255 * 0.14)));
  }
  p.save();
  // The face, tab and stripe are plain rectangles; the clip gives them the plate's rounded
  // corners.
  p.setClipPath(shape);
  p.fillRect(plate, BusPalette::magnetFace());
  p.fillRect(QRectF(0, 0, kTab, plate.height()), palette_.primary());
  p.fillRect(QRectF(kTab, 0, kStripe, plate.height()), palette_.team());
  if (look_.slotLabel) {
    const QorTextStyle tab = briefingBoardText(14, palette_.onPrimary(), 0, 800);
    p.setFont(tab.font);
    p.setPen(tab.color);
    p.drawText(QRectF(0, 0, kTab, plate.height()), Qt::AlignCenter, *look_.slotLabel);
  }
  double left = kTab + kStripe + 8;
  if (avatar_) left += avatarSize(look_.height) + 8;
  const double right = plate.width() - 4;
  const QorTextStyle nameStyle = briefingBoardText(14, BusPalette::inkBlack(), 0, 700);
  const QorTextStyle roleStyle = briefingBoardText(12, BusPalette::inkMuted());
  const QorTextStyle tagStyle = briefingBoardText(12, std::nullopt, 0, 800);
  const QFontMetricsF nameMetrics(nameStyle.font);
  const double nameLine = nameMetrics.height();
  const bool second = look_.role || !look_.keyPoints.isEmpty();
  const double secondLine = second ? QFontMetricsF(roleStyle.font).height() : 0;
  // Centres one or two lines as a block. Without role and points the second height is 0, so the
  // name alone is centred.
  double top = (plate.height() - nameLine - secondLine) / 2;
  p.setFont(nameStyle.font);
  p.setPen(nameStyle.color);
  const double room = std::max(0.0, right - left);
  p.drawText(QRectF(left, top, room, nameLine), Qt::AlignLeft | Qt::AlignVCenter,
             nameMetrics.elidedText(look_.name, Qt::ElideRight, room));
  if (second) {
    top += nameLine;
    double x = left;
    if (look_.role) {
      const QFontMetricsF m(roleStyle.font);
      const QString text = m.elidedText(raceRoleLabel(*look_.role), Qt::ElideRight, std::max(0.0, right - x));
      p.setFont(roleStyle.font);
      p.setPen(roleStyle.color);
      p.drawText(QRectF(x, top, right - x, secondLine), Qt::AlignLeft | Qt::AlignVCenter, text);
      x += m.horizontalAdvance(text) + 4;
    }
    const QFontMetricsF m(tagStyle.font);
    p.setFont(tagStyle.font);
    for (const BoardKeyPoint& point : look_.keyPoints) {
      // The role has already taken its share of the line. Tags are not shortened; the first one
      // that would start at or beyond the right edge ends the row.
      if (x >= right) break;
      p.setPen(pointColor(point.kind));
      p.drawText(QRectF(x, top, right - x, secondLine), Qt::AlignLeft | Qt::AlignVCenter, point.tag);
      x += m.horizontalAdvance(point.tag) + 4;
    }
  }
  p.restore();
  // Drawn after the restore, free of the clip, and last so that it lies over the tab. The inset of
  // 1.25 is half the pen width and keeps the border inside the plate.
  if (look_.lit) {
    QPainterPath border;
    border.addRoundedRect(plate.adjusted(1.25, 1.25, -1.25, -1.25), 5, 5);
    p.setPen(QPen(palette_.ink(), 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(border);
  }
}

EmptySlot::EmptySlot(QString label, double height, BusPalette palette, bool highlighted, std::optional<QString> hint,
                     QWidget* parent)
    : QWidget(parent),
      label_(std::move(label)),
      height_(height),
      palette_(std::move(palette)),
      highlighted_(highlighted),
      hint_(std::move(hint)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFixedHeight(int(height));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Values are given by position, so they depend on the field order of the struct: colour, stroke
// width, fill.
DashedRRectPainter EmptySlot::outline() const {
  if (highlighted_) {
    QColor fill = palette_.ink();
    fill.setAlphaF(0.07f);
    return {palette_.ink(), 2, fill};
  }
  return {qorWithOpacity(BusPalette::inkMuted(), 0.35), 1.2, std::nullopt};
}

void EmptySlot::paintEvent(QPaintEvent*) {
  QPainter p(this);
  outline().paint(p, size());
  const QorTextStyle labelStyle = briefingBoardText(14, BusPalette::inkMuted(), 0, 700);
  p.setFont(labelStyle.font);
  p.setPen(labelStyle.color);
  p.drawText(QRectF(0, 0, RiderMagnet::kTab, height()), Qt::AlignCenter, label_);
  if (hint_) {
    const QorTextStyle hintStyle = briefingBoardText(12, palette_.ink(), 0, 700);
    p.setFont(hintStyle.font);
    p.setPen(hintStyle.color);
    const QFontMetricsF m(hintStyle.font);
    // The hint starts 2 px after the label column and ends 4 px before the right edge: a slot 120
    // px wide gives it 88 px, from 28 to 116.
    const double room = std::max(0.0, width() - RiderMagnet::kTab - 6);
    p.drawText(QRectF(RiderMagnet::kTab + 2, 0, room, height()), Qt::AlignLeft | Qt::AlignVCenter,
               m.elidedText(*hint_, Qt::ElideRight, room));
  }
}

}  // namespace qor
