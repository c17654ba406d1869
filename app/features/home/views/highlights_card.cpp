/*
 * Fetches highlights and shows them as a card with scope chips, a grid of rows and, for longer
 * lists, a fold button. Loads start at construction, on returning to a stale page or app, when
 * Discord's availability changes, when a page pushed on top closes, and after a snooze. Each load
 * takes a new generation number and drops its answer if a later one has begun. The view depends on
 * items_, scope_ and expanded_; whoever changes one of them must call rebuild(), which makes the
 * content afresh. Row clicks come back to act(), snooze() and report().
 */
#include "app/features/home/views/highlights_card.h"

#include "app/core/discord/discord_availability.h"
#include "app/core/moderation/report_route.h"
#include "app/core/navigation/deep_links.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "app/core/widgets/outside_link.h"
#include "app/core/widgets/page_revisit.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/home/services/highlights_api.h"
#include "app/features/home/views/highlight_chip.h"
#include "app/features/home/views/highlight_row.h"
#include "app/features/home/views/home_card.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/app_lifecycle.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/url_launcher.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kBolt = 0xea0b;
// Has to agree with the number of rows highlightsFor() returns while folded. Otherwise the button
// would appear with nothing more to show, or be absent while rows are hidden.
constexpr int kFolded = 8;

// Wraps the direct result of launchUrl() in a task so that it fits OpenLink; nothing is awaited.
QCoro::Task<bool> launchOutside(QUrl url) {
  co_return launchUrl(url);
}

// A route from the backend that the app may open, or none.
std::optional<QString> openableRoute(const std::optional<QString>& route) {
  if (!route) return std::nullopt;
  const QString allowed = allowedRoute(route);
  // An answer of "/" is read as a refusal unless "/" was what the backend asked for. A route "/x"
  // answered with "/" thus gives none, instead of sending the user to the root.
  if (allowed == QStringLiteral("/") && *route != QStringLiteral("/")) return std::nullopt;
  return allowed;
}

}  // namespace

HighlightsCard::HighlightsCard(Options options, QWidget* parent) : QWidget(parent), options_(std::move(options)) {
  setObjectName(QStringLiteral("home-highlights"));
  if (!options_.source) options_.source = &SupabaseHomeHighlights::instance();
  if (!options_.openLink) options_.openLink = launchOutside;
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  revisit_ = new PageRevisit(
      this, [this] { revisited(); }, [this] { generationWhenHidden_ = generation_; });
  connect(&AppLifecycle::instance(), &AppLifecycle::stateChanged, this, [this](AppLifecycleState state) {
    if (state == AppLifecycleState::resumed && revisit_->pageVisible() && revisit_->pageNeedsReload(options_.stale))
      startDetached(load());
  });
  // The number of grid columns depends on the window class, so a change of class needs a new grid.
  followWindowClass(this, [this] {
    if (!items_.isEmpty()) rebuild();
  });
  connect(&DiscordAvailability::instance().live(), &Notifier::changed, this, [this] { startDetached(load()); });
  // With no items yet, this hides the card until a load brings some.
  rebuild();
  startDetached(load());
}

HighlightsCard::~HighlightsCard() = default;

QCoro::Task<> HighlightsCard::load() {
  // Marked when the load starts, not when it succeeds, so a failed load also counts towards the
  // stale time.
  revisit_->markPageLoaded();
  const int mine = ++generation_;
  QPointer<HighlightsCard> self(this);
  QList<HomeHighlight> answer;
  try {
    answer = co_await options_.source->fetch();
  } catch (...) {
    // The source logged it; the card keeps what it shows.
    co_return;
  }
  // The card may be gone after the await, so self is tested before anything is read through it. If
  // loads 3 and 4 are both running, load 3 finds generation_ at 4 and drops its answer, whichever
  // returns first.
  if (!self || mine != self->generation_) co_return;
  // Discord's posts take no place until Discord is available.
  if (!DiscordAvailability::instance().live().value())
    answer.removeIf([](const HomeHighlight& h) { return h.fromDiscord; });
  self->items_ = std::move(answer);
  // A scope without items has no chip either, so the choice falls back to All rather than leaving
  // an empty list with nothing selected.
  if (self->scope_ && highlightsTotal(self->items_, self->scope_) == 0) self->scope_.reset();
  self->rebuild();
}

void HighlightsCard::revisited() {
  // A load begun since the generation was noted already brings newer data. With 4 noted and
  // generation_ now at 5, no second load starts.
  const bool loadedWhileHidden = generation_ != generationWhenHidden_;
  if (revisit_->pageNeedsReload(options_.stale) && !loadedWhileHidden) startDetached(load());
}

void HighlightsCard::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  followRouter();
}

void HighlightsCard::followRouter() {
  // A show without a router in reach leaves the flag unset, so the next show tries again. Once
  // connected, the flag prevents a second connection, which would handle each change twice.
  if (followingRouter_) return;
  routing::Router* router = routing::Router::of(this);
  if (!router) return;
  followingRouter_ = true;
  connect(router, &routing::Router::locationChanged, this, [this](const QString& l) { locationChanged(l); });
  // The signal tells only of later changes, so the present location is fed in by hand; this also
  // sets pagePath_.
  locationChanged(router->currentLocation());
}

void HighlightsCard::locationChanged(const QString& location) {
  // Only the path is compared, so a change in the query alone does not count as leaving the page.
  const QString path = location.section(QLatin1Char('?'), 0, 0);
  if (path.isEmpty()) return;
  if (!pagePath_) pagePath_ = path;  // the card's page is where it was first shown
  const bool current = path == *pagePath_;
  routing::Router* router = routing::Router::of(this);
  // A page pushed over the home (not a switch to another section) covers it;
  // when that page closes, what was done there may have changed the list.
  if (!current && routeCurrent_ == true && router && router->canPop()) coveredByPush_ = true;
  if (current && coveredByPush_) {
    coveredByPush_ = false;
    startDetached(load());
  }
  // Written last, because the test for a pushed page needs the state before this change. Leaving
  // by a push sets coveredByPush_, further pages leave it set, and the return clears it and loads
  // once.
  routeCurrent_ = current;
}

void HighlightsCard::rebuild() {
  if (content_) {
    layout_->removeWidget(content_);
    content_->hide();  // gone from the screen now, deleted once the event loop turns
    // Deletion must wait because rebuild() can be running inside a click signal of a chip or
    // button that belongs to this content.
    content_->deleteLater();
    content_ = nullptr;
  }
  if (items_.isEmpty()) {
    setVisible(false);
    return;
  }
  content_ = buildCard();
  layout_->addWidget(content_);
  setVisible(true);
}

QWidget* HighlightsCard::buildCard() {
  using namespace ui;
  auto* column = new QWidget;
  auto* header = new QWidget(column);
  Row{gap(QorSpace::s8), new QorIconGlyph(kBolt, 18, QorColors::textSecondary(), header),
      grow(homeLabel(QStringLiteral("Highlights"), QorType::bodyStyle(QorColors::textSecondary(), 700), header, false),
           1)}
      .into(header);

  auto* chips = new QWidget(column);
  chips->setObjectName(QStringLiteral("home-highlights-chips"));
  std::vector<Item> chipItems;
  auto addChip = [&](std::optional<HighlightScope> scope, const QString& label) {
    // Two empty optionals compare equal, so the All chip is selected when no scope is chosen.
    auto* chip = new HighlightChip(label, scope_ == scope, chips);
    chip->setObjectName(QStringLiteral("highlights-chip-") + (scope ? highlightScopeName(*scope) : QStringLiteral("all")));
    connect(chip, &HighlightChip::clicked, this, [this, scope] { choose(scope); });
    chipItems.emplace_back(chip);
  };
  addChip(std::nullopt, QStringLiteral("All"));
  for (HighlightScope s : highlightScopesPresent(items_)) addChip(s, highlightScopeLabel(s));
  Wrap{gap(QorSpace::s8), Item(std::move(chipItems))}.into(chips);

  auto* rows = new QWidget(column);
  rows->setObjectName(QStringLiteral("home-highlights-rows"));
  auto* grid = new QGridLayout(rows);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(QorSpace::s16);
  grid->setVerticalSpacing(0);
  const int columns = isCompact(this) ? 1 : 2;
  for (int c = 0; c < columns; ++c) grid->setColumnStretch(c, 1);
  const QList<HomeHighlight> shown = highlightsFor(items_, scope_, expanded_);
  QPointer<HighlightsCard> self(this);
  for (int i = 0; i < shown.size(); ++i) {
    const HomeHighlight& h = shown[i];
    // Left empty for an urgent highlight, which makes the row offer no snooze entry.
    HighlightRow::Callback onSnooze;
    if (h.tier != HighlightTier::urgent) {
      onSnooze = [self](const HomeHighlight& item) {
        if (self) startDetached(self->snooze(item));
      };
    }
    auto* row = new HighlightRow(
        h,
        [self](const HomeHighlight& item) {
          if (self) self->act(item);
        },
        std::move(onSnooze),
        [self](const HomeHighlight& item) {
          if (self) self->report(item);
        },
        rows);
    // Fills the grid row by row: with two columns, i = 3 goes to row 1, column 1.
    grid->addWidget(row, i / columns, i % columns, Qt::AlignTop);
  }

  QPushButton* showAll = nullptr;
  // Counts the whole scope and not the rows shown, so the button remains after unfolding and can
  // fold the list again. A total of 8 gives no button, 9 gives "Show all (9)".
  const int total = highlightsTotal(items_, scope_);
  if (total > kFolded) {
    showAll = new QPushButton(expanded_ ? QStringLiteral("Show fewer")
                                        : QStringLiteral("Show all (") + QString::number(total) + QLatin1Char(')'),
                              column);
    showAll->setObjectName(QStringLiteral("home-highlights-show-all"));
    qorSetButtonKind(showAll, QorButtonKind::text);
    showAll->setMinimumHeight(QorSize::tapTarget);
    connect(showAll, &QPushButton::clicked, this, [this] {
      expanded_ = !expanded_;
      rebuild();
    });
  }
  Column{gap(QorSpace::s12), header, chips, rows,
         when(showAll != nullptr, align(showAll, Qt::AlignLeft))}
      .into(column);
  return new HomeCard(column, QorSpace::s16);
}

void HighlightsCard::choose(std::optional<HighlightScope> scope) {
  scope_ = scope;
  expanded_ = false;
  rebuild();
}

void HighlightsCard::act(const HomeHighlight& h) {
  // The Discord link takes precedence; the route is looked at only when there is none.
  if (h.discordLink) {
    QPointer<HighlightsCard> self(this);
    // The lambda captures nothing on purpose. A coroutine keeps its parameters in its own frame,
    // whereas captures stay in the lambda object, which is gone once act() returns.
    auto open = [](QPointer<HighlightsCard> card, OpenLink opener, QUrl link) -> QCoro::Task<> {
      const bool opened = co_await opener(link);
      if (!opened && card) showOutsideLinkFailure(card, link, QStringLiteral("the Discord channel"));
    };
    startDetached(open(self, options_.openLink, *h.discordLink));
    return;
  }
  const std::optional<QString> route = openableRoute(h.route);
  if (!route) {
    showSnackBar(this, QStringLiteral("Nothing to open for this highlight."));
    return;
  }
  routing::Router* router = routing::Router::of(this);
  if (!router) return;
  // Tells the depth of the path: "/team" leaves "team" and replaces the location with go(), while
  // "/team/42" leaves "team/42" and is pushed on top of this page.
  const QString rest = route->section(QLatin1Char('?'), 0, 0).mid(1);
  if (rest.contains(QLatin1Char('/'))) {
    startDetached(router->push(*route));
  } else {
    router->go(*route);
  }
}

// Takes the highlight by value, because the row that owns the original may be deleted while the
// request runs.
QCoro::Task<> HighlightsCard::snooze(HomeHighlight h) {
  // A second tap while the first snooze runs does nothing.
  if (snoozing_.contains(h.itemKey)) co_return;
  snoozing_.insert(h.itemKey);
  QPointer<HighlightsCard> self(this);
  HomeHighlightsApi* source = options_.source;
  const bool done = co_await source->snooze(h.itemKey);
  if (!self) co_return;
  // Released before the result is examined, so that a failed snooze can be tried again.
  self->snoozing_.remove(h.itemKey);
  if (!done) {
    showSnackBar(self, QStringLiteral("Snooze failed — try again later"));
    co_return;
  }
  // Takes the row away at once instead of waiting for the load below; if that load fails, the row
  // stays away.
  self->items_.removeIf([&](const HomeHighlight& item) { return item.itemKey == h.itemKey; });
  self->rebuild();
  co_await self->load();
}

void HighlightsCard::report(const HomeHighlight& h) {
  routing::Router* router = routing::Router::of(this);
  if (!router) return;
  startDetached(router->push(reportRoute(h.itemKey, ReportKind::discordPost)));
}

}  // namespace qor
