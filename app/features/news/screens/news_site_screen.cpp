/*
 * Shows the latest news as a scrolling list of cards and keeps the state those cards are drawn
 * from. A load runs as a coroutine, stores its answer or its error in the members and then calls
 * rebuild, which replaces the whole content with one of four views. Opening an article goes
 * another way: the card calls back, toggle records the key and tells the matching card, and
 * nothing is rebuilt. Coroutines and callbacks hold the screen through a QPointer, because it can
 * be destroyed while an answer is under way.
 */
#include "app/features/news/screens/news_site_screen.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/kept_scroll_area.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_app_bar.h"
#include "app/core/widgets/qor_empty_state.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/refresh_button.h"
#include "app/features/news/views/news_article_card.h"
#include "lib/base/unhandled.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/ui/layout/layout_builder.h"

#include <QVBoxLayout>

#include <optional>

namespace qor {

namespace {

constexpr char16_t kNewspaper = 0xeb81;
constexpr int kCardGap = 10;

// The pointer is a parameter and so lives in the coroutine's frame; a capturing lambda written as
// a coroutine would lose its captures once the lambda itself is gone.
QCoro::Task<> refreshOf(QPointer<NewsSiteScreen> self) {
  if (!self) co_return;
  co_await self->reload();
}

}  // namespace

NewsSiteScreen::NewsSiteScreen(NewsApi* api, QWidget* parent)
    : QWidget(parent), api_(api ? api : &SupabaseNewsApi::instance()) {
  using namespace ui;
  setObjectName(QStringLiteral("news-site-screen"));
  auto* title = new QorTextLine(QStringLiteral("News"));
  title->setTextFont(QorType::titleStyle().font);
  title->setColor(&QorColors::textPrimary);
  title->setObjectName(QStringLiteral("news-app-bar-title"));
  title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  QPointer<NewsSiteScreen> self(this);
  QorRefreshButton* refresh = addRefreshAction(
      this, QorRefreshButton::AsyncRefresh([self]() { return refreshOf(self); }), QStringLiteral("news-refresh"));
  scroll_ = new QorKeptScrollArea;
  scroll_->setObjectName(QStringLiteral("news-scroll"));
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Column{new QorAppBar(Row{gap(QorSpace::s8), align(grow(title), Qt::AlignVCenter), refresh}.widget()),
         grow(scroll_)}
      .into(this);
  // loading_ starts out true, so this first rebuild shows the spinner and load can be called
  // directly, without reload. scroll_ must exist by now, as rebuild fills it.
  rebuild();
  startDetached(load(self));
}

// Without an id the key is the index as text, "0" for the first item.
QString NewsSiteScreen::keyOf(const NewsItem& item, qsizetype position) {
  return item.id ? *item.id : QString::number(position);
}

QCoro::Task<> NewsSiteScreen::reload() {
  loading_ = true;
  rebuild();
  const QPointer<NewsSiteScreen> self(this);
  co_await load(self);
}

QCoro::Task<> NewsSiteScreen::load(QPointer<NewsSiteScreen> self) {
  if (!self) co_return;
  // Only the newest load applies: a Retry during a slow first load must not
  // be overwritten by the older answer.
  const int generation = ++self->generation_;
  NewsApi* api = self->api_;
  const std::optional<int> limit = kLimit;
  try {
    // The screen may be gone or a newer load started when this resumes. If the first load holds 1
    // and Retry raised generation_ to 2, the first returns here and leaves items_, error_ and
    // loading_ to the second.
    QList<NewsItem> items = co_await api->latest(limit);
    if (!self || generation != self->generation_) co_return;
    self->items_ = std::move(items);
    self->error_ = nullptr;
  } catch (...) {
    if (!self || generation != self->generation_) co_return;
    // items_ is left as it was, which is how rebuild can go on showing the earlier list after a
    // failed reload.
    self->error_ = std::current_exception();
    log(u"NewsSite", QStringLiteral("load failed: ") + errorText(self->error_));
  }
  self->loading_ = false;
  self->rebuild();
}

// The order of the tests is the rule: loading hides everything else, an error shows only with no
// items to keep, and the empty view is left for a load that succeeded with nothing.
void NewsSiteScreen::rebuild() {
  using namespace ui;
  cards_.clear();
  QWidget* content = nullptr;
  if (loading_) {
    auto* spinner = new QorSpinner(32, QorColors::primary());
    spinner->setObjectName(QStringLiteral("news-loading"));
    content = Column{Stretch{}, align(spinner, Qt::AlignHCenter), Stretch{}}.widget();
  } else if (error_ && items_.isEmpty()) {
    QPointer<NewsSiteScreen> self(this);
    auto* state = new QorEmptyState({.icon = materialicon::cloudOff,
                                     .message = loadErrorText(error_, QStringLiteral("Could not load the news.")),
                                     .messageKey = QStringLiteral("news-error-text"),
                                     .onRetry = [self] { if (self) startDetached(self->reload()); },
                                     .retryKey = QStringLiteral("news-error-retry")});
    state->setObjectName(QStringLiteral("news-error"));
    content = state;
  } else if (!items_.isEmpty()) {
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, QorSpace::s16, 0, QorSpace::s32);
    column->setSpacing(kCardGap);
    for (qsizetype i = 0; i < items_.size(); ++i) column->addWidget(articleCard(items_.at(i), i));
    column->addStretch(1);
    list->setObjectName(QStringLiteral("news-list"));
    content = list;
  } else {
    content = emptyState();
  }
  scroll_->replaceContent(new QorPage(content, QorPage::kDefaultMaxWidth));
}

QWidget* NewsSiteScreen::articleCard(const NewsItem& item, qsizetype position) {
  const QString key = keyOf(item, position);
  QPointer<NewsSiteScreen> self(this);
  auto* card = new NewsArticleCard(item, key, opened_.contains(key), [self, key] {
    if (self) self->toggle(key);
  });
  card->setProperty("qorNewsKey", key);
  cards_.append(card);
  return card;
}

// opened_ is changed first because it outlives the cards: the next rebuild reads it to create each
// card open or closed.
void NewsSiteScreen::toggle(const QString& key) {
  const bool open = !opened_.contains(key);
  if (open)
    opened_.insert(key);
  else
    opened_.remove(key);
  for (const QPointer<NewsArticleCard>& card : std::as_const(cards_))
    if (card && card->property("qorNewsKey").toString() == key) card->setOpened(open);
}

QWidget* NewsSiteScreen::emptyState() {
  auto* state = new QorEmptyState(
      {.icon = kNewspaper,
       .title = QStringLiteral("League News"),
       .message = QStringLiteral(
           "League news, transfer rumours, race previews, and post-race analysis will appear here."),
       .messageKey = QStringLiteral("news-empty-text")});
  state->setObjectName(QStringLiteral("news-empty"));
  return state;
}

}  // namespace qor
