/*
 * Shows the support tickets as cards under a bar of filter chips and a sync banner. The first
 * show, a chip click, a retry or the end of a detail sheet starts a load, which raises the
 * generation counter, shows the spinner and launches a detached coroutine. That coroutine reads
 * the tickets, then their sync status, and stores the outcome only while its generation is still
 * the newest. The body is drawn from the loading, failure and ticket fields, so these must be set
 * before it is rebuilt.
 */
#include "app/features/admin/tickets/admin_tickets_tab.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/graphemes.h"
#include "app/core/widgets/load_error_view.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_choice_chip.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_tinted_box.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/admin/tickets/ticket_detail_sheet.h"
#include "lib/backend/backend_errors.h"
#include "app/features/admin/tracker/plane_views.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

namespace {

using namespace ui;


// Empties the host's layout and puts the child in. The host must already have a layout; a null
// child leaves it empty.
void replaceChild(QWidget* host, QWidget* child) {
  QLayout* layout = host->layout();
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      // The old child may be the sender of what led here (a chip in it).
      w->hide();
      // Unparenting takes the old widget out of the host's child tree at once, while its deletion
      // waits for the event loop. Until then a lookup by object name under the host finds just the
      // new child.
      w->setParent(nullptr);
      w->deleteLater();
    }
    // takeAt hands the layout item over to the caller, and deleting the item does not delete its
    // widget, so both need their own cleanup.
    delete item;
  }
  if (child) layout->addWidget(child);
}

// Makes an empty container with the margin-free layout that replaceChild relies on. It has no
// parent until it is placed in a layout.
QWidget* host() {
  auto* w = new QWidget;
  auto* l = new QVBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  return w;
}

class Divider : public QWidget {
 public:
  Divider() { setFixedHeight(1); }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QorColors::borderSubtle()); }
};

// The priority bar at a card's start edge.
class PriorityBar : public QWidget {
 public:
  explicit PriorityBar(QColor color) : color_(color) { setFixedSize(4, 32); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color_);
    // A radius of 2 on a width of 4 rounds both ends of the bar fully.
    p.drawRoundedRect(rect(), 2, 2);
  }

 private:
  QColor color_;
};

// The assignee's initial in a small round avatar.
class AssigneeAvatar : public QWidget {
 public:
  // Trims first so that a leading space never becomes the initial, and takes a whole grapheme so
  // that a letter with a combining mark is not split. " anna" gives "A"; a name of spaces alone
  // gives a circle without a letter.
  explicit AssigneeAvatar(const QString& name) : initial_(firstGraphemes(name.trimmed(), 1).toUpper()) {
    setFixedSize(28, 28);
    setObjectName(QStringLiteral("ticket-assignee-avatar"));
    setAccessibleName(initial_);
  }
  const QString& initial() const { return initial_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = QorColors::primary();
    fill.setAlphaF(0.2);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(rect());
    p.setPen(QorColors::primary());
    p.setFont(QorType::font(13, 700));
    p.drawText(rect(), Qt::AlignCenter, initial_);
  }

 private:
  QString initial_;
};

// A ticket card, tappable as a whole (and with Enter or Space once focused);
// it takes the list's width and grows with its wrapped lines.
class TicketCard : public QorTintedBox {
 public:
  TicketCard(QWidget* content, std::function<void()> onTap)
      : QorTintedBox(content, {.fill = &QorColors::surface, .border = &QorColors::border, .radius = 12,
                               .padding = QMargins(12, 12, 12, 12)}),
        onTap_(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  }

 protected:
  // Acts on release, and only with the pointer still inside the card, so dragging off before
  // letting go cancels the tap. An empty onTap_ is skipped because calling it would throw.
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
  }
  void keyPressEvent(QKeyEvent* event) override {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) && onTap_) {
      onTap_();
      return;
    }
    // Other keys go on to the base class, so the card does not swallow them.
    QorTintedBox::keyPressEvent(event);
  }

 private:
  std::function<void()> onTap_;
};

}  // namespace

// The three hosts must exist before the rebuild calls, which fill them. Nothing is fetched here;
// the first load waits until the tab is shown.
AdminTicketsTab::AdminTicketsTab(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("admin-tickets-tab"));
  barHost_ = host();
  bannerHost_ = host();
  bodyHost_ = host();
  Column{gap(0), barHost_, new Divider, bannerHost_, grow(bodyHost_)}.into(this);
  rebuildBar();
  rebuildBody();
}

void AdminTicketsTab::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Show events come again whenever the tab reappears. The flag keeps the list and filters as they
  // were instead of fetching anew each time.
  if (started_) return;
  started_ = true;
  load();
}

void AdminTicketsTab::load() {
  // Each load takes a new number. If a click on Bugs starts load 5 and a click on Open starts load
  // 6 before 5 has answered, the answer to 5 is dropped because generation_ is already 6.
  const quint64 generation = ++generation_;
  loading_ = true;
  failure_ = nullptr;
  rebuildBody();
  startDetached(run(this, generation, statusFilter_, typeFilter_));
}

// The tab may be destroyed while this coroutine is suspended, so self must be tested after each
// co_await before it is used. The filters come in by value and stay those of the load's start,
// even if a chip is clicked meanwhile.
QCoro::Task<> AdminTicketsTab::run(QPointer<AdminTicketsTab> self, quint64 generation, std::optional<QString> status,
                                   std::optional<QString> type) {
  // No rights check of its own: the backend answers whom its rules name.
  Settled<QList<FeedbackTicket>> read = co_await settle(FeedbackService::instance().allTickets(status, type));
  // Only the newest load applies its answer, its failure included.
  if (!self || generation != self->generation_) co_return;
  // tickets_ keeps the list of an earlier load here; it stays hidden because rebuildBody looks at
  // failure_ first.
  if (read.failure) {
    self->failure_ = read.failure;
    self->loading_ = false;
    self->rebuildBody();
    Q_EMIT self->loaded();
    co_return;
  }
  QStringList ids;
  for (const FeedbackTicket& t : *read.value) ids.append(t.id);
  // This second read needs the ids from the first. loading_ stays true across both, so the spinner
  // remains until the two are done.
  std::optional<SupportSyncStatus> sync = co_await FeedbackService::instance().supportSyncStatus(ids);
  // The second wait gave the tab another chance to vanish or start a newer load, so the same test
  // is repeated.
  if (!self || generation != self->generation_) co_return;
  self->sync_ = sync;
  // Without a sync status the tickets are shown just as they were read.
  self->tickets_ = sync ? sync->apply(*read.value) : *read.value;
  self->loading_ = false;
  self->rebuildBody();
  Q_EMIT self->loaded();
}

// Waits for the sheet to finish, then reloads whether or not anything was changed in it. The
// ticket is held by value because a load may replace tickets_ while the sheet is open.
QCoro::Task<> AdminTicketsTab::openDetail(QPointer<AdminTicketsTab> self, FeedbackTicket ticket) {
  if (!self) co_return;
  co_await TicketDetailSheet::show(self, ticket);
  if (self) self->load();
}

// Builds the chips from the current filter fields. An empty value stands for no filter and matches
// an unset field, so "All types" is selected until a type is picked. With typeFilter_ at
// "bug_report", Bugs is selected, and its object name is "tickets-type-bug_report".
QWidget* AdminTicketsTab::filterBar() {
  struct Chip {
    QString label;
    std::optional<QString> value;
  };
  const std::vector<Chip> types{{QStringLiteral("All types"), std::nullopt},
                                {QStringLiteral("Features"), QStringLiteral("feature_request")},
                                {QStringLiteral("Bugs"), QStringLiteral("bug_report")},
                                {QStringLiteral("Help"), QStringLiteral("support_ticket")}};
  const std::vector<Chip> statuses{{QStringLiteral("All status"), std::nullopt},
                                   {QStringLiteral("Open"), QStringLiteral("open")},
                                   {QStringLiteral("In Progress"), QStringLiteral("in_progress")},
                                   {QStringLiteral("Resolved"), QStringLiteral("resolved")}};
  QPointer<AdminTicketsTab> self(this);
  std::vector<Item> row{padding(QorSpace::s16, QorSpace::s8), gap(QorSpace::s8)};
  for (const Chip& c : types) {
    auto* chip = new QorChoiceChip(c.label, QStringLiteral("tickets-type-") + c.value.value_or(QStringLiteral("all")));
    chip->setSelected(typeFilter_ == c.value);
    // The handler gets its own copy, since the chip table is local and gone by the time of a
    // click.
    const std::optional<QString> value = c.value;
    connect(chip, &QAbstractButton::clicked, this, [self, value] {
      if (!self) return;
      self->typeFilter_ = value;
      // This replaces the bar holding the clicked chip while its signal is still being handled,
      // which works because replaceChild defers deletion. The filter must be set before, as the
      // new chips read it.
      self->rebuildBar();
      self->load();
    });
    row.push_back(chip);
  }
  row.push_back(Space{QorSpace::s16});
  for (const Chip& c : statuses) {
    auto* chip =
        new QorChoiceChip(c.label, QStringLiteral("tickets-status-") + c.value.value_or(QStringLiteral("all")));
    chip->setSelected(statusFilter_ == c.value);
    const std::optional<QString> value = c.value;
    connect(chip, &QAbstractButton::clicked, this, [self, value] {
      if (!self) return;
      // The type filter is left alone, so the two combine: Bugs followed by Open loads open bug
      // reports.
      self->statusFilter_ = value;
      self->rebuildBar();
      self->load();
    });
    row.push_back(chip);
  }
  row.push_back(Stretch{});
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  QWidget* chips = Row{std::move(row)}.widget();
  scroll->setWidget(chips);
  // The height is fixed from the chips' size hint plus 12 pixels. The vertical scroll bar is off,
  // so taller content would be cut.
  scroll->setFixedHeight(chips->sizeHint().height() + 12);
  scroll->setObjectName(QStringLiteral("tickets-filter-bar"));
  return scroll;
}

void AdminTicketsTab::rebuildBar() {
  replaceChild(barHost_, filterBar());
}

QWidget* AdminTicketsTab::statusPill(const QString& status) {
  // A status outside the three below keeps this muted colour.
  QColor color = QorColors::textMuted();
  if (status == u"open") color = QorColors::warning();
  if (status == u"in_progress") color = QorColors::primary();
  if (status == u"resolved") color = QorColors::success();
  QLabel* label = qorPlainLabel(shownTicketStatus(status), {QorType::font(11, 800), color},
                                QStringLiteral("ticket-status-pill"));
  label->setWordWrap(false);
  QColor fill = color;
  fill.setAlphaF(0.15);
  // The fill is captured by value because the box keeps the callback after this method has
  // returned.
  return new QorTintedBox(label, {.fill = [fill] { return fill; }, .border = {}, .radius = 8,
                                  .padding = QMargins(8, 3, 8, 3)});
}

QWidget* AdminTicketsTab::ticketCard(const FeedbackTicket& t) {
  QLabel* title = qorFlowLabel(t.title, QorType::bodyStyle(std::nullopt, 700), QStringLiteral("ticket-card-title"));
  QLabel* meta = qorFlowLabel(adminTicketMetaLine(t, false), QorType::captionStyle(QorColors::textSecondary()),
                              QStringLiteral("ticket-card-meta"));
  std::vector<Item> column{gap(QorSpace::s4), title, meta};
  // The badge also appears for a ticket that has no key but does have a sync error, so a failed
  // sync is visible in the list.
  if (t.planeKey() || t.planeSyncError) column.push_back(align(new TicketPlaneBadge(t), Qt::AlignLeft));
  std::vector<Item> row{gap(QorSpace::s12), align(new PriorityBar(ticketPriorityColor(t.priority)), Qt::AlignVCenter),
                        grow(Column{std::move(column)}.widget()), align(statusPill(t.status), Qt::AlignVCenter)};
  if (t.assignedName && !t.assignedName->isEmpty()) {
    auto* avatar = new AssigneeAvatar(*t.assignedName);
    setPlainToolTip(avatar, QStringLiteral("Assigned: ") + *t.assignedName);
    row.push_back(align(avatar, Qt::AlignVCenter));
  }
  QPointer<AdminTicketsTab> self(this);
  // The card holds its own copy of the ticket and a guarded pointer to the tab, so a tap depends
  // on neither tickets_ nor the tab's lifetime.
  auto* card = new TicketCard(Row{std::move(row)}.widget(), [self, t] { startDetached(openDetail(self, t)); });
  card->setObjectName(QStringLiteral("admin-ticket-") + t.id);
  card->setAccessibleName(t.title);
  return card;
}

void AdminTicketsTab::rebuildBody() {
  // While a load runs the banner gets no status, so the result of the previous load is not shown
  // as current.
  replaceChild(bannerHost_, new SupportSyncBanner(loading_ ? std::nullopt : sync_));
  QWidget* body = nullptr;
  // The order of the branches matters: loading hides an old failure or list, and a failure hides
  // the tickets left from before.
  if (loading_) {
    body = Column{Stretch{}, align(new QorSpinner(32), Qt::AlignHCenter), Stretch{}}.widget();
    body->setObjectName(QStringLiteral("admin-tickets-loading"));
  } else if (failure_) {
    // A refusal too: the view tells it in the error's own words.
    body = new LoadErrorView(failure_, QStringLiteral("the tickets"), [self = QPointer<AdminTicketsTab>(this)] {
      if (self) self->load();
    });
  } else if (tickets_.isEmpty()) {
    QLabel* none = qorPlainLabel(QStringLiteral("No tickets"), QorType::bodyStyle(QorColors::textMuted()),
                                 QStringLiteral("admin-tickets-none"));
    none->setAlignment(Qt::AlignCenter);
    body = Column{Stretch{}, none, Stretch{}}.widget();
  } else {
    std::vector<Item> cards{padding(QorSpace::s16), gap(QorSpace::s8)};
    for (const FeedbackTicket& t : tickets_) cards.push_back(ticketCard(t));
    // The stretch takes up the spare height, so a few cards stay at the top instead of spreading
    // out.
    cards.push_back(Stretch{});
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // With a resizable widget and no horizontal bar, the cards follow the viewport's width and
    // long lines wrap.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QWidget* list = Column{std::move(cards)}.widget();
    list->setObjectName(QStringLiteral("admin-tickets-list"));
    scroll->setWidget(new QorPage(list));
    body = scroll;
  }
  // The new body is complete before the old one is taken out, and a retry button in the old one
  // may be what led here.
  replaceChild(bodyHost_, body);
}

}  // namespace qor
