/*
 * Draws rider cards as tiles in the rows of a painted list and turns mouse input on them into the
 * cards' actions. New cards, a change of compactness or a relevant resize lead to rebuildRows,
 * which derives the columns from the viewport's width, stores the sizes in a state shared with the
 * rows and gives the model new rows. A painting row copies its tiles from a picture cache in that
 * state. Clicks are caught on the viewport: a press remembers the card and its part, and a release
 * on the same part runs the action. Hit testing and painting rely on the same sizes, so these may
 * change only in rebuildRows.
 */
#include "app/features/peloton/v2/peloton_cards_grid.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"
#include "lib/ui/motion/motion.h"

#include <QHash>
#include <QHelpEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>

namespace qor {

namespace {
constexpr int kSide = 16;
constexpr int kTop = 8;
// Space under the last row, so that its tiles can be scrolled up from the bottom edge, where
// CardsArea floats the compare tray.
constexpr int kBottom = 96;
}  // namespace

// The pictures of the tiles painted lately: a tile is drawn once and then
// copied while it stays in view, so a scrolling frame blits instead of
// shaping a dozen texts per card. Replaced cards empty it.
class TilePictures {
 public:
  static constexpr int kCapacity = 96;  // a few screens of cards
  static constexpr int kMargin = 4;     // room for the shadow and the hover lift
  static constexpr int kBelow = 12;

  // Draws the tile on the first request and returns the stored picture afterwards. The key covers
  // rider, hover, size, theme and pixel ratio, but not the compare mark, the busy state or lift,
  // so clear() must run when one of those changes. The returned reference holds only until the
  // next call, which may add or drop pictures.
  const QImage& pictureOf(const RiderTile& tile, const QSizeF& size, bool hovered, bool lift, qreal ratio) {
    const QString key = QStringLiteral("%1|%2|%3x%4|%5|%6")
                            .arg(tile.view().entry.id)
                            .arg(hovered ? 1 : 0)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(QorColors::isDark() ? 1 : 0)
                            .arg(ratio);
    if (const auto it = pictures_.constFind(key); it != pictures_.cend()) return *it;
    // A tile of 200 by 236 at ratio 2 needs 416 by 504 pixels: (200 + 8) * 2 and (236 + 4 + 12) *
    // 2. Rounding up keeps the last pixels at fractional ratios.
    QImage picture(QSize(int(std::ceil((size.width() + 2 * kMargin) * ratio)),
                         int(std::ceil((size.height() + kMargin + kBelow) * ratio))),
                   QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels, which would show through around the tile.
    picture.fill(Qt::transparent);
    {
      // The inner block ends the painter before the picture is moved into the cache.
      QPainter painter(&picture);
      tile.paint(painter, QRectF(QPointF(kMargin, kMargin), size), hovered, lift);
    }
    order_.append(key);
    // Drops the picture that was added first, not the one unused for longest. It happens before
    // the insert, so the 97th picture pushes out the first and no more than 96 are held.
    if (order_.size() > kCapacity) pictures_.remove(order_.takeFirst());
    return *pictures_.insert(key, std::move(picture));
  }
  void clear() {
    pictures_.clear();
    order_.clear();
  }

 private:
  QHash<QString, QImage> pictures_;
  QStringList order_;
};

// Written by the grid and read by its rows. Through it a hover change reaches the rows with a mere
// repaint, without building them anew.
struct PelotonGridShared {
  TilePictures pictures;
  QString hovered;
  int columns = 1;
  int tileWidth = 0;
  int tileHeight = 0;
  int spacing = 16;
  bool lift = true;
};

// One row of tiles; it paints the tiles of its cards side by side.
class PelotonCardsGrid::TileRow : public ui::ListRow {
 public:
  TileRow(QList<RiderTile> tiles, bool first, bool last, std::shared_ptr<PelotonGridShared> shared)
      : tiles_(std::move(tiles)), first_(first), last_(last), shared_(std::move(shared)) {}

  // With a tile height of 200 and a spacing of 16 the first row is 224 high, a middle one 216, the
  // last 296 and a single row 304. The given width plays no part, as the tile height is already
  // settled.
  int height(int) const override {
    return (first_ ? kTop : 0) + shared_->tileHeight + (last_ ? kBottom : shared_->spacing);
  }
  void paint(QPainter& painter, const QRect& rect, const ui::ListRowState&) const override {
    for (int i = 0; i < tiles_.size(); ++i) {
      const QRectF tile(rect.left() + kSide + i * (shared_->tileWidth + shared_->spacing),
                        rect.top() + (first_ ? kTop : 0), shared_->tileWidth, shared_->tileHeight);
      const bool hovered = tiles_[i].view().entry.id == shared_->hovered;
      const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
      // The picture begins one margin above and to the left of the tile, so it is shifted by that
      // much to put the tile itself on its rectangle.
      painter.drawImage(tile.topLeft() - QPointF(TilePictures::kMargin, TilePictures::kMargin),
                        shared_->pictures.pictureOf(tiles_[i], tile.size(), hovered, shared_->lift, ratio));
    }
  }
  QString accessibleText() const override {
    QStringList texts;
    for (const RiderTile& tile : tiles_) texts << tile.accessibleText();
    return texts.join(QStringLiteral("; "));
  }
  QString key() const override { return tiles_.isEmpty() ? QString() : tiles_.first().view().entry.id; }

 private:
  QList<RiderTile> tiles_;
  bool first_;
  bool last_;
  std::shared_ptr<PelotonGridShared> shared_;
};

PelotonCardsGrid::PelotonCardsGrid(QWidget* parent) : QWidget(parent), shared_(std::make_shared<PelotonGridShared>()) {
  setObjectName(QStringLiteral("peloton-cards"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  list_ = new ui::PaintedList(this);
  model_ = new ui::ListModel(this);
  list_->setModel(model_);
  list_->setFrameShape(QFrame::NoFrame);
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);  // a steady width: the columns never flip
  applyStyle();
  list_->viewport()->setAutoFillBackground(false);
  // Without tracking, moves arrive only while a button is held, and the hover would not follow the
  // pointer.
  list_->viewport()->setMouseTracking(true);
  list_->viewport()->installEventFilter(this);
  layout->addWidget(list_);
  connect(list_, &ui::PaintedList::activated, this, [this](int row) {
    // Enter on a row of cards opens its first card.
    activate(row * columns_, RiderTilePart::tile);
  });
}

PelotonCardsGrid::~PelotonCardsGrid() = default;

void PelotonCardsGrid::setCompact(bool compact) {
  if (compact_ == compact) return;
  compact_ = compact;
  rebuildRows();
}

// Rebuilds even if the riders are the same, since their compare mark, actions or busy state may
// differ.
void PelotonCardsGrid::setCards(QList<PelotonCardEntry> cards) {
  cards_ = std::move(cards);
  rebuildRows();
}

// Takes as many columns as are needed for no tile to exceed the maximum width. At a width of 1032,
// 1000 are available: 1016 / 264 is 3.8, so 4 columns of (1000 - 48) / 4 = 238. Compact at 360
// gives 2 columns of 160. The lower limits keep the column count at 1 or more even for a viewport
// without width, which matters because other methods divide by it.
PelotonCardsGrid::Layout PelotonCardsGrid::layoutFor(int width) const {
  Layout layout;
  layout.spacing = compact_ ? 8 : 16;
  const int maxTile = compact_ ? 200 : 248;
  const int available = qMax(1, width - 2 * kSide);
  layout.columns = qMax(1, int(std::ceil(double(available + layout.spacing) / (maxTile + layout.spacing))));
  layout.tileWidth = qMax(1, (available - (layout.columns - 1) * layout.spacing) / layout.columns);
  layout.tileHeight = RiderTile::heightFor(compact_);
  return layout;
}

int PelotonCardsGrid::tileWidth() const {
  return shared_->tileWidth;
}
int PelotonCardsGrid::tileHeight() const {
  return shared_->tileHeight;
}

// Used for painting as well as for hit testing, so that both see the same buttons on a tile. The
// index must be valid.
RiderTile PelotonCardsGrid::tileOf(int cardIndex) const {
  const PelotonCardEntry& card = cards_[cardIndex];
  return RiderTile(card.view, card.inCompare, RiderTile::showsOf(card.actions), card.followBusy);
}

void PelotonCardsGrid::applyStyle() {
  ui::ListStyle style = ui::ListStyle::fromPalette(palette(), font());
  // The grid stands on the page's content surface; the tiles draw the rest.
  style.background = QorColors::contentSurface();
  style.hover = Qt::transparent;
  style.selected = Qt::transparent;
  style.horizontalPadding = 0;
  // A ring around a whole row of cards points at nothing; the tiles take the pointer.
  style.focusRing = Qt::transparent;
  list_->setListStyle(style);
}

// The one place where the columns and sizes change. The shared state is updated before the model
// gets its rows, because the rows take their height from it, and the old pictures are dropped
// because they may show former cards.
void PelotonCardsGrid::rebuildRows() {
  applyStyle();
  const int width = list_->viewport()->width();
  builtWidth_ = width;
  const Layout layout = layoutFor(width);
  columns_ = layout.columns;
  shared_->columns = layout.columns;
  shared_->tileWidth = layout.tileWidth;
  shared_->tileHeight = layout.tileHeight;
  shared_->spacing = layout.spacing;
  shared_->lift = qorAnimate(this);
  shared_->pictures.clear();
  // Saved before the rows are replaced and set again afterwards; the scroll bar limits the value
  // if the new list is shorter.
  const int scroll = list_->verticalScrollBar()->value();
  std::vector<ui::ListModel::RowPtr> rows;
  // Rounds up: 10 cards in 4 columns make 3 rows, the last with 2 tiles; no cards make no rows.
  const int rowCount = int((cards_.size() + columns_ - 1) / columns_);
  for (int r = 0; r < rowCount; ++r) {
    QList<RiderTile> tiles;
    for (int c = 0; c < columns_ && r * columns_ + c < cards_.size(); ++c) tiles.append(tileOf(r * columns_ + c));
    rows.push_back(std::make_unique<TileRow>(std::move(tiles), r == 0, r == rowCount - 1, shared_));
  }
  model_->setRows(std::move(rows));
  list_->verticalScrollBar()->setValue(scroll);
  list_->viewport()->update();
}

// Repeats the arithmetic of TileRow::paint in viewport coordinates, so the two must be changed
// together. In 4 columns, card 6 is row 1, column 2. An index out of range gives an empty
// rectangle.
QRectF PelotonCardsGrid::tileRect(int cardIndex) const {
  if (cardIndex < 0 || cardIndex >= cards_.size()) return {};
  const int row = cardIndex / columns_;
  const int column = cardIndex % columns_;
  const QRect rowRect = list_->rowRect(row);
  return QRectF(rowRect.left() + kSide + column * (shared_->tileWidth + shared_->spacing),
                rowRect.top() + (row == 0 ? kTop : 0), shared_->tileWidth, shared_->tileHeight);
}

// Gives -1 for the gaps and margins between tiles and for the empty places of a last row that
// isn't full.
int PelotonCardsGrid::cardAt(const QPoint& pos) const {
  const int row = list_->indexAt(pos);
  if (row < 0) return -1;
  for (int c = 0; c < columns_; ++c) {
    const int index = row * columns_ + c;
    if (index < cards_.size() && tileRect(index).contains(pos)) return index;
  }
  return -1;
}

QRect PelotonCardsGrid::partRect(const QString& riderId, RiderTilePart part) const {
  for (int i = 0; i < cards_.size(); ++i) {
    if (cards_[i].view.entry.id != riderId) continue;
    const bool hovered = hovered_ == riderId;
    return tileOf(i).partRect(part, tileRect(i), hovered).toAlignedRect();
  }
  return {};
}

// The id is kept twice, for hit testing here and for painting in the shared state, and both must
// stay equal.
void PelotonCardsGrid::setHovered(const QString& riderId) {
  if (hovered_ == riderId) return;
  hovered_ = riderId;
  shared_->hovered = riderId;
  list_->viewport()->update();
}

void PelotonCardsGrid::activate(int cardIndex, RiderTilePart part) {
  if (cardIndex < 0 || cardIndex >= cards_.size()) return;
  // A copy: the action may replace the cards (a repaint of the host).
  const PelotonCardEntry card = cards_[cardIndex];
  switch (part) {
    case RiderTilePart::follow:
      // While a follow is under way further clicks are ignored. For the other parts, a missing
      // action simply does nothing.
      if (!card.followBusy && card.actions.onFollow) card.actions.onFollow();
      return;
    case RiderTilePart::compare:
      if (card.actions.onCompare) card.actions.onCompare();
      return;
    case RiderTilePart::offer:
      if (card.actions.onOffer) card.actions.onOffer();
      return;
    case RiderTilePart::more:
      if (card.actions.onMore) card.actions.onMore();
      return;
    case RiderTilePart::tile:
      if (card.actions.onOpen) card.actions.onOpen();
      return;
    case RiderTilePart::none:
      return;
  }
}

bool PelotonCardsGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched != list_->viewport()) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::Resize:
      if (list_->viewport()->width() != builtWidth_) {
        const int before = columns_;
        const int width = list_->viewport()->width();
        // Extra pixels that don't alter a tile are ignored: from 1032 to 1035 the tiles stay 238
        // wide, and at 1036 they become 239 and the rows are rebuilt.
        if (layoutFor(width).columns != before || layoutFor(width).tileWidth != shared_->tileWidth) rebuildRows();
      }
      break;
    case QEvent::MouseMove: {
      const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
      const int index = cardAt(pos);
      setHovered(index >= 0 ? cards_[index].view.entry.id : QString());
      list_->viewport()->setCursor(index >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
      break;
    }
    case QEvent::Leave:
      setHovered({});
      break;
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) break;
      const QPoint pos = mouse->position().toPoint();
      pressedCard_ = cardAt(pos);
      pressedPart_ =
          pressedCard_ >= 0
              ? tileOf(pressedCard_).hit(pos, tileRect(pressedCard_), hovered_ == cards_[pressedCard_].view.entry.id)
              : RiderTilePart::none;
      list_->setFocus(Qt::MouseFocusReason);
      // The tiles take the pointer: a press between them is no press on the
      // row, which would open the row's first rider rather than none.
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) break;
      if (pressedCard_ < 0) return true;
      const QPoint pos = mouse->position().toPoint();
      // The press is forgotten before the action runs, because the action may replace the cards
      // this index refers to.
      const int card = std::exchange(pressedCard_, -1);
      const RiderTilePart part = std::exchange(pressedPart_, RiderTilePart::none);
      // cardAt returns only valid indexes, so the first comparison also makes sure that the card
      // still exists before it is read. Releasing on another part or card cancels the click.
      if (cardAt(pos) == card && tileOf(card).hit(pos, tileRect(card), hovered_ == cards_[card].view.entry.id) == part)
        activate(card, part);
      return true;
    }
    case QEvent::ToolTip: {
      auto* help = static_cast<QHelpEvent*>(event);
      const int index = cardAt(help->pos());
      // The hit test treats the tile as hovered, since the pointer rests on it whenever a tool tip
      // is asked for.
      const QString text =
          index >= 0 ? tileOf(index).toolTip(tileOf(index).hit(help->pos(), tileRect(index), true)) : QString();
      if (text.isEmpty()) {
        QToolTip::hideText();
      } else {
        QToolTip::showText(help->globalPos(), plainToolTipMarkup(text), list_->viewport());
      }
      return true;
    }
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace qor
