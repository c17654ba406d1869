/*
 * Shows a club's transfers in four tabs, all fed by one hub record that is read through the league
 * cache. load() and loadHub() fetch the record, apply() spreads it over the fields, and rebuild()
 * makes the pages anew from those fields. An answer to an offer runs through answer(), which
 * reloads past the cache once it is settled. loading_, error_ and loadedOnce_ choose between
 * skeletons, the error view and content. Code that continues after a wait checks a QPointer to the
 * screen, and load tickets sort out answers that arrive late.
 */
#include "app/features/transfer_market/screens/contract_hub_screen.h"

#include "app/core/errors/error_texts.h"
#include "app/core/league/league_cache.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/strict_fields.h"
#include "app/core/widgets/kept_scroll_area.h"
#include "app/core/widgets/load_error_view.h"
#include "app/core/widgets/motion/qor_tab_bar_view.h"
#include "app/core/widgets/qor_chip.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_tab_bar.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/refresh_button.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/transfer_market/views/hub_figures.h"
#include "lib/base/async.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/routing/route_location.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <algorithm>

namespace qor {

namespace {

constexpr char16_t kGroups = 0xE7EF;
constexpr char16_t kHourglass = 0xE88B;
constexpr char16_t kSwap = 0xE8D4;
constexpr char16_t kWarning = 0xE002;

QorStateText* text(const QString& value, const QFont& font, QColor (*color)(), const QString& key = {}) {
  auto* t = new QorStateText;
  if (!key.isEmpty()) t->setObjectName(key);
  t->setText(value);
  t->setTextFont(font);
  t->setColor(std::function<QColor()>(color));
  t->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The text does not ask for a width of its own, so a long name cannot push the page wider than
  // its layout.
  t->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return t;
}

QWidget* centred(const QString& value, const QString& key = {}) {
  QorStateText* t = text(value, QorType::bodyStyle().font, &QorColors::textMuted, key);
  t->setAlignment(Qt::AlignCenter);
  return ui::Column{ui::padding(QorSpace::s24), t, ui::Stretch{}}.widget();
}

QWidget* sectionHeader(const QString& title) {
  QFont f = QorType::font(12, 800);
  f.setLetterSpacing(QFont::AbsoluteSpacing, 1.1);
  return text(title.toUpper(), f, &QorColors::textMuted);
}

QWidget* hint(const QString& value, const QString& key = {}) {
  return text(value, QorType::font(12), &QorColors::textMuted, key);
}

// A card on the surface colour around a row.
class RowCard : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QorColors::borderSubtle(), 1));
    p.setBrush(QorColors::surface());
    // A pen of 1 pixel is centred on its path, so the inset of half a pixel keeps the whole border
    // inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), QorRadius::lg, QorRadius::lg);
  }
};

QWidget* card(const ui::Node& content, const QString& key) {
  auto* c = new RowCard;
  c->setObjectName(key);
  content.into(c);
  return c;
}

QPushButton* button(const QString& label, const QString& key, QorButtonKind kind) {
  auto* b = new QPushButton(label);
  b->setObjectName(key);
  qorSetButtonKind(b, kind);
  b->setAccessibleName(label);
  b->setCursor(Qt::PointingHandCursor);
  return b;
}

QWidget* pill(const QString& label, const QColor& color, const QString& key) {
  auto* chip = new QorChip(label, color);
  chip->setObjectName(key);
  return chip;
}

QWidget* page(QWidget* column) {
  return new QorPage(column, QorPage::kDefaultMaxWidth);
}

// A rider's contract page: the id as one encoded path segment, the name as a query value.
QString contractPageRoute(const QString& riderId, const std::optional<QString>& name) {
  // Encoding keeps a "/" inside an id from splitting it into two path segments.
  QString location =
      QStringLiteral("/rider/") + routing::RouteLocation::encodePathSegment(riderId) + QStringLiteral("/contract");
  // For the id "r1" and the name "Ann Lee" the route becomes "/rider/r1/contract?name=Ann%20Lee";
  // without a name the query is left out altogether.
  if (name) {
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("name"), *name);
    location += QStringLiteral("?") + q.toString(QUrl::FullyEncoded);
  }
  return location;
}

// The contract's fields stand on the element itself, the rider's in the object nested under
// "riders". Without that object the name, picture and figures stay empty and the row is still
// made.
ContractRow contractRow(const QJsonObject& element) {
  ContractRow row;
  row.contract = Contract::fromMap(element);
  const QJsonObject rider = strict::objectOrEmpty(element, u"riders");
  row.displayName = strict::optText(rider, u"display_name");
  row.avatarUrl = strict::optText(rider, u"avatar_url");
  row.zrs = strict::optNumber(rider, u"zrs");
  row.riderType = strict::optText(rider, u"rider_type");
  return row;
}

}  // namespace

// Picks the active contracts with at most one season left, the shortest first. Remaining seasons
// of 1, 0, 3 and 1 give 0, 1, 1, and the two equal ones keep the order they came in.
QList<Contract> expiringSoon(const QList<Contract>& contracts) {
  QList<Contract> out;
  for (const Contract& c : contracts)
    if (c.status == u"active" && c.seasonsRemaining <= 1) out.append(c);
  std::stable_sort(out.begin(), out.end(),
                   [](const Contract& a, const Contract& b) { return a.seasonsRemaining < b.seasonsRemaining; });
  return out;
}

namespace {

// The refresh of the overview: past the league cache.
QCoro::Task<> forcedLoad(QPointer<ContractHubScreen> self) {
  if (self) co_await self->load(true);
}

// The hub as the league cache holds it, read into its record.
QCoro::Task<TransferHubRecord> readHub(bool force) {
  // The task gets a name before it is awaited, for the reason given in answer().
  QCoro::Task<TransferHub> read = LeagueCache::instance().transferHub(force).task();
  const TransferHub answer = co_await std::move(read);
  co_return TransferHubRecord::of(answer);
}

}  // namespace

// A tab number out of range goes to the nearest end: -1 opens the overview and 7 the offers.
ContractHubScreen::ContractHubScreen(int initialTab, QWidget* parent)
    : QWidget(parent), tab_(std::clamp(initialTab, 0, 3)) {
  setObjectName(QStringLiteral("contract-hub-screen"));
  using namespace ui;
  tabs_ = new QorTabBar;
  tabs_->setObjectName(QStringLiteral("contract-hub-tabs"));
  for (const char* label : {"Overview", "Active", "History", "Offers"}) tabs_->addTab(QString::fromLatin1(label));
  tabs_->setDrawBase(false);
  tabs_->setExpanding(false);
  tabs_->setCurrentIndex(tab_);
  // tab_ follows the bar, whether the user or code changes the tab.
  connect(tabs_, &QTabBar::currentChanged, this, [this](int i) { tab_ = i; });
  auto* title = new QorTextLine(QStringLiteral("Transfers"));
  title->setObjectName(QStringLiteral("contract-hub-title"));
  title->setTextFont(QorType::font(20, 800));
  title->setColor(&QorColors::textPrimary);
  // Holds the pages and, after a failed first load, the error view beside them; rebuild() hides
  // the one while the other shows.
  body_ = new QWidget;
  new QVBoxLayout(body_);
  body_->layout()->setContentsMargins(0, 0, 0, 0);
  // The four pages live as long as the hub: a reload replaces what each
  // shows and keeps its scroll position.
  QList<QWidget*> pages;
  for (int i = 0; i < 4; ++i) {
    pages_[i] = new QorKeptScrollArea;
    pages.append(pages_[i]);
  }
  pages_[0]->setObjectName(QStringLiteral("hub-overview"));
  pages_[1]->setObjectName(QStringLiteral("hub-active"));
  pages_[2]->setObjectName(QStringLiteral("hub-history"));
  pages_[3]->setObjectName(QStringLiteral("hub-offers"));
  view_ = new QorTabBarView(tabs_, pages);
  view_->setObjectName(QStringLiteral("contract-hub-pages"));
  view_->setCurrentIndex(tab_);
  body_->layout()->addWidget(view_);
  QPointer<ContractHubScreen> self(this);
  // The lambda is no coroutine itself. It passes the pointer by value to forcedLoad, whose frame
  // keeps it through the wait, so nothing hangs on the lambda's own lifetime.
  QorRefreshButton* refresh =
      addRefreshAction(this, QorRefreshButton::AsyncRefresh([self]() -> QCoro::Task<> { return forcedLoad(self); }));
  Column{padding(0), gap(QorSpace::s8),
         Row{padding(QorSpace::s16, QorSpace::s12, QorSpace::s16, 0), grow(title), refresh},
         Row{padding(QorSpace::s8, 0), tabs_, Stretch{}}, grow(body_, 1)}
      .into(this);
  // A hub fetched moments ago paints in the first frame.
  if (SupabaseService::currentUserId()) {
    if (const std::optional<TransferHub> cached = LeagueCache::instance().peekTransferHub()) {
      try {
        // The flags are set only after apply() has succeeded. If the cached record cannot be read
        // they keep their starting values, and the load at the first show proceeds as if nothing
        // had been cached.
        apply(TransferHubRecord::of(*cached));
        loading_ = false;
        loadedOnce_ = true;
      } catch (const std::exception& e) {
        log(QStringLiteral("ContractHub"), QStringLiteral("cached hub unreadable: ") + errorText(e));
      }
    }
  }
  rebuild();
}

ContractHubScreen::~ContractHubScreen() = default;

void ContractHubScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Only the first show fetches; coming back to the screen later keeps what it holds. A hub that
  // is built but never shown asks the backend for nothing by itself.
  if (started_) return;
  started_ = true;
  reload(false);
}

void ContractHubScreen::reload(bool force) {
  startDetached(load(force));
}

QCoro::Task<> ContractHubScreen::load(bool force) {
  // Until a load has succeeded, each attempt clears the error and shows the skeletons. Afterwards
  // the loaded content stays in place while a new answer is on its way.
  if (!loadedOnce_) {
    loading_ = true;
    error_ = nullptr;
    rebuild();
  }
  // The ticket is taken as the load starts, which makes all earlier ones outdated. loadHub is
  // static and gets a QPointer, because the screen can be closed before the answer arrives.
  QCoro::Task<> loading = loadHub(QPointer<ContractHubScreen>(this), force, loads_.take());
  co_await std::move(loading);
}

QCoro::Task<> ContractHubScreen::loadHub(QPointer<ContractHubScreen> self, bool force, LoadTicket ticket) {
  // Without a signed-in user nothing is fetched: the screen leaves its loading state, shows what
  // its fields hold and still reports settled().
  if (!SupabaseService::currentUserId()) {
    if (self) {
      self->loading_ = false;
      self->rebuild();
      Q_EMIT self->settled();
    }
    co_return;
  }
  // Noted before the wait, this decides how a failure is shown: on the whole page when there is
  // nothing to keep, or in a snack bar over the content already there.
  const bool hadData = self->loadedOnce_;
  Settled<TransferHubRecord> read = co_await settle(readHub(force));
  const std::optional<TransferHubRecord> hub = std::move(read.value);
  std::exception_ptr failure = read.failure;
  // Only the newest load applies: an older answer never overwrites a newer one.
  if (!self || !ticket.isNewest()) co_return;
  if (hub) {
    // A record that arrives but cannot be read counts as a failed load. The throw is caught here
    // and joins the path of a failed fetch below.
    try {
      self->apply(*hub);
      self->loading_ = false;
      self->error_ = nullptr;
      self->loadedOnce_ = true;
    } catch (...) {
      failure = std::current_exception();
    }
  }
  if (failure) {
    if (!hadData) {
      self->error_ = failure;
      self->loading_ = false;
    } else {
      // The snack bar's button can be pressed after the screen has gone, so it holds a guarded
      // pointer of its own.
      QPointer<ContractHubScreen> again(self);
      showSnackBar(self, loadErrorText(failure, QStringLiteral("Could not refresh — showing the transfers as last loaded.")),
                   QStringLiteral("Retry"), [again] {
                     if (again) again->reload(true);
                   });
    }
  }
  // Runs after a failure as well, since it is rebuild() that turns error_ into the error view.
  self->rebuild();
  Q_EMIT self->settled();
}

// Everything that has to be parsed goes into local lists first. contractRow can throw halfway
// through, and the fields then still hold the whole previous hub instead of a mixture of two.
void ContractHubScreen::apply(const TransferHubRecord& hub) {
  QList<ContractRow> active;
  QList<ContractRow> history;
  for (const QJsonObject& element : hub.contracts) {
    // Only the status "active" leads to the active tab; every other status, known or not, ends up
    // in the history.
    ContractRow row = contractRow(element);
    (row.contract.status == u"active" ? active : history).append(row);
  }
  QList<AtRiskRow> risks;
  // An unsettled rider is named from the roster by id, and one without a name there appears as
  // "Rider".
  for (const AtRiskEntry& e : hub.atRisk)
    risks.append({e.riderId, hub.roster.value(e.riderId).value_or(QStringLiteral("Rider")), e.status});
  activeRows_ = active;
  historyRows_ = history;
  teamId_ = hub.teamId;
  clubOwner_ = hub.isClubOwner();
  incoming_ = hub.incoming;
  outgoing_ = hub.outgoing;
  atRiskRows_ = risks;
  squadSize_ = int(hub.roster.size());
}

// Counts the offers that can still be acted on, in both directions. The offers tab lists the
// others too, so with one open and two closed offers the badge says 1 above three cards.
int ContractHubScreen::offersCount() const {
  int n = 0;
  for (const auto* list : {&incoming_, &outgoing_})
    for (const TransferOffer& o : *list) n += o.isActionable() ? 1 : 0;
  return n;
}

int ContractHubScreen::currentTab() const {
  return tabs_->currentIndex();
}

void ContractHubScreen::openRoute(const QString& location) {
  // Outside a router the call does nothing.
  if (routing::Router* router = routing::Router::of(this)) startDetached(router->push(location));
}

// Draws the screen from its fields and fetches nothing. Call it after each change to them: no page
// updates itself, and the badge, the error view and the pages are all settled here.
void ContractHubScreen::rebuild() {
  using namespace ui;
  // The badge after "Offers".
  const int count = loading_ ? 0 : offersCount();
  if (count > 0) {
    auto* label = new QorTextLine(QString::number(count));
    label->setObjectName(QStringLiteral("offers-badge"));
    label->setTextFont(QorType::font(12, 800));
    label->setColor(QColor(Qt::white));
    label->setAlignment(Qt::AlignCenter);
    auto* badge = new QWidget;
    // A plain child widget does not paint its palette's window colour by itself, and without the
    // fill the white number would stand on the bare tab bar.
    badge->setAutoFillBackground(true);
    QPalette pal = badge->palette();
    pal.setColor(QPalette::Window, QorColors::primary());
    badge->setPalette(pal);
    Row{padding(QorSpace::s4, 0), label}.into(badge);
    tabs_->setTabButton(3, QTabBar::RightSide, badge);
    badge->show();
    badge_ = badge;
  } else {
    tabs_->setTabButton(3, QTabBar::RightSide, nullptr);
    badge_ = nullptr;
  }
  if (errorView_) {
    // Hiding comes first because deleteLater waits for the event loop. A direct delete would be
    // wrong here: the Retry button inside this view starts a load that reaches this line while its
    // click is still being handled.
    errorView_->hide();
    errorView_->deleteLater();
    errorView_ = nullptr;
  }
  // With an error the pages are hidden and not rebuilt. This happens only before a first
  // successful load, as later failures leave error_ unset.
  if (!loading_ && error_) {
    errorView_ = errorView();
    body_->layout()->addWidget(errorView_);
    view_->hide();
    errorView_->show();
    return;
  }
  pages_[0]->replaceContent(overviewTab());
  pages_[1]->replaceContent(activeTab());
  pages_[2]->replaceContent(historyTab());
  pages_[3]->replaceContent(offersTab());
  view_->show();
}

QWidget* ContractHubScreen::errorView() {
  using namespace ui;
  QorStateText* message = text(loadFailedText(error_, QStringLiteral("the transfers")), QorType::bodyStyle().font,
                               &QorColors::textMuted, QStringLiteral("transfers-error"));
  message->setAlignment(Qt::AlignCenter);
  auto* retry = button(QStringLiteral("Retry"), QStringLiteral("transfers-retry"), QorButtonKind::outlined);
  // Retry goes past the cache, like the refresh button.
  connect(retry, &QPushButton::clicked, this, [this] { reload(true); });
  return Column{padding(QorSpace::s24), gap(QorSpace::s12), Stretch{}, message, Row{Stretch{}, retry, Stretch{}},
                Stretch{}}
      .widget();
}

QWidget* ContractHubScreen::overviewTab() {
  using namespace ui;
  // expiringSoon works on bare contracts, so the rider names are dropped here and looked up again
  // by rider id for each card below.
  QList<Contract> active;
  for (const ContractRow& r : activeRows_) active.append(r.contract);
  const QList<Contract> expiring = expiringSoon(active);
  // While loading, a figure gets no value instead of a 0 that would look like a real count.
  const auto value = [this](int v) { return loading_ ? std::nullopt : std::optional<int>(v); };
  auto* figures = new HubFigures({
      {QStringLiteral("Squad"), value(squadSize_), QStringLiteral("Loading squad size"), kGroups, {},
       QStringLiteral("hub-figure-squad")},
      {QStringLiteral("Expiring"), value(int(expiring.size())), QStringLiteral("Loading expiring count"), kHourglass,
       &QorColors::warning, QStringLiteral("hub-figure-expiring")},
      {QStringLiteral("Offers"), value(offersCount()), QStringLiteral("Loading offer count"), kSwap,
       &QorColors::primary, QStringLiteral("hub-figure-offers")},
      {QStringLiteral("Unsettled"), value(int(atRiskRows_.size())), QStringLiteral("Loading unsettled count"),
       kWarning, &QorColors::error, QStringLiteral("hub-figure-unsettled")},
  });
  auto* freeAgents = button(QStringLiteral("Free agents"), QStringLiteral("hub-free-agents-btn"), QorButtonKind::outlined);
  auto* recruitment = button(QStringLiteral("Recruitment"), QStringLiteral("hub-recruitment-btn"), QorButtonKind::outlined);
  connect(freeAgents, &QPushButton::clicked, this, [this] { openRoute(QStringLiteral("/transfer-market")); });
  connect(recruitment, &QPushButton::clicked, this, [this] { openRoute(QStringLiteral("/recruitment")); });

  std::vector<Item> expiringItems;
  // The order of the cases matters: loading comes first because the lists are not filled yet, and
  // the member note comes before the empty case, so a member reads it whether or not the own
  // contract is about to end.
  if (loading_) {
    expiringItems.push_back(Item(qorSkeletonList({.count = 2, .lines = 2, .trailingWidth = 64,
                                                  .label = QStringLiteral("Loading expiring contracts")})));
  } else if (memberView()) {
    expiringItems.push_back(Item(hint(
        QStringLiteral("Your club's contracts are handled by its owner. You see your own contract here."),
        QStringLiteral("hub-member-note"))));
  } else if (expiring.isEmpty()) {
    expiringItems.push_back(Item(hint(QStringLiteral("No contracts expiring soon — your squad is locked in."))));
  } else {
    for (const Contract& c : expiring) {
      // Without a name in the matching row this stays empty; the card then says "Rider" and the
      // contract route carries no name.
      std::optional<QString> name;
      for (const ContractRow& r : activeRows_)
        if (r.contract.riderId == c.riderId && r.displayName) name = r.displayName;
      // expiringSoon lets through at most 1, so 1 gives the season text with " left" in the
      // warning colour, while 0 or less gives "Final season" in the error colour.
      const qint64 n = c.seasonsRemaining;
      QorStateText* left =
          n <= 0 ? text(QStringLiteral("Final season"), QorType::font(12, 700), &QorColors::error)
                 : text(seasonsText(n) + QStringLiteral(" left"), QorType::font(12, 700), &QorColors::warning);
      left->setObjectName(QStringLiteral("expiring-left-") + c.riderId);
      auto* renew = button(QStringLiteral("Renew"), QStringLiteral("expiring-renew-") + c.riderId, QorButtonKind::text);
      // The click handler outlives this loop, so it keeps copies of the id and the name and not
      // references to `c`.
      const QString riderId = c.riderId;
      connect(renew, &QPushButton::clicked, this,
              [this, riderId, name] { openRoute(contractPageRoute(riderId, name)); });
      expiringItems.push_back(Item(card(
          Row{padding(QorSpace::s12), gap(QorSpace::s8),
              grow(Column{gap(QorSpace::s2), text(name.value_or(QStringLiteral("Rider")), QorType::font(14, 700),
                                                  &QorColors::textPrimary),
                          left},
                   1),
              renew},
          QStringLiteral("expiring-") + c.riderId)));
    }
  }
  std::vector<Item> riskItems;
  if (loading_) {
    riskItems.push_back(
        Item(qorSkeletonList({.count = 1, .lines = 1, .label = QStringLiteral("Loading unsettled riders")})));
  } else if (atRiskRows_.isEmpty()) {
    riskItems.push_back(Item(hint(QStringLiteral("Everyone is settled — no transfer requests."))));
  } else {
    for (const AtRiskRow& r : atRiskRows_) {
      // Every status other than "wants_out" is shown as "Open to offers".
      const bool wantsOut = r.status == u"wants_out";
      const QColor tone = wantsOut ? QorColors::error() : QorColors::warning();
      riskItems.push_back(Item(card(
          Row{padding(QorSpace::s12), gap(QorSpace::s8),
              grow(text(r.displayName, QorType::font(14, 700), &QorColors::textPrimary), 1),
              pill(wantsOut ? QStringLiteral("Wants out") : QStringLiteral("Open to offers"), tone,
                   QStringLiteral("at-risk-pill-") + r.riderId)},
          QStringLiteral("at-risk-") + r.riderId)));
    }
  }
  QWidget* column =
      Column{padding(0, QorSpace::s12),
             gap(18),
             figures,
             Column{gap(QorSpace::s8), sectionHeader(QStringLiteral("Find riders")),
                    Row{gap(QorSpace::s8), grow(freeAgents, 1), grow(recruitment, 1)}},
             Column{gap(QorSpace::s8), sectionHeader(QStringLiteral("Contracts expiring soon")),
                    Item(std::move(expiringItems))},
             Column{gap(QorSpace::s8), sectionHeader(QStringLiteral("Unsettled riders")), Item(std::move(riskItems))},
             Stretch{}}
          .widget();
  return page(column);
}

QWidget* ContractHubScreen::contractList(const QList<ContractRow>& rows, const QString& emptyText, bool memberHint) {
  using namespace ui;
  std::vector<Item> items;
  if (memberHint)
    items.push_back(Item(hint(
        QStringLiteral("Your club's contracts are handled by its owner. You see your own contract here."),
        QStringLiteral("hub-member-note"))));
  if (rows.isEmpty()) return centred(emptyText);
  // The cards are read-only, the user's own as well.
  for (const ContractRow& r : rows)
    items.push_back(Item(new ContractCard({r.contract, r.displayName, r.avatarUrl, r.riderType, r.zrs})));
  items.push_back(Item(Stretch{}));
  return page(Column{padding(0, QorSpace::s12), gap(QorSpace::s8), Item(std::move(items))}.widget());
}

QWidget* ContractHubScreen::activeTab() {
  if (loading_) return qorSkeletonList({.count = 3, .label = QStringLiteral("Loading contracts")});
  // A member sees just the own contract, so an empty list is worded for one person and not for the
  // squad.
  return contractList(activeRows_,
                      memberView() ? QStringLiteral("You have no active contract with this club.")
                                   : QStringLiteral("No active contracts"),
                      memberView());
}

QWidget* ContractHubScreen::historyTab() {
  if (loading_) return qorSkeletonList({.count = 3, .label = QStringLiteral("Loading contract history")});
  // The last argument leaves out the member note, which belongs to the active contracts.
  return contractList(historyRows_, QStringLiteral("No contract history"), false);
}

QWidget* ContractHubScreen::offersTab() {
  using namespace ui;
  if (loading_) return qorSkeletonList({.count = 3, .label = QStringLiteral("Loading offers")});
  // Once both lists are merged an offer no longer tells which one it came from, yet its allowed
  // actions and its card depend on that.
  struct Entry {
    TransferOffer offer;
    bool outgoing;
  };
  QList<Entry> entries;
  for (const TransferOffer& o : incoming_) entries.append({o, false});
  for (const TransferOffer& o : outgoing_) entries.append({o, true});
  if (entries.isEmpty()) return centred(QStringLiteral("No transfer offers"), QStringLiteral("hub-no-offers"));
  // Newest first across both directions. Offers of the same time keep their order, the incoming
  // ones ahead of the outgoing.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.offer.createdAt > b.offer.createdAt; });
  const std::optional<QString> me = SupabaseService::currentUserId();
  std::vector<Item> items;
  QPointer<ContractHubScreen> self(this);
  for (const Entry& e : entries) {
    const TransferOffer& offer = e.offer;
    // An offer signed a moment ago shows its signing moment where its card would stand. The id
    // stays in the set through every rebuild until that moment reports its end.
    if (signedOfferIds_.contains(offer.id)) {
      const QString id = offer.id;
      items.push_back(Item(new SignedOfferMoment(offer, [self, id] {
        if (!self) return;
        // The id has to go before the reload, or the new list would start the same moment again. A
        // screen that is out of sight skips the reload.
        self->signedOfferIds_.remove(id);
        if (self->isVisible()) self->reload(true);
      })));
      continue;
    }
    // True when the signed-in user is the rider the offer is about; together with the direction
    // this decides which actions are allowed.
    const bool forMe = me && *me == offer.riderId;
    const QList<OfferAction> allowed = offer.actionsFor(e.outgoing, forMe);
    OfferCard::Handlers h;
    // Only allowed actions get a handler; the others stay empty. Each handler keeps a copy of the
    // offer or its id, because a reload replaces the lists it was read from.
    if (allowed.contains(OfferAction::accept)) h.accept = [self, offer] {
      if (self) startDetached(self->acceptOffer(offer));
    };
    if (allowed.contains(OfferAction::reject)) h.reject = [self, id = offer.id] {
      if (self) startDetached(self->respondToOffer(id, QStringLiteral("reject")));
    };
    if (allowed.contains(OfferAction::withdraw)) h.withdraw = [self, id = offer.id] {
      if (self) startDetached(self->respondToOffer(id, QStringLiteral("withdraw")));
    };
    if (allowed.contains(OfferAction::counter)) h.counter = [self, offer] {
      if (self) startDetached(self->counterDialog(offer));
    };
    auto* offerCard = new OfferCard(offer, e.outgoing, h);
    items.push_back(Item(new OfferArrival(offer, forMe, e.outgoing, offerCard)));
  }
  items.push_back(Item(Stretch{}));
  return page(Column{padding(0, QorSpace::s12), gap(10), Item(std::move(items))}.widget());
}

// Passes on the task of the matching action and is no coroutine itself. The reference to the offer
// stays valid because answer() keeps the offer in its own frame until the task has finished.
QCoro::Task<bool> ContractHubScreen::startAnswer(const TransferOffer& offer, const QString& action) {
  if (action == u"accept") {
    QPointer<ContractHubScreen> self(this);
    const QString id = offer.id;
    // The callback only records the id of the signed offer; answer() looks for it in the set once
    // the task is done.
    return actions_.accept(this, offer, [self, id] {
      if (self) self->signedOfferIds_.insert(id);
    });
  }
  if (action == u"counter") return actions_.counter(this, offer);
  // Any other word is handed on as it stands; the cards send "reject" and "withdraw" this way.
  return actions_.respond(this, offer.id, action);
}

QCoro::Task<> ContractHubScreen::answer(TransferOffer offer, QString action) {
  // No hold of its own: an answer to an offer that is no longer open is
  // refused by the backend, so nothing is signed twice.
  QPointer<ContractHubScreen> self(this);
  const QString id = offer.id;
  // A named task: GCC 12 may destroy temporaries of an awaited call twice.
  QCoro::Task<bool> running = startAnswer(offer, action);
  const bool settledAnswer = co_await std::move(running);
  // The screen may have been closed during the wait, and every line below touches its members.
  if (!self) co_return;
  // A signing shows its moment in the list at once.
  if (self->signedOfferIds_.contains(id)) self->rebuild();
  // After a signing by the club the reload waits for the signing moment's end.
  if (settledAnswer && self->isVisible() && !self->signedOfferIds_.contains(id)) {
    // Forced, because the league cache may still hold the offer as it was before the answer.
    QCoro::Task<> reloading = self->load(true);
    co_await std::move(reloading);
  }
}

QCoro::Task<> ContractHubScreen::acceptOffer(TransferOffer offer) {
  return answer(std::move(offer), QStringLiteral("accept"));
}

QCoro::Task<> ContractHubScreen::respondToOffer(QString offerId, QString action) {
  // Finds the whole offer by its id in either list. An id found in neither, for instance after a
  // reload has dropped it, still goes out below with an offer that holds nothing else, which is
  // enough for "reject" and "withdraw" since they send just the id.
  for (const auto* list : {&incoming_, &outgoing_})
    for (const TransferOffer& o : *list)
      if (o.id == offerId) return answer(o, std::move(action));
  return answer(TransferOffer{.id = offerId}, std::move(action));
}

QCoro::Task<> ContractHubScreen::counterDialog(TransferOffer offer) {
  return answer(std::move(offer), QStringLiteral("counter"));
}

}  // namespace qor
