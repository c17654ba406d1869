/*
 * Measures and paints one rider row, and answers the list's questions about its height, hit areas
 * and spoken text. The row data is first turned into chips and figures, then layOut places them
 * for a given width, and paint draws from that result. Nothing is cached: height, chipLines and
 * paint each run layOut again, so they agree as long as they get the same width and data. The
 * joined moment adds only a fade, an offset and a ribbon on top, and leaves the layout alone.
 */
#include "app/features/roster/views/roster_row.h"

#include "app/core/feedback/qor_moment_controller.h"
#include "app/core/feedback/qor_moment_rise.h"
#include "app/core/feedback/qor_small_moment.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/roles/team_roles.h"
#include "app/core/team_identity/kit/kit_swatch.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_text_on_gradient.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/utils/last_seen.h"
#include "app/core/rider/rider_rules.h"
#include "app/core/rider/rider_specialty.h"
#include "app/core/widgets/people/avatar_circle.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/specialty_badge.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace qor {

namespace {

constexpr int kChipHeight = 20;
constexpr int kChipGap = QorSpace::s4;
constexpr int kChipIcon = 12;
constexpr int kPad = QorSpace::s12;
constexpr int kNameHeight = 20;
constexpr char16_t kStar = 0xe838;
constexpr char16_t kStarOutline = 0xe83a;

// The out tone leaves the switch and shares the error colour with the final return, which also
// covers a value outside the enum.
QColor toneColor(RosterAvailabilityTone tone) {
  switch (tone) {
    case RosterAvailabilityTone::ok: return QorColors::success();
    case RosterAvailabilityTone::maybe: return QorColors::warning();
    case RosterAvailabilityTone::out: break;
  }
  return QorColors::error();
}

QFont chipFont() {
  return QorType::font(11, 700);
}

QFont lastSeenFont() {
  return QorType::captionStyle(QorColors::textMuted(), 400).font;
}

// One element of the chips' line.
struct Piece {
  enum class Kind { specialty, chip, lastSeen } kind = Kind::chip;
  QString text;
  QColor color;
  char16_t icon = 0;
  RiderSpecialty specialty{};
  QSize size;
  QRect box;  // placed by layOut
};

// The order of the pushes is the order in which chips are laid out, painted and read aloud. Values
// that are not set add no piece, and neither does a rider type that riderSpecialtyFromSql does not
// know.
std::vector<Piece> piecesOf(const RosterRowData& d) {
  std::vector<Piece> pieces;
  const QFontMetrics cm(chipFont());
  const auto chip = [&](QString text, QColor color, char16_t icon) {
    // This width has to match what paint takes off again: an s6 inset on each side and, with an
    // icon, 12 px for it plus 2 px after it. Changing one place alone cuts labels short or leaves
    // them loose.
    const int width = cm.horizontalAdvance(text) + QorSpace::s12 + (icon ? kChipIcon + 2 : 0);
    pieces.push_back({Piece::Kind::chip, std::move(text), color, icon, {}, QSize(width, kChipHeight), {}});
  };
  if (d.entry.riderType)
    if (const std::optional<RiderSpecialty> s = riderSpecialtyFromSql(*d.entry.riderType))
      pieces.push_back({Piece::Kind::specialty, specialtyLabel(*s), {}, 0, *s, SpecialtyBadge::sizeFor(*s, true), {}});
  if (d.jerseyNumber) chip(QStringLiteral("#%1").arg(*d.jerseyNumber), QorColors::textSecondary(), 0);
  if (d.isNew) chip(QStringLiteral("New"), QorColors::success(), 0);
  for (const QString& role : d.entry.roles) {
    const char16_t icon = RosterRow::roleIcon(role);
    chip(teamRoleLabel(role), icon ? QorColors::primary() : QorColors::textSecondary(), icon);
  }
  if (d.availability) chip(d.availability->label, toneColor(d.availability->tone), 0);
  if (const std::optional<QString> seen = formatLastSeen(d.entry.lastSeenAt, std::nullopt); seen && !seen->isEmpty()) {
    const QFontMetrics lm(lastSeenFont());
    pieces.push_back({Piece::Kind::lastSeen,
                      *seen,
                      QorColors::textMuted(),
                      0,
                      {},
                      QSize(lm.horizontalAdvance(*seen), kChipHeight),
                      {}});
  }
  return pieces;
}

// ZRS comes before salary, and paint relies on that order and on the "ZRS" prefix to choose
// colours. ZRS is rounded to a whole number, so 312.5 reads "ZRS 313".
QStringList figuresOf(const TeamRosterEntry& e) {
  QStringList out;
  if (e.zrs) out << QStringLiteral("ZRS %1").arg(std::llround(*e.zrs));
  if (e.salary) out << formatCredits(double(*e.salary));
  return out;
}

QFont figureFont() {
  return QorType::font(13, 600);
}

// Where everything of a row goes for its rectangle; the height it needs
// follows from the chips' lines at its width.
struct Layout {
  QRect avatar;
  QRectF kit;
  QRect menu;
  QRect text;  // the name and chips column
  int figuresRight = 0;
  int figuresWidth = 0;  // compact: the stacked figures' width
  std::vector<Piece> pieces;
  int lines = 0;
  int height = 0;
};

// Only the left, top and width of rect are used; the height is a result. That is why height and
// chipLines can pass a rectangle of height 0.
Layout layOut(const RosterRowData& d, const QRect& rect) {
  Layout l;
  const bool compact = RosterRow::compactAt(rect.width());
  int x = rect.left() + kPad + RosterRow::kAvatar + QorSpace::s8;
  const QSize kit = KitSwatch::boxOf(KitSwatchSize::s);
  x += kit.width() + QorSpace::s12;
  // From here room is taken off the right end in a fixed order: menu, the list's overlaid view,
  // then the figures. What remains is the text column.
  int right = rect.right() - QorSpace::s8;
  if (d.hasMenu) right -= RosterRow::kMenuWidth;
  right -= d.trailingWidth;
  l.figuresRight = right;
  const QStringList figures = figuresOf(d.entry);
  const QFontMetrics fm(figureFont());
  if (!figures.isEmpty()) {
    if (compact) {
      // Stacked figures share one column, so only the widest counts; side by side, each takes its
      // own width plus a gap.
      for (const QString& f : figures) l.figuresWidth = std::max(l.figuresWidth, fm.horizontalAdvance(f));
      right -= l.figuresWidth + QorSpace::s12;
    } else {
      for (const QString& f : figures) right -= fm.horizontalAdvance(f) + QorSpace::s12;
    }
  }
  // On a very narrow row the reserved room can exceed the width; the column then becomes 0 wide
  // instead of negative.
  const int textWidth = std::max(0, right - x);
  // The chips wrap onto as many lines as they need; one wider than the
  // column is cut at its end.
  l.pieces = piecesOf(d);
  int cx = 0;
  int line = 0;
  for (Piece& p : l.pieces) {
    const int w = std::min(p.size.width(), textWidth);
    // The test on cx keeps a piece that starts a line from wrapping again, so no line is left
    // empty. In a column 100 wide, chips of 60, 50 and 120 take three lines: 50 no longer fits
    // after 60, and 120 is cut to 100 and starts its own line.
    if (cx > 0 && cx + w > textWidth) {
      ++line;
      cx = 0;
    }
    p.box = QRect(cx, line * (kChipHeight + kChipGap), w, kChipHeight);
    cx += w + kChipGap;
  }
  l.lines = l.pieces.empty() ? 0 : line + 1;
  const int chips = l.lines == 0 ? 0 : l.lines * kChipHeight + (l.lines - 1) * kChipGap;
  const int column = kNameHeight + (chips > 0 ? QorSpace::s4 + chips : 0);
  const int figuresHeight = compact && figures.size() > 1 ? 2 * fm.height() : fm.height();
  // The content is at least 40 high, enough for the 36 px avatar. A wide row without chips has a
  // column of just 20, so unless the figures' font is taller than 40 it comes out as 40 plus the
  // padding above and below.
  l.height = 2 * kPad + std::max({column, 40, figuresHeight}) + (compact ? 4 : 0);
  const int top = rect.top() + (l.height - column) / 2;
  l.text = QRect(x, top, textWidth, column);
  // Until now the boxes were relative to the chips' area, because its top depends on the height,
  // which in turn depends on how many lines the chips took.
  for (Piece& p : l.pieces) p.box.translate(x, top + kNameHeight + QorSpace::s4);
  const int midY = rect.top() + l.height / 2;
  // The computed height goes in here, not that of rect, which may be 0.
  l.avatar = RosterRow::avatarRect(QRect(rect.left(), rect.top(), rect.width(), l.height));
  // QRect::right() is the last pixel inside the rectangle, so the 1 added gives the avatar's true
  // edge.
  l.kit = QRectF(l.avatar.right() + 1 + QorSpace::s8, midY - kit.height() / 2.0, kit.width(), kit.height());
  l.menu = QRect(rect.right() - QorSpace::s8 - RosterRow::kMenuWidth, midY - RosterRow::kMenuWidth / 2,
                 RosterRow::kMenuWidth, RosterRow::kMenuWidth);
  return l;
}

// The text as it was measured when it fits (elidedText measures a little
// wider than horizontalAdvance), else cut at its end.
QString fitted(const QFontMetrics& fm, const QString& text, qreal width) {
  if (fm.horizontalAdvance(text) <= width) return text;
  return fm.elidedText(text, Qt::ElideRight, int(width));
}

// The disc is filled first, so it shows through a picture's transparent parts and backs the
// initials. A picture that has no address, is not loaded yet or is a null image falls back to the
// initials. The save and restore keep the round clip from reaching the rest of the row.
void paintAvatar(QPainter& p, const QRect& box, const RosterRowData& d) {
  p.save();
  QPainterPath clip;
  clip.addEllipse(QRectF(box));
  p.setClipPath(clip);
  const QColor disc = AvatarCircle::deterministicColor(d.entry.riderId);
  p.fillRect(box, disc);
  const QImage* picture = nullptr;
  if (d.avatars && d.entry.avatarUrl)
    if (auto it = d.avatars->constFind(*d.entry.avatarUrl); it != d.avatars->constEnd() && !it->isNull())
      picture = &*it;
  if (picture) {
    // Cover: the picture fills the circle, cut at its longer sides.
    const double scale = std::max(double(box.width()) / picture->width(), double(box.height()) / picture->height());
    // A 72 by 144 picture in a 36 px box has scales 0.5 and 0.25; the larger one wins, it is drawn
    // 36 by 72, and the clip removes the surplus height.
    const QSizeF drawn(picture->width() * scale, picture->height() * scale);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(
        QRectF(QPointF(box.center().x() + 0.5 - drawn.width() / 2, box.center().y() + 0.5 - drawn.height() / 2), drawn),
        *picture);
  } else {
    QFont f = QorType::font(12, 800);
    // The initials scale with the circle: 0.36 of 36 px is 12.96, so 13 px. The lower bound of 1
    // is there because Qt rejects a pixel size of 0.
    f.setPixelSize(std::max(1, int(std::lround(0.36 * box.width()))));
    p.setFont(f);
    p.setPen(qorTextOnGradient({disc}).primary);
    p.drawText(box, Qt::AlignCenter, AvatarCircle::initials(d.entry.displayName));
  }
  p.restore();
}

}  // namespace

// A null clock, a resting clock and a rider outside the set all give none, which callers treat as
// a row at rest.
std::optional<double> RosterJoinedPlay::at(const QString& riderId) const {
  if (!clock || !clock->isRunning() || !riders.contains(riderId)) return std::nullopt;
  return clock->value();
}

// The clock's stretch from 0 to kRiseEnd is mapped to the rise. Without a running moment the
// result is exactly 1, so paintOffset becomes zero.
double RosterRow::rise() const {
  const std::optional<double> t = data_.joined ? data_.joined->at(data_.entry.riderId) : std::nullopt;
  return t ? QorMomentRise::valueAt(*t, 0.0, kRiseEnd) : 1.0;
}

QPoint RosterRow::paintOffset() const {
  return QPoint(0, int(std::lround(QorMomentRise::kLift * (1 - rise()))));
}

char16_t RosterRow::roleIcon(const QString& role) {
  const QString r = normalizeTeamRole(role).value_or(role);
  if (r == u"captain") return kStar;
  if (r == u"vice_captain") return kStarOutline;
  return 0;
}

// The last seen piece is left out because accessibleText adds it from lastSeenText; including it
// here would have it read twice.
QStringList RosterRow::chipTexts() const {
  QStringList out;
  for (const Piece& p : piecesOf(data_))
    if (p.kind != Piece::Kind::lastSeen) out << p.text;
  return out;
}

QString RosterRow::lastSeenText() const {
  return formatLastSeen(data_.entry.lastSeenAt, std::nullopt).value_or(QString());
}

int RosterRow::chipLines(int width) const {
  return layOut(data_, QRect(0, 0, width, 0)).lines;
}

// Both layOut and the list's hit area depend on this, so the picture and its click target move
// together. In a row 64 high the avatar starts 32 - 18 = 14 px below the row's top.
QRect RosterRow::avatarRect(const QRect& row) {
  return QRect(row.left() + kPad, row.top() + row.height() / 2 - kAvatar / 2, kAvatar, kAvatar);
}

QRect RosterRow::trailingRect(const QRect& row) const {
  // This repeats the steps layOut takes from the right edge, and the two must stay in step or the
  // view would cover the figures. The 1 added below allows for the inclusive right edge: with
  // right at 500 and a width of 30, the view covers 471 to 500.
  const int right = row.right() - QorSpace::s8 - (data_.hasMenu ? kMenuWidth : 0);
  return QRect(right - data_.trailingWidth + 1, row.top(), data_.trailingWidth, row.height());
}

int RosterRow::height(int width) const {
  return layOut(data_, QRect(0, 0, width, 0)).height;
}

void RosterRow::paint(QPainter& p, const QRect& rect, const ui::ListRowState& state) const {
  Q_UNUSED(state);
  const Layout l = layOut(data_, rect);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // A newcomer's row fades in as it rises (the list paints it lower by paintOffset).
  const std::optional<double> joinedAt = data_.joined ? data_.joined->at(data_.entry.riderId) : std::nullopt;
  const double opacity = p.opacity();
  // The fade multiplies the opacity the painter came with, so an outer fade still applies.
  if (joinedAt) p.setOpacity(opacity * rise());
  // The half pixels centre the 1 px border on whole pixels, and the further 2 px above and below
  // leave a gap between neighbouring cards.
  const QRectF card = QRectF(rect).adjusted(0.5, 2.5, -0.5, -2.5);
  QPainterPath frame;
  frame.addRoundedRect(card, QorRadius::md, QorRadius::md);
  p.fillPath(frame, QorColors::surface());
  p.setPen(QPen(QorColors::borderSubtle(), 1));
  p.drawPath(frame);

  paintAvatar(p, l.avatar, data_);
  if (data_.kit) KitSwatch::paint(p, *data_.kit, KitSwatchSize::s, l.kit, QorType::font(12).family());

  const bool compact = compactAt(rect.width());
  const int midY = rect.top() + l.height / 2;
  // When the icon cannot be drawn, a text glyph takes its place, so the menu stays visible.
  if (data_.hasMenu && !drawMaterialIcon(p, l.menu, 0xe5d4, 22, QorColors::textSecondary())) {
    p.setPen(QorColors::textSecondary());
    p.setFont(QorType::font(18, 700));
    p.drawText(l.menu, Qt::AlignCenter, QStringLiteral("\u22ee"));
  }
  // Figures at the end: side by side, or stacked when compact.
  const QStringList figures = figuresOf(data_.entry);
  const QFontMetrics fm(figureFont());
  p.setFont(figureFont());
  int right = l.figuresRight;
  if (!figures.isEmpty()) {
    if (compact) {
      const int w = l.figuresWidth;
      for (int i = 0; i < figures.size(); ++i) {
        // The second figure is the salary, and so is a lone figure when there is no ZRS; the
        // salary gets the primary colour.
        p.setPen(i == 1 || !data_.entry.zrs ? QorColors::primary() : QorColors::textSecondary());
        // Two figures meet at the middle: with a font height of 16 and midY at 40 they start at 24
        // and 40.
        const int y = figures.size() == 1 ? midY - fm.height() / 2 : midY - fm.height() + i * fm.height();
        p.drawText(QRect(right - w, y, w, fm.height()), Qt::AlignRight | Qt::AlignVCenter, figures[i]);
      }
    } else {
      // Going backwards puts the last figure against the right edge while the visible order stays
      // ZRS, then salary. Each step takes off the same width and gap that layOut reserved.
      for (int i = int(figures.size()) - 1; i >= 0; --i) {
        const int w = fm.horizontalAdvance(figures[i]);
        p.setPen(figures[i].startsWith(u"ZRS") ? QorColors::textSecondary() : QorColors::primary());
        p.drawText(QRect(right - w, midY - fm.height() / 2, w, fm.height()), Qt::AlignVCenter, figures[i]);
        right -= w + QorSpace::s12;
      }
    }
  }
  // Name and chips in what is left; the name never pushes the figures.
  const QFont nameFont = QorType::font(15, 700);
  p.setFont(nameFont);
  p.setPen(QorColors::textPrimary());
  const QFontMetrics nm(nameFont);
  p.drawText(QRect(l.text.left(), l.text.top(), l.text.width(), kNameHeight), Qt::AlignLeft | Qt::AlignVCenter,
             nm.elidedText(formatRiderName(data_.entry.displayName), Qt::ElideRight, l.text.width()));
  const QFontMetrics cm(chipFont());
  for (const Piece& piece : l.pieces) {
    const QRectF box(piece.box);
    switch (piece.kind) {
      case Piece::Kind::specialty: {
        const QSizeF s = piece.size;
        SpecialtyBadge::paint(p, QRectF(box.left(), box.center().y() - s.height() / 2, box.width(), s.height()),
                              piece.specialty, true);
        break;
      }
      case Piece::Kind::lastSeen:
        p.setFont(lastSeenFont());
        p.setPen(piece.color);
        p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                   fitted(QFontMetrics(lastSeenFont()), piece.text, box.width()));
        break;
      case Piece::Kind::chip: {
        QColor fill = piece.color;
        fill.setAlphaF(0.15);
        p.setBrush(fill);
        p.setPen(QPen(piece.color, 1));
        p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), QorRadius::sm, QorRadius::sm);
        QRectF label = box.adjusted(QorSpace::s6, 0, -QorSpace::s6, 0);
        if (piece.icon) {
          drawMaterialIcon(p, QRectF(label.left(), box.top(), kChipIcon, box.height()), piece.icon, kChipIcon,
                           piece.color);
          label.setLeft(label.left() + kChipIcon + 2);
        }
        p.setFont(chipFont());
        p.setPen(piece.color);
        p.drawText(label, Qt::AlignCenter, fitted(cm, piece.text, label.width()));
        break;
      }
    }
  }
  // The moment's ribbon stays on the row's place while the row rises to it.
  if (joinedAt && QorSmallMoment::drawsRibbonFor(moment::riderJoined)) {
    p.setOpacity(opacity);
    // The list has already moved the painter down by paintOffset, so the same amount is taken off
    // here: a row painted 6 px low draws its ribbon 6 px higher. The opacity is reset first so
    // that the ribbon does not fade with the row.
    const QRectF top(card.left(), card.top() - paintOffset().y(), card.width(), QorSmallMoment::kRibbonHeight);
    QorSmallMoment::paintRibbon(p, top, QorRadius::md, *joinedAt);
  }
  p.restore();
}

QString RosterRow::accessibleText() const {
  QStringList parts{formatRiderName(data_.entry.displayName)};
  parts << chipTexts();
  if (const QString seen = lastSeenText(); !seen.isEmpty()) parts << seen;
  parts << figuresOf(data_.entry);
  return parts.join(QStringLiteral(", "));
}

}  // namespace qor
