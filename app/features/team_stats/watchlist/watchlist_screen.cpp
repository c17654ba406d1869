/*
 * Shows a team's watched riders as a column of cards and lets the user open or unwatch each one. A
 * load runs through fetch, which hands back a function that stores the list; showContent then
 * builds the cards, or the empty view, from entries_. Unwatching goes from a card's callback to
 * runUnwatch, which edits entries_ after the backend has answered and builds the content again.
 * Work that waits holds the screen through a QPointer and tests it before touching members, since
 * the screen may be destroyed meanwhile.
 */
#include "app/features/team_stats/watchlist/watchlist_screen.h"

#include "app/core/errors/error_texts.h"
#include "app/core/feedback/qor_elided_text.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/permission_errors.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_app_bar.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_chip.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/refresh_button.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/team_stats/views/ta_text.h"
#include "app/features/team_stats/watchlist/watch_texts.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kBack = 0xe5c4;            // arrow_back
constexpr char16_t kBookmarkRemove = 0xe59a;  // bookmark_remove
constexpr char16_t kBookmarkBorder = 0xe867;  // bookmark_border
constexpr char16_t kErrorIcon = 0xe000;       // error
constexpr char16_t kRefreshIcon = 0xe5d5;     // refresh

QString loadFailedText() {
  return QStringLiteral("Couldn't load your watchlist. Check your connection and try again.");
}

// Shared by the empty and the error view. The stretches above and below hold the block in the
// middle of the height, and the title and the buttons take no space when they are empty. The key
// names the block, and with "-title" and "-text" added it names the two labels.
QWidget* centredBlock(const QString& key, char16_t icon, const QColor& color, const QString& title,
                      const QString& text, std::vector<ui::Item> actions) {
  using namespace ui;
  std::vector<Item> column{Stretch{}, align(new QorIconGlyph(icon, 40, color), Qt::AlignHCenter), Space{10}};
  if (!title.isEmpty()) {
    QorTextStyle titleStyle = QorType::bodyStyle(QorColors::textPrimary(), 700);
    titleStyle.font = QorType::font(17, 700);
    auto* heading = qorPlainLabel(title, titleStyle, key + QStringLiteral("-title"));
    heading->setAlignment(Qt::AlignHCenter);
    heading->setWordWrap(true);
    column.push_back(heading);
    column.push_back(Space{4});
  }
  auto* body = qorPlainLabel(text, QorType::bodyStyle(QorColors::textSecondary()), key + QStringLiteral("-text"));
  body->setAlignment(Qt::AlignHCenter);
  body->setWordWrap(true);
  column.push_back(body);
  if (!actions.empty()) {
    column.push_back(Space{16});
    // The buttons sit between two stretches, like the block itself in its column.
    actions.insert(actions.begin(), Stretch{});
    actions.push_back(Stretch{});
    column.push_back(Wrap{gap(QorSpace::s12, QorSpace::s8), std::move(actions)});
  }
  column.push_back(Stretch{});
  QWidget* out = Column{padding(QorSpace::s24), std::move(column)}.widget();
  out->setObjectName(key);
  return out;
}

}  // namespace

// The base card starts with a blank widget as its content; the layout is put into it at the end of
// this constructor, once all the parts exist.
WatchEntryCard::WatchEntryCard(const WatchEntry& entry, std::function<void()> onUnwatch, QWidget* parent)
    : TaCard(new QWidget, false, QMargins(16, 12, 8, 14), QStringLiteral("watch-row-") + entry.riderId, parent),
      entry_(entry) {
  using namespace ui;
  const QString location = watchEntryRoute(entry_);
  route_ = location;
  if (!route_.isEmpty()) setCursor(Qt::PointingHandCursor);

  QorTextStyle nameStyle = QorType::bodyStyle(QorColors::textPrimary(), 700);
  auto* name = new QorElidedText(entry_.displayName, nameStyle, 1);
  name->setObjectName(QStringLiteral("watch-name-") + entry_.riderId);
  // With the Ignored policy the name's own length has no say in the layout: a long name is cut to
  // the room that is left instead of widening the card or pushing the Unwatch button out.
  name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  TapTarget* unwatch = TapTarget::icon(kBookmarkRemove, std::move(onUnwatch), QStringLiteral("Unwatch"),
                                       QorColors::textSecondary(), QStringLiteral("unwatch-") + entry_.riderId);

  std::vector<Item> chips;
  for (const WatchChip& c : watchChips(entry_)) {
    // The colour function is called here, so the chip receives the colour the palette has while
    // the card is being built.
    auto* chip = new QorTagChip(c.label, c.color(), QString());
    chip->setObjectName(QStringLiteral("watch-chip-") + c.key + u'-' + entry_.riderId);
    if (!c.tooltip.isEmpty()) setPlainToolTip(chip, c.tooltip);
    chips.push_back(chip);
  }
  // Stays null when the note is missing or empty, and an empty Item then stands in for it in the
  // column.
  QWidget* note = nullptr;
  if (entry_.note && !entry_.note->isEmpty()) {
    QFont italic = QorType::bodyStyle().font;
    italic.setItalic(true);
    note = qorParagraph(QStringLiteral("\u201c") + *entry_.note + QStringLiteral("\u201d"), italic,
                        &QorColors::textSecondary, QStringLiteral("watch-note-") + entry_.riderId);
  }
  Column{gap(QorSpace::s8), Row{gap(QorSpace::s8), grow(name), align(unwatch, Qt::AlignTop)},
         Wrap{gap(QorSpace::s6, QorSpace::s6), std::move(chips)}, note ? Item(note) : Item()}
      .into(content());
}

// The push is a task that nobody here waits for, so it is started detached. Outside a router the
// tap does nothing.
void WatchEntryCard::open() {
  if (route_.isEmpty()) return;
  if (routing::Router* router = routing::Router::of(this)) startDetached(router->push(route_));
}

void WatchEntryCard::mousePressEvent(QMouseEvent* event) {
  // Taken, so that the release comes here and opens the rider.
  if (event->button() == Qt::LeftButton && !route_.isEmpty())
    event->accept();
  else
    TaCard::mousePressEvent(event);
}

void WatchEntryCard::mouseReleaseEvent(QMouseEvent* event) {
  TaCard::mouseReleaseEvent(event);
  // Only a release inside the card counts, so pressing, dragging off and letting go cancels the
  // tap. The position and rect() are both in the card's own coordinates.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) open();
}

WatchlistScreen::WatchlistScreen(QString teamId, QWidget* parent)
    : QorScreen(parent), teamId_(std::move(teamId)) {
  using namespace ui;
  setObjectName(QStringLiteral("watchlist-screen"));
  QPushButton* back = qorButton(QString(), QStringLiteral("watchlist-back"), QorButtonKind::text,
                                QorButtonTone::accent, kBack, 22);
  setPlainToolTip(back, QStringLiteral("Back"));
  back->setAccessibleName(QStringLiteral("Back"));
  connect(back, &QPushButton::clicked, this, [this] { leave(); });
  auto* title = qorPlainLabel(QStringLiteral("Watchlist"), QorType::titleStyle(QorColors::textPrimary()),
                              QStringLiteral("watchlist-title"));
  // Lists are not pulled down on the desktop: the header's Refresh.
  QPointer<WatchlistScreen> self(this);
  // The lambda just calls a static coroutine and passes the guard as an argument. Parameters are
  // copied into the coroutine's frame and last as long as it does, whereas a lambda's captures
  // live in the lambda object and could be gone after a suspension.
  QorRefreshButton* refresh = addRefreshAction(
      this, QorRefreshButton::AsyncRefresh([self]() -> QCoro::Task<> { return refreshList(self); }),
      QStringLiteral("watchlist-refresh-btn"));
  auto* bar = new QorAppBar(Row{gap(QorSpace::s8), back, grow(title), refresh}.widget());
  // The cast is unchecked, so this relies on the base class having a QVBoxLayout. Index 0 puts the
  // bar above whatever that layout already holds.
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, bar);
}

QCoro::Task<> WatchlistScreen::refreshList(QPointer<WatchlistScreen> self) {
  // The screen may have gone before the refresh starts; load is a member and needs it alive.
  if (!self) co_return;
  co_await self->load(LoadOptions{.force = true});
}

// Nothing is stored while loading: the entries travel inside the returned function, and entries_
// changes when that function is run. A result that gets dropped therefore leaves the current list
// as it was. If listFor throws, the error passes out through the co_await and there is no function
// to run.
QCoro::Task<QorScreen::Keep> WatchlistScreen::fetch(LoadOptions) {
  QPointer<WatchlistScreen> self(this);
  QList<WatchEntry> loaded = co_await watchlistServiceProvider().listFor(teamId_);
  co_return [self, loaded = std::move(loaded)] {
    if (self) self->entries_ = loaded;
  };
}

// Builds the whole content anew from entries_ on each call, so it serves after a load as well as
// after an unwatch.
void WatchlistScreen::showContent() {
  using namespace ui;
  if (entries_.isEmpty()) {
    setContent(emptyView());
    return;
  }
  std::vector<Item> cards;
  QPointer<WatchlistScreen> self(this);
  for (const WatchEntry& e : entries_) {
    // Copied, because the callback outlives this loop and the entry may have been removed or
    // replaced by the time of the tap.
    const QString id = e.riderId;
    cards.push_back(new WatchEntryCard(e, [self, id] {
      if (self) self->unwatch(id);
    }));
  }
  // Takes up the spare height, so that a short list stays at the top.
  cards.push_back(Stretch{});
  auto* column = Column{padding(0, QorSpace::s16), gap(QorSpace::s12), std::move(cards)}.widget();
  column->setObjectName(QStringLiteral("watchlist-list"));
  setScrolledContent(new QorPage(column, 1200));
}

QWidget* WatchlistScreen::emptyView() {
  std::vector<ui::Item> actions;
  QPushButton* scouting = qorButton(QStringLiteral("Open Scouting"), QStringLiteral("watchlist-open-scouting"),
                                    QorButtonKind::outlined);
  connect(scouting, &QPushButton::clicked, this, [this] { go(QStringLiteral("/scouting"), true); });
  actions.push_back(scouting);
  QPushButton* peloton = qorButton(QStringLiteral("Browse the Peloton"), QStringLiteral("watchlist-open-peloton"),
                                   QorButtonKind::outlined);
  connect(peloton, &QPushButton::clicked, this, [this] { go(QStringLiteral("/peloton"), false); });
  actions.push_back(peloton);
  return new QorPage(centredBlock(QStringLiteral("watchlist-empty"), kBookmarkBorder, QorColors::textMuted(),
                                  QStringLiteral("No riders on your watchlist yet."),
                                  QStringLiteral("Tap Watch on a target in Scouting, or on a rider's profile in the "
                                                 "Peloton, and they show up here with their form, contract and "
                                                 "transfer status."),
                                  std::move(actions)),
                     1200);
}

// The refusal is looked at before the connection: a permission error gets its own text even with
// offline set, and without a button that leads elsewhere than Retry. Other offline failures go to
// the base class's view, and the rest show the general load text.
QWidget* WatchlistScreen::failureView(const std::exception_ptr& error, bool offline, std::function<void()> retry) {
  const bool refused = error && isPermissionDenied(error);
  if (offline && !refused) return QorScreen::failureView(error, offline, std::move(retry));
  QPushButton* again = qorButton(QStringLiteral("Retry"), QStringLiteral("watchlist-retry"), QorButtonKind::outlined,
                                 QorButtonTone::accent, kRefreshIcon, 16);
  // The button is also the context object, so the connection and the retry function it owns end
  // with the button.
  connect(again, &QPushButton::clicked, again, [retry = std::move(retry)] { retry(); });
  return centredBlock(QStringLiteral("watchlist-error"), kErrorIcon, QorColors::error(), QString(),
                      refused ? watchlistRefusalText() : loadFailedText(),
                      {again});
}

// Each call starts its own request. A repeated one for the same rider finds no entry left to
// remove if the first succeeded.
void WatchlistScreen::unwatch(const QString& riderId) {
  startDetached(runUnwatch(QPointer<WatchlistScreen>(this), teamId_, riderId));
}

QCoro::Task<> WatchlistScreen::runUnwatch(QPointer<WatchlistScreen> self, QString teamId, QString riderId) {
  // The page for the message, taken first: the screen may go while it waits.
  QPointer<QWidget> page(self ? self->window() : nullptr);
  // The team id is moved away because it is not needed again, while the rider id is kept for the
  // steps below. A failure comes back in done.failure, so both outcomes continue here.
  const Settled<void> done = co_await settle(watchlistServiceProvider().remove(std::move(teamId), riderId));
  // Everything from here on uses members, so the guard has to be tested again after the wait.
  if (!self) co_return;
  if (done.failure) {
    if (page)
      showSnackBar(page, loadErrorText(done.failure, QStringLiteral("Couldn't unwatch: ") + friendlyErrorText(done.failure)));
  } else {
    // The rider is taken out after the backend has agreed, so a failure leaves nothing to undo.
    // The match is by id, not by position, since a refresh may have replaced the list during the
    // wait.
    self->entries_.removeIf([&](const WatchEntry& e) { return e.riderId == riderId; });
    // In any other state, such as a load in progress, the view now on the page is left alone.
    if (self->state() == State::content) self->showContent();
  }
  // Sent after a failure too: it tells that the request has ended, not that the rider is off the
  // list.
  Q_EMIT self->unwatchSettled(riderId);
}

void WatchlistScreen::leave() {
  if (routing::Router* router = routing::Router::of(this)) router->popOr(QStringLiteral("/my-team"));
}

void WatchlistScreen::go(const QString& location, bool push) {
  routing::Router* router = routing::Router::of(this);
  // With no router around the page, the tap is dropped.
  if (!router) return;
  if (push)
    startDetached(router->push(location));
  else
    router->go(location);
}

}  // namespace qor
