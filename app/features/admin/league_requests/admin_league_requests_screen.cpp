/*
 * Builds the page on which admins answer League entry requests. fetch() loads the list through
 * api_ and hands back a step that stores it in requests_; showContent() turns each request into a
 * card whose buttons depend on its kind and status. A button starts run(), a detached coroutine
 * that asks for a reason where one is needed, marks the request busy, calls the backend and
 * reloads. busy_ holds the ids with a call under way; it is kept apart from the cards because
 * these are rebuilt whenever content is shown.
 */
#include "app/features/admin/league_requests/admin_league_requests_screen.h"

#include "app/core/errors/error_texts.h"
#include "app/core/feedback/qor_icon_button.h"
#include "app/core/feedback/qor_moment_line.h"
#include "app/core/league/league_entry_service.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/widgets/kept_scroll_area.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_chip.h"
#include "app/core/widgets/qor_dialog_actions.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/admin/views/admin_sheet_parts.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainterPath>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

// Enforced by the input field itself; the later trimming can only shorten the text.
constexpr int kReasonMax = 500;

// The one test of the kind: anything other than exactly "join" is worded and handled as a request
// to leave.
bool isJoin(const AdminLeagueRequest& r) {
  return r.kind == u"join";
}

// Knows nothing of the screen: it gets the refresh as a callback, for which the screen passes its
// own reload().
class TitleBar : public QWidget {
 public:
  explicit TitleBar(std::function<void()> refresh) {
    using namespace ui;
    setObjectName(QStringLiteral("alr-title-bar"));
    auto* title = adminLine(QStringLiteral("League requests"), QorType::headingStyle().font, &QorColors::textPrimary,
                            QStringLiteral("alr-title"));
    auto* button = new QorIconButton(u'\ue5d5', 22, QorColors::textSecondary(), QStringLiteral("Refresh"));
    button->setObjectName(QStringLiteral("alr-refresh"));
    button->setToolTip(QStringLiteral("Refresh"));
    connect(button, &QorIconButton::clicked, this, [refresh] { refresh(); });
    Row{padding(QorSpace::s16, QorSpace::s4), gap(QorSpace::s8), grow(title), button}.into(this);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QorColors::surface());
    // Pixel rows run from 0 to height() - 1, so this fills just the last one as a divider.
    painter.fillRect(QRect(0, height() - 1, width(), 1), QorColors::borderSubtle());
  }
};

class RequestCardBox : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // A 1 px pen is centred on its path. Moving the path in by half a pixel keeps the whole stroke
    // inside the widget; on the bare rect its outer half would be clipped.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), QorRadius::lg, QorRadius::lg);
    p.fillPath(path, QorColors::surface());
    p.setPen(QPen(QorColors::border(), 1));
    p.drawPath(path);
  }
};

// Cancel closes the dialog without a value, Reject with the trimmed reason. run() takes a missing
// reason as "cancelled" and sends nothing.
QWidget* buildRejectDialog(QorModal& modal, const QString& teamName) {
  using namespace ui;
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("alr-reject-dialog"));
  body->setMinimumWidth(360);
  body->setMaximumWidth(520);
  auto* field = new QLineEdit;
  field->setObjectName(QStringLiteral("alr-reason"));
  field->setMaxLength(kReasonMax);
  field->setPlaceholderText(QStringLiteral("Reason (the owner reads it)"));
  field->setAccessibleName(QStringLiteral("Reason (the owner reads it)"));
  auto* label = adminLine(QStringLiteral("Reason (the owner reads it)"), QorType::font(12, 600), &QorColors::textSecondary);
  // Becomes null when the modal is destroyed, so the two click handlers can test it before they
  // use it.
  QPointer<QorModal> layer(&modal);
  auto* cancel = qorButton(QStringLiteral("Cancel"), QStringLiteral("alr-reason-cancel"), QorButtonKind::text);
  QObject::connect(cancel, &QPushButton::clicked, body, [layer] {
    if (layer) layer->close();
  });
  auto* ok = qorButton(QStringLiteral("Reject"), QStringLiteral("alr-reason-ok"), QorButtonKind::filled,
                       QorButtonTone::danger);
  QObject::connect(ok, &QPushButton::clicked, body, [layer, field] {
    const QString reason = field->text().trimmed();
    // A blank reason leaves the dialog open: "   " trims to "" and the click does nothing. The
    // isClosing() test keeps a second click from closing again with another value.
    if (!layer || layer->isClosing() || reason.isEmpty()) return;
    layer->close(QVariant(reason));
  });
  Column{padding(QorSpace::s24), gap(QorSpace::s12),
         adminLine(QStringLiteral("Reject ") + teamName + QLatin1Char('?'), QorType::headingStyle().font,
                   &QorColors::textPrimary, QStringLiteral("alr-reject-title")),
         label, field, new QorDialogActions({cancel, ok})}
      .into(body);
  return body;
}

// The name is taken by value, so the coroutine and the builder keep their own copies while the
// dialog is open.
QCoro::Task<std::optional<QString>> askRejectReason(QWidget* context, QString teamName) {
  QorModal::Builder builder = [teamName](QorModal& modal) -> QWidget* { return buildRejectDialog(modal, teamName); };
  co_return co_await showQorDialog<QString>(context, std::move(builder));
}

}  // namespace

QString adminLeagueRequestHeadline(const AdminLeagueRequest& r) {
  return r.teamName + QStringLiteral(" — ") + (isJoin(r) ? QStringLiteral("join") : QStringLiteral("leave")) +
         QStringLiteral(" the League");
}

// Only the parts that exist are joined, so no separator is left dangling: a deferred request with
// season "S3" and no owner gives "S3  ·  waits for the next season". With no part at all the text
// is empty and showContent() leaves the line out.
QString adminLeagueRequestMeta(const AdminLeagueRequest& r) {
  QStringList parts;
  if (r.ownerName) parts << QStringLiteral("Owner ") + *r.ownerName;
  if (r.seasonName) parts << *r.seasonName;
  if (r.deferred) parts << QStringLiteral("waits for the next season");
  return parts.join(QStringLiteral("  ·  "));
}

// The order is a contract with showContent(), which picks colours partly by index: 0 is the
// status, 1 the rider count of a join, 2 the confirmed count of a join that is no longer pending.
// A chip inserted before these would shift the colours.
QStringList adminLeagueRequestChips(const AdminLeagueRequest& r) {
  QStringList chips;
  const bool pending = r.status == u"pending";
  chips << (pending ? QStringLiteral("pending") : r.status);
  if (isJoin(r)) chips << formatCount(r.riders, QStringLiteral("rider"), QStringLiteral("riders"));
  if (isJoin(r) && !pending) chips << QString::number(r.confirmed) + QStringLiteral(" confirmed");
  // Starts as true, so an empty checklist counts as met.
  bool allOk = true;
  for (const JoinCheck& c : r.checklist) allOk = allOk && c.ok;
  if (isJoin(r) && pending && allOk) chips << QStringLiteral("requirements met");
  // Unmet checks are listed for any kind and status; the detail wins over the label unless it is
  // missing or empty.
  for (const JoinCheck& c : r.checklist)
    if (!c.ok) chips << (c.detail && !c.detail->isEmpty() ? *c.detail : c.label);
  return chips;
}

// The constructor's default. Passing another set of functions replaces the backend calls without a
// change to the screen.
AdminLeagueEntryApi AdminLeagueEntryApi::backend() {
  AdminLeagueEntryApi api;
  api.adminRequests = [] { return SupabaseLeagueEntryService().adminRequests(); };
  api.adminDecide = [](QString id, bool approve, std::optional<QString> note) {
    return SupabaseLeagueEntryService().adminDecide(std::move(id), approve, std::move(note));
  };
  api.adminPlace = [](QString id) { return SupabaseLeagueEntryService().adminPlace(std::move(id)); };
  return api;
}

AdminLeagueRequestsScreen::AdminLeagueRequestsScreen(AdminLeagueEntryApi api, QWidget* parent)
    : QorScreen(parent), api_(std::move(api)) {
  setObjectName(QStringLiteral("admin-league-requests-screen"));
  auto* bar = new TitleBar([this] { reload(); });
  // As a child, the bar is deleted along with the screen whose pointer its callback holds.
  bar->setParent(this);
  // Relies on the base class having installed a QVBoxLayout; the static cast does not check it.
  // Index 0 puts the bar above what the layout already holds.
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, bar);
}

QString AdminLeagueRequestsScreen::emptyText() const {
  return QStringLiteral("No open League requests.");
}

QString AdminLeagueRequestsScreen::errorText(const std::exception_ptr& error) const {
  return QStringLiteral("Couldn't load the requests: ") + leagueEntryErrorText(error);
}

// requests_ is not touched here but in the returned step, so a failed call throws before any step
// exists and the old list stays. The step holds a bare pointer to the screen and must run only
// while the screen lives.
QCoro::Task<QorScreen::Keep> AdminLeagueRequestsScreen::fetch(LoadOptions) {
  auto loaded = std::make_shared<QList<AdminLeagueRequest>>(co_await api_.adminRequests());
  co_return [self = this, loaded] { self->requests_ = std::move(*loaded); };
}

// Builds every card anew from requests_ and busy_, so nothing that has to survive a reload may be
// kept in a card's widgets.
void AdminLeagueRequestsScreen::showContent() {
  using namespace ui;
  // isEmpty() answers false even for an empty list, so the empty case has to be drawn here.
  if (requests_.isEmpty()) {
    auto* empty = qorFlowLabel(emptyText(), QorType::bodyStyle(QorColors::textMuted()), QStringLiteral("alr-empty"));
    empty->setAlignment(Qt::AlignCenter);
    auto* box = new QWidget;
    Column{padding(QorSpace::s24), empty, Stretch{}}.into(box);
    setContent(box);
    return;
  }
  std::vector<Item> cards;
  for (const AdminLeagueRequest& r : requests_) {
    auto* card = new RequestCardBox;
    card->setObjectName(QStringLiteral("league-request-") + r.requestId);
    const bool pending = r.status == u"pending";
    std::vector<Item> lines;
    lines.push_back(qorFlowLabel(adminLeagueRequestHeadline(r), QorType::bodyStyle(QorColors::textPrimary(), 700),
                                 QStringLiteral("alr-headline-") + r.requestId));
    const QString meta = adminLeagueRequestMeta(r);
    if (!meta.isEmpty())
      lines.push_back(qorFlowLabel(meta, QorType::captionStyle(QorColors::textSecondary()),
                                   QStringLiteral("alr-meta-") + r.requestId));
    if (r.note && !r.note->isEmpty())
      lines.push_back(qorFlowLabel(QStringLiteral("“") + *r.note + QStringLiteral("”"),
                                   QorType::captionStyle(QorColors::textSecondary()),
                                   QStringLiteral("alr-note-") + r.requestId));
    std::vector<Item> chips;
    const QStringList texts = adminLeagueRequestChips(r);
    for (int i = 0; i < texts.size(); ++i) {
      // The error colour is the default, which is how unmet checks get it without a branch of
      // their own. The index tests below keep a check text that merely ends in " riders" or "
      // confirmed" from being taken for a count when it stands elsewhere.
      QColor color = QorColors::error();
      const QString& t = texts[i];
      if (i == 0) color = pending ? QorColors::warning() : QorColors::success();
      else if (t.endsWith(QStringLiteral(" riders")) && isJoin(r) && i == 1) color = QorColors::textSecondary();
      else if (t.endsWith(QStringLiteral(" confirmed")) && isJoin(r) && !pending && i == 2) color = QorColors::accent();
      else if (t == u"requirements met" && pending) color = QorColors::success();
      auto* chip = new QorChip(qorButtonLabel(t), color);
      chip->setObjectName(QStringLiteral("alr-chip-") + r.requestId + QLatin1Char('-') + QString::number(i));
      chips.push_back(chip);
    }
    auto* chipBox = new QWidget;
    Wrap{gap(QorSpace::s6, QorSpace::s6), std::move(chips)}.into(chipBox);
    lines.push_back(chipBox);
    std::vector<Item> actions{Stretch{}};
    QPointer<AdminLeagueRequestsScreen> self(this);
    // Read at build time, so a card rebuilt while its call is still running starts with disabled
    // buttons.
    const bool busy = busy_.contains(r.requestId);
    if (pending) {
      auto* reject = qorButton(QStringLiteral("Reject"), QStringLiteral("alr-reject-") + r.requestId,
                               QorButtonKind::text, QorButtonTone::danger);
      auto* approve = qorButton(QStringLiteral("Approve"), QStringLiteral("alr-approve-") + r.requestId,
                                QorButtonKind::filled, QorButtonTone::success);
      reject->setEnabled(!busy);
      approve->setEnabled(!busy);
      // The request is captured by value: a reload replaces requests_, and a reference into the
      // list would dangle.
      connect(reject, &QPushButton::clicked, this, [self, r] {
        if (self) startDetached(run(self, r, Action::reject));
      });
      connect(approve, &QPushButton::clicked, this, [self, r] {
        if (self) startDetached(run(self, r, Action::approve));
      });
      actions.push_back(reject);
      actions.push_back(approve);
    } else if (isJoin(r)) {
      // A join that is no longer pending offers only this button; an answered leave request offers
      // none.
      auto* place = qorButton(QStringLiteral("Place now (season already set up)"),
                              QStringLiteral("alr-place-") + r.requestId, QorButtonKind::outlined);
      place->setEnabled(!busy);
      connect(place, &QPushButton::clicked, this, [self, r] {
        if (self) startDetached(run(self, r, Action::place));
      });
      actions.push_back(place);
    }
    // The list starts with the stretch, so more than one item means at least one button; otherwise
    // no empty row is added.
    if (actions.size() > 1) {
      auto* row = new QWidget;
      Row{gap(QorSpace::s8), std::move(actions)}.into(row);
      lines.push_back(row);
    }
    Column{padding(QorSpace::s16), gap(QorSpace::s8), std::move(lines)}.into(card);
    cards.push_back(card);
  }
  auto* list = new QWidget;
  list->setObjectName(QStringLiteral("alr-list"));
  Column{padding(QorSpace::s16), gap(10), std::move(cards), Stretch{}}.into(list);
  auto* page = new QorPage(list, 1200, true);
  setScrolledContent(page)->setObjectName(QStringLiteral("alr-scroll"));
}

// Updates both the set, which cards built later read, and the buttons on screen now.
void AdminLeagueRequestsScreen::markBusy(const QString& requestId, bool busy) {
  if (busy)
    busy_.insert(requestId);
  else
    busy_.remove(requestId);
  // The prefixes must match the object names given in showContent(). A card never has all three
  // buttons, so a name that is not found is simply passed over.
  for (const QString& prefix : {QStringLiteral("alr-reject-"), QStringLiteral("alr-approve-"), QStringLiteral("alr-place-")})
    if (auto* b = findChild<QPushButton*>(prefix + requestId)) b->setEnabled(!busy);
}

// Static with a QPointer because the coroutine can outlive the screen; self is tested again after
// each wait before it is used. With the screen alive, actionSettled is emitted once at the end,
// also after a cancel or a failure, but not when the request was already busy at the start.
QCoro::Task<> AdminLeagueRequestsScreen::run(QPointer<AdminLeagueRequestsScreen> self, AdminLeagueRequest request,
                                             Action action) {
  if (!self || self->busy_.contains(request.requestId)) co_return;
  // Taken before the first wait; if the window is gone by the time there is a message, the screen
  // itself carries it.
  QPointer<QWidget> messages = self->window();
  const QString id = request.requestId;
  // A rejection asks its reason first; the card is busy once there is one.
  std::optional<QString> note;
  if (action == Action::reject) {
    note = co_await askRejectReason(self, request.teamName);
    if (!self) co_return;
    // The request is not yet busy while the dialog is open, so another action on it may have
    // started meanwhile. Without this second test both would be sent.
    if (!note || self->busy_.contains(id)) {
      Q_EMIT self->actionSettled(id);
      co_return;
    }
  }
  self->markBusy(id, true);
  // Gives both kinds of call one outcome to handle below. Placing returns no value, so the word
  // "placed" is supplied for the message.
  Settled<QString> done;
  if (action == Action::place) {
    Settled<void> placed = co_await settle(self->api_.adminPlace(id));
    done.failure = placed.failure;
    if (!placed.failure) done.value = QStringLiteral("placed");
  } else {
    done = co_await settle(self->api_.adminDecide(id, action == Action::approve, note));
  }
  if (!self) co_return;
  QWidget* bar = messages ? messages.data() : self.data();
  // After a failure the list is not reloaded; the card's buttons are enabled again so the admin
  // can retry.
  if (done.failure) {
    showSnackBar(bar, leagueEntryErrorText(done.failure));
    self->markBusy(id, false);
    Q_EMIT self->actionSettled(id);
    co_return;
  }
  QorMomentLine::show(self, moment::leagueEntryHandled, request.teamName + QStringLiteral(": ") + *done.value, bar);
  // Reload first, then clear the busy mark: the other way round, the old card's buttons would work
  // again on a request that has just been answered.
  co_await self->load();
  if (!self) co_return;
  self->markBusy(id, false);
  Q_EMIT self->actionSettled(id);
}

void AdminLeagueRequestsScreen::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QorColors::background());
}

}  // namespace qor
