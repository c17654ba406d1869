/*
 * Loads the Today items and shows one of four states: a spinner, an error with Retry, an empty
 * note, or the items grouped by tier. Every refresh goes through load, which takes a ticket,
 * fetches, updates the shared state and then calls rebuild to draw from it. Opening an item or
 * snoozing it ends in another load, so the list reflects a new fetch and is not edited in place.
 * Coroutines that wait check a QPointer to the tab before they touch it again.
 */
#include "app/features/my_team/views/today_tab.h"

#include "app/core/navigation/deep_links.h"
#include "app/core/theme/material_icon.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/kept_scroll_area.h"
#include "app/core/widgets/qor_dot.h"
#include "app/core/widgets/qor_empty_state.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_state_view.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/economy/economy_api.h"
#include "app/features/roster/roster_api.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/app_lifecycle.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

namespace {

// Counted from the last successful load, since only that sets loadedAt_.
constexpr auto kResumeQuiet = std::chrono::seconds(30);
constexpr char16_t kMoreHorizIcon = 0xe5d3;  // more_horiz
constexpr char16_t kTaskAltIcon = 0xe2e6;    // task_alt
constexpr char16_t kErrorIcon = 0xe000;      // error
constexpr char16_t kRefreshIcon = 0xe5d5;    // refresh
// How far below the top the failure and the empty state stand.
constexpr int kErrorTop = 80;
constexpr int kEmptyTop = 56;

// Awareness leaves the switch and shares the final return, which also covers a value outside the
// enum. The text is both the visible heading and part of the section's object name, as in
// "today-section-URGENT".
QString tierHeading(TodayTier tier) {
  switch (tier) {
    case TodayTier::urgent: return QStringLiteral("URGENT");
    case TodayTier::actionable: return QStringLiteral("ACTIONABLE");
    case TodayTier::awareness: break;
  }
  return QStringLiteral("AWARENESS");
}

QColor tierColor(TodayTier tier) {
  switch (tier) {
    case TodayTier::urgent: return QorColors::error();
    case TodayTier::actionable: return QorColors::jerseyYellow();
    case TodayTier::awareness: break;
  }
  return QorColors::accent();
}

}  // namespace

QString snoozeChoiceText(SnoozeChoice choice) {
  switch (choice) {
    case SnoozeChoice::day: return QStringLiteral("Snooze 24h");
    case SnoozeChoice::week: return QStringLiteral("Snooze 7d");
    case SnoozeChoice::forever: break;
  }
  return QStringLiteral("Don't show again");
}

// A week is 7 × 24 = 168 hours. No value stands for a snooze without an end, so callers must not
// read it as a failure.
std::optional<std::chrono::hours> snoozeChoiceLength(SnoozeChoice choice) {
  switch (choice) {
    case SnoozeChoice::day: return std::chrono::hours(24);
    case SnoozeChoice::week: return std::chrono::hours(168);
    case SnoozeChoice::forever: break;
  }
  return std::nullopt;
}

TodayTab::TodayTab(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("today-tab"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  AppLifecycle::instance().observe(this, [this](AppLifecycleState state) {
    if (state != AppLifecycleState::resumed) return;
    // A load 29 s old (29000 ms, under 30000) is left alone, one of 30 s is renewed. If nothing
    // has loaded yet, loadedAt_ is empty and each resume tries again.
    if (loadedAt_ && loadedAt_->msecsTo(clock().nowDateTime()) < qint64(kResumeQuiet.count()) * 1000) return;
    startDetached(reload());
  });
  // loading_ starts out true, so this first call draws the spinner.
  rebuild();
  startDetached(reload());
}

QCoro::Task<> TodayTab::reload() {
  co_await load(QPointer<TodayTab>(this));
}

QCoro::Task<> TodayTab::load(QPointer<TodayTab> self) {
  if (!self) co_return;
  // With items on screen the load runs silently and leaves them in place. After an error or an
  // empty answer there is nothing to keep, so the spinner shows again.
  const bool silent = !self->loading_ && !self->error_ && !self->items_.isEmpty();
  // Taken before the fetch, so tickets follow the order in which loads start, not the order in
  // which answers arrive. A load that starts while the spinner is up sees loading_ as true and is
  // not silent, so it clears the spinner itself when the older one is dropped.
  const LoadTicket ticket = self->loads_.take();
  if (!silent) {
    self->loading_ = true;
    self->error_ = nullptr;
    self->rebuild();
  }
  // settle hands a thrown error back as a value, so success and failure both pass the newest-load
  // check below.
  Settled<QList<TodayItem>> items = co_await settle(TodayService::fetch());
  // Only the newest load applies: an older answer or failure is dropped.
  if (!self || !ticket.isNewest()) co_return;
  if (items.failure) {
    // The old items and their loadedAt_ stay as they were, so a failed refresh costs the reader
    // nothing and does not count as recent on the next resume.
    if (silent) {
      showSnackBar(self, QStringLiteral("Could not refresh Today. Press Refresh to try again."));
      co_return;
    }
    self->error_ = items.failure;
    self->loading_ = false;
  } else {
    self->items_ = std::move(*items.value);
    self->loading_ = false;
    self->error_ = nullptr;
    self->loadedAt_ = clock().nowDateTime();
  }
  self->rebuild();
}

// Takes the item by value because a load may replace items_ and the card while the pushed page is
// open. The reload starts once the push has completed, to pick up what the user did there.
QCoro::Task<> TodayTab::onTap(TodayItem item) {
  QPointer<TodayTab> self(this);
  routing::Router* router = routing::Router::of(this);
  if (!router) co_return;
  // The backend names the route: it opens only what a link may open.
  co_await router->push(allowedRoute(item.ctaRoute));
  if (self) co_await self->reload();
}

// Only a stored snooze reloads; a refused one leaves the list as it is and says so.
QCoro::Task<> TodayTab::onSnooze(TodayItem item, SnoozeChoice choice) {
  QPointer<TodayTab> self(this);
  const bool stored = co_await TodayService::snooze(item.itemKey, snoozeChoiceLength(choice));
  if (!self) co_return;
  if (stored) {
    co_await self->reload();
  } else {
    showSnackBar(self, QStringLiteral("Snooze failed \u2014 try again later"));
  }
}

QCoro::Task<> TodayTab::chooseSnooze(QPointer<TodayTab> self, TodayItem item, QWidget* anchor) {
  QList<PopoverMenuEntry> entries;
  // The menu answers with an index into this list, so the entries must be built from it in the
  // same order: index 1 is the week, passed on as 168 hours.
  const QList<SnoozeChoice> choices{SnoozeChoice::day, SnoozeChoice::week, SnoozeChoice::forever};
  for (int i = 0; i < choices.size(); ++i)
    entries.append({QStringLiteral("today-snooze-%1-%2").arg(item.itemKey).arg(i), snoozeChoiceText(choices[i])});
  const auto chosen = co_await showPopoverMenu(anchor, QStringLiteral("today-snooze-menu"), entries);
  if (!self || !chosen) co_return;
  co_await self->onSnooze(item, choices[*chosen]);
}

// Builds the card and returns the tap target that wraps it. The callbacks copy the item, since the
// next load overwrites the list that the reference points into.
QWidget* TodayTab::itemCard(const TodayItem& item) {
  using namespace ui;
  auto* card = new EconomyCard;
  card->setObjectName(QStringLiteral("today-item-") + item.itemKey);
  auto* cta = economyButton(item.ctaLabel, QStringLiteral("today-cta-") + item.itemKey, QorButtonKind::text);
  cta->setMinimumHeight(QorSize::tapTarget);
  connect(cta, &QPushButton::clicked, this, [this, item] { startDetached(onTap(item)); });
  QPushButton* snooze = nullptr;
  // Urgent items get no snooze button, and the null pointer then keeps it out of the row below.
  if (item.tier != TodayTier::urgent) {
    snooze = economyButton(QString(), QStringLiteral("today-snooze-") + item.itemKey, QorButtonKind::text);
    setMaterialButtonIcon(snooze, kMoreHorizIcon, 20, QorColors::textSecondary());
    snooze->setToolTip(QStringLiteral("Snooze"));
    snooze->setAccessibleName(QStringLiteral("Snooze"));
    snooze->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
    connect(snooze, &QPushButton::clicked, this, [this, item, snooze] {
      startDetached(chooseSnooze(QPointer<TodayTab>(this), item, snooze));
    });
  }
  auto* title = economyLine(item.title, QorType::font(15, 700), &QorColors::textPrimary,
                            QStringLiteral("today-title-") + item.itemKey);
  QorTextLine* subtitle = nullptr;
  if (item.subtitle)
    subtitle = economyLine(*item.subtitle, QorType::font(12), &QorColors::textMuted,
                           QStringLiteral("today-subtitle-") + item.itemKey);
  Row{padding(QorSpace::s12, QorSpace::s8), gap(QorSpace::s12), new QorDot(tierColor(item.tier), 8),
      grow(Column{gap(QorSpace::s2), title, when(subtitle != nullptr, Item(subtitle))}), cta,
      when(snooze != nullptr, Item(snooze))}
      .into(card);
  // The whole card opens the item, as its button does.
  auto* open = new TapTarget(
      card, [this, item] { startDetached(onTap(item)); }, {}, item.title);
  open->setObjectName(QStringLiteral("today-open-") + item.itemKey);
  open->setFillsChild(true);
  return open;
}

// Draws the current state from scratch; the order of the tests matters, as loading wins over an
// error and an error over the items. Callers set loading_, error_ and items_ first.
void TodayTab::rebuild() {
  using namespace ui;
  if (content_) {
    content_->hide();
    // Deletion is put off because the call can come from a click on Retry inside this very view,
    // whose handler is then still running.
    content_->deleteLater();
    content_ = nullptr;
  }
  QPointer<TodayTab> self(this);
  auto retry = [self] {
    if (self) startDetached(self->reload());
  };
  if (loading_) {
    auto* spinner = new QorSpinner(32);
    content_ = Column{Stretch{}, align(spinner, Qt::AlignHCenter), Stretch{}}.widget();
    content_->setObjectName(QStringLiteral("today-loading"));
  } else if (error_) {
    QorStateView::Content c;
    c.icon = QChar(kErrorIcon);
    c.iconColor = QorColors::error();
    c.title = QStringLiteral("Could not load Today.");
    c.message = QStringLiteral("Check your connection, then retry.");
    c.actionLabel = QStringLiteral("Retry");
    c.actionKey = QStringLiteral("today-retry");
    c.actionIcon = kRefreshIcon;
    c.action = retry;
    auto* view = new QorStateView(c);
    view->setObjectName(QStringLiteral("today-error-view"));
    content_ = Column{Space{kErrorTop}, view, Stretch{}}.widget();
    content_->setObjectName(QStringLiteral("today-error"));
  } else if (items_.isEmpty()) {
    auto* empty = new QorEmptyState({.icon = kTaskAltIcon,
                                     .title = QStringLiteral("All caught up."),
                                     .message = QStringLiteral("No decisions pending. New ones show up here as they "
                                                               "come in."),
                                     .messageKey = QStringLiteral("today-empty-text")});
    content_ = Column{Space{kEmptyTop}, empty, Stretch{}}.widget();
    content_->setObjectName(QStringLiteral("today-empty"));
  } else {
    std::vector<Item> sections;
    QFont heading = QorType::font(11, 800);
    heading.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    // This fixes the order of the sections, while items within a tier keep the order in which they
    // were fetched. Two urgent items give the heading "URGENT · 2", and a tier without items gets
    // no heading.
    for (TodayTier tier : {TodayTier::urgent, TodayTier::actionable, TodayTier::awareness}) {
      QList<TodayItem> ofTier;
      for (const TodayItem& item : items_)
        if (item.tier == tier) ofTier.append(item);
      if (ofTier.isEmpty()) continue;
      sections.push_back(Item(economyLine(tierHeading(tier) + QStringLiteral(" \u00b7 %1").arg(ofTier.size()), heading,
                                          &QorColors::textMuted, QStringLiteral("today-section-") + tierHeading(tier))));
      for (const TodayItem& item : ofTier) sections.push_back(Item(itemCard(item)));
      sections.push_back(Item(Space{QorSpace::s8}));
    }
    auto* inner = new QWidget;
    Column{padding(QorSpace::s16), gap(QorSpace::s8), Item(std::move(sections)), Stretch{}}.into(inner);
    if (!list_) {
      // One scroll area for the tab's life: a reload keeps the reader's place.
      list_ = new QorKeptScrollArea(this);
      list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      list_->setObjectName(QStringLiteral("today-list"));
      layout_->addWidget(list_);
    }
    list_->replaceContent(inner);
    // The list may have been hidden by an earlier state view. The return matters because content_
    // is null in this branch and the lines below use it.
    list_->show();
    return;
  }
  // Hidden, not deleted, so the same scroll area comes back when there are items again.
  if (list_) list_->hide();
  layout_->addWidget(content_);
  content_->show();
}

}  // namespace qor
