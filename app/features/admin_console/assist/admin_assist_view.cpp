/*
 * Builds the page on which league staff act for a rider or a team, and the sheet that holds it. A
 * pick sets the subject, redraws the page and starts a lookup, whose answer fills the summary and
 * the start values of the action forms. A form's typed values become JSON arguments, which send
 * passes to runAction; that adds the reason, the ticket and the subject, calls the server, tells
 * the outcome and loads again. The coroutines work on a QPointer to the view, because it can be
 * closed while they wait.
 */
#include "app/features/admin_console/assist/admin_assist_view.h"

#include "app/core/errors/error_texts.h"
#include "app/core/errors/write_outcome.h"
#include "app/core/routing/app_router.h"
#include "app/core/roles/team_roles.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/widgets/admin_reason.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/core/widgets/disclosure/qor_learn_more.h"
#include "app/core/widgets/qor_choice_chip.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/admin_console/assist/admin_pickers.h"
#include "app/features/admin_console/assist/assist_action_form.h"
#include "app/features/admin_console/assist/assist_api.h"
#include "app/features/admin_console/assist/assist_race_tools.h"
#include "app/features/admin_console/assist/assist_team_adapters.h"
#include "app/features/team_views/team_views_api.h"
#include "app/features/zrl/zrl_api.h"
#include "app/features/admin_console/console/admin_console_api.h"
#include "app/features/admin_console/console/admin_loader.h"
#include "app/features/admin_console/console/admin_section_frame.h"
#include "lib/base/log.h"
#include "lib/base/error.h"
#include "lib/base/unhandled.h"
#include "lib/routing/route_location.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/flow_layout.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

namespace {

// A sheet's page: its title and a Close button over `body`. Object names:
// `pageName` for the page, `prefix` + "-title" and "-close" for the two.
QWidget* titledSheetPage(QorModal& modal, const QString& pageName, const QString& prefix, const QString& title,
                         QWidget* body) {
  auto* page = new QWidget;
  page->setObjectName(pageName);
  auto* col = new QVBoxLayout(page);
  col->setContentsMargins(0, QorSpace::s16, 0, 0);
  auto* top = new QHBoxLayout;
  top->setContentsMargins(QorSpace::s24, 0, QorSpace::s16, 0);
  top->addWidget(qorPlainLabel(title, QorType::headingStyle(), prefix + QStringLiteral("-title")), 1);
  // The button can be clicked after the modal has gone, so it holds a QPointer and checks it
  // first. With the page as context, the connection ends when the page is deleted.
  QPointer<QorModal> m(&modal);
  QPushButton* close = qorButton(QStringLiteral("Close"), prefix + QStringLiteral("-close"), QorButtonKind::text);
  QObject::connect(close, &QPushButton::clicked, page, [m] {
    if (m) m->dismiss(QorModal::DismissBy::closeButton);
  });
  top->addWidget(close);
  col->addLayout(top);
  col->addWidget(body, 1);
  return page;
}

constexpr char16_t kGroupIcon = 0xe7ef;   // group
constexpr char16_t kPersonIcon = 0xe7fd;  // person
constexpr char16_t kBadgeIcon = 0xea67;   // badge
constexpr char16_t kShieldIcon = 0xe9e0;  // shield
constexpr char16_t kHelpIcon = 0xf0e2;    // support
constexpr char16_t kInfoIcon = 0xe88e;    // info

// Shared by runAction and openKitDesigner, so a missing reason reads the same whichever step was
// tried.
QString missingReasonText() {
  return QStringLiteral("Write why first (top of the page): it is logged with every action.");
}

// A missing key, null or another type gives nothing, so callers can chain value_or for a fallback.
// An empty string is still a value: {"name": ""} gives "", not the fallback.
std::optional<QString> textAt(const QJsonObject& o, const char* key) {
  const QJsonValue v = o.value(QLatin1StringView(key));
  if (v.isString()) return v.toString();
  return std::nullopt;
}
// Only a JSON true counts; a missing key, null, 1 or "true" reads as false.
bool trueAt(const QJsonObject& o, const char* key) {
  const QJsonValue v = o.value(QLatin1StringView(key));
  return v.isBool() && v.toBool();
}
// For facts the server may send as text or as a number: "123" and 123 both give "123". Null, a
// missing key, an array or an object gives an empty string, which riderSummary reads as "none".
QString plainText(const QJsonValue& v) {
  if (v.isString()) return v.toString();
  if (v.isDouble()) return QString::number(adminInt(v));
  if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  return {};
}

// Empties a column before it is built again. A rebuild can start from a click on a widget in this
// very column, such as the mode chips in the head, so widgets are hidden at once but deleted only
// later: deleting the sender inside its own signal would crash. Only widgets placed directly in
// the layout are handled, so add widgets to these columns, not nested layouts.
void clear(QVBoxLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
}

QVBoxLayout* column(QWidget* owner, int spacing = QorSpace::s16) {
  auto* l = new QVBoxLayout(owner);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(spacing);
  return l;
}

// A whole number typed, or nothing: only digits (a leading minus aside) make one.
std::optional<qint64> wholeNumber(const QString& text) {
  // " 1990 " gives 1990. Empty text, "19x0" and a number too big for 64 bits leave ok false and
  // give nothing, so callers that treat empty text differently must test for it themselves.
  bool ok = false;
  const qint64 n = text.trimmed().toLongLong(&ok);
  if (!ok) return std::nullopt;
  return n;
}

// The key of the id depends on the kind of race: a ZRL round goes out as {"event": id, "status":
// …}, a League stage as {"stage": id, "status": …}. It has to match the action chosen in
// riderActions.
QJsonObject availabilityArgs(bool zrl, const QJsonValue& id, const QJsonValue& status) {
  return {{zrl ? "event" : "stage", id}, {"status", status}};
}
QJsonObject riderArg(const QString& riderId) {
  return {{"rider", riderId}};
}
QJsonObject renewArg(bool renew) {
  return {{"renew", renew}};
}


}  // namespace

// With both a rider and a team given, the rider is the subject at first; team mode starts only
// when a team comes alone. The mode chips can switch later.
AdminAssistView::AdminAssistView(std::optional<PickedRider> rider, std::optional<PickedTeam> team, QWidget* parent)
    : QWidget(parent), rider_(std::move(rider)), team_(std::move(team)) {
  setObjectName(QStringLiteral("admin-assist-view"));
  teamMode_ = team_.has_value() && !rider_.has_value();
  // Without a team context both flags stay false and only the notice is built. allowed_ opens the
  // page for league admins and the "support" role; leagueAdmin_ is narrower and also decides about
  // the kit designer and the line-up tool.
  const std::optional<TeamContext>& context = TeamContextService::instance().contextNotifier().value();
  leagueAdmin_ = context && context->isLeagueAdmin;
  allowed_ = context && (context->isLeagueAdmin || context->leagueRoles.contains(QStringLiteral("support")));
  auto* root = column(this, 0);
  if (!allowed_) {
    root->addWidget(adminOnlyNotice(QStringLiteral("Assist is for league admins and support admins.")));
    root->addStretch();
    return;
  }
  auto* headHolder = new QWidget;
  head_ = column(headHolder);
  // The reason and ticket fields are built once, in a card outside the head and subject columns.
  // The rebuilds clear only those two, so a typed reason survives a reload or a change of mode.
  reason_ = new AdminReasonField(false);
  ticket_ = new QLineEdit;
  ticket_->setObjectName(QStringLiteral("assist-ticket"));
  ticket_->setPlaceholderText(QStringLiteral("Paste it from the ticket to link the two"));
  auto* whyBody = new QWidget;
  auto* why = column(whyBody, QorSpace::s8);
  why->addWidget(reason_);
  why->addWidget(qorPlainLabel(QStringLiteral("Support ticket id (optional)"),
                               QorType::captionStyle(QorColors::textMuted()), QStringLiteral("assist-ticket-label")));
  why->addWidget(ticket_);
  auto* whyCard = new AdminCard({.title = QStringLiteral("2 · Why (logged with every action)"),
                                 .icon = kInfoIcon,
                                 .detail = QStringLiteral("Say who asked and how: \"Support ticket: could not find where "
                                                          "to set the Zwift ID\"."),
                                 .body = whyBody,
                                 .key = QStringLiteral("assist-why")});
  auto* subjectHolder = new QWidget;
  subject_ = column(subjectHolder);
  QScrollArea* scroll = adminScrollView({headHolder, whyCard, subjectHolder});
  scroll->setObjectName(QStringLiteral("admin-assist"));
  root->addWidget(scroll);
  // Both columns are drawn before the lookup answers, so the pickers and the forms are there at
  // once; the forms get their start values with the rebuild after the load.
  rebuildHead();
  rebuildSubject();
  startDetached(load());
}

AdminAssistView::~AdminAssistView() {
  // A line-up tool kept for a section that was never opened again has no parent.
  if (lineup_ && !lineup_->parent()) delete lineup_.data();
}

// Empty when the page showed only the notice, since the reason field is not built then.
QString AdminAssistView::trimmedReason() const {
  return reason_ ? reason_->trimmed() : QString();
}

// Called when another rider or team is picked, before the new one is stored. The answer goes too,
// so that the rebuild that follows does not fill the summary and the forms with the former
// subject's data.
void AdminAssistView::startAfresh() {
  // Nothing typed for the subject before is logged with the new one.
  if (reason_) reason_->editor()->clear();
  if (ticket_) ticket_->clear();
  answer_.reset();
  failure_ = nullptr;
}

// Picking the same rider again keeps the reason and the ticket and just loads anew. A team picked
// earlier stays in team_, which is what makes the mode chips appear.
void AdminAssistView::setRider(const PickedRider& rider) {
  if (!rider_ || rider_->riderId != rider.riderId) startAfresh();
  rider_ = rider;
  teamMode_ = false;
  rebuildHead();
  rebuildSubject();
  startDetached(load());
}

// The mirror of setRider: another team clears the typed reason, and a rider picked earlier is kept
// for the mode chips.
void AdminAssistView::setTeam(const PickedTeam& team) {
  if (!team_ || team_->id != team.id) startAfresh();
  team_ = team;
  teamMode_ = true;
  rebuildHead();
  rebuildSubject();
  startDetached(load());
}

// The reason and ticket stay here, unlike in startAfresh: the help is for the same request, seen
// from its other side. The answer has to go, because a lookup asks for either the rider or the
// team.
void AdminAssistView::setTeamMode(bool team) {
  if (team == teamMode_) return;
  teamMode_ = team;
  answer_.reset();
  failure_ = nullptr;
  rebuildHead();
  rebuildSubject();
  startDetached(load());
}

// Hands the view to the static runLoad as a QPointer, so nothing after the wait touches a deleted
// object through "this".
QCoro::Task<> AdminAssistView::load() {
  co_await runLoad(this);
}

QCoro::Task<> AdminAssistView::runLoad(QPointer<AdminAssistView> self) {
  if (!self || !self->allowed_) co_return;
  // Counted up before the check for an empty subject, so every start makes the lookups still under
  // way outdated. With picks A (1) and B (2), A's late answer finds 1 != 2 and is dropped.
  const int sequence = ++self->sequence_;
  if (!self->rider_ && !self->team_) {
    self->answer_.reset();
    co_return;
  }
  // At most one of the two ids is set; the server is asked about the subject of the current mode,
  // not about both.
  std::optional<QString> riderId;
  std::optional<QString> teamId;
  if (self->teamMode_ && self->team_)
    teamId = self->team_->id;
  else if (self->rider_)
    riderId = self->rider_->riderId;
  self->loading_ = true;
  // The failure is kept and looked at after the sequence check, so an outdated lookup that fails
  // cannot put its error over a newer answer.
  std::exception_ptr failure;
  QJsonObject answer;
  try {
    answer = co_await AssistApi::instance().lookup(riderId, teamId);
  } catch (...) {
    failure = std::current_exception();
  }
  // Only the newest lookup counts: a quick second pick wins over a slow first.
  if (!self || sequence != self->sequence_) co_return;
  // An outdated lookup returns before this line and leaves loading_ alone, since the newer one is
  // still running.
  self->loading_ = false;
  // On failure only the summary is redrawn, with the error and a retry. The forms and what was
  // typed into them stay, and so does the former answer.
  if (failure) {
    self->failure_ = failure;
    self->rebuildSummary();
    co_return;
  }
  self->failure_ = nullptr;
  self->answer_ = answer;
  // The forms read their start values while they are built, so a new answer needs the whole
  // subject rebuilt, not just the summary. Text typed into the forms but not sent is lost with it.
  self->rebuildSubject();
}

// Takes the first of the picked riders; an empty list leaves the subject as it is. The view is
// checked again after the picker, which can stay open longer than the page.
QCoro::Task<> AdminAssistView::askForRider(QPointer<AdminAssistView> self) {
  const QString title = QStringLiteral("Who asked for help?");
  const QList<PickedRider> picked = co_await pickRiders(self, title, true);
  if (self && !picked.isEmpty()) self->setRider(picked.first());
}

QCoro::Task<> AdminAssistView::askForTeam(QPointer<AdminAssistView> self) {
  const std::optional<PickedTeam> picked = co_await pickTeam(self);
  if (self && picked) self->setTeam(*picked);
}

void AdminAssistView::rebuildHead() {
  clear(head_);
  // Title and icon follow the current mode, while the two pick buttons show whatever was picked,
  // also for the side that is not the subject now.
  const bool any = teamMode_ ? team_.has_value() : rider_.has_value();
  const QString name = teamMode_ ? (team_ ? team_->name : QString()) : (rider_ ? rider_->displayName : QString());
  auto* body = new QWidget;
  auto* col = column(body, QorSpace::s8);
  // The handlers hold this pointer because the pickers run as detached coroutines, which go on
  // after the click and may outlast the view.
  QPointer<AdminAssistView> self(this);
  QPushButton* pickRider = qorButton(
      rider_ ? QStringLiteral("Rider: ") + qorButtonLabel(rider_->displayName) : QStringLiteral("Pick a rider"),
      QStringLiteral("assist-pick-rider"), QorButtonKind::outlined, QorButtonTone::accent, kPersonIcon);
  connect(pickRider, &QPushButton::clicked, this, [self] { startDetached(askForRider(self)); });
  QPushButton* pickTeamButton =
      qorButton(team_ ? QStringLiteral("Team: ") + qorButtonLabel(team_->name) : QStringLiteral("Pick a team"),
                QStringLiteral("assist-pick-team"), QorButtonKind::outlined, QorButtonTone::accent, kGroupIcon);
  connect(pickTeamButton, &QPushButton::clicked, this, [self] { startDetached(askForTeam(self)); });
  auto* buttons = new QWidget;
  auto* flow = new ui::FlowLayout(buttons);
  flow->setContentsMargins(0, 0, 0, 0);
  flow->setSpacings(QorSpace::s8, QorSpace::s8);
  flow->addWidget(pickRider);
  flow->addWidget(pickTeamButton);
  col->addWidget(buttons);
  // The switch makes sense only with both picked; with one of them, picking has already set the
  // mode.
  if (rider_ && team_) {
    auto* mode = new QWidget;
    mode->setObjectName(QStringLiteral("assist-mode"));
    auto* row = new QHBoxLayout(mode);
    row->setContentsMargins(0, 0, 0, 0);
    auto* riderChip = new QorChoiceChip(QStringLiteral("The rider"), QStringLiteral("assist-mode-rider"));
    auto* teamChip = new QorChoiceChip(QStringLiteral("The team"), QStringLiteral("assist-mode-team"));
    riderChip->setSelected(!teamMode_);
    teamChip->setSelected(teamMode_);
    connect(riderChip, &QAbstractButton::clicked, this, [self] {
      if (self) self->setTeamMode(false);
    });
    connect(teamChip, &QAbstractButton::clicked, this, [self] {
      if (self) self->setTeamMode(true);
    });
    row->addWidget(riderChip);
    row->addWidget(teamChip);
    row->addStretch();
    col->addWidget(mode);
  }
  head_->addWidget(new AdminCard({.title = any ? QStringLiteral("1 · Helping: ") + name : QStringLiteral("1 · Who needs help?"),
                                  .icon = teamMode_ ? kGroupIcon : kPersonIcon,
                                  .detail = QStringLiteral("A rider (their profile, Zwift ID, settings …) or a team (set "
                                                           "it up for its owner)."),
                                  .body = body,
                                  .key = QStringLiteral("assist-who")}));
}

// Draws everything below the reason card from rider_, team_, teamMode_ and answer_. The line-up
// tool must be dealt with before the column is cleared, because it may sit inside a section that
// is about to be deleted.
void AdminAssistView::rebuildSubject() {
  // The line-up tool lives on while the same team is the subject.
  if (lineup_) {
    if (teamMode_ && team_ && lineup_->teamId() == team_->id) {
      // Taken out of its section, the tool is not deleted with it. lineup_ still points to it, and
      // teamActions puts it into the new section with its state kept.
      lineup_->setParent(nullptr);
    } else {
      // Deleted at once, not later: that makes lineup_ null, so teamActions builds a tool for the
      // new team. With deleteLater the pointer would still be set and the old team's tool would be
      // used again.
      delete lineup_.data();
    }
  }
  clear(subject_);
  // The summary's layout belongs to a holder that has just been marked for deletion. Null makes
  // rebuildSummary do nothing until a new holder exists.
  summary_ = nullptr;
  const bool any = teamMode_ ? team_.has_value() : rider_.has_value();
  if (!any) {
    subject_->addWidget(new AdminCard(
        {.title = QStringLiteral("Then pick what to do"),
         .icon = kHelpIcon,
         .detail = QStringLiteral("The actions appear once you picked a rider or a team. Things only the person can say "
                                  "yes to (joining a team, an offer, a contract, sharing data, deleting the account) are "
                                  "never done for them: Assist prepares them and the person taps once."),
         .key = QStringLiteral("assist-then")}));
    return;
  }
  // The summary has a holder of its own, so a failed load can redraw it without touching the forms
  // below.
  auto* summaryHolder = new QWidget;
  summary_ = column(summaryHolder, 0);
  subject_->addWidget(summaryHolder);
  rebuildSummary();
  subject_->addWidget(qorPlainLabel(QStringLiteral("3 · WHAT TO DO"), QorType::captionStyle(QorColors::textMuted(), 700, 1.2),
                                    QStringLiteral("assist-what-caption")));
  // The lists hold new widgets without a parent; adding them to the column gives them one. They
  // are built on each rebuild, also before an answer has come, and then start without values.
  for (QWidget* w : teamMode_ ? teamActions() : riderActions()) subject_->addWidget(w);
}

// A failure is shown before an answer, because runLoad keeps the former answer when a later lookup
// fails. With neither, the place stays empty while the first lookup runs.
void AdminAssistView::rebuildSummary() {
  if (!summary_) return;
  clear(summary_);
  if (failure_) {
    QPointer<AdminAssistView> self(this);
    summary_->addWidget(new AdminErrorLine(failure_, [self] {
      if (self) startDetached(self->load());
    }));
    return;
  }
  if (!answer_) return;
  summary_->addWidget(teamMode_ ? teamSummary() : riderSummary());
}

// Called by rebuildSummary only when there is an answer. If that holds no "rider" object, all
// facts read as missing: the card has the picked name and "Welcome steps NOT done · No Zwift ID".
QWidget* AdminAssistView::riderSummary() const {
  const QJsonObject r = adminMap(answer_->value(u"rider")).value_or(QJsonObject{});
  QStringList parts;
  const bool staff = trueAt(r, "league_staff");
  const bool banned = trueAt(r, "banned");
  if (staff) parts << QStringLiteral("League staff: they do things themselves (Assist refuses)");
  if (banned) parts << QStringLiteral("Banned");
  parts << (trueAt(r, "onboarding_completed") ? QStringLiteral("Welcome steps done") : QStringLiteral("Welcome steps NOT done"));
  // Through plainText, so an id sent as a number or as text shows alike, and null counts as no id.
  const QString zwift = plainText(r.value(u"zwift_id"));
  parts << (zwift.isEmpty() ? QStringLiteral("No Zwift ID") : QStringLiteral("Zwift ID ") + zwift);
  if (auto owns = adminMap(r.value(u"owns_team"))) parts << QStringLiteral("Owns ") + plainText(owns->value(u"name"));
  if (auto on = adminMap(r.value(u"on_team"))) parts << QStringLiteral("Rides for ") + plainText(on->value(u"name"));
  // Both tests are needed: a missing key gives an undefined value, for which isNull() is false, so
  // without contains() a missing date would read as a request to delete.
  if (r.contains(u"erasure_requested_at") && !r.value(u"erasure_requested_at").isNull())
    parts << QStringLiteral("Asked to delete their account");
  if (auto limits = adminMap(r.value(u"limits_last_hour")); limits && !limits->isEmpty()) {
    QStringList hits;
    // Each entry becomes its key and its value: {"a": 3, "b": 1} reads "Limits hit this hour: a 3,
    // b 1".
    for (auto it = limits->begin(); it != limits->end(); ++it) hits << it.key() + u' ' + plainText(it.value());
    parts << QStringLiteral("Limits hit this hour: ") + hits.join(QStringLiteral(", "));
  }
  QWidget* body = nullptr;
  const QJsonArray recent = r.value(u"recent_assists").toArray();
  if (!recent.isEmpty()) {
    QStringList whats;
    // At most the first three, in the order of the answer. An entry that is no object adds an
    // empty text and still counts as one of the three.
    for (qsizetype i = 0; i < std::min<qsizetype>(3, recent.size()); ++i)
      whats << (recent[i].isObject() ? plainText(recent[i].toObject().value(u"what")) : QString());
    QLabel* l = qorPlainLabel(QStringLiteral("Helped before: ") + whats.join(QStringLiteral("; ")),
                              QorType::captionStyle(QorColors::textSecondary()), QStringLiteral("assist-rider-helped"));
    l->setWordWrap(true);
    body = l;
  }
  // The name from the lookup comes first, as it is newer than the one kept from the pick; the
  // picked name stands in when the answer has none.
  const QString title = textAt(r, "name").value_or(rider_ ? rider_->displayName : QString());
  return new AdminCard({.title = title,
                        .icon = kBadgeIcon,
                        .detail = parts.join(QStringLiteral(" · ")),
                        .body = body,
                        .tone = (staff || banned) ? std::optional(QorColors::warning()) : std::nullopt,
                        .key = QStringLiteral("assist-rider-summary")});
}

// Called only with an answer, like riderSummary. A missing tag is left out, a missing owner shows
// as a dash, and a tag "ABC" makes the title "Name [ABC]".
QWidget* AdminAssistView::teamSummary() const {
  const QJsonObject t = adminMap(answer_->value(u"team")).value_or(QJsonObject{});
  QString title = textAt(t, "name").value_or(team_ ? team_->name : QString());
  if (auto tag = textAt(t, "tag")) title += QStringLiteral(" [") + *tag + u']';
  // A team that is "leaving" still counts as a League team. Any other status, and a missing one,
  // reads as outside the League.
  const QString status = plainText(t.value(u"league_status"));
  QStringList parts{QStringLiteral("Owner: ") + textAt(t, "owner_name").value_or(QStringLiteral("—")),
                    formatCount(adminInt(t.value(u"riders")), QStringLiteral("rider"), QStringLiteral("riders")),
                    (status == u"league" || status == u"leaving") ? QStringLiteral("League team")
                                                                    : QStringLiteral("Outside the League")};
  if (trueAt(t, "is_recruiting")) parts << QStringLiteral("Recruiting");
  return new AdminCard({.title = title,
                        .icon = kShieldIcon,
                        .detail = parts.join(QStringLiteral(" · ")),
                        .key = QStringLiteral("assist-team-summary")});
}

// The one way from the forms to the assist call. With check set, the server is asked what would
// happen and the preview is shown; without it the action is done, told and followed by a load. It
// returns the answer, or nothing when the reason is missing or the call failed, so a caller such
// as showInvite can tell whether there is a result to show.
QCoro::Task<std::optional<QJsonObject>> AdminAssistView::runAction(QString action, QJsonObject args, bool check,
                                                                   std::optional<QString> teamOverride) {
  // The view can be deleted at any wait below, so after the first co_await only self, messenger
  // and the local copies are used, never the members directly.
  QPointer<AdminAssistView> self(this);
  // The window's messages, taken before the call: the outcome is told even when the view has gone.
  QPointer<QWidget> messenger(window());
  // Comes before any server call. refusedForReason counts on that: it calls this method just to
  // have the message shown.
  if (!hasAdminReason(reason_)) {
    showSnackBar(messenger, missingReasonText());
    co_return std::nullopt;
  }
  std::optional<QString> riderId;
  std::optional<QString> teamId;
  // Exactly one side acts. An override wins over the mode: in "Help them join a team" the subject
  // is the rider, but the request is the team's, so the picked team goes here and the rider into
  // the arguments.
  if (teamOverride)
    teamId = teamOverride;
  else if (teamMode_ && team_)
    teamId = team_->id;
  else if (rider_)
    riderId = rider_->riderId;
  const QString reason = trimmedReason();
  const std::optional<QString> ticket = assistTicketId(ticket_->text());
  // Kept for after the catch block, because C++ does not allow co_await inside a handler and an
  // unknown outcome has to await a load.
  std::exception_ptr failure;
  QJsonObject answer;
  try {
    answer = co_await AssistApi::instance().run(action, args, reason, teamId, ticket, riderId, check);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    // Logged for checks and real runs alike, with the action's name, since the snack bar shows
    // only a text made for the admin.
    log(u"AdminAssist", action + QStringLiteral(" failed: ") + errorText(failure));
    // Only a real run can leave the outcome open. A check changes nothing, so its lost answer is
    // told as an ordinary failure and needs no reload.
    if (!check && writeOutcomeUnknown(failure)) {
      // The action may have been done: read the person's state again before the buttons come back.
      if (messenger) showErrorSnackBar(messenger, adminActionUnknownText());
      if (self) co_await self->load();
      co_return std::nullopt;
    }
    if (messenger)
      showErrorSnackBar(messenger, isMissingServerFunction(failure) ? adminServerUpdateText() : friendlyErrorText(failure));
    co_return std::nullopt;
  }
  const QString summary = textAt(answer, "summary").value_or(check ? QStringLiteral("Looks fine") : QStringLiteral("Done"));
  // The preview needs a living view as its parent, hence the test. No load follows, as nothing was
  // changed.
  if (check) {
    const QString actingAs = textAt(answer, "acting_as_name").value_or(QString());
    if (self) co_await showAdminAssistPreview(self, actingAs, summary);
    co_return answer;
  }
  // The message goes first and needs only the window; the load needs the view. It is awaited, so
  // the caller goes on with the fresh state already drawn.
  if (messenger) showSnackBar(messenger, QStringLiteral("Done. They get a Mail: \"") + summary + QStringLiteral("\"."));
  if (self) co_await self->load();
  co_return answer;
}

// The step between a form's run handler and runAction. Arguments without a value mean that the
// form has nothing to send, and it ends quietly; an empty object is sent. Everything is taken by
// value, because the coroutine outlives the handler's own variables.
QCoro::Task<> AdminAssistView::send(QPointer<AdminAssistView> self, QString action, std::optional<QJsonObject> args,
                                    bool dry, std::optional<QString> teamOverride) {
  if (!self || !args) co_return;
  co_await self->runAction(action, *args, dry, teamOverride);
}

// Sends through AdminConsoleApi, not through runAction, so it checks the reason, reads the rider
// and words the failures itself. It ends without a load. Both mails share this path; signUp picks
// the kind.
QCoro::Task<> AdminAssistView::authMail(QPointer<AdminAssistView> self, bool signUp) {
  if (!self) co_return;
  QPointer<QWidget> messenger(self->window());
  const QString action = signUp ? QStringLiteral("auth_signup") : QStringLiteral("auth_reset");
  // Waiting for the refusal may outlast the view, so self is tested again before the rider and the
  // reason are read.
  const bool refused = co_await refusedForReason(self, action);
  if (refused || !self) co_return;
  if (!self->rider_) co_return;
  const QString riderId = self->rider_->riderId;
  const QString reason = self->trimmedReason();
  try {
    co_await AdminConsoleApi::instance().sendAuthMail(riderId, reason, signUp);
  } catch (...) {
    const std::exception_ptr failure = std::current_exception();
    // The two known refusals are recognised by their number in the error's text, so a change to
    // how errorText writes them would break this. They are tested before the unknown outcome,
    // because they have a more exact message.
    const QString text = errorText(failure);
    QString shown;
    if (text.contains(QStringLiteral("409")))
      shown = QStringLiteral("Their account is already confirmed: send a password reset instead.");
    else if (text.contains(QStringLiteral("404")))
      shown = adminServerUpdateText();
    else if (writeOutcomeUnknown(failure))
      shown = adminActionUnknownText();
    else
      shown = QStringLiteral("Could not send the mail: ") + friendlyErrorText(failure);
    if (messenger) showErrorSnackBar(messenger, shown);
    co_return;
  }
  if (messenger)
    showSnackBar(messenger, signUp ? QStringLiteral("Confirmation mail sent") : QStringLiteral("Password reset mail sent"));
}

QCoro::Task<> AdminAssistView::openKitDesigner(QPointer<AdminAssistView> self, QString teamId) {
  if (!self) co_return;
  // Like every other assist step, the designer opens only once the reason is written.
  if (!hasAdminReason(self->reason_)) {
    showSnackBar(self->window(), missingReasonText());
    co_return;
  }
  // The id is encoded as one path segment, so a character such as "/" in it cannot change the
  // route. The push is detached: this step ends without waiting for the designer to close.
  startDetached(appRouter().push(QStringLiteral("/my-team/look/") + routing::RouteLocation::encodePathSegment(teamId)));
}

// Runs the invite action and, after a real run, shows the code and the link from the answer's
// "result". The team's name is passed in as it was when the form was built.
QCoro::Task<> AdminAssistView::showInvite(QPointer<AdminAssistView> self, QString teamName, AssistValues values,
                                          bool dry) {
  if (!self) co_return;
  const QString action = QStringLiteral("team_invite_link");
  // Only "true" renews; a missing or other value keeps the present code, so a link already given
  // out is not ended by accident.
  const QJsonObject args = renewArg(values.value(QStringLiteral("renew")) == u"true");
  const std::optional<QJsonObject> answer = co_await self->runAction(action, args, dry);
  // After a check, runAction has already shown the preview; after a refusal or a failure it has
  // told why. In these cases there is nothing more to show.
  if (dry || !answer || !self) co_return;
  const std::optional<QJsonObject> result = adminMap(answer->value(u"result"));
  if (!result) co_return;
  QStringList paragraphs;
  if (auto code = textAt(*result, "code")) paragraphs << QStringLiteral("Code: ") + *code;
  if (auto url = textAt(*result, "url")) paragraphs << QStringLiteral("Link: ") + *url;
  QorExplainer explainer;
  explainer.title = QStringLiteral("Invite for ") + teamName;
  explainer.lead = QStringLiteral("Send this to the owner");
  explainer.paragraphs = paragraphs;
  co_await showQorLearnMore(self, std::move(explainer));
}

// For steps that do not begin with runAction: an editor or a mail. True means stop, either because
// the view has gone or because the reason is missing, and then the message has been shown.
QCoro::Task<bool> AdminAssistView::refusedForReason(QPointer<AdminAssistView> self, QString action) {
  if (!self) co_return true;
  if (hasAdminReason(self->reason_)) co_return false;
  // The bare action refuses with the missing reason's message.
  const QJsonObject none;
  // The empty arguments never reach the server, as runAction stops at its reason check.
  co_await self->runAction(action, none);
  co_return true;
}

// Gives an editor's service two readers instead of fixed texts: they look at the fields whenever
// they are called, so a reason changed while the editor is open is the one used. Once the view has
// gone they give an empty reason and no ticket.
AssistLogInputs AdminAssistView::logInputs(QPointer<AdminAssistView> self) {
  return AssistLogInputs{
      [self] { return self ? self->trimmedReason() : QString(); },
      [self]() -> std::optional<QString> { return self ? assistTicketId(self->ticket_->text()) : std::nullopt; }};
}

QCoro::Task<> AdminAssistView::openZrlRounds(QPointer<AdminAssistView> self, QString teamId) {
  if (!self) co_return;
  const QString action = QStringLiteral("team_zrl_rounds");
  const bool refused = co_await refusedForReason(self, action);
  if (refused || !self) co_return;
  // The sheet gets only a bare pointer to the service. This coroutine owns it and waits until the
  // sheet is done, so do not detach the call below without giving the service another owner.
  auto api = std::make_shared<AssistZrlApi>(logInputs(self));
  SchedulePasteSheetArgs args;
  args.api = api.get();
  co_await showSchedulePasteSheet(self, teamId, std::move(args));
  // Loads again whether or not something was saved, as the sheet's result is not looked at.
  if (self) co_await self->load();
}

QCoro::Task<> AdminAssistView::openTactics(QPointer<AdminAssistView> self, QString teamId, QString teamName) {
  if (!self) co_return;
  const QString action = QStringLiteral("team_tactics");
  const bool refused = co_await refusedForReason(self, action);
  if (refused || !self) co_return;
  auto api = std::make_shared<AssistTeamViewsApi>(logInputs(self));
  const QString title = QStringLiteral("Tactics · ") + teamName;
  // The builder takes copies, the shared service among them, and so depends on no variable of this
  // coroutine when the sheet calls it.
  QorModal::Builder builder = [api, teamId, title](QorModal& modal) -> QWidget* {
    // The editor holds a bare pointer. The connection below keeps a share of the service until the
    // editor's destroyed signal, which QObject sends after the editor's own destructor has run, so
    // the service is still there during that destructor.
    auto* editor = new TeamTacticsView(teamId, api.get());
    // The service lives as long as the editor that uses it.
    QObject::connect(editor, &QObject::destroyed, [api] {});
    return titledSheetPage(modal, QStringLiteral("assist-tactics-page"), QStringLiteral("assist-tactics"), title, editor);
  };
  co_await showQorDraggableSheet(self, std::move(builder));
}

// Builds the forms for a rider, filled from the last answer. Handlers capture self and read the
// rider when they run, so the view may close while a form is busy.
QList<QWidget*> AdminAssistView::riderActions() {
  const QJsonObject r = answer_ ? adminMap(answer_->value(u"rider")).value_or(QJsonObject{}) : QJsonObject{};
  QPointer<AdminAssistView> self(this);
  using Values = AssistValues;
  // Runs an action of the view with the arguments the values make (nothing when the view has gone).
  const auto runWith = [self](QString action, std::function<std::optional<QJsonObject>(const Values&)> args) {
    return [self, action, args](Values values, bool dry) { return send(self, action, args(values), dry); };
  };
  QList<QWidget*> out;

  AssistFormSpec profile{.actionKey = QStringLiteral("profile"),
                         .title = QStringLiteral("Fix their profile"),
                         .subtitle = QStringLiteral("Display name, location, bio, birth year")};
  profile.fields = {{QStringLiteral("display_name"), QStringLiteral("Display name"), r.value(u"name")},
                    {QStringLiteral("location"), QStringLiteral("Location"), r.value(u"location")},
                    {QStringLiteral("bio"), QStringLiteral("Bio"), r.value(u"bio"), 3},
                    {QStringLiteral("birth_year"), QStringLiteral("Birth year"), r.value(u"birth_year"), 1, true}};
  // A typo is never sent as "no birth year": it is refused under the form.
  profile.validate = [](const Values& v) -> std::optional<QString> {
    const QString year = v.value(QStringLiteral("birth_year"));
    if (!year.isEmpty() && !wholeNumber(year)) return QStringLiteral("The birth year is a number, like 1990.");
    return std::nullopt;
  };
  // Empty values are left out, so an emptied field is not sent. With location "", bio "Climber"
  // and birth_year "1990" the arguments are {"bio": "Climber", "birth_year": 1990}. The number is
  // read without a test here and relies on validate having refused anything else.
  profile.onRun = runWith(QStringLiteral("profile"), [](const Values& v) -> std::optional<QJsonObject> {
    QJsonObject args;
    for (const QString& key : v.keys()) {
      const QString value = v.value(key);
      if (value.isEmpty()) continue;
      if (key == u"birth_year")
        args.insert(key, *wholeNumber(value));
      else
        args.insert(key, value);
    }
    return args;
  });
  out << new AssistActionForm(profile);

  AssistFormSpec zwift{.actionKey = QStringLiteral("zwift_id"),
                       .title = QStringLiteral("Link or unlink their Zwift ID"),
                       .subtitle = QStringLiteral("Linked by support counts as checked. Leave empty to unlink.")};
  zwift.fields = {{QStringLiteral("zwift_id"), QStringLiteral("Zwift ID (numbers)"), r.value(u"zwift_id"), 1, true, true}};
  // Only an empty field unlinks; other text that is no whole number is refused, never sent as "unlink".
  zwift.validate = [](const Values& v) -> std::optional<QString> {
    // "1234567" and an empty field pass; "12a", "0" and "-5" are refused, since an id has to be a
    // whole number above zero.
    const QString text = v.value(QStringLiteral("zwift_id"));
    const std::optional<qint64> id = wholeNumber(text);
    if (!text.isEmpty() && (!id || *id <= 0))
      return QStringLiteral("A Zwift ID is digits only, like 1234567. Leave it empty to unlink.");
    return std::nullopt;
  };
  // Unlike in the profile form, an empty field is sent, as an explicit null, because that is what
  // unlinks. "1234567" goes out as the number 1234567.
  zwift.onRun = runWith(QStringLiteral("zwift_id"), [](const Values& v) -> std::optional<QJsonObject> {
    const QString text = v.value(QStringLiteral("zwift_id"));
    if (text.isEmpty()) return QJsonObject{{"zwift_id", QJsonValue::Null}};
    return QJsonObject{{"zwift_id", *wholeNumber(text)}};
  });
  out << new AssistActionForm(zwift);

  // An empty object, not a missing one: send would take a missing one as "nothing to send" and
  // never run the action.
  const auto noArgs = [](const Values&) -> std::optional<QJsonObject> { return QJsonObject{}; };
  AssistFormSpec onboarding{.actionKey = QStringLiteral("onboarding_reset"),
                            .title = QStringLiteral("Let them do the welcome steps again"),
                            .subtitle = QStringLiteral("Their next start shows the welcome steps; nothing else changes.")};
  onboarding.onRun = runWith(QStringLiteral("onboarding_reset"), noArgs);
  out << new AssistActionForm(onboarding);

  AssistFormSpec notifications{.actionKey = QStringLiteral("notifications"),
                               .title = QStringLiteral("Notification settings"),
                               .subtitle = QStringLiteral("Turn in-app Mail, Discord messages or a mute on or off for them.")};
  notifications.switches = {{QStringLiteral("in_app_enabled"), QStringLiteral("In-app Mail on")},
                            {QStringLiteral("discord_dm_enabled"), QStringLiteral("Discord messages on")},
                            {QStringLiteral("mute_team"), QStringLiteral("Mute team Mail")},
                            {QStringLiteral("mute_race_lifecycle"), QStringLiteral("Mute race Mail")},
                            {QStringLiteral("mute_dm"), QStringLiteral("Mute direct messages")}};
  const QJsonObject n = adminMap(r.value(u"notifications")).value_or(QJsonObject{});
  // Each switch starts at the rider's present setting. A key that is missing or no boolean starts
  // as off, and so does every switch until the lookup has answered.
  for (const auto& [key, label] : notifications.switches) notifications.switchDefaults.insert(key, n.value(key).toBool(false));
  notifications.onRun = runWith(QStringLiteral("notifications"), [](const Values& v) -> std::optional<QJsonObject> {
    QJsonObject args;
    // Form values are texts, so "true" becomes a JSON true and anything else false.
    for (const QString& key : v.keys()) args.insert(key, v.value(key) == u"true");
    return args;
  });
  out << new AssistActionForm(notifications);

  AssistFormSpec limits{.actionKey = QStringLiteral("rate_limits_clear"),
                        .title = QStringLiteral("Clear \"too many tries\""),
                        .subtitle = QStringLiteral("When they are stuck on \"try again later\" after many attempts (kit "
                                                   "saves, team look …).")};
  limits.onRun = runWith(QStringLiteral("rate_limits_clear"), noArgs);
  out << new AssistActionForm(limits);

  AssistFormSpec availability{.actionKey = QStringLiteral("stage_availability"),
                              .title = QStringLiteral("Set their availability for a race"),
                              .subtitle = QStringLiteral("A League stage or a ZRL round of their team: yes, maybe or no.")};
  // The team whose races the picker is built for. A rider without a team, or a team without an id,
  // leaves it unset.
  std::optional<QString> onTeam;
  if (auto on = adminMap(r.value(u"on_team"))) {
    const QString id = plainText(on->value(u"id"));
    if (!id.isEmpty()) onTeam = id;
  }
  availability.extra = [onTeam](std::function<void(AssistValues)> report) -> QWidget* {
    return new AssistAvailabilityPicker(onTeam, std::move(report));
  };
  // One form serves two server actions. Kind "zrl" runs zrl_availability with the id under
  // "event"; any other kind, also none, runs stage_availability with it under "stage". An id or
  // status not picked yet goes out as null.
  availability.onRun = [self](Values v, bool dry) {
    const bool zrl = v.value(QStringLiteral("kind")) == u"zrl";
    const QJsonValue id = v.contains(QStringLiteral("id")) ? QJsonValue(v.value(QStringLiteral("id"))) : QJsonValue();
    const QJsonValue status =
        v.contains(QStringLiteral("status")) ? QJsonValue(v.value(QStringLiteral("status"))) : QJsonValue();
    const QString action = zrl ? QStringLiteral("zrl_availability") : QStringLiteral("stage_availability");
    return send(self, action, availabilityArgs(zrl, id, status), dry);
  };
  out << new AssistActionForm(availability);

  AssistFormSpec signup{.actionKey = QStringLiteral("auth_signup"),
                        .title = QStringLiteral("Send the sign-up confirmation again"),
                        .subtitle = QStringLiteral("When the first mail never came. It goes to the e-mail on their "
                                                   "account, never one you type."),
                        .runLabel = QStringLiteral("Send"),
                        .noCheck = true};
  // The second parameter is not used: a mail has no dry run, which is why noCheck is set for both
  // mail forms.
  signup.onRun = [self](Values, bool) { return authMail(self, true); };
  out << new AssistActionForm(signup);
  AssistFormSpec reset{.actionKey = QStringLiteral("auth_reset"),
                       .title = QStringLiteral("Send a password reset"),
                       .subtitle = QStringLiteral("They get the usual \"reset your password\" mail at the e-mail on "
                                                  "their account."),
                       .runLabel = QStringLiteral("Send"),
                       .noCheck = true};
  reset.onRun = [self](Values, bool) { return authMail(self, false); };
  out << new AssistActionForm(reset);

  AssistFormSpec create{.actionKey = QStringLiteral("team_create"),
                        .title = QStringLiteral("Create a team for them"),
                        .subtitle = QStringLiteral("They become its owner; it starts outside the League. They set the "
                                                   "rest up themselves, or you do it under \"The team\".")};
  create.fields = {{QStringLiteral("name"), QStringLiteral("Team name")},
                   {QStringLiteral("tag"), QStringLiteral("Tag (2–5 letters)")}};
  create.choices = {{QStringLiteral("commitment"), {"casual", "regular", "hardcore"}}};
  // The preselected "regular" is also the fallback in the run handler below; change the two
  // together, or an empty choice will send something other than what the form shows.
  create.choiceDefaults = {{QStringLiteral("commitment"), QStringLiteral("regular")}};
  create.alwaysSentChoices = {QStringLiteral("commitment")};
  // A team name alone gives {"name": "…", "tag": null, "commitment": "regular"}: the keys are
  // always there, and what was not filled in is null.
  create.onRun = runWith(QStringLiteral("team_create"), [](const Values& v) -> std::optional<QJsonObject> {
    const QString tag = v.value(QStringLiteral("tag"));
    const QString commitment = v.value(QStringLiteral("commitment"));
    return QJsonObject{{"name", v.contains(QStringLiteral("name")) ? QJsonValue(v.value(QStringLiteral("name"))) : QJsonValue()},
                       {"tag", tag.isEmpty() ? QJsonValue() : QJsonValue(tag)},
                       {"commitment", commitment.isEmpty() ? QStringLiteral("regular") : commitment}};
  });
  out << new AssistActionForm(create);

  AssistFormSpec join{.actionKey = QStringLiteral("join"),
                      .title = QStringLiteral("Help them join a team"),
                      .subtitle = QStringLiteral("Joining is their decision: this sends the team's request and they tap "
                                                 "Accept on their Home. (A League team signs riders with an offer: the "
                                                 "owner sends it.)")};
  join.extra = [](std::function<void(AssistValues)> report) -> QWidget* {
    // Reports the id and the name under separate keys. The run handler reads only "team".
    return new AdminTeamPickField([report](const PickedTeam& t) {
      AssistValues v;
      v.set(QStringLiteral("team"), t.id);
      v.set(QStringLiteral("team_name"), t.name);
      report(v);
    });
  };
  // Runs the team's own sign-on request from the rider's page: the picked team acts through the
  // override and the rider is the argument. Without a rider or a picked team the arguments stay
  // unset and send does nothing.
  join.onRun = [self](Values v, bool dry) {
    const QString team = v.value(QStringLiteral("team"));
    std::optional<QJsonObject> args;
    if (self && self->rider_ && !team.isEmpty()) args = riderArg(self->rider_->riderId);
    return send(self, QStringLiteral("team_sign_on"), std::move(args), dry, team);
  };
  out << new AssistActionForm(join);
  return out;
}

// Builds the forms for a team. rebuildSubject calls this only in team mode with a team picked, and
// again whenever the team changes, so the id and name captured below belong to the forms on the
// page.
QList<QWidget*> AdminAssistView::teamActions() {
  const QJsonObject t = answer_ ? adminMap(answer_->value(u"team")).value_or(QJsonObject{}) : QJsonObject{};
  QPointer<AdminAssistView> self(this);
  using Values = AssistValues;
  // The builders here always give an object, so these actions are always sent, unlike the rider's,
  // where a builder may give nothing.
  const auto runWith = [self](QString action, std::function<QJsonObject(const Values&)> args) {
    return [self, action, args](Values values, bool dry) { return send(self, action, args(values), dry); };
  };
  const QString teamId = team_ ? team_->id : QString();
  const QString teamName = team_ ? team_->name : QString();
  QList<QWidget*> out;

  AssistFormSpec basics{.actionKey = QStringLiteral("team_basics"),
                        .title = QStringLiteral("Team details"),
                        .subtitle = QStringLiteral("Name, tag, commitment, description, recruiting")};
  basics.fields = {{QStringLiteral("name"), QStringLiteral("Name"), t.value(u"name")},
                   {QStringLiteral("tag"), QStringLiteral("Tag"), t.value(u"tag")},
                   {QStringLiteral("description"), QStringLiteral("Description"), t.value(u"description"), 3}};
  basics.choices = {{QStringLiteral("commitment"), {"casual", "regular", "hardcore"}},
                    {QStringLiteral("is_recruiting"), {"true", "false"}}};
  if (auto c = textAt(t, "commitment")) basics.choiceDefaults.insert(QStringLiteral("commitment"), *c);
  // Preselected only when the answer has a real boolean. Otherwise the choice stays open, so that
  // "false" is not shown for a team whose setting is unknown.
  if (t.value(u"is_recruiting").isBool())
    basics.choiceDefaults.insert(QStringLiteral("is_recruiting"),
                                 trueAt(t, "is_recruiting") ? QStringLiteral("true") : QStringLiteral("false"));
  // Works like the profile form: empty values are not sent. is_recruiting is turned from its text
  // into a boolean, so "false" goes out as false.
  basics.onRun = runWith(QStringLiteral("team_basics"), [](const Values& v) {
    QJsonObject args;
    for (const QString& key : v.keys()) {
      const QString value = v.value(key);
      if (value.isEmpty()) continue;
      if (key == u"is_recruiting")
        args.insert(key, value == u"true");
      else
        args.insert(key, value);
    }
    return args;
  });
  out << new AssistActionForm(basics);

  AssistFormSpec kit{.actionKey = QStringLiteral("kit"),
                     .title = QStringLiteral("The team's look and kit"),
                     .subtitle = leagueAdmin_ ? QStringLiteral("Opens the real kit designer for this team. Saving there "
                                                               "changes the team's look.")
                                              : QStringLiteral("League admins can open the kit designer for a team."),
                     .runLabel = QStringLiteral("Open the kit designer"),
                     .noCheck = true,
                     .runDisabled = !leagueAdmin_};
  // Support admins see this form with its button disabled, because runDisabled follows
  // leagueAdmin_.
  kit.onRun = [self, teamId](Values, bool) { return openKitDesigner(self, teamId); };
  out << new AssistActionForm(kit);

  AssistFormSpec invite{.actionKey = QStringLiteral("team_invite_link"),
                        .title = QStringLiteral("Invite link and code"),
                        .subtitle = QStringLiteral("Shows the team's invite code (and link) to send to the owner; \"New\" "
                                                   "makes a fresh one (the old one stops working).")};
  invite.choices = {{QStringLiteral("renew"), {"false", "true"}}};
  invite.choiceDefaults = {{QStringLiteral("renew"), QStringLiteral("false")}};
  // Sent even when untouched, so the arguments say plainly whether a new code is wanted.
  invite.alwaysSentChoices = {QStringLiteral("renew")};
  invite.onRun = [self, teamName](Values v, bool dry) { return showInvite(self, teamName, std::move(v), dry); };
  out << new AssistActionForm(invite);

  AssistFormSpec expected{.actionKey = QStringLiteral("team_expected_add"),
                          .title = QStringLiteral("Add riders they expect (by Zwift ID)"),
                          .subtitle = QStringLiteral("One Zwift ID per line. Each rider gets the team's request once they "
                                                     "sign up, and decides.")};
  expected.fields = {{QStringLiteral("text"), QStringLiteral("Zwift IDs, one per line"), QJsonValue::Null, 5}};
  // The text goes out as typed, as one string; its lines are not split or checked here.
  expected.onRun = runWith(QStringLiteral("team_expected_add"), [](const Values& v) {
    return QJsonObject{{"text", v.contains(QStringLiteral("text")) ? QJsonValue(v.value(QStringLiteral("text"))) : QJsonValue()}};
  });
  out << new AssistActionForm(expected);

  // Shared by the sign-on and the role forms. Each gets its own picker, which reports the chosen
  // id under "rider".
  const auto riderExtra = [](std::function<void(AssistValues)> report) -> QWidget* {
    return new AdminRiderPickField([report](const PickedRider& r) {
      AssistValues v;
      v.set(QStringLiteral("rider"), r.riderId);
      report(v);
    });
  };
  // Tells a key that was never set from one that is empty: the first becomes null, the second
  // stays "".
  const auto orNull = [](const Values& v, const QString& key) {
    return v.contains(key) ? QJsonValue(v.value(key)) : QJsonValue();
  };
  AssistFormSpec signOn{.actionKey = QStringLiteral("team_sign_on"),
                        .title = QStringLiteral("Ask a rider to join"),
                        .subtitle = QStringLiteral("The rider gets the request on their Home and decides. Teams outside "
                                                   "the League only.")};
  signOn.fields = {{QStringLiteral("message"), QStringLiteral("Note to the rider (optional)")}};
  signOn.extra = riderExtra;
  // The same action as in the rider's join form, but without an override: in team mode runAction
  // already takes the current team.
  signOn.onRun = runWith(QStringLiteral("team_sign_on"), [orNull](const Values& v) {
    return QJsonObject{{"rider", orNull(v, QStringLiteral("rider"))}, {"message", orNull(v, QStringLiteral("message"))}};
  });
  out << new AssistActionForm(signOn);

  AssistFormSpec role{.actionKey = QStringLiteral("team_role"),
                      .title = QStringLiteral("Staff roles"),
                      .subtitle = QStringLiteral("Make a rider of the team manager, DS, coach, captain … (or take it "
                                                 "away).")};
  // The keys come from the app's list of team roles, so a role added there can be picked here
  // without a change.
  QStringList roleKeys;
  for (const TeamRoleDef& def : teamRoleDefs()) roleKeys << def.key;
  role.choices = {{QStringLiteral("role"), roleKeys}, {QStringLiteral("on"), {"true", "false"}}};
  role.choiceDefaults = {{QStringLiteral("role"), QStringLiteral("captain")}, {QStringLiteral("on"), QStringLiteral("true")}};
  role.alwaysSentChoices = {QStringLiteral("role"), QStringLiteral("on")};
  role.extra = riderExtra;
  // An empty role means "captain" and an empty "on" means true, the same as the preselected
  // choices above; keep them in step. With only a rider picked, this gives him or her the
  // captain's role.
  role.onRun = runWith(QStringLiteral("team_role"), [orNull](const Values& v) {
    const QString r = v.value(QStringLiteral("role"));
    const QString on = v.value(QStringLiteral("on"));
    return QJsonObject{{"rider", orNull(v, QStringLiteral("rider"))},
                       {"role", r.isEmpty() ? QStringLiteral("captain") : r},
                       {"on", on.isEmpty() ? true : on == u"true"}};
  });
  out << new AssistActionForm(role);

  // The team's own editors, saving as the owner through the admin procedures.
  AssistFormSpec rounds{.actionKey = QStringLiteral("team_zrl_rounds"),
                        .title = QStringLiteral("ZRL schedule"),
                        .subtitle = QStringLiteral("Paste the team's ZRL races (the same paste form the team uses). "
                                                   "Saved as the owner, logged."),
                        .runLabel = QStringLiteral("Open the paste form"),
                        .noCheck = true};
  // The paste form saves for itself, so the check flag is ignored; openZrlRounds asks for the
  // reason before it opens.
  rounds.onRun = [self, teamId](Values, bool) { return openZrlRounds(self, teamId); };
  out << new AssistActionForm(rounds);

  AssistFormSpec tactics{.actionKey = QStringLiteral("team_tactics"),
                         .title = QStringLiteral("Usual tactics and rider roles"),
                         .subtitle = QStringLiteral("The team's own tactics editor, saved as the owner (logged, the owner "
                                                    "gets a Mail)."),
                         .runLabel = QStringLiteral("Open the tactics editor"),
                         .noCheck = true};
  tactics.onRun = [self, teamId, teamName](Values, bool) { return openTactics(self, teamId, teamName); };
  out << new AssistActionForm(tactics);

  if (leagueAdmin_ && team_) {
    // A tool that rebuildSubject kept for this team is used again; a new one is made only when
    // there is none. It gets a reader for the reason, so it sees the text as it stands when it
    // asks.
    if (!lineup_) lineup_ = new AssistLineupTool(teamId, [self] { return self ? self->trimmedReason() : QString(); });
    // The section asks for its body when it needs one, maybe long after this method has ended. The
    // tool has no parent until then, which is why the destructor deletes one left over, and the
    // pointer gives null if it has been deleted.
    QPointer<AssistLineupTool> tool = lineup_;
    auto* section = new QorCollapsibleSection({.title = QStringLiteral("League line-up for a stage"),
                                               .subtitle = QStringLiteral("Reopen a locked line-up for an hour, or set "
                                                                          "it for the team (league admins, logged)."),
                                               .body = [tool]() -> QWidget* { return tool.data(); },
                                               .initiallyOpen = false,
                                               .card = true,
                                               .keepBodyWhenClosed = true,
                                               .subtitleWhenOpen = true});
    section->setObjectName(QStringLiteral("assist-action-lineup"));
    out << section;
  }
  out << new AdminCard({.title = QStringLiteral("Ownership, roster, division, dissolve"),
                        .icon = kInfoIcon,
                        .detail = QStringLiteral("League-admin acts: open the team under Teams › All teams."),
                        .key = QStringLiteral("assist-league-acts")});
  return out;
}

// Shown by runAction after a check. The line on whose button it is appears only when the server
// named someone: "Rider A" gives "Done the way Rider A's own button does it …".
QCoro::Task<> showAdminAssistPreview(QWidget* context, QString actingAs, QString summary) {
  QStringList paragraphs{summary};
  if (!actingAs.isEmpty())
    paragraphs << QStringLiteral("Done the way ") + actingAs +
                      QStringLiteral("'s own button does it (the same rules), logged with your reason.");
  paragraphs << QStringLiteral("Nothing has changed yet. Close this and tap \"Do it\" to go ahead.");
  QorExplainer explainer;
  explainer.title = QStringLiteral("This is what would happen");
  explainer.lead = summary;
  explainer.paragraphs = paragraphs;
  co_await showQorLearnMore(context, std::move(explainer));
}

// The flows in installAdminAssistParts pass either a rider or a team. The title takes the team's
// name first, while the view starts with the rider, so a call with both would head the page with
// the name of the side not shown.
QCoro::Task<> openAssistPage(QWidget* context, std::optional<PickedRider> rider, std::optional<PickedTeam> team) {
  const QString name = team ? team->name : rider ? rider->displayName : QString();
  // Copies of the rider, the team and the name go into the builder, because the sheet calls it
  // later and the view is made only then.
  QorModal::Builder builder = [rider, team, name](QorModal& modal) -> QWidget* {
    return titledSheetPage(modal, QStringLiteral("assist-page"), QStringLiteral("assist-page"),
                           QStringLiteral("Assist · ") + name, new AdminAssistView(rider, team));
  };
  co_await showQorDraggableSheet(context, std::move(builder));
}

}  // namespace qor
