/*
 * Shows emoji by category or by search in a grid that paints its own cells, and reports the one
 * clicked. EmojiTab holds the state (category, query and tone); the category bar, the tone chooser
 * and the search field call its methods, which store the change and run refill to choose the list
 * and pass it to the grid. A non-empty query wins over the category until showCategory clears it.
 * A click in the grid comes back through pick, which updates the stored recent list before it
 * calls onPicked_.
 */
#include "app/core/messaging/views/emoji_tab.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_state_text.h"
#include "lib/base/prefs.h"
#include "lib/ui/layout/see_through_scroll.h"
#include "lib/ui/motion/animated_value.h"
#include "lib/ui/motion/motion.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <array>
#include <cmath>

namespace qor {

namespace {

constexpr int kCell = 40;
constexpr int kMaxRecent = 28;
// The recent list is saved in the preferences under this text, so changing it would leave the
// lists already saved behind.
const QString kRecentKey = QStringLiteral("qor_emoji_recent");

struct CategoryIcon {
  EmojiCategory category;
  char16_t icon;
  const char* label;
};
// The position of an entry is its cell on the bar, and painting, clicks and the indicator all rely
// on it.
constexpr std::array<CategoryIcon, 9> kCategories = {{
    {EmojiCategory::recent, 0xE192, "Recent"},             // schedule
    {EmojiCategory::smileys, 0xE7F2, "Smileys"},           // sentiment_satisfied
    {EmojiCategory::animals, 0xE91D, "Animals"},           // pets
    {EmojiCategory::food, 0xE56C, "Food"},                 // restaurant
    {EmojiCategory::activities, 0xEA32, "Activities"},     // sports_soccer
    {EmojiCategory::travel, 0xE7F1, "Travel and places"},  // location_city
    {EmojiCategory::objects, 0xE90F, "Objects"},           // lightbulb
    {EmojiCategory::symbols, 0xE8D0, "Symbols"},           // emoji_symbols
    {EmojiCategory::flags, 0xE153, "Flags"},               // flag
}};

// Sizes are in pixels because the cells are too: 26 in the 40 px grid cells, 18 in the 28 px tone
// cells.
QFont emojiFont(int pixelSize) {
  QFont f;
  f.setFamilies(QorType::emojiFamilies());
  f.setPixelSize(pixelSize);
  return f;
}

}  // namespace

// The emoji of one category (or of a search) in rows of 40 px cells.
class EmojiGrid : public QWidget {
 public:
  explicit EmojiGrid(std::function<void(QString)> onPick, QWidget* parent)
      : QWidget(parent), onPick_(std::move(onPick)) {
    setObjectName(QStringLiteral("emoji-grid"));
    // Without tracking, Qt sends move events only while a button is held, and the hover highlight
    // would not follow the pointer.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
  }
  // The new list usually needs another height, so the widget resizes itself to what heightForWidth
  // gives at its present width.
  void setEmoji(QStringList emoji, QString emptyText) {
    emoji_ = std::move(emoji);
    emptyText_ = std::move(emptyText);
    updateGeometry();
    resize(width(), heightForWidth(width()));
    update();
  }
  const QStringList& emoji() const { return emoji_; }
  bool hasHeightForWidth() const override { return true; }
  // The row count is rounded up: at 330 px there are 330 / 40 = 8 columns, so 17 emoji take (17 +
  // 7) / 8 = 3 rows, or 120 px. An empty list still gets 60 px, room for the message that
  // paintEvent draws.
  int heightForWidth(int w) const override {
    if (emoji_.isEmpty()) return 60;
    // At least one column, so that a widget narrower than a cell does not cause a division by
    // zero. paintEvent and indexAt compute the same number, and the three must agree or clicks
    // would hit another emoji than the one drawn.
    const int columns = std::max(1, w / kCell);
    return int((emoji_.size() + columns - 1) / columns) * kCell;
  }
  QSize sizeHint() const override { return QSize(8 * kCell, heightForWidth(8 * kCell)); }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QPainter p(this);
    if (emoji_.isEmpty()) {
      QFont f = QorType::font(12);
      p.setFont(f);
      p.setPen(QorColors::textMuted());
      p.drawText(rect().adjusted(20, 20, -20, -20), Qt::AlignCenter, emptyText_);
      return;
    }
    p.setFont(emojiFont(26));
    const int columns = std::max(1, width() / kCell);
    for (int i = 0; i < emoji_.size(); ++i) {
      const QRect cell((i % columns) * kCell, (i / columns) * kCell, kCell, kCell);
      // Cells outside the area to be repainted are skipped, which keeps scrolling through a long
      // category cheap.
      if (!cell.intersects(e->rect())) continue;
      if (i == hover_) {
        p.setPen(Qt::NoPen);
        p.setBrush(QorColors::surfaceLight());
        p.drawRoundedRect(cell.adjusted(2, 2, -2, -2), 6, 6);
      }
      // Text is drawn with the pen, and the hover branch above may have switched it off.
      p.setPen(QorColors::textPrimary());
      p.drawText(cell, Qt::AlignCenter, emoji_[i]);
    }
  }
  // Gives the index of the emoji under a point, or -1. With 8 columns, the point (90, 50) is
  // column 2 of row 1, so index 10.
  int indexAt(QPoint at) const {
    const int columns = std::max(1, width() / kCell);
    const int column = at.x() / kCell;
    // The strip to the right of the last full column belongs to no cell. At 330 px, x = 325 gives
    // column 8, which would otherwise count as the first emoji of the next row.
    if (column >= columns) return -1;
    const int i = (at.y() / kCell) * columns + column;
    return i >= 0 && i < emoji_.size() ? i : -1;
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    const int i = indexAt(e->position().toPoint());
    // Moves within one cell change nothing, so they cause no repaint.
    if (i != hover_) {
      hover_ = i;
      update();
    }
  }
  void leaveEvent(QEvent*) override {
    hover_ = -1;
    update();
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    const int i = indexAt(e->position().toPoint());
    if (e->button() == Qt::LeftButton && i >= 0) onPick_(emoji_[i]);
  }

 private:
  std::function<void(QString)> onPick_;
  QStringList emoji_;
  QString emptyText_;
  int hover_ = -1;
};

namespace {

// A category that is not in the table falls back to the first cell.
int categoryIndex(EmojiCategory category) {
  for (size_t i = 0; i < kCategories.size(); ++i)
    if (kCategories[i].category == category) return int(i);
  return 0;
}

}  // namespace

// A row of icon buttons with an indicator under the chosen one, which slides
// there from the cell it was under.
class EmojiCategoryBar : public QWidget {
 public:
  EmojiCategoryBar(EmojiTab* tab, QWidget* parent) : QWidget(parent), tab_(tab) {
    setObjectName(QStringLiteral("emoji-category-bar"));
    setFixedHeight(46);
    setCursor(Qt::PointingHandCursor);
  }
  // Moves the indicator under `category`; the first placement does not move.
  void follow(EmojiCategory category) {
    const double index = categoryIndex(category);
    // EmojiTab's constructor makes the first call through showCategory, so the tab opens with the
    // indicator in place and later choices slide it.
    if (!placed_) {
      placed_ = true;
      indicator_.jumpTo(index);
    } else {
      indicator_.setTarget(index, qorMotion(this, std::chrono::milliseconds(300)));
    }
    update();
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QorColors::surface());
    const double w = double(width()) / kCategories.size();
    for (size_t i = 0; i < kCategories.size(); ++i) {
      // The icon colour follows the tab's category at once, while the indicator below is drawn at
      // its animated, possibly fractional, index.
      const bool chosen = kCategories[i].category == tab_->category();
      const QRectF cell(i * w, 0, w, height() - 2);
      drawMaterialIcon(p, cell, kCategories[i].icon, 20, chosen ? QorColors::primary() : QorColors::textMuted());
    }
    p.fillRect(QRectF(indicator_.value() * w, height() - 2, w, 2), QorColors::primary());
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    // The same cell width as in paintEvent, turned round: on a 360 px bar a cell is 40 px, so x =
    // 130 gives index 3, Food.
    const int i = int(e->position().x() / (double(width()) / kCategories.size()));
    if (i >= 0 && i < int(kCategories.size())) tab_->showCategory(kCategories[size_t(i)].category);
  }

 private:
  EmojiTab* tab_;
  AnimatedValue<double> indicator_{this, 0.0};  // the cell index the indicator is under
  bool placed_ = false;
};

namespace {

// The five skin tones and "none", on the light surface.
class ToneChooser : public QWidget {
 public:
  ToneChooser(EmojiTab* tab, QWidget* parent) : QWidget(parent), tab_(tab) {
    setObjectName(QStringLiteral("emoji-skin-tones"));
    // Six cells of 28 px and a 4 px margin at each end, 176 px in all; paintEvent and
    // mouseReleaseEvent use the same numbers.
    setFixedSize(6 * 28 + 8, 32);
    setCursor(Qt::PointingHandCursor);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QorColors::surfaceLight());
    p.drawRoundedRect(QRectF(rect()), 8, 8);
    p.setFont(emojiFont(18));
    for (int t = 0; t < 6; ++t) {
      const QRectF cell(4 + t * 28, 2, 28, 28);
      if (t == chosen_) {
        p.setPen(QPen(QorColors::textMuted(), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(cell.adjusted(3, 3, -3, -3));
      }
      p.setPen(QorColors::textPrimary());
      p.drawText(cell, Qt::AlignCenter, EmojiTab::withTone(QStringLiteral("✋"), t));
    }
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    // x = 60 gives (60 - 4) / 28 = 2. The cast rounds towards zero, so the left margin counts as
    // tone 0, while the right margin gives 6 and is ignored below.
    const int t = int((e->position().x() - 4) / 28);
    if (t < 0 || t > 5) return;
    chosen_ = t;
    tab_->setSkinTone(t);
    update();
  }

 private:
  EmojiTab* tab_;
  int chosen_ = 0;
};

}  // namespace

// The bar, the chooser and the grid's callback keep a pointer to this tab, which they call on a
// click.
EmojiTab::EmojiTab(std::function<void(QString)> onPicked, QWidget* parent)
    : QWidget(parent), onPicked_(std::move(onPicked)) {
  setObjectName(QStringLiteral("emoji-tab"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  bar_ = new EmojiCategoryBar(this, this);
  column->addWidget(bar_);
  grid_ = new EmojiGrid([this](QString e) { pick(e); }, nullptr);
  column->addWidget(ui::seeThroughScroll(grid_, this), 1);

  auto* bottom = new QWidget(this);
  bottom->setObjectName(QStringLiteral("emoji-bottom-bar"));
  auto* row = new QHBoxLayout(bottom);
  row->setContentsMargins(8, 4, 8, 4);
  row->addWidget(new ToneChooser(this, bottom));
  row->addStretch(1);
  searchField_ = new QLineEdit(bottom);
  searchField_->setObjectName(QStringLiteral("emoji-search"));
  searchField_->setPlaceholderText(QStringLiteral("Search emoji…"));
  searchField_->setFont(QorType::font(14));
  row->addWidget(searchField_, 2);
  connect(searchField_, &QLineEdit::textChanged, this, [this](const QString& t) { search(t); });
  column->addWidget(bottom);
  // This comes last because showCategory uses the grid, the bar and the search field made above.
  // The recent page is the opening one only when it has something to show.
  showCategory(recent().isEmpty() ? EmojiCategory::smileys : EmojiCategory::recent);
}

QStringList EmojiTab::recent() {
  return prefs().getStringList(kRecentKey).value_or(QStringList());
}

// Puts the skin tone modifier straight after the first code point and keeps what follows, such as
// the rest of a joined sequence. Tones 1 to 5 map to U+1F3FB to U+1F3FF; any other tone returns
// the emoji unchanged.
QString EmojiTab::withTone(const QString& emoji, int tone) {
  if (tone <= 0 || tone > 5 || emoji.isEmpty()) return emoji;
  const char32_t modifier = 0x1F3FA + char32_t(tone);
  // QString counts UTF-16 units, so a first code point beyond U+FFFF takes two of them, while "✋"
  // (U+270B) takes one.
  const int first = emoji.at(0).isHighSurrogate() && emoji.size() > 1 ? 2 : 1;
  QString rest = emoji.mid(first);
  // The modifier takes the place of the variation selector U+FE0F; left between them and the rest,
  // it would follow the modifier instead of its base character.
  if (rest.startsWith(QChar(0xFE0F))) rest.remove(0, 1);
  return emoji.left(first) + QString::fromUcs4(&modifier, 1) + rest;
}

void EmojiTab::showCategory(EmojiCategory category) {
  category_ = category;
  query_.clear();
  if (searchField_ && !searchField_->text().isEmpty()) {
    // Clearing the field would emit textChanged and run search, and with it a second refill; the
    // blocker leaves the one below.
    const QSignalBlocker quiet(searchField_);
    searchField_->clear();
  }
  refill();
  bar_->follow(category);
}

void EmojiTab::search(const QString& text) {
  // After trimming, a query of blanks counts as none, and refill goes back to the current
  // category.
  query_ = text.trimmed();
  refill();
}

void EmojiTab::setSkinTone(int tone) {
  tone_ = tone;
  refill();
}

// Chooses the list from the present state. A search runs over the names of the whole table,
// whatever the category, and ignores case; the tone is put only on entries marked toneable.
void EmojiTab::refill() {
  QStringList shown;
  QString empty;
  if (!query_.isEmpty()) {
    for (const EmojiEntry& e : emojiTable())
      if (QString::fromUtf8(e.name).contains(query_, Qt::CaseInsensitive))
        shown << (e.toneable ? withTone(QString::fromUtf8(e.text), tone_) : QString::fromUtf8(e.text));
    empty = QStringLiteral("No emoji found");
  } else if (category_ == EmojiCategory::recent) {
    // Recent emoji were stored as they were picked, tone included, so the present tone is not
    // applied to them.
    shown = recent();
    empty = QStringLiteral("No recent emoji");
  } else {
    for (const EmojiEntry& e : emojiTable())
      if (e.category == category_)
        shown << (e.toneable ? withTone(QString::fromUtf8(e.text), tone_) : QString::fromUtf8(e.text));
  }
  grid_->setEmoji(shown, empty);
}

QStringList EmojiTab::shownEmoji() const {
  return grid_->emoji();
}

// Removing the emoji before putting it in front keeps it in the list once, and the oldest go when
// there are more than 28. The grid is not refilled, so an open recent page keeps its order until
// the next refill.
void EmojiTab::pick(const QString& emoji) {
  QStringList list = recent();
  list.removeAll(emoji);
  list.prepend(emoji);
  while (list.size() > kMaxRecent) list.removeLast();
  prefs().setStringList(kRecentKey, list);
  if (onPicked_) onPicked_(emoji);
}

}  // namespace qor
