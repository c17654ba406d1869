/*
 * Shows the whole news list and reads it from the constructor. The first rebuild() puts up the
 * skeleton, then load() waits for the source, stores the outcome in items_, loading_ and failed_,
 * and rebuilds. rebuild() chooses the content from those three fields and replaces the old content
 * widget, so a change to them is not seen until it runs again.
 */
#include "app/features/home/views/news_all_sheet.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_text_box_style.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_chip.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/features/home/services/news_api.h"
#include "app/features/home/views/home_card.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace qor {

namespace {

// A bordered box on the light surface colour.
class NewsRowBox : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QorColors::border(), 1));
    p.setBrush(QorColors::surfaceLight());
    // A 1 pixel pen is centred on its path, so the half-pixel inset keeps the whole border inside
    // the widget: a width of 300 runs from 0.5 to 299.5.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), QorRadius::md, QorRadius::md);
  }
};

// Text and fill share the category's colour; the fill has 12 % opacity so that the text stands out
// on it.
QorTextBox* tagFor(const QString& category, QWidget* parent) {
  QColor color = newsCategoryColor(category);
  QColor fill = color;
  fill.setAlphaF(0.12);
  QorTextBoxStyle s;
  s.font = QorType::font(10, 700);
  s.text = color;
  s.fill = fill;
  s.border = Qt::transparent;
  s.borderWidth = 0;
  s.padding = QMargins(8, 3, 8, 3);
  s.minHeight = 20;
  auto* tag = new QorTextBox(category, s, parent);
  tag->setObjectName(QStringLiteral("news-row-tag"));
  return tag;
}

}  // namespace

NewsAllSheet::NewsAllSheet(NewsApi* source, QWidget* parent)
    : QWidget(parent), source_(source ? source : &SupabaseNewsApi::instance()) {
  setObjectName(QStringLiteral("news-all-sheet"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  setMinimumHeight(240);
  // Runs before the load starts, so the skeleton stands while the answer is awaited; loading_
  // starts out true.
  rebuild();
  startDetached(load());
}

NewsAllSheet::~NewsAllSheet() = default;

// The sheet may be closed while the read is pending, so after the co_await members are reached
// through self, not this. A failure is logged and leaves answer without a value, which keeps it
// apart from an answer with no items.
QCoro::Task<> NewsAllSheet::load() {
  const LoadTicket mine = loads_.take();
  QPointer<NewsAllSheet> self(this);
  NewsApi* source = source_;
  std::optional<QList<NewsItem>> answer;
  try {
    // No limit is passed here, where the home card passes its kLimit of 5.
    answer = co_await source->latest(std::nullopt);
  } catch (...) {
    log(u"Home", QStringLiteral("all news: ") + errorText(std::current_exception()));
  }
  // The pointer is tested first; a load overtaken by a later one ends here without touching the
  // state.
  if (!self || !mine.isNewest()) co_return;
  self->loading_ = false;
  if (answer) {
    self->items_ = std::move(*answer);
    self->failed_ = false;
  } else if (self->items_.isEmpty()) {
    // Set only while there is nothing to show, so a failed later load keeps the list on screen.
    self->failed_ = true;
  }
  self->rebuild();
}

// The order of the tests matters: loading comes first, then items, then failure, and what is left
// is a successful read without items.
void NewsAllSheet::rebuild() {
  using namespace ui;
  if (content_) {
    layout_->removeWidget(content_);
    content_->hide();  // gone from the screen now, deleted once the event loop turns
    content_->deleteLater();
    content_ = nullptr;
  }
  QWidget* content = nullptr;
  if (loading_) {
    auto* rows = new QWidget;
    std::vector<Item> lines;
    // Three groups of three bars, at 30 %, 80 % and full width, with a spacer after each group.
    for (int r = 0; r < 3; ++r) {
      for (qreal f : {0.3, 0.8, 1.0}) {
        SkeletonShape::Spec s;
        s.widthFactor = f;
        s.height = 12;
        lines.emplace_back(new SkeletonShape(s));
      }
      lines.emplace_back(Space{QorSpace::s16});
    }
    Column{padding(QorSpace::s16), gap(QorSpace::s8), Item(std::move(lines)), Stretch{}}.into(rows);
    content = new QorSkeleton(rows, QStringLiteral("Loading news"));
  } else if (!items_.isEmpty()) {
    auto* list = new QWidget;
    std::vector<Item> rows;
    for (const NewsItem& item : items_) rows.emplace_back(newsRow(item));
    Column{padding(QorSpace::s16), gap(QorSpace::s8), Item(std::move(rows)), Stretch{}}.into(list);
    // The list can outgrow the sheet, so it sits in a scroll area, unlike the other states.
    content = Scroll{list}.widget();
  } else if (failed_) {
    // The sheet loads once, when it opens: no Retry (opening it again reads again).
    auto* box = new QWidget;
    auto* error = homeLabel(QStringLiteral("Could not load the news."), QorType::captionStyle(QorColors::textSecondary()), box);
    error->setObjectName(QStringLiteral("news-sheet-error"));
    Column{padding(QorSpace::s16), error, Stretch{}}.into(box);
    content = box;
  } else {
    auto* box = new QWidget;
    auto* empty = homeLabel(QStringLiteral("No articles yet"), QorType::bodyStyle(QorColors::textMuted()), box);
    empty->setObjectName(QStringLiteral("news-sheet-empty"));
    empty->setAlignment(Qt::AlignCenter);
    Column{padding(QorSpace::s24), Stretch{}, empty, Stretch{}}.into(box);
    content = box;
  }
  content_ = content;
  layout_->addWidget(content);
}

QWidget* NewsAllSheet::newsRow(const NewsItem& item) {
  using namespace ui;
  auto* box = new NewsRowBox;
  box->setObjectName(QStringLiteral("news-row"));
  // The age is worked out when the row is built and does not advance while the sheet stays open.
  auto* time = homeLabel(item.timeAgo(clock().nowDateTime()), QorType::captionStyle(QorColors::textMuted(), 400), box,
                         false);
  auto* title = homeLabel(item.title, QorType::bodyStyle(QorColors::textPrimary(), 700), box);
  title->setObjectName(QStringLiteral("news-row-title"));
  // Without a body no label is made, and the row holds just the tag line and the title.
  QLabel* body = nullptr;
  if (!item.body.isEmpty()) {
    body = homeLabel(item.body, QorType::bodyStyle(QorColors::textSecondary()), box);
    body->setObjectName(QStringLiteral("news-row-body"));
  }
  Column{padding(QorSpace::s12), gap(QorSpace::s8), Row{gap(QorSpace::s8), tagFor(item.category, box), grow(time, 1)},
         title, when(body != nullptr, Item(body))}
      .into(box);
  return box;
}

}  // namespace qor
