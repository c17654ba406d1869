/*
 * Shows the squad planner page and holds its state: the loaded roster and figures, the drafts,
 * their quotes and the search results. User actions change that state and then call rebuild(),
 * which discards the old body widget and builds a new one from the fields, so the cards hold no
 * state of their own. Loads, searches and quotes run as detached static coroutines that hold the
 * page through a QPointer; after waiting they check that the page still exists and that their
 * answer is still wanted before they write to it. The totals are worked out afresh from roster,
 * drafts and quotes through summary().
 */
#include "app/features/lineup_planner/screens/lineup_planner_screen.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/rider/rider_specialty.h"
#include "app/core/widgets/load_error_view.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/lineup_planner/services/lineup_planner_service.h"
#include "app/features/lineup_planner/views/planner_cap_meter.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/layout/see_through_scroll.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

namespace {

// The specialty line of a rider card: the label, "Unclassified" without one.
QString plannerSpecialtyText(const PlannerEntry& e) {
  const QString text = specialtyText(e.specialty.value_or(QString()));
  return text.isEmpty() ? QStringLiteral("Unclassified") : text;
}

constexpr char16_t kRefreshIcon = 0xe5d5;  // refresh
constexpr char16_t kErrorIcon = 0xe000;    // error

QLabel* sectionTitle(const QString& text, const QString& key) {
  QFont font = QorType::captionStyle().font;
  font.setWeight(QFont::Bold);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
  auto* l = qorPlainLabel(text.toUpper(), QorType::captionStyle(QorColors::textSecondary()), key);
  l->setFont(font);
  return l;
}

// A card with the theme's decoration, or the accent border for a draft.
class PlannerCard : public QWidget {
 public:
  explicit PlannerCard(std::optional<QColor> border = std::nullopt) : border_(std::move(border)) {}

 protected:
  // Without a border of its own the card keeps the theme's border colour; only that one field of
  // the decoration is replaced.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    CardDecoration d = qorCardDecoration();
    if (border_) d.borderColor = *border_;
    paintCard(p, QRectF(rect()), d);
  }

 private:
  std::optional<QColor> border_;
};

ui::Item pair(const QString& caption, const QString& value, const QString& key) {
  using namespace ui;
  auto* box = new QWidget;
  box->setObjectName(key);
  auto* v = qorPlainLabel(value, QorType::titleStyle(QorColors::textPrimary()), key + u"-value");
  // Figures stay on one line; with the minimum width below, short values still take up an even
  // column when the pairs wrap.
  v->setWordWrap(false);
  Column{gap(QorSpace::s2), qorPlainLabel(caption, QorType::captionStyle(QorColors::textSecondary())), v}.into(box);
  box->setMinimumWidth(120);
  return box;
}

}  // namespace

// Builds the parts that outlast a rebuild: the title bar, the reset button, the search row and the
// scroll area. rebuild() uses reset_, searchRow_ and bodyLayout_ without null checks, so all three
// must be set before its first call.
LineupPlannerScreen::LineupPlannerScreen(QString teamId, QWidget* parent)
    : QWidget(parent), teamId_(std::move(teamId)) {
  using namespace ui;
  setObjectName(QStringLiteral("lineup-planner-screen"));
  auto* title = qorPlainLabel(QStringLiteral("Squad planner"), QorType::headingStyle(QorColors::textPrimary()),
                              QStringLiteral("planner-title"));
  // The reset callback is not tied to the page by a Qt connection, so it checks this pointer
  // before it calls in.
  QPointer<LineupPlannerScreen> self(this);
  reset_ = TapTarget::icon(
      kRefreshIcon,
      [self] {
        if (self) self->resetDrafts();
      },
      QStringLiteral("Reset drafts"), std::nullopt, QStringLiteral("planner-reset-btn"));

  // The row belongs to the page and is only lent to the current body, which lets the typed text
  // survive when a body is deleted.
  searchRow_ = new QWidget(this);
  searchField_ = new QLineEdit;
  searchField_->setObjectName(QStringLiteral("planner-search-field"));
  searchField_->setPlaceholderText(QStringLiteral("Name starts with…"));
  auto* search = new QPushButton(QStringLiteral("Search"));
  search->setObjectName(QStringLiteral("planner-search-btn"));
  qorSetButtonKind(search, QorButtonKind::filled);
  connect(search, &QPushButton::clicked, this, &LineupPlannerScreen::runSearch);
  connect(searchField_, &QLineEdit::returnPressed, this, &LineupPlannerScreen::runSearch);
  Row{gap(QorSpace::s8), grow(searchField_), search}.into(searchRow_);

  auto* column = new QWidget;
  bodyLayout_ = new QVBoxLayout(column);
  bodyLayout_->setContentsMargins(0, 0, 0, 0);
  QScrollArea* scroll = ui::seeThroughScroll(new QorPage(column, 1200, true));
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setObjectName(QStringLiteral("planner-scroll"));
  Column{Row{padding(QorSpace::s16, QorSpace::s8), grow(title), reset_}, grow(scroll)}.into(this);
  rebuild();
  load();
}

// Starts a load, also from Retry. The new ticket makes an earlier load that is still running
// stale. The flags are set before the task starts because the task clears loading_; set
// afterwards, they could overwrite a finished load and leave the spinner up.
void LineupPlannerScreen::load() {
  loading_ = true;
  loadError_ = nullptr;
  rebuild();
  startDetached(loadTask(QPointer<LineupPlannerScreen>(this), loads_.take(), teamId_));
}

// Static, with its arguments taken by value, because the coroutine can outlive both the caller's
// frame and the page. It has no other way to the page than self, which turns null when the page is
// destroyed.
QCoro::Task<> LineupPlannerScreen::loadTask(QPointer<LineupPlannerScreen> self, LoadTicket ticket, QString teamId) {
  LineupPlannerService& service = lineupPlannerServiceProvider();
  // The three start together and are awaited together.
  QCoro::Task<QList<PlannerEntry>> rosterTask = service.currentRoster(teamId);
  QCoro::Task<TeamCapStatus> capTask = service.capStatus(teamId);
  QCoro::Task<std::optional<qint64>> balanceTask = service.clubBalance(teamId);
  // Failures are kept as values here, so one failing read does not cut short the waiting for the
  // other two.
  Settled<QList<PlannerEntry>> roster = co_await settle(std::move(rosterTask));
  const Settled<TeamCapStatus> cap = co_await settle(std::move(capTask));
  const Settled<std::optional<qint64>> balance = co_await settle(std::move(balanceTask));
  // The null check must come first, as everything below writes through self. A stale load also
  // leaves loading_ alone, since the newer load is still to clear it.
  if (!self || !ticket.isNewest()) co_return;
  self->loading_ = false;
  // When several reads fail, one error is shown, in the order roster, cap, balance. A single
  // failure discards the other answers too, so the figures on the page come from the same load.
  const std::exception_ptr failure = roster.failure ? roster.failure : cap.failure ? cap.failure : balance.failure;
  if (failure) {
    self->loadError_ = failure;  // the last roster and figures stay, not shown
  } else {
    self->roster_ = std::move(*roster.value);
    self->committed_ = cap.value->committed;
    self->cap_ = cap.value->cap;
    // The outer optional holds a value because the read succeeded; the inner one may still be
    // none, which means an unknown treasury and not a failure.
    self->treasury_ = *balance.value;
  }
  self->rebuild();
}

// Takes the text as it stands now, trimmed; an empty query is sent too. The previous results stay
// in results_ but are hidden behind the progress bar until the answer comes.
void LineupPlannerScreen::runSearch() {
  searching_ = true;
  rebuild();
  startDetached(
      searchTask(QPointer<LineupPlannerScreen>(this), searches_.take(), teamId_, searchField_->text().trimmed()));
}

QCoro::Task<> LineupPlannerScreen::searchTask(QPointer<LineupPlannerScreen> self, LoadTicket ticket, QString teamId,
                                              QString query) {
  const Settled<QList<PlannerEntry>> found =
      co_await settle(lineupPlannerServiceProvider().searchSignable(teamId, query, 25));
  // An older search that answers late is dropped: the newest one started wins.
  if (!self || !ticket.isNewest()) co_return;
  self->searching_ = false;
  // A failed search leaves the earlier results in place, and they show again after the rebuild.
  if (found.failure) {
    showSnackBar(self, QStringLiteral("Search failed. ") + friendlyErrorText(found.failure));
  } else {
    QList<PlannerEntry> results;
    for (const PlannerEntry& e : *found.value) {
      // The drafts are compared as they are when the answer arrives, not when the search began, so
      // a rider drafted in between is not offered again.
      const bool drafted = std::any_of(self->drafts_.cbegin(), self->drafts_.cend(),
                                       [&](const PlannerEntry& d) { return d.riderId == e.riderId; });
      if (!drafted) results.append(e);
    }
    self->results_ = std::move(results);
  }
  self->rebuild();
}

// The draft must be in drafts_ before price() runs, since priceTask() drops an answer for a rider
// it cannot find there. The candidate is read again after results_ has lost its entry, so it must
// not refer into results_; the Add button passes its own copy.
void LineupPlannerScreen::addDraft(const PlannerEntry& candidate) {
  drafts_.append(candidate);
  results_.removeIf([&](const PlannerEntry& e) { return e.riderId == candidate.riderId; });
  rebuild();
  price(candidate);
}

void LineupPlannerScreen::price(const PlannerEntry& draft) {
  startDetached(priceTask(QPointer<LineupPlannerScreen>(this), teamId_, draft.riderId, draft.seasons));
}

// Has no ticket, because quotes for different drafts may run side by side and all be wanted. Rider
// id and length decide instead whether an answer still applies.
QCoro::Task<> LineupPlannerScreen::priceTask(QPointer<LineupPlannerScreen> self, QString teamId, QString riderId,
                                             qint64 seasons) {
  Settled<OfferQuote> quoteRead = co_await settle(lineupPlannerServiceProvider().quote(teamId, riderId, seasons));
  std::optional<OfferQuote> quote = std::move(quoteRead.value);
  std::exception_ptr failure = quoteRead.failure;
  if (!self) co_return;
  // Only for a draft still there, at the length that was priced.
  const auto draft = std::find_if(self->drafts_.cbegin(), self->drafts_.cend(),
                                  [&](const PlannerEntry& d) { return d.riderId == riderId; });
  // If the length goes from 2 to 3 while the first quote is under way, the answer for 2 meets a
  // draft at 3 and is dropped. If it goes back to 2 before that answer lands, both requests for 2
  // apply and the later answer stays.
  if (draft == self->drafts_.cend() || draft->seasons != seasons) co_return;
  if (failure) {
    // The key is stored with none rather than left out, as a missing key would keep the draft at
    // pending for good. The matching text goes into quoteErrors_, so the two hashes have to change
    // together.
    self->quotes_.insert(riderId, std::nullopt);
    self->quoteErrors_.insert(riderId, plannerQuoteFailureText(failure));
  } else {
    self->quotes_.insert(riderId, quote);
    self->quoteErrors_.remove(riderId);
  }
  self->rebuild();
}

// Changes the length of a draft and asks for a new quote; an unknown rider id does nothing.
// Removing the old quote and error first puts the draft back to pending, so a price for the former
// length is not shown or summed.
void LineupPlannerScreen::setDraftSeasons(const QString& riderId, qint64 seasons) {
  const auto it =
      std::find_if(drafts_.begin(), drafts_.end(), [&](const PlannerEntry& d) { return d.riderId == riderId; });
  if (it == drafts_.end()) return;
  *it = it->copyWith(seasons);
  quotes_.remove(riderId);
  quoteErrors_.remove(riderId);
  // Copied because rebuild() emits changed(), and a listener that alters drafts_ would leave the
  // iterator invalid.
  const PlannerEntry copy = *it;
  rebuild();
  price(copy);
}

// A quote still under way needs no cancelling, since priceTask() finds no such draft and drops it.
// The rider does not return to results_; only a new search offers them again.
void LineupPlannerScreen::removeDraft(const QString& riderId) {
  drafts_.removeIf([&](const PlannerEntry& d) { return d.riderId == riderId; });
  quotes_.remove(riderId);
  quoteErrors_.remove(riderId);
  rebuild();
}

void LineupPlannerScreen::resetDrafts() {
  drafts_.clear();
  quotes_.clear();
  quoteErrors_.clear();
  rebuild();
}

// The order matters for the specialty counts, which list the roster's specialties ahead of those
// only a draft brings.
PlannerSummary LineupPlannerScreen::summary() const {
  return planLineup(roster_ + drafts_, committed_, cap_, treasury_, quotes_);
}

QWidget* LineupPlannerScreen::summaryCard(const PlannerSummary& s) {
  using namespace ui;
  QString cost;
  // One pending quote hides the whole sum, so a half-priced total is not shown as final. The dash
  // needs every draft to be unpriced: with one draft at a fee of 0 and one failed, the cost reads
  // as a real 0. With one at 500 and one failed, it shows 500.
  if (s.pendingQuotes > 0)
    cost = QStringLiteral("…");
  else if (drafts_.isEmpty() || (s.draftsCost == 0 && s.unpricedDrafts == drafts_.size()))
    cost = QStringLiteral("—");
  else
    cost = formatCredits(double(s.draftsCost));
  std::vector<Item> pairs{
      pair(QStringLiteral("Riders"), QString::number(s.riderCount), QStringLiteral("planner-riders")),
      pair(QStringLiteral("Drafts cost"), cost, QStringLiteral("planner-drafts-cost")),
      pair(QStringLiteral("Treasury"),
           formatCreditsOrDash(s.treasury ? std::optional<double>(double(*s.treasury)) : std::nullopt),
           QStringLiteral("planner-treasury")),
      pair(QStringLiteral("Annual salary"),
           s.salariesHidden ? QStringLiteral("—") : formatCredits(double(s.annualSalary)),
           QStringLiteral("planner-annual-salary"))};
  std::vector<Item> rows{Wrap{gap(QorSpace::s24, QorSpace::s12), pairs}};
  // Waits for all quotes and for a known treasury. Drafts of 1200 against 1000 in the treasury
  // give a shortfall of 200; an exact match shows no warning.
  if (s.treasury && s.pendingQuotes == 0 && s.draftsCost > *s.treasury)
    rows.push_back(qorPlainLabel(QStringLiteral("These signings cost ") +
                                     formatCredits(double(s.draftsCost - *s.treasury)) +
                                     QStringLiteral(" more than the club has."),
                                 QorType::bodyStyle(QorColors::error()), QStringLiteral("planner-over-budget")));
  if (!drafts_.isEmpty())
    rows.push_back(
        qorPlainLabel(QStringLiteral("Prices are the league's quotes for today: a free agent's signing cost for the "
                                     "chosen length, a contracted rider's transfer fee plus their release clause."),
                      QorType::captionStyle(QorColors::textMuted()), QStringLiteral("planner-price-note")));
  if (s.salariesHidden)
    rows.push_back(qorPlainLabel(QStringLiteral("Budget visible to owner/finance only"),
                                 QorType::bodyStyle(QorColors::textMuted()),
                                 QStringLiteral("planner-salaries-hidden")));
  else
    rows.push_back(new PlannerCapMeter(s));
  rows.push_back(
      qorPlainLabel(QStringLiteral("Specialty coverage"), QorType::bodyStyle(QorColors::textPrimary(), 700)));
  rows.push_back(new SpecialtyBreakdown(s.specialtyCounts));
  auto* card = new PlannerCard;
  card->setObjectName(QStringLiteral("planner-summary"));
  Column{padding(QorSpace::s16), gap(QorSpace::s12), rows}.into(card);
  return card;
}

// Serves both lists: a contracted rider gets a badge, while a draft gets its price line, a length
// choice and a remove button.
QWidget* LineupPlannerScreen::riderCard(const PlannerEntry& e) {
  using namespace ui;
  auto* card = new PlannerCard(e.contracted ? QorColors::borderSubtle() : QorColors::accent());
  card->setObjectName(QStringLiteral("lineup-row-") + e.riderId);
  auto* name = new QorTextLine(e.displayName);
  name->setTextFont(QorType::bodyStyle(std::nullopt, 700).font);
  name->setColor(QorColors::textPrimary());
  // Ignoring the name's own width lets a long name give way to the controls on the right instead
  // of widening the card.
  name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  QString detail = plannerSpecialtyText(e);
  if (e.contracted)
    detail += QStringLiteral("   Salary ") + (e.valueHidden ? QStringLiteral("—") : formatCredits(double(e.value)));
  else
    detail += QStringLiteral("   V=") + QString::number(e.value);
  std::vector<Item> lines{name, qorPlainLabel(detail, QorType::captionStyle(QorColors::textSecondary()),
                                              QStringLiteral("planner-rider-detail"))};
  std::vector<Item> right;
  if (e.contracted) {
    right.push_back(
        align(qorPlainLabel(QStringLiteral("CONTRACTED"), QorType::captionStyle(QorColors::textSecondary(), 700),
                            QStringLiteral("planner-contracted")),
              Qt::AlignVCenter));
  } else {
    // contains() is asked first because value() would return an empty string for a missing key,
    // and draftPriceText() would then show that instead of its own fallback.
    lines.push_back(qorPlainLabel(
        draftPriceText(
            e, quotes_,
            quoteErrors_.contains(e.riderId) ? std::optional<QString>(quoteErrors_.value(e.riderId)) : std::nullopt),
        QorType::captionStyle(QorColors::textMuted()), QStringLiteral("draft-price-") + e.riderId));
    auto* length = new QComboBox;
    length->setObjectName(QStringLiteral("draft-seasons-") + e.riderId);
    for (int n = 1; n <= 4; ++n) length->addItem(QString::number(n) + u's', n);
    // Lengths 1 to 4 sit at indexes 0 to 3, so 3 seasons select index 2. The clamp keeps the index
    // valid for other values: 0 selects the first item and 6 the last.
    length->setCurrentIndex(int(std::clamp<qint64>(e.seasons, 1, 4) - 1));
    // The callbacks need their own copy of the id, as the entry behind the reference can move or
    // vanish when its list changes.
    const QString id = e.riderId;
    // activated comes only from a choice by the user, so setting the index above does not ask for
    // a quote. It also comes when the same length is picked again, which then requests a fresh
    // quote.
    connect(length, &QComboBox::activated, this,
            [this, id, length](int index) { setDraftSeasons(id, length->itemData(index).toLongLong()); });
    QPointer<LineupPlannerScreen> self(this);
    auto* remove = TapTarget::icon(
        materialicon::close,
        [self, id] {
          if (self) self->removeDraft(id);
        },
        QStringLiteral("Remove draft"), std::nullopt, QStringLiteral("remove-draft-") + id);
    right.push_back(align(length, Qt::AlignVCenter));
    right.push_back(remove);
  }
  Row{padding(QorSpace::s12, QorSpace::s8), gap(QorSpace::s8), grow(Column{gap(QorSpace::s2), lines}), right}.into(
      card);
  return card;
}

QWidget* LineupPlannerScreen::candidateCard(const PlannerEntry& e) {
  using namespace ui;
  auto* card = new PlannerCard;
  card->setObjectName(QStringLiteral("candidate-row-") + e.riderId);
  auto* name = new QorTextLine(e.displayName);
  name->setTextFont(QorType::bodyStyle(std::nullopt, 600).font);
  name->setColor(QorColors::textPrimary());
  name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  const QString value = e.valueHidden ? QStringLiteral("—") : QString::number(e.value);
  auto* add = new QPushButton(QStringLiteral("Add"));
  add->setObjectName(QStringLiteral("add-candidate-") + e.riderId);
  qorSetButtonKind(add, QorButtonKind::text);
  // The button keeps a whole copy, because the entry in results_ is removed by the very click that
  // adds it.
  const PlannerEntry candidate = e;
  connect(add, &QPushButton::clicked, this, [this, candidate] { addDraft(candidate); });
  Row{padding(QorSpace::s12, QorSpace::s4), gap(QorSpace::s8),
      grow(Column{gap(QorSpace::s2), name,
                  qorPlainLabel(plannerSpecialtyText(e) + QStringLiteral("   V=") + value,
                                QorType::captionStyle(QorColors::textSecondary()))}),
      align(add, Qt::AlignVCenter)}
      .into(card);
  return card;
}

// Replaces the body with one of three views: loading, load error or planner. Loading is tested
// first, so a retry shows the spinner. The search row must leave the old body before that body is
// given up for deletion, or it would be destroyed along with it.
void LineupPlannerScreen::rebuild() {
  using namespace ui;
  reset_->setEnabled(!drafts_.isEmpty());
  searchRow_->setParent(this);  // kept across rebuilds, with what was typed
  searchRow_->hide();
  if (body_) {
    // Hidden at once, because the deletion waits for the event loop. Deleting directly would be
    // wrong here: this often runs inside a signal from a button or combo box within that same
    // body.
    body_->hide();
    body_->deleteLater();
  }
  body_ = new QWidget;
  std::vector<Item> rows;
  if (loading_) {
    rows.push_back(Space{QorSpace::s48});
    rows.push_back(Row{Stretch{}, new QorSpinner(36), Stretch{}});
    body_->setObjectName(QStringLiteral("planner-loading"));
  } else if (loadError_) {
    auto* icon = qorPlainLabel(QString(QChar(kErrorIcon)), QorType::bodyStyle(QorColors::error()),
                               QStringLiteral("planner-error-icon"));
    // Without the icon font the label keeps the font it was made with.
    if (const auto font = materialIconFont(40)) icon->setFont(*font);
    icon->setAlignment(Qt::AlignCenter);
    auto* retry = new QPushButton(QStringLiteral("Retry"));
    retry->setObjectName(QStringLiteral("planner-retry"));
    qorSetButtonKind(retry, QorButtonKind::outlined);
    connect(retry, &QPushButton::clicked, this, &LineupPlannerScreen::load);
    auto* text = qorPlainLabel(loadFailedText(loadError_, QStringLiteral("the planner")),
                               QorType::bodyStyle(QorColors::textPrimary()), QStringLiteral("planner-load-error"));
    text->setAlignment(Qt::AlignCenter);
    rows.push_back(Space{QorSpace::s48});
    rows.push_back(icon);
    rows.push_back(text);
    rows.push_back(Row{Stretch{}, retry, Stretch{}});
  } else {
    const PlannerSummary s = summary();
    rows.push_back(summaryCard(s));
    rows.push_back(sectionTitle(QStringLiteral("Existing roster"), QStringLiteral("planner-roster-title")));
    if (roster_.isEmpty())
      rows.push_back(qorPlainLabel(QStringLiteral("No active contracts."), QorType::bodyStyle(QorColors::textMuted())));
    // as_const keeps the loop from detaching, and so copying, a shared list.
    for (const PlannerEntry& e : std::as_const(roster_)) rows.push_back(riderCard(e));
    rows.push_back(sectionTitle(QStringLiteral("Drafts (") + QString::number(drafts_.size()) + u')',
                                QStringLiteral("planner-drafts-title")));
    if (drafts_.isEmpty())
      rows.push_back(qorPlainLabel(QStringLiteral("Add candidates below to see how a signing would fit."),
                                   QorType::bodyStyle(QorColors::textMuted()), QStringLiteral("planner-no-drafts")));
    for (const PlannerEntry& e : std::as_const(drafts_)) rows.push_back(riderCard(e));
    rows.push_back(sectionTitle(QStringLiteral("Add a candidate"), QStringLiteral("planner-search-title")));
    rows.push_back(searchRow_);
    // Reparenting hides a widget in Qt and the row was hidden above, so it has to be shown
    // explicitly. In the other two views it stays a hidden child of the page.
    searchRow_->show();
    if (searching_) {
      auto* bar = new QProgressBar;
      bar->setObjectName(QStringLiteral("planner-searching"));
      // An empty range makes Qt draw a busy bar without a percentage.
      bar->setRange(0, 0);
      bar->setTextVisible(false);
      bar->setFixedHeight(3);
      rows.push_back(bar);
    } else if (results_.isEmpty()) {
      rows.push_back(
          qorPlainLabel(QStringLiteral("Type a name + Search to find free agents and transfer-listed riders."),
                        QorType::captionStyle(QorColors::textMuted()), QStringLiteral("planner-search-hint")));
    } else {
      for (const PlannerEntry& e : std::as_const(results_)) rows.push_back(candidateCard(e));
    }
  }
  // The stretch at the end takes up spare height and keeps the rows at the top.
  Column{padding(0, QorSpace::s8, 0, QorSpace::s24), gap(QorSpace::s12), rows, Stretch{}}.into(body_);
  bodyLayout_->addWidget(body_);
  body_->show();
  // Emitted last, when fields and widgets agree, so a listener can read the page's state right
  // away. It follows every rebuild, including those that only start a load or search.
  Q_EMIT changed();
}

}  // namespace qor
