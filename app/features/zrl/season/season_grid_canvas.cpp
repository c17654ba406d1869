/*
 * Paints the season grid on two canvases, rider names on one and squad labels, race headers and
 * answer cells on the other. setModel stores a pointer to the shared model, fixes the size and
 * calls relayout; layoutItems describes the parts with keys, labels, tooltips and tap actions, and
 * paintEvent draws them. chipRects and cellParts serve both, so what is drawn and what is
 * described stay in the same place. The model must outlive the canvases' use of it.
 */
#include "app/features/zrl/season/season_grid_canvas.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>

namespace qor {

namespace {

using M = SeasonGridModel;

constexpr char16_t kBadgeIcon = 0xea67;  // "badge"
constexpr char16_t kEditIcon = 0xe3c9;   // "edit"
constexpr int kPad = 8;
constexpr int kChipHeight = 18;
constexpr int kChipGap = 4;
constexpr int kBadgeSize = 14;
constexpr int kEditSize = 12;

QFont nameFont(bool own) {
  return QorType::font(14, own ? 700 : 500);
}

QFont cellFont() {
  return QorType::font(14, 700);
}

QFont chipFont() {
  return QorType::font(12, 700);
}

QFont spacedCaption() {
  QFont font = QorType::font(12, 800);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  return font;
}

QColor faded(QColor color, qreal alpha) {
  color.setAlphaF(float(color.alphaF() * alpha));
  return color;
}

// QRect::bottom() is the last pixel row inside the box, so the line does not spill into the row
// beneath: a box at top 0 with height 40 gets its line at y 39.
void bottomBorder(QPainter& p, const QRect& box, const QColor& color) {
  p.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), color);
}

}  // namespace

// The switch has no default, so a compiler can point out a tone added later without a case; muted
// leaves by break and shares the final return.
QColor seasonToneColor(SeasonTone tone) {
  switch (tone) {
    case SeasonTone::success: return QorColors::success();
    case SeasonTone::warning: return QorColors::legible(QorColors::warning());
    case SeasonTone::error: return QorColors::error();
    case SeasonTone::primary: return QorColors::primary();
    case SeasonTone::muted: break;
  }
  return QorColors::textMuted();
}

// --- names -----------------------------------------------------------------

SeasonNamesCanvas::SeasonNamesCanvas(QWidget* parent) : GridCanvas(parent) {
  setObjectName(QStringLiteral("season-grid-names"));
  setFixedWidth(M::kNamesWidth);
}

// Needs a non-null model and keeps just the pointer. sizeHint, layoutItems and paintEvent do test
// for null, because Qt may ask for a size before the first call.
void SeasonNamesCanvas::setModel(const SeasonGridModel* model) {
  model_ = model;
  setFixedHeight(model_->height());
  relayout();
}

QSize SeasonNamesCanvas::sizeHint() const {
  return {M::kNamesWidth, model_ ? model_->height() : 0};
}

std::vector<GridItem> SeasonNamesCanvas::layoutItems() {
  std::vector<GridItem> items;
  if (!model_) return items;
  for (int r = 0; r < model_->rows.size(); ++r) {
    const SeasonRow& row = model_->rows[r];
    const QRect box(0, model_->rowTop(r), M::kNamesWidth, M::kRowHeight);
    GridItem name;
    name.key = QStringLiteral("season-name-") + row.riderId.value_or(QStringLiteral("me"));
    name.rect = box;
    name.label = row.noZwiftId ? row.name + QStringLiteral(", no Zwift ID yet") : row.name;
    items.push_back(name);
    if (!row.noZwiftId) continue;
    const qreal room = M::kNamesWidth - 2 * kPad - kBadgeSize - 4;
    // The badge follows the drawn name. A 60 px name that fits puts it at 8 + 60 + 4 = 72; a name
    // longer than room is capped, which leaves the badge's right end kPad from the column's edge.
    const qreal textW = std::min(room, QFontMetricsF(nameFont(row.own)).horizontalAdvance(row.name));
    GridItem badge;
    badge.key = row.noZwiftKey;
    badge.rect = QRect(int(kPad + textW + 4), box.top() + (M::kRowHeight - kBadgeSize) / 2, kBadgeSize, kBadgeSize);
    badge.tooltip = QStringLiteral("No Zwift ID yet");
    items.push_back(badge);
  }
  return items;
}

void SeasonNamesCanvas::paintEvent(QPaintEvent* event) {
  if (!model_) return;
  QPainter p(this);
  p.setClipRect(event->rect());
  const QColor border = QorColors::border();
  const QRect header(0, model_->headerTop(), M::kNamesWidth, M::kHeaderHeight);
  bottomBorder(p, header, border);
  if (model_->staffRows) {
    p.setFont(spacedCaption());
    p.setPen(QorColors::textMuted());
    p.drawText(header.adjusted(kPad, 0, -kPad, -kPad), Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine,
               QStringLiteral("Rider"));
  }
  for (int r = 0; r < model_->rows.size(); ++r) {
    const SeasonRow& row = model_->rows[r];
    const QRect box(0, model_->rowTop(r), M::kNamesWidth, M::kRowHeight);
    bottomBorder(p, box, faded(border, 0.5));
    const QFont font = nameFont(row.own);
    const QFontMetricsF metrics(font);
    // Has to match the room in layoutItems, 34 px less than the column when there is a badge (16 +
    // 14 + 4), or a long name would run under the badge.
    const qreal room = M::kNamesWidth - 2 * kPad - (row.noZwiftId ? kBadgeSize + 4 : 0);
    const QString shown = metrics.elidedText(row.name, Qt::ElideRight, room);
    p.setFont(font);
    p.setPen(QorColors::textPrimary());
    p.drawText(QRectF(kPad, box.top(), room, box.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               shown);
    if (const GridItem* badge = row.noZwiftId ? item(row.noZwiftKey) : nullptr)
      drawMaterialIcon(p, badge->rect, kBadgeIcon, kBadgeSize, QorColors::legible(QorColors::warning()));
  }
  paintFocusRing(p);
}

// --- races -----------------------------------------------------------------

SeasonCellsCanvas::SeasonCellsCanvas(QWidget* parent) : GridCanvas(parent) {
  setObjectName(QStringLiteral("season-grid-cells"));
}

// The callbacks are stored before relayout because layoutItems copies them into the items; in the
// other order the items could keep the old ones.
void SeasonCellsCanvas::setModel(const SeasonGridModel* model, CellTap onCell, HeaderTap onHeader) {
  model_ = model;
  onCell_ = std::move(onCell);
  onHeader_ = std::move(onHeader);
  setFixedSize(model_->gridWidth(), model_->height());
  relayout();
}

QSize SeasonCellsCanvas::sizeHint() const {
  return model_ ? QSize(model_->gridWidth(), model_->height()) : QSize();
}

QRect SeasonCellsCanvas::headerRect(int race) const {
  return {race * M::kColumnWidth, model_->headerTop(), M::kColumnWidth, M::kHeaderHeight};
}

QRect SeasonCellsCanvas::cellRect(int row, int race) const {
  return {race * M::kColumnWidth, model_->rowTop(row), M::kColumnWidth, M::kRowHeight};
}

// Places the chips side by side above the header's lower padding, each as wide as its text plus 8.
// If they do not fit, the widths shrink by one common factor while the gaps keep their size. In a
// box 100 wide, three chips have 100 - 16 - 8 = 76 to share; widths of 30, 40 and 44 add up to
// 114, so the factor is 2/3 and they become about 20, 26.7 and 29.3.
QList<QRectF> SeasonCellsCanvas::chipRects(const SeasonHeader& header, const QRect& box) const {
  QList<QRectF> rects;
  if (header.chips.isEmpty()) return rects;
  const QFontMetricsF metrics(chipFont());
  const qreal room = box.width() - 2 * kPad - kChipGap * (header.chips.size() - 1);
  QList<qreal> widths;
  qreal total = 0;
  for (const SeasonChip& chip : header.chips) {
    widths << metrics.horizontalAdvance(chip.text) + 8;
    total += widths.back();
  }
  const qreal scale = total > room ? room / total : 1.0;
  qreal x = box.left() + kPad;
  const qreal top = box.bottom() + 1 - kPad - kChipHeight;
  for (qreal w : widths) {
    rects << QRectF(x, top, w * scale, kChipHeight);
    x += w * scale + kChipGap;
  }
  return rects;
}

// Centres text, picked dot and set-by icon as one group, so a cell with extras has its text
// further left. In a box 96 wide with text 20, dot 10 and an icon (12 plus a gap of 4), the group
// is 46 wide: the text starts at 25, the dot at 45 and the icon at 59.
SeasonCellsCanvas::CellParts SeasonCellsCanvas::cellParts(const SeasonCell& cell, const QRect& box) const {
  const QFontMetricsF metrics(cellFont());
  // A place takes the position of the answer text. paintEvent makes the same choice, and the two
  // must agree or the text is measured wrongly.
  const QString text = cell.placeLabel.value_or(cell.look.text);
  const qreal textW = metrics.horizontalAdvance(text);
  const qreal dotW = cell.picked ? metrics.horizontalAdvance(QStringLiteral(" •")) : 0;
  const qreal iconW = cell.setBy ? kEditSize + 4 : 0;
  const qreal left = box.left() + (box.width() - (textW + dotW + iconW)) / 2;
  const qreal lineH = metrics.height();
  const qreal top = box.top() + (box.height() - lineH) / 2;
  CellParts parts;
  parts.text = QRectF(left, top, textW, lineH);
  parts.dot = QRectF(left + textW, top, dotW, lineH);
  parts.icon = cell.setBy ? QRectF(left + textW + dotW + 4, box.top() + (box.height() - kEditSize) / 2.0, kEditSize,
                                   kEditSize)
                          : QRectF();
  return parts;
}

// Goes through squads, then headers with their chips, then cells with their place and set-by
// parts, each smaller part being added after the box that contains it. Taps carry their column, or
// row and column, by value.
std::vector<GridItem> SeasonCellsCanvas::layoutItems() {
  std::vector<GridItem> items;
  if (!model_) return items;
  for (const SeasonSquadLabel& squad : model_->squads) {
    GridItem label;
    label.key = squad.key;
    label.rect = QRect(squad.first * M::kColumnWidth, 0, squad.count * M::kColumnWidth, M::kSquadHeight);
    items.push_back(label);
  }
  for (int i = 0; i < model_->headers.size(); ++i) {
    const SeasonHeader& header = model_->headers[i];
    const QRect box = headerRect(i);
    GridItem head;
    head.key = header.key;
    head.rect = box;
    // Takes the full chip texts, so the label stays complete even where the painted chip is cut
    // short.
    QStringList spoken{header.columnLabel, header.date};
    for (const SeasonChip& chip : header.chips) spoken << chip.text;
    if (header.next) spoken << QStringLiteral("next race");
    head.label = spoken.join(QStringLiteral(", "));
    // An empty callback leaves onTap unset; wrapping it anyway would throw std::bad_function_call
    // when tapped.
    if (onHeader_) head.onTap = [tap = onHeader_, i] { tap(i); };
    items.push_back(head);
    const QList<QRectF> chips = chipRects(header, box);
    for (int c = 0; c < header.chips.size(); ++c) {
      if (header.chips[c].key.isEmpty()) continue;
      GridItem chip;
      chip.key = header.chips[c].key;
      chip.rect = chips[c].toAlignedRect();
      items.push_back(chip);
    }
  }
  for (int r = 0; r < model_->cells.size(); ++r) {
    for (int i = 0; i < model_->cells[r].size(); ++i) {
      const SeasonCell& cell = model_->cells[r][i];
      const QRect box = cellRect(r, i);
      GridItem it;
      it.key = cell.key;
      it.rect = box;
      it.label = cell.semanticLabel;
      if (onCell_) it.onTap = [tap = onCell_, r, i] { tap(r, i); };
      items.push_back(it);
      const CellParts parts = cellParts(cell, box);
      if (cell.placeLabel) {
        GridItem place;
        place.key = cell.placeKey;
        place.rect = parts.text.toAlignedRect();
        items.push_back(place);
      }
      if (cell.setBy) {
        GridItem icon;
        icon.key = cell.setByKey;
        icon.rect = parts.icon.toAlignedRect();
        icon.tooltip = *cell.setBy;
        items.push_back(icon);
      }
    }
  }
  return items;
}

void SeasonCellsCanvas::paintEvent(QPaintEvent* event) {
  if (!model_) return;
  QPainter p(this);
  p.setClipRect(event->rect());
  p.setRenderHint(QPainter::Antialiasing);
  const QColor border = QorColors::border();
  const QColor primary = QorColors::primary();
  const QColor muted = QorColors::textMuted();

  p.setFont(spacedCaption());
  for (const SeasonSquadLabel& squad : model_->squads) {
    // Same rectangle as in layoutItems, so change both together. A squad with first 2 and count 3
    // spans columns 2 to 4.
    const QRect box(squad.first * M::kColumnWidth, 0, squad.count * M::kColumnWidth, M::kSquadHeight);
    bottomBorder(p, box, border);
    p.setPen(muted);
    p.drawText(box.adjusted(kPad, 0, -kPad, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               QFontMetricsF(p.font()).elidedText(squad.text, Qt::ElideRight, box.width() - 2 * kPad));
  }

  const QFont label = QorType::font(14, 700);
  const QFont date = QorType::font(12, 600);
  const qreal labelH = QFontMetricsF(label).height();
  for (int i = 0; i < model_->headers.size(); ++i) {
    const SeasonHeader& header = model_->headers[i];
    const QRect box = headerRect(i);
    if (header.next) p.fillRect(box, faded(primary, 0.08));
    bottomBorder(p, box, border);
    p.setFont(label);
    p.setPen(header.next ? primary : QorColors::textPrimary());
    p.drawText(QRectF(box.left() + kPad, box.top() + kPad, box.width() - 2 * kPad, labelH),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, header.columnLabel);
    p.setFont(date);
    p.setPen(muted);
    p.drawText(QRectF(box.left() + kPad, box.top() + kPad + labelH, box.width() - 2 * kPad,
                      QFontMetricsF(date).height()),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, header.date);
    const QList<QRectF> chips = chipRects(header, box);
    p.setFont(chipFont());
    for (int c = 0; c < header.chips.size(); ++c) {
      const QColor color = seasonToneColor(header.chips[c].tone);
      // The pen is switched off for the fill, so the chip has no outline, and set again for its
      // text.
      p.setPen(Qt::NoPen);
      p.setBrush(faded(color, 0.15));
      p.drawRoundedRect(chips[c], 4, 4);
      p.setPen(color);
      // An unshrunk chip is 8 px wider than its text and gives up 4 here, so the text fits whole;
      // elision sets in once chipRects has scaled the chip down far enough.
      p.drawText(chips[c], Qt::AlignCenter | Qt::TextSingleLine,
                 QFontMetricsF(p.font()).elidedText(header.chips[c].text, Qt::ElideRight, chips[c].width() - 4));
    }
  }

  const QFont cellText = cellFont();
  for (int r = 0; r < model_->cells.size(); ++r) {
    for (int i = 0; i < model_->cells[r].size(); ++i) {
      const SeasonCell& cell = model_->cells[r][i];
      const QRect box = cellRect(r, i);
      // Cells outside the exposed area are skipped, which saves measuring and drawing the whole
      // season on a partial repaint.
      if (!box.intersects(event->rect())) continue;
      bottomBorder(p, box, faded(border, 0.5));
      const CellParts parts = cellParts(cell, box);
      p.setFont(cellText);
      p.setPen(cell.placeLabel ? primary : seasonToneColor(cell.look.tone));
      p.drawText(parts.text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                 cell.placeLabel.value_or(cell.look.text));
      if (cell.picked) {
        p.setPen(primary);
        // The same string that cellParts measured, leading space included; a different one would
        // not fit its rectangle.
        p.drawText(parts.dot, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QStringLiteral(" •"));
      }
      if (cell.setBy) drawMaterialIcon(p, parts.icon, kEditIcon, kEditSize, muted);
    }
  }
  paintFocusRing(p);
}

}  // namespace qor
