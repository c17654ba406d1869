/*
 * Shows the balance, 30-day net, salary cap and ledger of the user's pouch and, where there is
 * one, of their club. fetch() loads everything at once and hands back a closure that leaves either
 * data_ or failure_ set, never both; showContent() builds the whole page from that state. A filter
 * choice rebuilds the page the same way without a new load. Because each build makes new widgets,
 * what must outlast them is held by the screen: the filter, the chosen tab and the balances last
 * shown.
 */
#include "app/features/finances/screens/finances_screen.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/widgets/load_error_view.h"
#include "app/core/widgets/motion/qor_count_up.h"
#include "app/core/widgets/motion/qor_delta.h"
#include "app/core/widgets/motion/qor_tab_bar_view.h"
#include "app/core/widgets/qor_card.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_tab_bar.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/economy/cap_pressure.h"
#include "app/core/economy/credit_ledger_entry.h"
#include "app/core/economy/team_cap_status.h"
#include "app/features/economy/economy_api.h"
#include "app/features/finances/models/ledger_csv.h"
#include "app/features/finances/services/finances_loader.h"
#include "app/features/finances/views/ledger_list.h"
#include "lib/base/async.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/clipboard.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <limits>

namespace qor {

namespace {

// The first of each pair is compared with CreditLedgerEntry::category() in entries(), so it has to
// match the category's spelling; "all" is the exception that lets every entry through. The order
// here is the order of the chips.
const QList<QPair<QString, QString>>& chips() {
  static const QList<QPair<QString, QString>> list = {
      {QStringLiteral("all"), QStringLiteral("All")},
      {QStringLiteral("subscriptions"), QStringLiteral("Subs")},
      {QStringLiteral("contracts"), QStringLiteral("Contracts")},
      {QStringLiteral("transfers"), QStringLiteral("Transfers")},
      {QStringLiteral("races"), QStringLiteral("Races")},
      {QStringLiteral("sponsors"), QStringLiteral("Sponsors")},
      {QStringLiteral("club"), QStringLiteral("Club")},
      {QStringLiteral("other"), QStringLiteral("Other")},
  };
  return list;
}

// The counter is fed an int while balances are 64-bit: a plain cast of 3000000000 would wrap to a
// negative number, the clamp shows 2147483647.
int asShown(qint64 credits) {
  return int(std::clamp<qint64>(credits, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

QFont spaced(int size, int weight, qreal spacing) {
  QFont f = QorType::font(size, weight);
  f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
  return f;
}

// The cap card's bar: committed over the cap on the light surface track.
class CapBar : public QWidget {
 public:
  CapBar(double share, bool over) : share_(share), over_(over) {
    setFixedHeight(8);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QorColors::surfaceLight());
    p.drawRoundedRect(QRectF(rect()), 4, 4);
    if (share_ <= 0) return;
    p.setBrush(over_ ? QorColors::error() : QorColors::success());
    p.drawRoundedRect(QRectF(0, 0, width() * share_, height()), 4, 4);
  }

 private:
  double share_;
  bool over_;
};

}  // namespace

FinancesScreen::FinancesScreen(QWidget* parent) : QorScreen(parent) {
  setObjectName(QStringLiteral("finances-screen"));
  QPointer<FinancesScreen> self(this);
  auto* bar = new EconomyTitleBar(
      QStringLiteral("Finances"),
      {{economyicon::help, QStringLiteral("How contracts work"), QStringLiteral("finances-contract-help"),
        [self] {
          if (!self) return;
          if (routing::Router* router = routing::Router::of(self))
            startDetached(router->push(QStringLiteral("/economy/contract-system")));
        }},
       {economyicon::refresh, QStringLiteral("Refresh"), QStringLiteral("finances-refresh"),
        [self] {
          if (self) self->refresh();
        }}},
      this);
  // Index 0 puts the bar above what the base class has laid out; the cast relies on that layout
  // being a QVBoxLayout.
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, bar);
}

QStringList FinancesScreen::filterKeys() {
  QStringList keys;
  for (const auto& chip : chips()) keys << chip.first;
  return keys;
}

// An unknown key or the current one changes nothing, so filter_ moves only between keys of
// chips(). Without data the choice is just stored, and the next showContent() applies it.
void FinancesScreen::setFilter(const QString& key) {
  if (key == filter_ || !filterKeys().contains(key)) return;
  filter_ = key;
  if (data_) showContent();
}

void FinancesScreen::refresh() {
  // What is shown stays while the new load runs; its failure replaces it.
  reload(LoadOptions{.force = true, .silent = data_.has_value() || failure_});
}

QString FinancesScreen::errorText(const std::exception_ptr& error) const {
  return loadFailedText(error, QStringLiteral("the finances"));
}

// Changes no member itself: the outcome travels in the returned closure, so data_ and failure_
// keep the old state while the load runs and change together when the closure is run. The options
// are not read, so a forced load and a first load take the same path.
QCoro::Task<QorScreen::Keep> FinancesScreen::fetch(LoadOptions) {
  // A failure is kept as the page's own state (its error text, no Retry: the
  // app bar's Refresh reads again), after a refresh as on the first load.
  auto loading = settle(loadFinances());
  Settled<FinancesData> loaded = co_await std::move(loading);
  if (loaded.failure) {
    qor::log(QStringLiteral("Finances"), QStringLiteral("load failed: ") + friendlyErrorText(loaded.failure));
    co_return [self = this, failure = loaded.failure] {
      // Dropping the old data is what makes showContent() take its error branch; if it were kept,
      // a failed refresh would go on showing the earlier balances.
      self->data_.reset();
      self->failure_ = failure;
    };
  }
  // Held by a shared_ptr so that copies of the closure share one FinancesData; the move out of it
  // means the closure is good for a single run.
  auto data = std::make_shared<FinancesData>(std::move(*loaded.value));
  co_return [self = this, data] {
    self->failure_ = nullptr;
    self->data_ = std::move(*data);
  };
}

// Follows the shape of the loaded page, a balance card above ledger rows. The filter chips are the
// real ones: a choice made during the load is stored by setFilter() and holds when the content is
// built.
QWidget* FinancesScreen::createLoadingView() {
  auto* balance = new QWidget;
  auto* lines = new QVBoxLayout(balance);
  lines->setContentsMargins(0, 0, 0, 0);
  lines->setSpacing(QorSpace::s8);
  lines->addWidget(qorSkeletonBar({.width = 200, .fontSize = 14}));
  lines->addWidget(qorSkeletonBar({.width = 150, .fontSize = 28}));
  lines->addWidget(qorSkeletonBar({.width = 112, .height = 36, .radius = 18}));
  auto* entries = new QWidget;
  auto* cards = new QVBoxLayout(entries);
  cards->setContentsMargins(0, 0, 0, 0);
  cards->setSpacing(QorSpace::s8);
  for (int i = 0; i < 6; ++i) {
    auto* row = new QorSkeletonRow(i);
    row->setFixedHeight(48);
    cards->addWidget(new QorCard(row));
  }
  auto* frame = new QWidget;
  frame->setObjectName(QStringLiteral("finances-loading"));
  auto* column = new QVBoxLayout(frame);
  column->setContentsMargins(QorSpace::s16, QorSpace::s12, QorSpace::s16, QorSpace::s16);
  column->setSpacing(QorSpace::s12);
  column->addWidget(filterChips());
  column->addWidget(new QorCard(new QorSkeleton(balance, QStringLiteral("Loading balance"))));
  column->addWidget(new QorSkeleton(entries, QStringLiteral("Loading transactions")));
  column->addStretch(1);
  return frame;
}

void FinancesScreen::showContent() {
  using namespace ui;
  // No data here means that the load failed, so the text comes from failure_; the two stretches
  // centre it vertically.
  if (!data_) {
    auto* text = economyParagraph(errorText(failure_), QorType::bodyStyle().font, &QorColors::error,
                                  QStringLiteral("finances-error"));
    text->setAlignment(Qt::AlignCenter);
    setContent(Column{padding(QorSpace::s16), Stretch{}, text, Stretch{}}.widget());
    return;
  }
  const FinancesData& d = *data_;
  std::vector<Item> items;
  if (d.club) {
    auto* tabs = new QorTabBar;
    tabs->setObjectName(QStringLiteral("finances-tabs"));
    tabs->addTab(d.pouch.title);
    tabs->addTab(d.club->title);
    tabs->setDrawBase(false);
    // tab_ comes from an earlier build; the tab bar and the view are both set to it, so a reload
    // or a filter choice keeps the user on the same account.
    tab_ = std::clamp(tab_, 0, 1);
    tabs->setCurrentIndex(tab_);
    auto* view = new QorTabBarView(tabs, {accountBody(d.pouch), accountBody(*d.club)});
    // The page scrolls: each account is as tall as its own ledger, so the
    // pouch's few entries are not stretched to the treasury's hundred.
    view->setFitsCurrentPage(true);
    view->setCurrentIndex(tab_);
    // Connected last: QTabBar reports a change to index 0 when its first tab is added, which would
    // overwrite the remembered tab_.
    connect(tabs, &QTabBar::currentChanged, this, [this](int i) { tab_ = i; });
    items.push_back(Item(tabs));
    items.push_back(Item(filterChips()));
    items.push_back(Item(view));
  } else {
    tab_ = 0;
    items.push_back(Item(filterChips()));
    items.push_back(Item(accountBody(d.pouch)));
  }
  items.push_back(Item(Stretch{}));
  auto* column = Column{padding(0, QorSpace::s16), gap(QorSpace::s12), std::move(items)}.widget();
  setScrolledContent(new QorPage(column, 1200));
}

QWidget* FinancesScreen::filterChips() {
  using namespace ui;
  std::vector<Item> buttons;
  for (const auto& [key, label] : chips()) {
    auto* chip = economyButton(label, QStringLiteral("filter-") + key,
                               key == filter_ ? QorButtonKind::filled : QorButtonKind::outlined);
    chip->setCheckable(true);
    chip->setChecked(key == filter_);
    const QString chosen = key;
    // After the click: choosing rebuilds the page, this chip with it.
    connect(chip, &QPushButton::clicked, this, [this, chosen] {
      // Queued on the screen rather than on the chip, so the call outlives the chip and is dropped
      // if the screen goes first.
      QMetaObject::invokeMethod(
          this, [this, chosen] { setFilter(chosen); }, Qt::QueuedConnection);
    });
    buttons.push_back(Item(chip));
  }
  return Wrap{gap(QorSpace::s8), std::move(buttons)}.widget();
}

QWidget* FinancesScreen::accountBody(const AccountView& account) {
  using namespace ui;
  std::vector<Item> items;
  items.push_back(Item(balanceCard(account)));
  // Depends on the lookup having answered, not on a cap existing: an uncapped club still gets its
  // card.
  if (account.cap) items.push_back(Item(capCard(*account.cap)));
  items.push_back(Item(entries(account)));
  items.push_back(Item(ui::Stretch{}));
  return Column{gap(QorSpace::s12), std::move(items)}.widget();
}

QWidget* FinancesScreen::balanceCard(const AccountView& account) {
  using namespace ui;
  auto* card = new EconomyCard(EconomyCard::Look::surface);
  const QString key = QStringLiteral("balance-") + account.kind;
  QWidget* amount = nullptr;
  if (account.balance) {
    QorCountUpOptions options;
    options.format = [](double v) { return formatCredits(std::round(v)); };
    options.deltaFormat = [](double v) { return formatCredits(std::round(v), true); };
    options.style = QorType::titleStyle(QorColors::textPrimary(), 800);
    options.showDelta = true;
    options.textKey = key;
    // A reload counts on from the balance shown before and marks the difference.
    const auto shown = shownBalance_.constFind(account.kind + account.accountId);
    // The old balance is read before the insert() below, which may invalidate the iterator. With
    // 500 shown before and 650 now, the counter starts at 500 and the difference is 150; on the
    // first build, or after a mere filter choice, it starts at the balance itself and there is no
    // difference.
    auto* counter = new QorCountUp(shown != shownBalance_.constEnd() ? *shown : asShown(*account.balance), options);
    counter->setValue(asShown(*account.balance));
    amount = counter;
    // Keyed by kind and id, so that one account never counts on from the balance of another.
    shownBalance_.insert(account.kind + account.accountId, asShown(*account.balance));
  } else {
    // Unknown: never 0.
    auto* dash =
        economyLine(QStringLiteral("—"), QorType::titleStyle(std::nullopt, 800).font, &QorColors::textMuted, key);
    amount = dash;
  }
  const bool negative = account.net30 && *account.net30 < 0;
  auto* net = economyLine(QStringLiteral("30-day net: ") +
                              (account.net30 ? formatCredits(double(*account.net30), true) : QStringLiteral("—")),
                          QorType::font(12, 600),
                          !account.net30 ? &QorColors::textMuted
                          : negative     ? &QorColors::error
                                         : &QorColors::success,
                          QStringLiteral("net-") + account.kind);
  auto* copy = economyButton(QStringLiteral("Copy CSV"), QStringLiteral("export-") + account.kind, QorButtonKind::text,
                             QorButtonTone::accent, economyicon::download);
  // Off only when the ledger was not read; an empty ledger can be copied and gives the header line
  // alone.
  copy->setEnabled(account.entries.has_value());
  // The handler captures the kind, not the account: `account` refers into data_, which a reload
  // replaces or clears. The click looks the account up again and so copies the current ledger.
  const QString kind = account.kind;
  connect(copy, &QPushButton::clicked, this, [this, kind] {
    if (!data_) return;
    const AccountView* a = kind == data_->pouch.kind ? &data_->pouch : (data_->club ? &*data_->club : nullptr);
    if (a) exportCsv(*a);
  });
  Column{padding(QorSpace::card),
         gap(QorSpace::s8),
         economyLine(QStringLiteral("CURRENT BALANCE"), spaced(12, 700, 1.5), &QorColors::textMuted),
         amount,
         net,
         align(copy, Qt::AlignLeft)}
      .into(card);
  return card;
}

QWidget* FinancesScreen::capCard(const TeamCapStatus& status) {
  using namespace ui;
  auto* card = new EconomyCard(EconomyCard::Look::surface);
  card->setObjectName(QStringLiteral("salary-cap-card"));
  std::vector<Item> items;
  items.push_back(Item(economyLine(QStringLiteral("SALARY CAP"), spaced(12, 700, 1.5), &QorColors::textMuted)));
  if (!status.cap) {
    items.push_back(Item(economyLine(QStringLiteral("Uncapped division"), QorType::font(18, 800),
                                     &QorColors::textPrimary, QStringLiteral("salary-cap-line"))));
  } else {
    const qint64 cap = *status.cap;
    const bool over = capExceeded(status.cap, status.committed);
    // A cap of 0 or less gives a share of 0, which avoids a division by zero. At 750 of 1000 the
    // bar is three quarters full with 250 of headroom; at 1200 of 1000 the ratio 1.2 is held to 1,
    // so the bar does not paint past its track, and the line below it tells the 200 over.
    const double share = cap <= 0 ? 0 : std::clamp(double(status.committed) / double(cap), 0.0, 1.0);
    items.push_back(Item(economyLine(
        QString::number(status.committed) + QStringLiteral(" / ") + QString::number(cap) +
            QStringLiteral(" committed"),
        QorType::font(14, 700), &QorColors::textPrimary, QStringLiteral("salary-cap-line"))));
    items.push_back(Item(new CapBar(share, over)));
    const QString rest = over ? formatCredits(double(status.committed - cap)) + QStringLiteral(" OVER cap")
                              : formatCredits(double(cap - status.committed)) + QStringLiteral(" of headroom");
    items.push_back(Item(economyLine(rest, QorType::font(12, 600), over ? &QorColors::error : &QorColors::success,
                                     QStringLiteral("salary-cap-rest"))));
  }
  Column{padding(QorSpace::card), gap(QorSpace::s8), std::move(items)}.into(card);
  return card;
}

QWidget* FinancesScreen::entries(const AccountView& account) {
  if (!account.entries) {
    // Not read, and nothing read before: the error, not an empty ledger.
    auto* text = economyParagraph(QStringLiteral("The ledger could not be loaded."), QorType::bodyStyle().font,
                                  &QorColors::error, QStringLiteral("ledger-error-") + account.kind);
    text->setAlignment(Qt::AlignCenter);
    return text;
  }
  QList<CreditLedgerEntry> shown;
  // Filters into a new list in the ledger's order, so the account's full ledger stays untouched
  // for the CSV and for the next filter.
  for (const CreditLedgerEntry& e : *account.entries)
    if (filter_ == u"all" || e.category() == filter_) shown.append(e);
  if (shown.isEmpty()) {
    auto* none = economyParagraph(QStringLiteral("No entries match"), QorType::bodyStyle().font, &QorColors::textMuted,
                                  QStringLiteral("no-entries-") + account.kind);
    none->setAlignment(Qt::AlignCenter);
    return none;
  }
  auto* list = new LedgerList(std::move(shown));
  list->setObjectName(QStringLiteral("ledger-list-") + account.kind);
  return list;
}

// Copies the whole ledger whatever the filter shows, so the count in the message can be higher
// than the number of entries on screen; the header line is not counted.
void FinancesScreen::exportCsv(const AccountView& account) {
  const QList<CreditLedgerEntry> rows = account.entries.value_or(QList<CreditLedgerEntry>());
  clipboard().setText(ledgerCsv(rows));
  showSnackBar(this, QStringLiteral("CSV copied (") + QString::number(rows.size()) + QStringLiteral(" rows)"));
}

}  // namespace qor
