/*
 * Shows the chosen riders side by side: a summary card with a radar and short sentences, and a
 * table with a head and a column per rider. showCompareRiders hands the riders and callbacks to
 * CompareRidersView, which keeps its own list and page and recreates its content in rebuild
 * whenever the list, the page or the narrow or wide layout changes. compareFactsOf feeds both the
 * table rows and the sentences. A rider's position in the full list, not on the page, picks the
 * colour, so radar, swatch, head and bars agree.
 */
#include "app/features/peloton/v2/rider_compare_sheet.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/peloton/v2/peloton_card_blocks.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qor {

namespace {

constexpr char16_t kBookmark = 0xe866;
constexpr char16_t kPersonAdd = 0xe7fe;
constexpr char16_t kRadar = 0xf04e;
constexpr char16_t kTips = 0xe79a;
constexpr char16_t kArrowUp = 0xe5d8;
constexpr char16_t kAdd = 0xe145;
// Both the height the rows view asks for and the position of each painted row come from this
// value, so they cannot drift apart.
constexpr int kRowHeight = 34;

// The factor scales the alpha the colour already has instead of replacing it: a colour at 0.5 with
// a factor of 0.06 ends at 0.03.
QColor alpha(QColor color, double a) {
  color.setAlphaF(float(a * color.alphaF()));
  return color;
}

// Rider names pass through here. The plain text format keeps QLabel from reading mark-up in them,
// which its automatic detection could otherwise do.
QLabel* plainLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
  return label;
}

QWidget* head(const QString& title, char16_t icon, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  layout->addWidget(new MaterialIconView(icon, 16, QorColors::textSecondary(), row));
  layout->addWidget(plainLabel(title.toUpper(), QorType::font(12, 800), QorColors::textSecondary(), row), 1);
  return row;
}

// The rows of one page of riders, painted: label, then per rider the best
// mark, the value and, for attributes, a 0 to 100 bar.
class CompareRowsView : public QWidget {
 public:
  // Takes the rows of all riders, not just of the page; first and count select the columns to
  // paint. The colours are also indexed by position in the full list. Filler columns stay blank
  // but take up width.
  CompareRowsView(QList<CompareRow> rows, int first, int count, QList<QColor> colors, bool narrow, int fillerColumns,
                  QWidget* parent)
      : QWidget(parent),
        rows_(std::move(rows)),
        first_(first),
        count_(count),
        colors_(std::move(colors)),
        narrow_(narrow),
        filler_(fillerColumns) {
    setObjectName(QStringLiteral("compare-rows"));
    setMinimumHeight(int(rows_.size()) * kRowHeight);
  }
  QSize sizeHint() const override { return {400, int(rows_.size()) * kRowHeight}; }
  int labelWidth() const { return narrow_ ? 72 : 128; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int columns = count_ + filler_;
    // Filler columns share the width equally with riders. At 848 px in the wide layout, 128 go to
    // the label and four columns get 180 each, whether or not they all hold a rider.
    const qreal cellWidth = columns > 0 ? (width() - labelWidth()) / qreal(columns) : 0;
    for (int r = 0; r < rows_.size(); ++r) {
      const CompareRow& row = rows_[r];
      const QRectF line(0, r * kRowHeight, width(), kRowHeight);
      if (r % 2 == 1) painter.fillRect(line, alpha(QorColors::overlay(), 0.025));
      painter.setFont(QorType::font(12, 800));
      painter.setPen(QorColors::textSecondary());
      painter.drawText(QRectF(0, line.top(), labelWidth() - 4, kRowHeight), Qt::AlignVCenter | Qt::AlignLeft,
                       QFontMetricsF(painter.font()).elidedText(row.label, Qt::ElideRight, labelWidth() - 4));
      // The best is sought among all riders, so on a narrow page the mark may belong to a rider on
      // another page and no arrow shows here.
      const std::optional<qsizetype> best = bestOf(row);
      for (int i = 0; i < count_; ++i) {
        const int index = first_ + i;
        const QColor color = colors_.value(index);
        qreal x = labelWidth() + i * cellWidth + 4;
        const bool isBest = best && *best == index;
        if (isBest) drawMaterialIcon(painter, QRectF(x, line.top() + 10, 14, 14), kArrowUp, 14, color);
        // The arrow's room is kept even when no arrow is drawn, so the values of a column line up
        // from row to row.
        x += 18;
        const QString text = row.textAt(index);
        painter.setFont(QorType::font(14, isBest ? 800 : 500));
        painter.setPen(isBest ? QorColors::textPrimary() : QorColors::textSecondary());
        const qreal textWidth = QFontMetricsF(painter.font()).horizontalAdvance(text);
        painter.drawText(QRectF(x, line.top(), textWidth + 1, kRowHeight), Qt::AlignVCenter | Qt::AlignLeft, text);
        const std::optional<double> value = row.values.value(index);
        if (row.bar && value) {
          const qreal barLeft = x + textWidth + 8;
          // The bar takes what the text leaves, up to 8 px before the cell ends. With 180 px cells
          // and a label of 128, the second cell's text starts at 330; if it is 16 px wide, the bar
          // starts at 354 and is 488 - 8 - 354 = 126 px long.
          const qreal barWidth = labelWidth() + (i + 1) * cellWidth - 8 - barLeft;
          // In a cell too tight for a readable bar, the number stands alone.
          if (barWidth > 8) {
            const QRectF track(barLeft, line.center().y() - 3, barWidth, 6);
            painter.setPen(Qt::NoPen);
            painter.setBrush(alpha(QorColors::overlay(), 0.06));
            painter.drawRoundedRect(track, 2, 2);
            painter.setBrush(isBest ? color : alpha(color, 0.55));
            painter.drawRoundedRect(QRectF(track.topLeft(), QSizeF(track.width() * compareBarFraction(*value), 6)), 2,
                                    2);
          }
        }
      }
    }
  }

 private:
  QList<CompareRow> rows_;
  int first_;
  int count_;
  QList<QColor> colors_;
  bool narrow_;
  // Number of blank columns after the riders, which keeps the cells a quarter wide when the wide
  // table holds fewer than four.
  int filler_;
};

// The empty column of the wide table: where a fourth rider would go.
class AddSlot : public QWidget {
 public:
  explicit AddSlot(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("compare-add-slot")); }
  QSize sizeHint() const override { return {160, 132}; }

 protected:
  // Painted hint only: the widget has no handler for clicks.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QorColors::border(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    drawMaterialIcon(painter, QRectF(0, 28, width(), 24), kAdd, 22, QorColors::textMuted());
    painter.setPen(QorColors::textPrimary());
    painter.setFont(QorType::font(14, 700));
    painter.drawText(QRectF(4, 58, width() - 8, 20), Qt::AlignCenter, QStringLiteral("Add a rider"));
    painter.setPen(QorColors::textMuted());
    painter.setFont(QorType::font(12, 500));
    painter.drawText(QRectF(8, 80, width() - 16, 40), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     QStringLiteral("from the list, a card or a sheet"));
  }
};

}  // namespace

// The order matters: callers index this array with the rider's position modulo 4.
std::array<QColor, 4> compareColors() {
  return {QorColors::tealAccent(), QorColors::jerseyYellow(), QorColors::secondary(), QorColors::error()};
}

// Values that are absent stay unset and show as a dash. The market value is always copied, even
// when it is 0; the comparison code later treats anything below 1 as not priced. Having a team is
// judged by the team id, not by the team name.
RiderCompareFacts compareFactsOf(const PelotonRiderView& rider) {
  RiderCompareFacts facts;
  facts.displayName = rider.name();
  facts.hasTeam = rider.entry.teamId.has_value();
  facts.category = rider.category;
  if (rider.velo) facts.velo = *rider.velo;
  facts.zrs = rider.entry.zrs;
  if (rider.stats.age) facts.age = *rider.stats.age;
  facts.marketValue = double(rider.entry.marketValue);
  if (rider.stats.stageWins) facts.stageWins = *rider.stats.stageWins;
  for (auto it = rider.stats.attrs.cbegin(); it != rider.stats.attrs.cend(); ++it) facts.attrs.insert(it.key(), *it);
  return facts;
}

// The series are fixed for the widget's lifetime, so a changed selection needs a new radar;
// buildSummary creates one on each rebuild.
CompareRadar::CompareRadar(QList<Series> series, int size, QWidget* parent)
    : QWidget(parent), series_(std::move(series)), size_(size) {
  setObjectName(QStringLiteral("compare-radar"));
  setFixedSize(size, size);
  setAccessibleName(QStringLiteral("Attributes radar of %1 riders").arg(series_.size()));
}

void CompareRadar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPointF centre(width() / 2.0, height() / 2.0);
  // The margin of 22 px leaves room for the codes, which are centred 12 px beyond the outer ring.
  // At a size of 260 the radius is 108 and the codes sit 120 px from the centre.
  const qreal radius = qMin(width(), height()) / 2.0 - 22;
  const int axes = int(kPelotonAttributes.size());
  auto pointAt = [&](int axis, qreal fraction) {
    // Starting at minus a quarter turn puts the first axis straight up. As y grows downwards on
    // screen, the later axes follow clockwise.
    const qreal angle = -std::numbers::pi / 2 + axis * 2 * std::numbers::pi / axes;
    return centre + QPointF(std::cos(angle), std::sin(angle)) * radius * fraction;
  };
  painter.setPen(QPen(QorColors::border(), 1));
  painter.setBrush(Qt::NoBrush);
  // The four rings stand for 25, 50, 75 and 100, the same scale as the values below.
  for (int ring = 1; ring <= 4; ++ring) {
    QPolygonF polygon;
    for (int a = 0; a < axes; ++a) polygon << pointAt(a, ring / 4.0);
    painter.drawPolygon(polygon);
  }
  painter.setFont(QorType::font(11, 700));
  for (int a = 0; a < axes; ++a) {
    painter.setPen(QPen(QorColors::border(), 1));
    painter.drawLine(centre, pointAt(a, 1));
    const QPointF label = centre + (pointAt(a, 1) - centre) * ((radius + 12) / radius);
    painter.setPen(QorColors::textSecondary());
    painter.drawText(QRectF(label.x() - 18, label.y() - 8, 36, 16), Qt::AlignCenter,
                     QString::fromLatin1(kPelotonAttributes[a].code));
  }
  for (const Series& s : series_) {
    QPolygonF polygon;
    for (int a = 0; a < axes; ++a) {
      // An attribute without a figure is drawn as 0, which pulls that corner into the centre; the
      // table shows a dash for it instead.
      const int value = s.attrs.value(QString::fromLatin1(kPelotonAttributes[a].code), 0);
      polygon << pointAt(a, std::clamp(value / 100.0, 0.0, 1.0));
    }
    painter.setPen(QPen(s.color, 2));
    // The fill is mostly transparent so that riders painted earlier stay visible under later ones.
    painter.setBrush(alpha(s.color, 0.18));
    painter.drawPolygon(polygon);
  }
}

// The remove callback goes straight to the button, while the open callback is kept for clicks on
// the head itself. The rider is moved into rider_ first, so the body must read rider_ and not the
// emptied parameter.
CompareRiderHead::CompareRiderHead(PelotonRiderView rider, QColor color, std::function<void()> onRemove,
                                   std::function<void()> onOpen, QWidget* parent)
    : QWidget(parent), rider_(std::move(rider)), color_(std::move(color)), onOpen_(std::move(onOpen)) {
  setObjectName(QStringLiteral("compare-head-") + rider_.entry.id);
  setMinimumHeight(132);
  setMaximumHeight(132);
  setCursor(Qt::PointingHandCursor);
  setAccessibleName(rider_.name());
  TapTarget* remove =
      TapTarget::icon(materialicon::close, std::move(onRemove), QStringLiteral("Remove ") + rider_.name(),
                      QorColors::textPrimary(), QStringLiteral("compare-remove-") + rider_.entry.id, 16, this);
  remove->setObjectName(QStringLiteral("compare-remove-") + rider_.entry.id);
  // The name is outside text: the tap target's own tooltip would read mark-up in it.
  setPlainToolTip(remove, QStringLiteral("Remove ") + rider_.name());
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addStretch(1);
  layout->addWidget(remove, 0, Qt::AlignTop);
}

void CompareRiderHead::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath frame;
  frame.addRoundedRect(QRectF(rect()), 12, 12);
  painter.fillPath(frame, QorColors::surface());
  // The clip holds the fabric and the colour strip inside the rounded corners. Restoring the
  // painter lifts it again before the avatar and the texts are drawn.
  painter.save();
  painter.setClipPath(frame);
  paintPelotonFabric(painter, QRectF(0, 0, width(), 44), rider_.identity);
  painter.fillRect(QRectF(0, 0, width(), 3), color_);
  painter.restore();
  const QRectF avatar(8, 20, 48, 48);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QorColors::surface());
  // A disc 3 px larger than the avatar in the surface colour sets it off from the fabric behind
  // it.
  painter.drawEllipse(avatar.adjusted(-3, -3, 3, 3));
  paintPelotonAvatar(painter, avatar, rider_.name(), rider_.entry.id);
  painter.setFont(QorType::font(14, 700));
  painter.setPen(QorColors::textPrimary());
  painter.drawText(QRectF(8, 76, width() - 16, 20), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(painter.font()).elidedText(rider_.name(), Qt::ElideRight, width() - 16));
  qreal x = 8;
  painter.setFont(QorType::font(12, 500));
  const QString nat = pelotonNatCodes(rider_.entry.location);
  // With nationality codes, the team text starts 4 px after their frame; without them it starts at
  // the left margin. Its elided width is worked out from x, so it fits in both cases.
  if (!nat.isEmpty()) {
    const qreal w = QFontMetricsF(painter.font()).horizontalAdvance(nat) + 8;
    painter.setPen(QPen(QorColors::border(), 1));
    painter.drawRoundedRect(QRectF(x, 100, w, 16), 4, 4);
    painter.setPen(QorColors::textSecondary());
    painter.drawText(QRectF(x, 100, w, 16), Qt::AlignCenter, nat);
    x += w + 4;
  }
  const bool free = !rider_.entry.teamId;
  const QString team = free ? QStringLiteral("Free agent") : rider_.entry.teamName.value_or(QString());
  painter.setPen(free ? QorColors::success() : QorColors::textSecondary());
  painter.drawText(QRectF(x, 98, width() - 8 - x, 20), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(painter.font()).elidedText(team, Qt::ElideRight, width() - 8 - x));
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QorColors::border(), 1));
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

// Acts on release, and only if the pointer is still inside, so dragging off the head cancels the
// click.
void CompareRiderHead::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onOpen_) onOpen_();
}

CompareRidersView::CompareRidersView(QList<PelotonRiderView> riders, CompareRidersActions actions, QWidget* parent)
    : QWidget(parent), riders_(std::move(riders)), actions_(std::move(actions)) {
  setObjectName(QStringLiteral("compare-riders"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // A first guess from the parent's width, or the wide layout without a parent. resizeEvent
  // corrects it once the view has its real width.
  narrow_ = compareIsNarrow(parent ? parent->width() : 1180);
  rebuild();
}

void CompareRidersView::setPage(int page) {
  const int pages = comparePageCount(riders_.size(), narrow_);
  // qMax keeps the upper bound at 0 when there are no pages; std::clamp must not get an upper
  // bound below its lower one.
  page = std::clamp(page, 0, qMax(0, pages - 1));
  if (page == page_) return;
  page_ = page;
  rebuild();
}

// Updates the view's own list first and tells the owner afterwards, so the callback runs when the
// new content is already in place. Riders behind the removed one move up and take the colour of
// their new position. Going back to the first page avoids pointing at a page that no longer
// exists.
void CompareRidersView::removeRider(const QString& riderId) {
  riders_.removeIf([&](const PelotonRiderView& r) { return r.entry.id == riderId; });
  page_ = 0;
  rebuild();
  if (actions_.onRemove) actions_.onRemove(riderId);
}

void CompareRidersView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const bool narrow = compareIsNarrow(width());
  // Content is rebuilt only when the width crosses the layout limit; other size changes are left
  // to the Qt layouts.
  if (narrow != narrow_) {
    narrow_ = narrow;
    // Pages hold more riders in the wide layout: with four riders, page 1 of the narrow layout has
    // no counterpart there and becomes page 0.
    page_ = std::min(page_, qMax(0, comparePageCount(riders_.size(), narrow_) - 1));
    rebuild();
  }
}

// Throws the whole content away and creates it anew from riders_, page_ and narrow_, so those
// three must be up to date before the call.
void CompareRidersView::rebuild() {
  // A rebuild is often started by a button inside the old content, whose handler is still running,
  // so deletion waits for the event loop. Hiding it at once keeps the old content from showing
  // beside the new one until then.
  if (content_) {
    content_->hide();
    content_->deleteLater();
  }
  content_ = new QWidget(this);
  layout()->addWidget(content_);
  auto* column = new QVBoxLayout(content_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  // The empty state ends here: without riders there are no buttons, summary or table.
  if (riders_.isEmpty()) {
    QLabel* empty = plainLabel(QStringLiteral("Pick two to four riders to compare them."), QorType::font(14),
                               QorColors::textSecondary(), content_);
    empty->setObjectName(QStringLiteral("compare-empty"));
    empty->setContentsMargins(24, 24, 24, 24);
    column->addWidget(empty);
    return;
  }
  QLabel* count = plainLabel(QStringLiteral("%1 of 4").arg(riders_.size()), QorType::font(12, 500),
                             QorColors::textSecondary(), content_);
  count->setObjectName(QStringLiteral("compare-count"));
  column->addWidget(count);

  auto* actionsRow = new QHBoxLayout;
  actionsRow->setSpacing(8);
  if (actions_.onSaveShortlist) {
    auto* save = new PelotonButton(
        QStringLiteral("Save as shortlist"), kBookmark, false,
        [this] {
          // The callback works on a local copy, so it is not affected if riders_ changes while it
          // runs.
          const QList<PelotonRiderView> riders = riders_;
          actions_.onSaveShortlist(riders);
        },
        false, content_);
    save->setObjectName(QStringLiteral("compare-save-shortlist"));
    actionsRow->addWidget(save);
  }
  QList<PelotonRiderView> free;
  for (const PelotonRiderView& r : riders_)
    if (!r.entry.teamId) free.append(r);
  // The button names one rider, so it appears only when exactly one of them has no team. With two
  // free agents the choice would be unclear.
  if (free.size() == 1 && actions_.onInvite) {
    // Copied because the button's callback outlives the local list of free agents.
    const PelotonRiderView rider = free.first();
    // Takes the first word of the name for a short button: "Big Red Rider" gives "Big". A name
    // made only of spaces has no words, so the full name is used.
    const QString first = rider.name().split(u' ', Qt::SkipEmptyParts).value(0, rider.name());
    auto* invite = new PelotonButton(
        QStringLiteral("Invite ") + first, kPersonAdd, true, [this, rider] { actions_.onInvite(rider); }, false,
        content_);
    invite->setObjectName(QStringLiteral("compare-invite"));
    actionsRow->addWidget(invite);
  }
  actionsRow->addStretch(1);
  column->addLayout(actionsRow);

  QWidget* summary = buildSummary(content_);
  QWidget* table = nullptr;
  const int pages = comparePageCount(riders_.size(), narrow_);
  // Dots are needed only when the riders do not fit on one narrow page: three riders give two
  // pages, two riders get the plain table.
  if (narrow_ && pages > 1) {
    auto* pager = new QWidget(content_);
    pager->setObjectName(QStringLiteral("compare-pages"));
    auto* pagerColumn = new QVBoxLayout(pager);
    pagerColumn->setContentsMargins(0, 0, 0, 0);
    pagerColumn->addWidget(buildTable(page_, pager));
    auto* dots = new QHBoxLayout;
    dots->setSpacing(4);
    dots->addStretch(1);
    for (int p = 0; p < pages; ++p) {
      // The dot is only 8 px wide, so the tap target around it takes the click. Each callback
      // holds its own copy of p.
      auto* dot = new TapTarget(
          new QWidget, [this, p] { setPage(p); }, QStringLiteral("Page %1").arg(p + 1));
      dot->setObjectName(QStringLiteral("compare-page-%1").arg(p));
      dot->child()->setFixedSize(8, 8);
      dot->child()->setAutoFillBackground(true);
      QPalette palette = dot->child()->palette();
      palette.setColor(QPalette::Window, p == page_ ? QorColors::primary() : QorColors::border());
      dot->child()->setPalette(palette);
      dots->addWidget(dot);
    }
    dots->addStretch(1);
    pagerColumn->addLayout(dots);
    QLabel* swipe =
        plainLabel(QStringLiteral("Swipe for the next riders"), QorType::font(12, 500), QorColors::textMuted(), pager);
    swipe->setAlignment(Qt::AlignHCenter);
    pagerColumn->addWidget(swipe);
    table = pager;
  } else {
    table = buildTable(0, content_);
  }
  // Narrow puts the summary above the table; wide puts it to the left at a fixed width, and the
  // table takes the rest.
  if (narrow_) {
    column->addWidget(summary);
    column->addWidget(table);
  } else {
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    summary->setFixedWidth(320);
    row->addWidget(summary, 0, Qt::AlignTop);
    row->addWidget(table, 1, Qt::AlignTop);
    column->addLayout(row);
  }
  column->addStretch(1);
}

// Covers all riders whichever page the table shows, so the radar and the sentences stay the same
// while paging.
QWidget* CompareRidersView::buildSummary(QWidget* parent) {
  auto* card = new QWidget(parent);
  card->setObjectName(QStringLiteral("compare-summary"));
  card->setAutoFillBackground(true);
  QPalette palette = card->palette();
  palette.setColor(QPalette::Window, QorColors::cardBg());
  card->setPalette(palette);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(8);
  column->addWidget(head(QStringLiteral("Attributes"), kRadar, card));
  const std::array<QColor, 4> colors = compareColors();
  QList<CompareRadar::Series> series;
  for (int i = 0; i < riders_.size(); ++i) series.append({riders_[i].stats.attrs, colors[size_t(i % 4)]});
  column->addWidget(new CompareRadar(series, narrow_ ? 240 : 260, card), 0, Qt::AlignHCenter);
  for (int i = 0; i < riders_.size(); ++i) {
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    auto* swatch = new QWidget(card);
    swatch->setFixedSize(12, 12);
    swatch->setAutoFillBackground(true);
    QPalette swatchPalette = swatch->palette();
    swatchPalette.setColor(QPalette::Window, colors[size_t(i % 4)]);
    swatch->setPalette(swatchPalette);
    line->addWidget(swatch);
    QLabel* name = plainLabel(riders_[i].name(), QorType::font(14), QorColors::textPrimary(), card);
    // Ignoring the label's preferred width lets a long name be cut off rather than push the card
    // wider than its column.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    line->addWidget(name, 1);
    // A specialty that yields no pill leaves the name the full line.
    if (const std::optional<PelotonPillSpec> spec = pelotonSpecPill(riders_[i].entry.specialty))
      line->addWidget(new PelotonPill(*spec, {}, {}, {}, card));
    column->addLayout(line);
  }
  auto* divider = new QWidget(card);
  divider->setFixedHeight(1);
  divider->setAutoFillBackground(true);
  QPalette dividerPalette = divider->palette();
  dividerPalette.setColor(QPalette::Window, QorColors::borderSubtle());
  divider->setPalette(dividerPalette);
  column->addWidget(divider);
  column->addWidget(head(QStringLiteral("In short"), kTips, card));
  QList<RiderCompareFacts> facts;
  for (const PelotonRiderView& r : riders_) facts.append(compareFactsOf(r));
  // One label per sentence, all with the same object name. When nothing stands out, the heading
  // stays without lines below it.
  for (const QString& text : compareInShort(facts)) {
    QLabel* line = plainLabel(text, QorType::font(14), QorColors::textSecondary(), card);
    line->setObjectName(QStringLiteral("compare-in-short"));
    line->setWordWrap(true);
    column->addWidget(line);
  }
  return card;
}

// Expects a page that exists: a later one would make count negative. For three riders in the
// narrow layout, page 1 gives first = 2 and count = min(3, 4) - 2 = 1.
QWidget* CompareRidersView::buildTable(int page, QWidget* parent) {
  const int size = comparePageSize(narrow_);
  const int first = page * size;
  const int count = int(qMin<qsizetype>(riders_.size(), first + size)) - first;
  const bool addSlot = !narrow_ && count < 4;
  auto* table = new QWidget(parent);
  table->setObjectName(QStringLiteral("compare-table"));
  auto* column = new QVBoxLayout(table);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  auto* heads = new QHBoxLayout;
  heads->setSpacing(8);
  // 72 and 128 are the label widths used by CompareRowsView. They belong together: changing one
  // place alone would shift the heads away from the values below them.
  heads->addSpacing(narrow_ ? 72 - 4 : 128 - 4);
  const std::array<QColor, 4> colors = compareColors();
  for (int i = first; i < first + count; ++i) {
    const PelotonRiderView rider = riders_[i];
    const QString id = rider.entry.id;
    // The callbacks hold their own copies of the id and the rider, so they do not depend on
    // positions in riders_, which shift after a removal.
    heads->addWidget(new CompareRiderHead(
                         rider, colors[size_t(i % 4)], [this, id] { removeRider(id); },
                         [this, rider] {
                           if (actions_.onOpenRider) actions_.onOpenRider(rider);
                         },
                         table),
                     1);
  }
  if (addSlot) heads->addWidget(new AddSlot(table), 1);
  // Stretches fill the head row up to four columns in the wide layout. Two riders and the add slot
  // make three, so one stretch is added; the rows view gets 4 - 2 = 2 blank columns to match.
  for (int filler = count + (addSlot ? 1 : 0); filler < (narrow_ ? count : 4); ++filler) heads->addStretch(1);
  column->addLayout(heads);
  // The facts cover all riders, not just this page, because the best marks are judged over the
  // whole selection.
  QList<RiderCompareFacts> facts;
  for (const PelotonRiderView& r : riders_) facts.append(compareFactsOf(r));
  QList<QColor> colorList;
  for (int i = 0; i < riders_.size(); ++i) colorList.append(colors[size_t(i % 4)]);
  column->addWidget(
      new CompareRowsView(compareRows(facts), first, count, colorList, narrow_, addSlot ? 4 - count : 0, table));
  return table;
}

void showCompareRiders(QWidget* context, QList<PelotonRiderView> riders, CompareRidersActions actions,
                       std::function<void()> closed) {
  AdaptiveSheetOptions options;
  options.title = QStringLiteral("Compare riders");
  options.maxWidth = 1180;
  AdaptiveSheet::show(
      context,
      [riders = std::move(riders), actions = std::move(actions)](AdaptiveSheet* sheet) -> QWidget* {
        // The lambda owns the riders and actions it captured, so it does not rely on this
        // function's arguments when the sheet calls it. The view receives copies.
        return new CompareRidersView(riders, actions, sheet);
      },
      options,
      [closed = std::move(closed)](std::optional<QVariant>) {
        // The close callback is optional, and calling an empty std::function would throw. The
        // sheet's result value is not used.
        if (closed) closed();
      });
}

}  // namespace qor
