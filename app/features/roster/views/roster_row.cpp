#include "app/features/roster/views/roster_row.h"

#include "app/core/roles/team_roles.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/utils/rider_rules.h"
#include "app/core/widgets/material_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>

#include <cmath>

namespace qor {

namespace {

constexpr int kAvatar = 36;
constexpr int kChipHeight = 20;

QString initials(const QString& name) {
  QString out;
  for (const QString& word : name.split(u' ', Qt::SkipEmptyParts)) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
    const int end = finder.toNextBoundary();
    out += word.left(end > 0 ? end : 1).toUpper();
    if (out.size() >= 2) break;
  }
  return out;
}

QColor toneColor(RosterAvailabilityTone tone) {
  switch (tone) {
    case RosterAvailabilityTone::ok: return QorColors::success();
    case RosterAvailabilityTone::maybe: return QorColors::warning();
    case RosterAvailabilityTone::out: break;
  }
  return QorColors::error();
}

struct Chip {
  QString text;
  QColor color;
};

std::vector<Chip> chipsOf(const RosterRowData& d) {
  std::vector<Chip> chips;
  if (d.jerseyNumber) chips.push_back({QStringLiteral("#%1").arg(*d.jerseyNumber), QorColors::textSecondary()});
  if (d.isNew) chips.push_back({QStringLiteral("New"), QorColors::success()});
  for (const QString& role : d.entry.roles) {
    const bool star = role == u"captain" || role == u"vice_captain";
    chips.push_back({teamRoleLabel(role), star ? QorColors::primary() : QorColors::textSecondary()});
  }
  if (d.availability) chips.push_back({d.availability->label, toneColor(d.availability->tone)});
  return chips;
}

QStringList figuresOf(const TeamRosterEntry& e) {
  QStringList out;
  if (e.zrs) out << QStringLiteral("ZRS %1").arg(std::llround(*e.zrs));
  if (e.salary) out << formatCredits(double(*e.salary));
  return out;
}

}  // namespace

QStringList RosterRow::chipTexts() const {
  QStringList out;
  for (const Chip& c : chipsOf(data_)) out << c.text;
  return out;
}

int RosterRow::height(int width) const {
  const bool compact = compactAt(width);
  const int figures = int(figuresOf(data_.entry).size());
  return QorSpace::s12 * 2 + std::max(kAvatar, compact && figures > 1 ? 40 : 40) + (compact ? 4 : 0);
}

void RosterRow::paint(QPainter& p, const QRect& rect, const ui::ListRowState& state) const {
  Q_UNUSED(state);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF card = QRectF(rect).adjusted(0.5, 2.5, -0.5, -2.5);
  QPainterPath frame;
  frame.addRoundedRect(card, QorRadius::md, QorRadius::md);
  p.fillPath(frame, QorColors::surface());
  p.setPen(QPen(QorColors::borderSubtle(), 1));
  p.drawPath(frame);

  const bool compact = compactAt(rect.width());
  int x = rect.left() + QorSpace::s12;
  const int midY = rect.center().y();
  // Avatar: the initials on the accent's tint.
  const QRectF avatar(x, midY - kAvatar / 2.0, kAvatar, kAvatar);
  p.setPen(Qt::NoPen);
  QColor disc = QorColors::accent();
  disc.setAlphaF(0.2);
  p.setBrush(disc);
  p.drawEllipse(avatar);
  p.setPen(QorColors::textPrimary());
  p.setFont(QorType::font(13, 700));
  p.drawText(avatar, Qt::AlignCenter, initials(data_.entry.displayName));
  x += kAvatar + QorSpace::s12;

  int right = rect.right() - QorSpace::s8;
  if (data_.hasMenu) {
    const QRectF dots(right - kMenuWidth, midY - kMenuWidth / 2.0, kMenuWidth, kMenuWidth);
    if (!drawMaterialIcon(p, dots, 0xe5d4, 22, QorColors::textSecondary())) {
      p.setPen(QorColors::textSecondary());
      p.setFont(QorType::font(18, 700));
      p.drawText(dots, Qt::AlignCenter, QStringLiteral("\u22ee"));
    }
    right -= kMenuWidth;
  }
  // Figures at the end: side by side, or stacked when compact.
  const QStringList figures = figuresOf(data_.entry);
  const QFont figureFont = QorType::font(13, 600);
  const QFontMetrics fm(figureFont);
  p.setFont(figureFont);
  if (!figures.isEmpty()) {
    if (compact) {
      int w = 0;
      for (const QString& f : figures) w = std::max(w, fm.horizontalAdvance(f));
      for (int i = 0; i < figures.size(); ++i) {
        p.setPen(i == 1 || !data_.entry.zrs ? QorColors::primary() : QorColors::textSecondary());
        const int y = figures.size() == 1 ? midY - fm.height() / 2 : midY - fm.height() + i * fm.height();
        p.drawText(QRect(right - w, y, w, fm.height()), Qt::AlignRight | Qt::AlignVCenter, figures[i]);
      }
      right -= w + QorSpace::s12;
    } else {
      for (int i = int(figures.size()) - 1; i >= 0; --i) {
        const int w = fm.horizontalAdvance(figures[i]);
        p.setPen(figures[i].startsWith(u"ZRS") ? QorColors::textSecondary() : QorColors::primary());
        p.drawText(QRect(right - w, midY - fm.height() / 2, w, fm.height()), Qt::AlignVCenter, figures[i]);
        right -= w + QorSpace::s12;
      }
    }
  }
  // Name and chips in what is left; the name never pushes the figures.
  const int textWidth = std::max(0, right - x);
  const QFont nameFont = QorType::font(15, 700);
  p.setFont(nameFont);
  p.setPen(QorColors::textPrimary());
  const QFontMetrics nm(nameFont);
  const QString name = nm.elidedText(formatRiderName(data_.entry.displayName), Qt::ElideRight, textWidth);
  p.drawText(QRect(x, midY - nm.height() - 1, textWidth, nm.height()), Qt::AlignLeft | Qt::AlignVCenter, name);
  const QFont chipFont = QorType::font(11, 700);
  const QFontMetrics cm(chipFont);
  p.setFont(chipFont);
  int cx = x;
  const int cy = midY + 2;
  for (const Chip& chip : chipsOf(data_)) {
    const int w = cm.horizontalAdvance(chip.text) + QorSpace::s12;
    if (cx + w > x + textWidth) break;
    const QRectF box(cx, cy, w, kChipHeight);
    QColor fill = chip.color;
    fill.setAlphaF(0.15);
    p.setBrush(fill);
    p.setPen(QPen(chip.color, 1));
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), QorRadius::sm, QorRadius::sm);
    p.setPen(chip.color);
    p.drawText(box, Qt::AlignCenter, chip.text);
    cx += w + QorSpace::s4;
  }
  p.restore();
}

QString RosterRow::accessibleText() const {
  QStringList parts{formatRiderName(data_.entry.displayName)};
  parts << chipTexts() << figuresOf(data_.entry);
  return parts.join(QStringLiteral(", "));
}

}  // namespace qor
