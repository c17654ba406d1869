/*
 * Shows the audit log as a searchable list that grows page by page, with a sheet for the details
 * of one entry. A changed search text, the refresh notifier or a retry leads to reset(), which
 * starts again from the first page, while the "Older" button leads to loadMore(), which continues
 * after the last entry. Both start loadPage() with a fresh ticket, and only the newest ticket may
 * change the state. Every change ends in rebuildList(), which draws the whole list anew from
 * entries_, loading_, failure_ and more_.
 */
#include "app/features/admin_console/parts/audit_view.h"

#include "app/core/shell/prefetch_on_hover.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/time_labels.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_text_button.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/admin_console/console/admin_home_view.h"
#include "app/features/admin_console/console/admin_loader.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QJsonDocument>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

namespace {

using namespace ui;
using namespace std::chrono_literals;

constexpr char16_t kSearch = 0xe8b6;

// Strings come without quotes, and lists and objects as JSON on one line. Fifteen significant
// digits keep large ids readable: 1234567 stays "1234567", where the default six would give
// "1.23457e+06".
QString valueText(const QJsonValue& v) {
  if (v.isString()) return v.toString();
  if (v.isNull() || v.isUndefined()) return QStringLiteral("null");
  if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  if (v.isDouble()) return QString::number(v.toDouble(), 'g', 15);
  if (v.isArray()) return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
  return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
}

}  // namespace

// Builds the sentence from the raw action: "removed_rider" without an actor's name reads "The
// server removed rider". It is both the sheet's title and the row's accessible name.
QString auditTitle(const AuditEntry& e) {
  QString verb = e.action;
  verb.replace(u'_', u' ');
  return e.actorName.value_or(QStringLiteral("The server")) + u' ' + verb;
}

QString auditDetailsText(const AuditEntry& e) {
  QStringList lines;
  lines << QStringLiteral("When: ") +
               (e.at ? formatDateAndTime(*e.at) : QStringLiteral("\u2014"));
  lines << QStringLiteral("Who: ") + e.actorName.value_or(QStringLiteral("the server"));
  if (e.riderName) lines << QStringLiteral("Rider: ") + *e.riderName;
  if (e.teamName) lines << QStringLiteral("Team: ") + *e.teamName;
  if (e.reason) lines << QStringLiteral("Reason: ") + *e.reason;
  lines << QStringLiteral("Action: ") + e.action + QStringLiteral(" (") + e.source + u')';
  // QJsonObject keeps its keys sorted: the map's own order as it arrives.
  for (auto it = e.details.begin(); it != e.details.end(); ++it)
    if (it.key() != u"reason") lines << it.key() + QStringLiteral(": ") + valueText(it.value());
  return lines.join(u'\n');
}

// A row that acts like a button around any line widget. The strong focus policy lets it be reached
// with Tab as well as by a click, which keyPressEvent relies on.
AdminAuditRow::AdminAuditRow(QWidget* line, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)) {
  setObjectName(QStringLiteral("admin-audit-entry"));
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_Hover);
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(8, 6, 8, 6);
  l->addWidget(line);
}

void AdminAuditRow::press() {
  if (onTap_) onTap_();
}

void AdminAuditRow::mouseReleaseEvent(QMouseEvent* event) {
  // Acts on release and only inside the row, so a press can be called off by dragging away.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) press();
  QWidget::mouseReleaseEvent(event);
}

void AdminAuditRow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
    press();
    // Returns without the base class, which would ignore the key and pass it on to the parent.
    return;
  }
  QWidget::keyPressEvent(event);
}

void AdminAuditRow::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QWidget::enterEvent(event);
}

void AdminAuditRow::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QWidget::leaveEvent(event);
}

// Draws only the backdrop; the line widget is a child and is painted on top. Focus wins over
// hover, with 10 percent of the text colour against 5.
void AdminAuditRow::paintEvent(QPaintEvent*) {
  if (!hovered_ && !hasFocus()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QColor fill = QorColors::textPrimary();
  fill.setAlphaF(hasFocus() ? 0.10 : 0.05);
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawRoundedRect(QRectF(rect()), 8, 8);
}

AdminAuditView::AdminAuditView(ValueNotifier<int>* refresh, QWidget* parent) : QWidget(parent), refresh_(refresh) {
  setObjectName(QStringLiteral("admin-audit-view"));
  field_ = new QLineEdit;
  field_->setObjectName(QStringLiteral("admin-audit-search"));
  field_->setPlaceholderText(QStringLiteral("Search the log: a name, a team, an action, a reason"));
  field_->setMinimumHeight(36);
  new SearchTarget(field_);
  auto* host = new QWidget;
  list_ = new QVBoxLayout(host);
  list_->setContentsMargins(0, 0, 0, 32);
  list_->setSpacing(6);
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("admin-audit-list"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidget(host);
  Column{padding(24, 8, 24, 0), gap(12),
         Row{gap(8), align(new MaterialIconView(kSearch, 20, QorColors::textMuted()), Qt::AlignVCenter), grow(field_)},
         grow(scroll)}
      .into(this);
  // Each change of the text drops the waiting timer and starts another, so typing five letters
  // quickly causes one request, 400 ms after the last.
  connect(field_, &QLineEdit::textChanged, this, [this] {
    debounce_.cancel();
    QPointer<AdminAuditView> self(this);
    debounce_ = clock().singleShot(400ms, [self] {
      if (self) self->reset();
    });
  });
  if (refresh) refreshConnection_ = connect(refresh, &Notifier::changed, this, [this] { reset(); });
  // Comes last because reset() reads field_ and fills list_.
  reset();
}

// Stops the timer and the refresh signal, the two outside triggers of reset(), before the members
// it uses are destroyed. QObject would cut the connection only later, in its own destructor.
AdminAuditView::~AdminAuditView() {
  debounce_.cancel();
  if (refreshConnection_) disconnect(refreshConnection_);
}

// Unlike loadMore() it does not wait for a running page: taking a new ticket makes that page's
// answer void. Entries are cleared at once, so the list shows the spinner and not the results of
// the old search.
void AdminAuditView::reset() {
  entries_.clear();
  failure_ = nullptr;
  more_ = true;
  // A page still running for the old search or state answers into nothing.
  loading_ = true;
  const QString q = field_->text().trimmed();
  startDetached(loadPage(this, tickets_.take(), std::nullopt, q.isEmpty() ? std::nullopt : std::optional(q)));
  rebuildList();
}

void AdminAuditView::loadMore() {
  // One page at a time: a second request from the same last entry would add the same page twice.
  if (loading_) return;
  loading_ = true;
  std::optional<QString> before;
  // With no entries there is no cursor, and the request is for the first page.
  if (!entries_.isEmpty()) {
    const AuditEntry& last = entries_.last();
    // The server's own text as the cursor; a time only when it sent none we can echo.
    if (!last.atText.isEmpty()) before = last.atText;
    else if (last.at) before = last.at->toUTC().toString(Qt::ISODateWithMs);
  }
  const QString q = field_->text().trimmed();
  startDetached(loadPage(this, tickets_.take(), before, q.isEmpty() ? std::nullopt : std::optional(q)));
  rebuildList();
}

// Static with a QPointer because the view can be destroyed during the wait. settle() hands back a
// thrown error as a value, so failure and success both reach the common end.
QCoro::Task<> AdminAuditView::loadPage(QPointer<AdminAuditView> self, LoadTicket ticket,
                                       std::optional<QString> before, std::optional<QString> query) {
  Settled<QList<AuditEntry>> page =
      co_await settle(AdminConsoleApi::instance().auditFeedPage(kPage, std::move(before), std::move(query)));
  // An outdated answer leaves without touching loading_, which by then belongs to the newer
  // request.
  if (!self || !ticket.isNewest()) co_return;
  if (page.failure) {
    self->failure_ = page.failure;
  } else {
    self->entries_.append(*page.value);
    // A full page means there may be more. If the log holds exactly two pages, "Older" is offered
    // once more, and the empty third page then removes it.
    self->more_ = page.value->size() == kPage;
    self->failure_ = nullptr;
  }
  self->loading_ = false;
  self->rebuildList();
}

// Shows the error line only when there is nothing else to show. After a failed later page the
// loaded entries stay and "Older" is there to try again, since more_ is left as it was.
void AdminAuditView::rebuildList() {
  while (QLayoutItem* item = list_->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      // Hidden at once but deleted later, because this can run inside the click of the very
      // "Older" button or error line being removed. Deleting it directly would destroy a widget
      // whose signal is still being handled.
      w->hide();
      w->deleteLater();
    }
    // takeAt() hands over the layout item, and deleting that does not delete its widget. The
    // stretch at the end is an item without a widget.
    delete item;
  }
  if (failure_ && entries_.isEmpty() && !loading_) {
    QPointer<AdminAuditView> self(this);
    list_->addWidget(new AdminErrorLine(failure_, [self] {
      if (self) self->reset();
    }));
    list_->addStretch();
    return;
  }
  for (const AuditEntry& e : entries_) {
    // The entry is captured by value, as entries_ can be cleared or moved in memory while the row
    // still exists.
    auto* row = new AdminAuditRow(auditLine(e), [this, e] { openEntry(e); });
    row->setAccessibleName(auditTitle(e));
    list_->addWidget(row);
  }
  if (loading_) {
    auto* spinner = new QorSpinner(24);
    spinner->setObjectName(QStringLiteral("admin-audit-loading"));
    list_->addWidget(spinner, 0, Qt::AlignHCenter);
  } else if (entries_.isEmpty()) {
    list_->addWidget(qorFlowLabel(QStringLiteral("Nothing found."), QorType::bodyStyle(QorColors::textMuted()),
                                  QStringLiteral("admin-audit-none")));
  } else if (more_) {
    QPushButton* older = qorTextButton(QStringLiteral("Older"), QStringLiteral("admin-audit-more"));
    connect(older, &QPushButton::clicked, this, [this] { loadMore(); });
    list_->addWidget(older, 0, Qt::AlignLeft);
  }
  // Takes up the spare height so that a short list stays at the top.
  list_->addStretch();
}

// The builder holds its own copy of the entry, since a refresh may remove the row it came from
// while the sheet is open. The text can be selected, so details can be copied.
void AdminAuditView::openEntry(const AuditEntry& e) {
  QorModal::Builder builder = [e](QorModal&) -> QWidget* {
    QLabel* title = qorFlowLabel(auditTitle(e), {QorType::font(18, 700), QorColors::textPrimary()},
                                 QStringLiteral("admin-audit-detail-title"));
    QLabel* body = qorFlowLabel(auditDetailsText(e), QorType::bodyStyle(QorColors::textSecondary()),
                                QStringLiteral("admin-audit-detail-text"));
    body->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return Column{padding(24), gap(12), title, body, Stretch{}}.widget();
  };
  startDetached(showQorSheet<bool>(this, std::move(builder)));
}

}  // namespace qor
