/*
 * Keeps a short news list and shows one item of it at a time. loadNews() runs from the
 * constructor, on a page revisit that needs a reload, and from retry(); it updates the list and
 * its state, then rebuild() replaces the content under layout_ to match. A tap on a dot takes a
 * lighter path: it changes shown_ and swaps just the featured article, so the dots can animate.
 * The full list opens in a sheet that does its own read from the same source.
 */
#include "app/features/home/views/news_card.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_text_box_style.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/page_revisit.h"
#include "app/core/widgets/qor_chip.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/home/services/news_api.h"
#include "app/features/home/views/home_card.h"
#include "app/features/home/views/home_load_error.h"
#include "app/features/home/views/news_all_sheet.h"
#include "app/features/home/views/news_clamped_text.h"
#include "app/features/home/views/news_dot.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kFeed = 0xe0e5;
constexpr char16_t kForward = 0xe5e1;
constexpr int kTile = 90;

// The colour comes in by value, so the caller's own keeps its alpha.
QColor tint(QColor c, double alpha) {
  c.setAlphaF(alpha);
  return c;
}

// The category tag: the text, small and bold, in `color` on a 12 % tint of it.
QorTextBox* categoryTag(const QString& category, const QColor& color, QWidget* parent) {
  QorTextBoxStyle s;
  s.font = QorType::font(10, 700);
  s.text = color;
  s.fill = tint(color, 0.12);
  s.border = Qt::transparent;
  s.borderWidth = 0;
  s.padding = QMargins(8, 3, 8, 3);
  s.minHeight = 20;
  auto* tag = new QorTextBox(category, s, parent);
  tag->setObjectName(QStringLiteral("news-category-tag"));
  return tag;
}

// The 90 x 90 tile: the category's icon over its first word.
class CategoryTile : public QWidget {
 public:
  CategoryTile(QString category, QWidget* parent) : QWidget(parent), category_(std::move(category)) {
    setFixedSize(kTile, kTile);
    setObjectName(QStringLiteral("news-category-tile"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QorColors::border(), 1));
    p.setBrush(QorColors::surfaceLight());
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), QorRadius::lg, QorRadius::lg);
    // The icon band runs from 16 to 48 and the word below it from 54 to 74, within the tile's
    // height of 90.
    drawMaterialIcon(p, QRectF(0, 16, kTile, 32), newsCategoryIcon(category_), 30, QorColors::primary());
    const QorTextStyle word = QorType::captionStyle(QorColors::textMuted(), 700);
    p.setFont(word.font);
    p.setPen(word.color);
    const QFontMetrics fm(word.font);
    // The word's box is 82 wide (90 less 4 on each side) and the text is elided to the same 82, so
    // a long word ends in an ellipsis instead of being clipped.
    p.drawText(QRectF(4, 54, kTile - 8, 20), Qt::AlignCenter,
               fm.elidedText(newsCategoryWord(category_), Qt::ElideRight, kTile - 8));
  }

 private:
  QString category_;
};

}  // namespace

QorNewsCard::QorNewsCard(NewsApi* source, QWidget* parent)
    : QWidget(parent), source_(source ? source : &SupabaseNewsApi::instance()) {
  setObjectName(QStringLiteral("home-news-card"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  // A reload on revisit leaves loading_ alone, so what is on screen stays until the answer
  // arrives. Only retry() sets loading_ again.
  revisit_ = new PageRevisit(this, [this] {
    if (revisit_->pageNeedsReload()) startDetached(loadNews());
  });
  rebuild();
  startDetached(loadNews());
}

QorNewsCard::~QorNewsCard() = default;

// The read may outlast the card, so what follows the co_await goes through self rather than this.
// An exception leaves answer without a value; an answer with no items is a different case, and
// hides the card.
QCoro::Task<> QorNewsCard::loadNews() {
  const LoadTicket mine = loads_.take();
  QPointer<QorNewsCard> self(this);
  NewsApi* source = source_;
  std::optional<QList<NewsItem>> answer;
  try {
    answer = co_await source->latest(kLimit);
  } catch (...) {
    log(u"Home", QStringLiteral("news: ") + errorText(std::current_exception()));
  }
  // An older load that ends after a newer one started changes nothing.
  if (!self || !mine.isNewest()) co_return;
  self->loading_ = false;
  if (answer) {
    self->items_ = std::move(*answer);
    self->failed_ = false;
    // Must come before rebuild(), which reads items_.at(shown_). With shown_ at 4 and 3 items in
    // the new answer, the card goes back to item 0; an index still in range is kept, even if
    // another article now stands there.
    if (self->shown_ >= self->items_.size()) self->shown_ = 0;
    self->rebuild();
    // Reached only after a successful read, so a failed one is not marked as a loaded page.
    self->revisit_->markPageLoaded();
  } else {
    // Items from an earlier read outrank a failure, and the card goes on showing them. An earlier
    // empty answer leaves nothing to keep, so a failure after it brings up the error row.
    if (self->items_.isEmpty()) self->failed_ = true;
    self->rebuild();
  }
}

// Called from the error row, which rebuild() takes down while its callback is still running; that
// works because old content goes through deleteLater() and is not deleted on the spot. The flags
// are set before rebuild() so that it chooses the skeleton, which then stands while the new load
// runs.
void QorNewsCard::retry() {
  failed_ = false;
  loading_ = true;
  rebuild();
  startDetached(loadNews());
}

// Chooses one of four looks: skeleton, article, error row or nothing. The last returns early with
// a zero-height placeholder and hides the card; the others are wrapped in a HomeCard at the end.
void QorNewsCard::rebuild() {
  using namespace ui;
  if (content_) {
    layout_->removeWidget(content_);
    content_->hide();  // gone from the screen now, deleted once the event loop turns
    content_->deleteLater();
    content_ = nullptr;
  }
  auto* column = new QWidget;
  if (loading_ && items_.isEmpty()) {
    Column{gap(QorSpace::s12), header(true), skeleton()}.into(column);
  } else if (!items_.isEmpty()) {
    Column{gap(QorSpace::s12), header(true), featured(items_.at(shown_)), dots()}.into(column);
  } else if (failed_) {
    auto* error = new HomeLoadError(QStringLiteral("Could not load the news."), [this] { retry(); });
    error->setObjectName(QStringLiteral("home-news-error"));
    Column{gap(QorSpace::s8), header(false), error}.into(column);
  } else {
    // No news at all: the card takes no space.
    delete column;
    auto* empty = new QWidget;
    empty->setObjectName(QStringLiteral("home-news-empty"));
    empty->setFixedHeight(0);
    content_ = empty;
    layout_->addWidget(empty);
    setVisible(false);
    return;
  }
  content_ = new HomeCard(column, QorSpace::s16);
  layout_->addWidget(content_);
  // Brings the card back if an earlier answer without items had hidden it.
  setVisible(true);
}

QWidget* QorNewsCard::header(bool withSeeAll) {
  using namespace ui;
  auto* row = new QWidget;
  auto* word = new QLabel(QStringLiteral("NEWS"), row);
  word->setTextFormat(Qt::PlainText);
  QorTextStyle style = QorType::captionStyle(QorColors::textMuted(), 800);
  style.font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
  style.applyTo(word);
  QPushButton* seeAll = nullptr;
  if (withSeeAll) {
    seeAll = new QPushButton(QStringLiteral("See All"), row);
    seeAll->setObjectName(QStringLiteral("home-news-see-all"));
    qorSetButtonKind(seeAll, QorButtonKind::text);
    seeAll->setLayoutDirection(Qt::RightToLeft);  // the arrow after the words
    setMaterialButtonIcon(seeAll, kForward, 12, QorColors::primary());
    seeAll->setMinimumHeight(QorSize::tapTarget);
    connect(seeAll, &QPushButton::clicked, this, [this] { showAllNews(); });
  }
  Row{gap(QorSpace::s8), new QorIconGlyph(kFeed, 16, QorColors::primary(), row), word, Stretch{},
      when(seeAll != nullptr, Item(seeAll))}
      .into(row);
  return row;
}

// The dot handler finds this widget by its object name in order to swap it, so the name has to
// match the one searched for in dots(). The title wraps without a limit (0), while the body stops
// at three lines.
QWidget* QorNewsCard::featured(const NewsItem& item) {
  using namespace ui;
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("home-news-featured"));
  auto* title = new NewsClampedText(item.title, QorType::headingStyle(QorColors::textPrimary(), 800), 0, box);
  title->setObjectName(QStringLiteral("home-news-title"));
  auto* body = new NewsClampedText(item.body, QorType::bodyStyle(QorColors::textSecondary()), 3, box);
  body->setObjectName(QStringLiteral("home-news-body"));
  auto* when =
      homeLabel(item.timeAgo(clock().nowDateTime()), QorType::captionStyle(QorColors::textMuted(), 400), box, false);
  when->setObjectName(QStringLiteral("home-news-time"));
  Row{gap(QorSpace::s16),
      grow(Column{gap(QorSpace::s8), align(categoryTag(item.category, QorColors::primary(), box), Qt::AlignLeft), title,
                  body, when},
           1),
      align(new CategoryTile(item.category, box), Qt::AlignTop)}
      .into(box);
  return box;
}

QWidget* QorNewsCard::dots() {
  using namespace ui;
  auto* row = new QWidget;
  row->setObjectName(QStringLiteral("home-news-dots"));
  std::vector<Item> items;
  for (int i = 0; i < items_.size(); ++i) {
    auto* dot = new NewsDot(i == shown_);
    auto* target = new TapTarget(
        dot,
        [this, i] {
          // A tap on the current dot does nothing. The second test covers dots built for a longer
          // list than items_ now holds, as an old row lives on until its deferred deletion.
          if (i == shown_ || i >= items_.size()) return;
          shown_ = i;
          // Only the article and the dots change: the dots keep their motion.
          const auto all = findChildren<NewsDot*>();
          // Dots whose state does not change return at once from setActive(), so just the old and
          // the new one animate.
          for (NewsDot* d : all) d->setActive(d->property("newsIndex").toInt() == i);
          if (auto* old = findChild<QWidget*>(QStringLiteral("home-news-featured"))) {
            QWidget* holder = old->parentWidget();
            auto* fresh = featured(items_.at(i));
            // The new article takes the old one's slot in the layout and so keeps its place
            // between header and dots.
            delete holder->layout()->replaceWidget(old, fresh);  // the old widget's item is ours to free
            fresh->setParent(holder);
            fresh->show();
            old->hide();
            old->deleteLater();
          }
        },
        {}, QStringLiteral("Article ") + QString::number(i + 1), QorRadius::sm);
    dot->setProperty("newsIndex", i);
    target->setObjectName(QStringLiteral("home-news-dot-") + QString::number(i));
    // Wider than the 20 pixel dot, to be easier to hit; with no gap between them, five targets
    // take 140 pixels.
    target->setFixedSize(28, QorSize::tapTarget);
    items.emplace_back(target);
  }
  Row{gap(0), Item(std::move(items)), Stretch{}}.into(row);
  return row;
}

// Mirrors featured(), so little moves when the news arrives: tag, title, three body lines and time
// on the left, the tile on the right.
QWidget* QorNewsCard::skeleton() {
  using namespace ui;
  auto* shape = new QWidget;
  // A bar gets either a fixed width, such as 96 or 48, or no width and a factor, such as 0.75.
  auto bar = [](std::optional<qreal> width, qreal factor, qreal height) {
    SkeletonShape::Spec s;
    s.width = width;
    s.widthFactor = factor;
    s.height = height;
    s.inkHeight = height;
    return new SkeletonShape(s);
  };
  SkeletonShape::Spec tile;
  tile.width = kTile;
  tile.height = kTile;
  tile.inkHeight = kTile;
  tile.radius = QorRadius::lg;
  Row{gap(QorSpace::s16),
      grow(Column{gap(QorSpace::s8), bar(96, 1, 20), bar(std::nullopt, 0.75, 20), bar(std::nullopt, 1, 12),
                  bar(std::nullopt, 1, 12), bar(std::nullopt, 0.6, 12), bar(48, 1, 10)},
           1),
      align(new SkeletonShape(tile), Qt::AlignTop)}
      .into(shape);
  return new QorSkeleton(shape, QStringLiteral("Loading news"));
}

// The builder captures the source and not the card, so it needs nothing from the card's members.
// The sheet keeps the bare pointer, so the source has to outlive it.
void QorNewsCard::showAllNews() {
  NewsApi* source = source_;
  AdaptiveSheetOptions options;
  options.title = QStringLiteral("News");
  // The sheet's content brings its own scroll area for the list.
  options.scrollable = false;
  AdaptiveSheet::show(
      this, [source](AdaptiveSheet*) -> QWidget* { return new NewsAllSheet(source); }, options);
}

}  // namespace qor
