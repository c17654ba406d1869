/*
 * Builds a sheet about one rider and runs the admin actions offered on it. load() gathers the
 * rider's data through a run of service reads and stores it in the members in one go; the section
 * builders then turn those members into fresh widgets, whose buttons start the static action
 * coroutines. Those coroutines hold the sheet through a QPointer and test it again after a wait
 * before touching it, because the sheet can be closed while a dialog or request is pending. An
 * action starts with begin(), which may refuse, and afterwards must finish through end(),
 * failAction() or actionDone(). The signed-in viewer's roles decide which role and account buttons
 * appear.
 */
#include "app/features/admin/views/user_detail_sheet.h"

#include "app/core/errors/error_texts.h"
#include "app/core/moderation/admin_console_flows.h"
#include "app/core/roles/team_roles.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/widgets/admin_reason.h"
#include "app/core/widgets/people/avatar_circle.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_dialog_actions.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/zwift/views/admin_zwift_data_row.h"
#include "app/core/zwift/views/zwift_id_prompt_dialog.h"
#include "app/features/admin/views/admin_role_dialogs.h"
#include "app/features/admin/views/admin_sheet_parts.h"
#include "lib/base/async.h"
#include "lib/base/checked_number.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

// Unscoped on purpose of use: the values convert to the plain int that consoleFlow() takes, so the
// header needs no knowledge of this enum. accountSection() passes them in and the switch in
// consoleFlow() reads them back.
enum Flow { assist, supportOn, supportOff, merge, erase };

const QString kZwiftNote = QStringLiteral(
    "Changing or clearing the ID unlinks this rider's results for the old ID (they re-score). An ID whose results "
    "belong to another rider is refused: fix that rider first. An ID you set — or save again — counts as checked by "
    "you: its results count from now on.");

// Reads the context anew at each call, so the answer follows the current sign-in. The helpers
// built on it treat an absent context as "no": without one, nobody is editing themselves and
// nobody is an admin.
std::optional<TeamContext> viewer() {
  return TeamContextService::instance().contextNotifier().value();
}

// Only team-scoped rows go through teamRoleLabel(); a row of another scope shows its stored role
// string unchanged. The result is display text, so service calls must take "role" from the row
// instead.
QString roleLabelOf(const QJsonObject& row) {
  const QString role = row.value(u"role").toString();
  return row.value(u"scope_type").toString() == u"team" ? teamRoleLabel(role) : role;
}

}  // namespace

// The base gets its texts before the row is moved into row_; the body must therefore use row_,
// since the parameter has been moved from.
UserDetailSheet::UserDetailSheet(AdminUserRow row, QWidget* parent)
    : AdminDetailSheet(QStringLiteral("user"), QStringLiteral("this user"), 0, parent), row_(std::move(row)) {
  setObjectName(QStringLiteral("user-detail-sheet"));
  // Created once per sheet, not once per rebuild, and hidden until profileSection() gives it a
  // place.
  zwiftData_ = new AdminZwiftDataRow(row_.riderId, this);
  zwiftData_->hide();
  // Comes last, when row_ and zwiftData_ are set. It also has to run in this constructor rather
  // than the base one, where virtual calls would not yet reach this class's overrides.
  startLoading();
}

UserDetailSheet::~UserDetailSheet() = default;

QCoro::Task<> UserDetailSheet::show(QWidget* context, AdminUserRow row) {
  // The row is captured by value, so the builder owns its copy and each sheet it makes gets
  // another. The sheet is created without a parent and handed to the modal code as the return
  // value.
  QorModal::Builder builder = [row](QorModal&) -> QWidget* { return new UserDetailSheet(row); };
  co_await showQorSheet(context, std::move(builder));
}

// Compares ids, not names. The result narrows which roles can be removed in rolesSection() and is
// passed to the add-role dialog.
bool UserDetailSheet::editingSelf() const {
  const auto c = viewer();
  return c && c->riderId == row_.riderId;
}

// Looks for the literal "admin" among the league roles and governs role editing. adminFlag() reads
// a separate field of the same context and governs the support, merge and erase buttons, so the
// two are not interchangeable.
bool UserDetailSheet::viewerIsAdmin() const {
  const auto c = viewer();
  return c && c->leagueRoles.contains(QStringLiteral("admin"));
}

// False until a profile has been read, and false for a "banned_at" that is missing or null. Both
// the ban button's label and the direction toggleBan() takes come from here, which keeps them in
// agreement.
bool UserDetailSheet::bannedNow() const {
  return profile_ && profile_->contains(u"banned_at") && !profile_->value(u"banned_at").isNull();
}

bool UserDetailSheet::adminFlag() const {
  const auto c = viewer();
  return c && c->isLeagueAdmin;
}

// Empty when no profile is loaded or when "zwift_id" is not a JSON number: a string such as "123"
// counts as no ID. A number too large for qint64 is saturated rather than dropped.
std::optional<qint64> UserDetailSheet::zwiftId() const {
  if (!profile_) return std::nullopt;
  const QJsonValue v = profile_->value(u"zwift_id");
  if (!v.isDouble()) return std::nullopt;
  return jsonInteger<qint64>(v, OutOfRange::saturate);
}

// Static with a QPointer because the sheet may be destroyed during any of the waits below. Results
// are kept in locals until the end, so an abandoned or outdated load leaves the members untouched.
QCoro::Task<> UserDetailSheet::load(QPointer<UserDetailSheet> self, LoadTicket ticket) {
  if (!self) co_return;
  // Copied out so that the later requests don't need the sheet to be alive.
  const QString riderId = self->row_.riderId;
  AdminService& service = AdminService::instance();
  Settled<QJsonObject> profile = co_await settle(service.getUserProfile(riderId));
  Settled<QList<QJsonObject>> roles;
  // Profile and roles are the two reads the sheet can't do without. Roles are not requested once
  // the profile has failed, and the profile's failure is the one reported.
  if (!profile.failure) roles = co_await settle(service.getUserRoles(riderId));
  const std::exception_ptr failure = profile.failure ? profile.failure : roles.failure;
  if (failure) {
    // A failure that belongs to an outdated load is dropped, so it can't replace what a newer load
    // shows.
    if (self && ticket.isNewest()) self->loadFailed(failure);
    co_return;
  }
  // From here on a failed read doesn't fail the load: it just leaves its value empty. A missing
  // balance later shows as a dash, and a missing ledger as no lines.
  Settled<std::optional<RosterTeam>> team = co_await settle(service.rosterTeamOf(riderId));
  Settled<qint64> pouch = co_await settle(service.creditBalance(QStringLiteral("rider_free_agent_pouch"), riderId));
  Settled<qint64> dowry = co_await settle(service.creditBalance(QStringLiteral("rider_dowry"), riderId));
  Settled<QList<QJsonObject>> ledger =
      co_await settle(service.ledgerHistory(riderId, QStringLiteral("rider_free_agent_pouch")));
  QList<UnclaimedResult> unclaimed;
  const QJsonValue zid = profile.value->value(u"zwift_id");
  // Unclaimed results are looked up by Zwift ID, so without a numeric one there is nothing to ask
  // for and the list stays empty. It also stays empty when the lookup fails.
  if (zid.isDouble()) {
    if (const auto id = jsonInteger<qint64>(zid, OutOfRange::saturate)) {
      Settled<QList<UnclaimedResult>> read = co_await settle(service.unclaimedResults(*id));
      if (read.value) unclaimed = *read.value;
    }
  }
  // The last wait is behind us, so one check covers all the assignments below. They run without a
  // suspension in between, and the sections therefore never see a mix of two loads.
  if (!self || !ticket.isNewest()) co_return;
  self->profile_ = *profile.value;
  self->roles_ = *roles.value;
  // Two optionals are nested here: the outer one is empty if the read failed, the inner one if the
  // rider has no team. Both end up as an empty team_.
  self->team_ = team.value ? *team.value : std::nullopt;
  self->pouch_ = pouch.value;
  self->dowry_ = dowry.value;
  self->ledger_ = ledger.value.value_or(QList<QJsonObject>{});
  self->unclaimed_ = unclaimed;
  self->loadSucceeded();
}

// Hands over to the static load() so that the coroutine holds a QPointer instead of a bare this
// across its waits.
QCoro::Task<> UserDetailSheet::read(LoadTicket ticket) {
  return load(QPointer<UserDetailSheet>(this), std::move(ticket));
}

void UserDetailSheet::aboutToRebuild() {
  // The Zwift data row outlives the content it is shown in: it keeps its read.
  if (zwiftData_) {
    // Qt deletes children together with their parent, so the row has to move back under the sheet
    // before the old content goes. profileSection() shows it and places it again.
    zwiftData_->setParent(this);
    zwiftData_->hide();
  }
}

// Builds new widgets on every call from the members as they are now; the Zwift data row is the one
// widget reused between calls.
std::vector<QWidget*> UserDetailSheet::sections() {
  return {profileSection(), rolesSection(), economySection(), accountSection()};
}

QWidget* UserDetailSheet::header() {
  using namespace ui;
  // The row as the sheet was opened with it: later reads change the
  // sections below, never the header.
  const QString& displayName = row_.displayName;
  const std::optional<QString>& email = row_.email;
  const std::optional<QString>& avatarUrl = row_.avatarUrl;
  // Taken from the opening row, so the badge can differ from bannedNow() after a ban or unban made
  // in this sheet; the ACCOUNT and PROFILE sections are the ones that follow the change.
  const bool banned = row_.banned;
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("user-header"));
  auto* avatar = new AvatarCircle(avatarUrl.value_or(QString()), displayName, row_.riderId, 48);
  auto* name = adminLine(displayName, QorType::font(20, 700), &QorColors::textPrimary, QStringLiteral("user-name"));
  std::vector<Item> lines{name};
  if (email)
    lines.push_back(adminLine(*email, QorType::font(13), &QorColors::textSecondary, QStringLiteral("user-email")));
  auto* text = new QWidget;
  Column{gap(QorSpace::s2), std::move(lines)}.into(text);
  std::vector<Item> row{avatar, grow(text)};
  if (banned) {
    auto* badge = adminLine(QStringLiteral("BANNED"), QorType::font(11, 700), &QorColors::error,
                            QStringLiteral("user-banned-badge"));
    // The fixed vertical policy keeps the badge at its own height next to the taller avatar.
    badge->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    row.push_back(badge);
  }
  Row{gap(QorSpace::s12), std::move(row)}.into(box);
  return box;
}

QWidget* UserDetailSheet::profileSection() {
  // Without a profile this is an empty object, so the lookups below yield undefined values and
  // fall to their "absent" texts instead of needing a check each.
  const QJsonObject p = profile_.value_or(QJsonObject{});
  QPointer<UserDetailSheet> self(this);
  QList<QWidget*> rows;
  rows << adminKv(QStringLiteral("Email"), adminValueText(p.value(u"email")), QStringLiteral("user-kv-email"));
  rows << new ZwiftIdAdminPanel(
      zwiftId(), unclaimed_,
      [self] {
        if (self) startDetached(editZwiftId(self));
      },
      [self] {
        if (self) startDetached(linkPastResults(self));
      });
  // rows.last() is the Zwift ID panel only at this point, so this must stay directly after the
  // panel is appended. The panel makes its own buttons, and passing them through action() puts
  // them under the same handling as the sheet's other buttons.
  for (auto* b : rows.last()->findChildren<QPushButton*>()) action(b);
  if (zwiftData_) {
    zwiftData_->show();
    rows << zwiftData_.data();
  }
  const QJsonValue zrs = p.value(u"zrs");
  // One decimal for a number, so 512.34 reads "512.3"; anything that isn't a JSON number gives the
  // dash.
  rows << adminKv(QStringLiteral("ZRS"), zrs.isDouble() ? QString::number(zrs.toDouble(), 'f', 1) : QStringLiteral("—"),
                  QStringLiteral("user-kv-zrs"));
  rows << adminKv(QStringLiteral("Market Value"), adminValueText(p.value(u"market_value")),
                  QStringLiteral("user-kv-market"));
  rows << adminKv(QStringLiteral("Type"), adminValueText(p.value(u"rider_type")), QStringLiteral("user-kv-type"));
  rows << adminKv(QStringLiteral("Location"), adminValueText(p.value(u"location")), QStringLiteral("user-kv-location"));
  rows << adminKv(QStringLiteral("Language"), adminValueText(p.value(u"language")), QStringLiteral("user-kv-language"));
  // Comparing with QJsonValue(true) accepts nothing but a JSON true. A missing value, null, 1 or
  // "true" all read "No", and the onboarding row below works the same way.
  rows << adminKv(QStringLiteral("Free Agent"),
                  p.value(u"is_free_agent") == QJsonValue(true) ? QStringLiteral("Yes") : QStringLiteral("No"),
                  QStringLiteral("user-kv-free-agent"));
  rows << adminKv(QStringLiteral("Onboarding"),
                  p.value(u"onboarding_completed") == QJsonValue(true) ? QStringLiteral("Done") : QStringLiteral("Pending"),
                  QStringLiteral("user-kv-onboarding"));
  rows << adminKv(QStringLiteral("Created"), adminDateText(p.value(u"created_at")), QStringLiteral("user-kv-created"));
  // The same test as bannedNow(). The row shows the reason if there is one, and "Yes" when it is
  // missing, empty or not a string.
  if (p.contains(u"banned_at") && !p.value(u"banned_at").isNull()) {
    const QJsonValue reason = p.value(u"ban_reason");
    rows << adminKv(QStringLiteral("Banned"),
                    reason.isString() && !reason.toString().isEmpty() ? reason.toString() : QStringLiteral("Yes"),
                    QStringLiteral("user-kv-banned"), &QorColors::error);
  }
  return new AdminSection(QStringLiteral("PROFILE"), rows, QStringLiteral("user-profile"));
}

// Lists roles_ with a remove button only where the viewer may remove that row, then adds the
// button for a new role. Who may remove what is decided by adminCanRemoveRoleRow().
QWidget* UserDetailSheet::rolesSection() {
  using namespace ui;
  QList<QWidget*> rows;
  const bool self_ = editingSelf();
  const bool admin = viewerIsAdmin();
  QPointer<UserDetailSheet> self(this);
  if (roles_.isEmpty())
    rows << adminLine(QStringLiteral("No roles assigned"), QorType::font(13), &QorColors::textMuted,
                      QStringLiteral("user-no-roles"));
  for (const QJsonObject& r : roles_) {
    // Builds for example "Label (team · 3f2a9c1e)" from scope type "team" and scope id
    // "3f2a9c1e-77": only the first eight characters of the id are shown. Without a scope id the
    // text ends after the type, "Label (team)".
    QString text = roleLabelOf(r) + QStringLiteral(" (") + r.value(u"scope_type").toString();
    const QJsonValue scopeId = r.value(u"scope_id");
    if (scopeId.isString() && !scopeId.toString().isEmpty()) text += QStringLiteral(" · ") + scopeId.toString().left(8);
    text += QLatin1Char(')');
    const QString key = r.value(u"role").toString() + QLatin1Char('-') + r.value(u"scope_type").toString();
    auto* line = new QWidget;
    auto* label = adminLine(text, QorType::font(13), &QorColors::textPrimary, QStringLiteral("user-role-") + key);
    std::vector<Item> items{grow(label)};
    if (adminCanRemoveRoleRow(r, self_, admin)) {
      auto* remove = qorButton(QString(), QStringLiteral("remove-role-") + key, QorButtonKind::text,
                               QorButtonTone::danger, u'\ue5cd', 16);
      // The button has an icon but no text, so a screen reader would have no name to read out
      // without this.
      remove->setAccessibleName(QStringLiteral("Remove ") + roleLabelOf(r));
      // r is copied into the handler although the loop holds it by reference. A reload replaces
      // roles_, which would leave a reference dangling.
      connect(remove, &QPushButton::clicked, this, [self, r] {
        if (self) startDetached(removeRole(self, r));
      });
      items.push_back(action(remove));
    }
    Row{gap(QorSpace::s8), std::move(items)}.into(line);
    rows << line;
  }
  auto* add = action(qorButton(QStringLiteral("Add role"), QStringLiteral("add-role-btn"), QorButtonKind::outlined));
  connect(add, &QPushButton::clicked, this, [self] {
    if (self) startDetached(addRoleDialog(self));
  });
  auto* addRow = new QWidget;
  Row{add, Stretch{}}.into(addRow);
  rows << addRow;
  return new AdminSection(QStringLiteral("ROLES"), rows, QStringLiteral("user-roles"));
}

QWidget* UserDetailSheet::economySection() {
  using namespace ui;
  QPointer<UserDetailSheet> self(this);
  QList<QWidget*> rows;
  // An empty optional means the balance was not read and gives the dash. A balance of 0 is a value
  // and is formatted as one.
  rows << adminKv(QStringLiteral("Free-Agent Pouch"),
                  formatCreditsOrDash(pouch_ ? std::optional<double>(double(*pouch_)) : std::nullopt),
                  QStringLiteral("user-pouch"));
  rows << adminKv(QStringLiteral("Pending Dowry"),
                  formatCreditsOrDash(dowry_ ? std::optional<double>(double(*dowry_)) : std::nullopt),
                  QStringLiteral("user-dowry"));
  auto* grant =
      action(qorButton(QStringLiteral("Grant credits"), QStringLiteral("grant-credits-btn"), QorButtonKind::outlined));
  connect(grant, &QPushButton::clicked, this, [self] {
    if (self) startDetached(grantCreditsDialog(self));
  });
  auto* grantRow = new QWidget;
  Row{grant, Stretch{}}.into(grantRow);
  rows << grantRow;
  if (!ledger_.isEmpty()) rows << adminLedgerLines(ledger_, QStringLiteral("user-"));
  return new AdminSection(QStringLiteral("ECONOMY"), rows, QStringLiteral("user-economy"));
}

// Ban and password reset are offered to every viewer of the sheet. The remaining buttons depend on
// which console flows are installed, and all of them except assist also on adminFlag().
QWidget* UserDetailSheet::accountSection() {
  using namespace ui;
  QPointer<UserDetailSheet> self(this);
  const AdminConsoleFlows& flows = AdminConsoleFlows::installed();
  const bool banned = bannedNow();
  QList<QWidget*> rows;
  auto* pair = new QWidget;
  std::vector<Item> pairItems;
  auto* ban = action(qorButton(banned ? QStringLiteral("Unban") : QStringLiteral("Ban user"),
                               QStringLiteral("toggle-ban-btn"), QorButtonKind::filled,
                               banned ? QorButtonTone::success : QorButtonTone::danger));
  connect(ban, &QPushButton::clicked, this, [self] {
    if (self) startDetached(toggleBan(self));
  });
  pairItems.push_back(grow(ban));
  auto* reset =
      action(qorButton(QStringLiteral("Reset password"), QStringLiteral("reset-pw-btn"), QorButtonKind::outlined));
  connect(reset, &QPushButton::clicked, this, [self] {
    if (self) startDetached(resetPassword(self));
  });
  pairItems.push_back(grow(reset));
  Row{gap(QorSpace::s8), std::move(pairItems)}.into(pair);
  // Ignored takes the label's width out of the sizing, so the two growing buttons share the row
  // evenly whatever their texts. With "Ban user" beside "Reset password" the longer label would
  // otherwise claim more.
  for (auto* b : pair->findChildren<QPushButton*>()) b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  rows << pair;
  // Captures by reference, which holds because it is only called inside this function. The click
  // handler outlives the call and so copies self and which.
  auto flowButton = [&](const QString& label, const QString& key, QorButtonKind kind, QorButtonTone tone, int which) {
    auto* b = action(qorButton(label, key, kind, tone));
    connect(b, &QPushButton::clicked, this, [self, which] {
      if (self) startDetached(consoleFlow(self, which));
    });
    auto* line = new QWidget;
    Row{b, Stretch{}}.into(line);
    rows << line;
  };
  if (flows.assistRider)
    flowButton(QStringLiteral("Assist: do something for them"), QStringLiteral("user-assist-btn"),
               QorButtonKind::outlined, QorButtonTone::accent, assist);
  if (adminFlag()) {
    if (flows.supportRole) {
      flowButton(QStringLiteral("Give support role"), QStringLiteral("user-support-role-on"), QorButtonKind::outlined,
                 QorButtonTone::accent, supportOn);
      flowButton(QStringLiteral("Take support role away"), QStringLiteral("user-support-role-off"),
                 QorButtonKind::text, QorButtonTone::accent, supportOff);
    }
    if (flows.mergeRider)
      flowButton(QStringLiteral("Merge into another account"), QStringLiteral("user-merge-btn"),
                 QorButtonKind::outlined, QorButtonTone::accent, merge);
    if (flows.eraseRider)
      flowButton(QStringLiteral("Erase account now"), QStringLiteral("user-erase-btn"), QorButtonKind::outlined,
                 QorButtonTone::danger, erase);
  }
  return new AdminSection(QStringLiteral("ACCOUNT"), rows, QStringLiteral("user-account"));
}

// One button serves both directions. Banning asks for a reason first; unbanning goes straight to
// the service with a default-constructed choice, and hence without a reason.
QCoro::Task<> UserDetailSheet::toggleBan(QPointer<UserDetailSheet> self) {
  if (!self || !self->begin()) co_return;
  // Settled before the dialog opens, so that the request, the error text and the success text all
  // speak of the same direction.
  const bool banning = !self->bannedNow();
  BanChoice choice;
  if (banning) {
    const std::optional<BanChoice> asked = co_await showBanDialog(self);
    if (!self) co_return;
    if (!asked) {
      // A cancelled dialog has changed nothing, so the sheet is released without a status message
      // or reload. Leaving out end() would keep it busy.
      self->end();
      co_return;
    }
    choice = *asked;
  }
  const QString riderId = self->row_.riderId;
  // A ban without a typed reason goes out with the service's default reason.
  std::optional<QString> reason;
  if (!choice.reason.isEmpty()) reason = choice.reason;
  Settled<std::optional<QJsonObject>> done =
      co_await settle(AdminService::instance().setBanned(banning, reason, choice.release, riderId));
  if (!self) co_return;
  if (done.failure) {
    self->failAction((banning ? QStringLiteral("Ban") : QStringLiteral("Unban")) + QStringLiteral(" failed: ") +
                     friendlyErrorText(done.failure));
    co_return;
  }
  const QString told = banResultMessage(banning, *done.value);
  co_await self->actionDone(told);
}

// Sends the mail to the address in the loaded profile, not the one in row_ that the header shows.
// With no profile, or no address in it, the action stops before any request.
QCoro::Task<> UserDetailSheet::resetPassword(QPointer<UserDetailSheet> self) {
  if (!self || !self->begin()) co_return;
  const QJsonValue email = self->profile_ ? self->profile_->value(u"email") : QJsonValue();
  if (!email.isString() || email.toString().isEmpty()) {
    self->failAction(QStringLiteral("No email on file"));
    co_return;
  }
  const QString address = email.toString();
  Settled<void> sent = co_await settle(AdminService::instance().sendPasswordReset(address));
  if (!self) co_return;
  if (sent.failure)
    self->setStatus(QStringLiteral("Password reset failed: ") + friendlyErrorText(sent.failure), true);
  else
    self->setStatus(QStringLiteral("Password reset email sent to ") + address, false);
  // Redraws from the data already held, without a new read, since the two status branches above
  // don't go through actionDone(). That is also why end() is called by hand.
  self->rebuild();
  self->end();
}

QCoro::Task<> UserDetailSheet::grantCreditsDialog(QPointer<UserDetailSheet> self) {
  if (!self || !self->begin()) co_return;
  const std::optional<QString> text = co_await showAdminAmountDialog(
      self, QStringLiteral("Grant credits"), QStringLiteral("1000"), QStringLiteral("user-grant-dialog"));
  if (!self) co_return;
  // Cancelling and entering text that adminGrantAmount() rejects both leave amount empty, and both
  // end the action quietly.
  const std::optional<qint64> amount = text ? adminGrantAmount(*text) : std::nullopt;
  if (!amount) {
    self->end();
    co_return;
  }
  // Credits the pouch account, the same one load() reads the balance and ledger from, so the
  // reload shows the grant.
  Settled<void> done = co_await settle(
      AdminService::instance().grantCredits(*amount, self->row_.riderId, QStringLiteral("rider_free_agent_pouch")));
  if (!self) co_return;
  if (done.failure) {
    self->failAction(QStringLiteral("Grant failed: ") + friendlyErrorText(done.failure));
    co_return;
  }
  const QString told = QStringLiteral("Granted ") + formatCredits(double(*amount));
  co_await self->actionDone(told);
}

QCoro::Task<> UserDetailSheet::addRoleDialog(QPointer<UserDetailSheet> self) {
  if (!self || !self->begin()) co_return;
  // The dialog receives the viewer's standing and the rider's team as last loaded. team_ is empty
  // both for a rider without a team and after a failed team read.
  const std::optional<AddRoleResult> r =
      co_await showAddRoleDialog(self, self->editingSelf(), self->team_, self->viewerIsAdmin());
  if (!self) co_return;
  if (!r) {
    self->end();
    co_return;
  }
  // The leading true adds the role; removeRole() makes the same call with false.
  Settled<QJsonObject> done = co_await settle(
      AdminService::instance().setRole(true, r->reason, self->row_.riderId, r->role, r->scopeType, r->scopeId));
  if (!self) co_return;
  if (done.failure) {
    self->failAction(QStringLiteral("Add failed: ") + friendlyErrorText(done.failure));
    co_return;
  }
  const QString told =
      QStringLiteral("Role added: ") + r->role + QStringLiteral(" (") + r->scopeType + QLatin1Char(')');
  co_await self->actionDone(told);
}

// The row comes by value because the reason dialog can stay open for long, and the request
// afterwards still needs the role and scope of the row that was tapped.
QCoro::Task<> UserDetailSheet::removeRole(QPointer<UserDetailSheet> self, QJsonObject row) {
  if (!self || !self->begin()) co_return;
  const QString label = roleLabelOf(row);
  const std::optional<QString> reason =
      co_await showAdminReasonDialog(self, QStringLiteral("Remove"), QStringLiteral("The change is logged with your reason."),
                                     QStringLiteral("Remove ") + label, QorButtonTone::danger);
  if (!self) co_return;
  if (!reason) {
    self->end();
    co_return;
  }
  // A scope id that is null or missing is sent as an empty optional, not as an empty string.
  std::optional<QString> scopeId;
  if (row.value(u"scope_id").isString()) scopeId = row.value(u"scope_id").toString();
  Settled<QJsonObject> done =
      co_await settle(AdminService::instance().setRole(false, *reason, self->row_.riderId, row.value(u"role").toString(),
                                                       row.value(u"scope_type").toString(), scopeId));
  if (!self) co_return;
  if (done.failure) {
    self->failAction(QStringLiteral("Remove failed: ") + friendlyErrorText(done.failure));
    co_return;
  }
  const QString told = QStringLiteral("Role removed: ") + label;
  co_await self->actionDone(told);
}

// Takes the ID from the loaded profile and needs one to continue. Unlike most actions it reloads
// after a failure as well, so it sets the status itself and calls reload() and end() directly.
QCoro::Task<> UserDetailSheet::linkPastResults(QPointer<UserDetailSheet> self) {
  if (!self || !self->begin()) co_return;
  const std::optional<qint64> id = self->zwiftId();
  if (!id) {
    self->failAction(QStringLiteral("Link failed: this rider has no Zwift ID"));
    co_return;
  }
  Settled<LinkedPastResults> done = co_await settle(AdminService::instance().linkPastResults(self->row_.riderId, *id));
  if (!self) co_return;
  if (done.failure) {
    self->setStatus(QStringLiteral("Link failed: ") + friendlyErrorText(done.failure), true);
  } else {
    const LinkedPastResults r = *done.value;
    // With linked = 3 and kept = 2 this gives "Linked 3 past results — they re-score on the next
    // stage tick. 2 in finished seasons stay as they are". The second sentence is left out when
    // kept is 0.
    QString text = QStringLiteral("Linked ") + QString::number(r.linked) + QStringLiteral(" past result") +
                   (r.linked == 1 ? QString() : QStringLiteral("s")) +
                   QStringLiteral(" — they re-score on the next stage tick");
    if (r.kept >= 1)
      text += QStringLiteral(". ") + QString::number(r.kept) + QStringLiteral(" in finished seasons stay as they are");
    self->setStatus(text, false);
  }
  // A failed link reads the sheet again too: some of the results may have moved.
  co_await self->reload();
  // The reload is another wait during which the sheet can be closed, hence the new check.
  if (self) self->end();
}

QCoro::Task<> UserDetailSheet::editZwiftId(QPointer<UserDetailSheet> self) {
  if (!self || !self->begin()) co_return;
  ZwiftIdDialogOptions options;
  options.current = self->zwiftId();
  // Clearing is only offered when there is an ID to clear.
  options.allowUnlink = options.current.has_value();
  options.title = QStringLiteral("Set Zwift ID");
  options.note = kZwiftNote;
  const std::optional<ZwiftIdChoice> choice = co_await showZwiftIdDialog(self, options);
  if (!self) co_return;
  // Two levels of "empty" matter here: no choice means the dialog was cancelled, while a choice
  // without a zwiftId is a request to clear the ID and does go to the service.
  if (!choice) {
    self->end();
    co_return;
  }
  Settled<void> done = co_await settle(AdminService::instance().setRiderZwiftId(self->row_.riderId, choice->zwiftId));
  if (!self) co_return;
  if (done.failure) {
    self->failAction(QStringLiteral("Zwift ID not saved: ") + friendlyErrorText(done.failure));
    co_return;
  }
  const QString told = choice->zwiftId ? QStringLiteral("Zwift ID set to ") + QString::number(*choice->zwiftId)
                                       : QStringLiteral("Zwift ID cleared");
  co_await self->actionDone(told);
}

// Runs one of the installed flows, which bring their own dialogs. The sheet doesn't reload
// afterwards, so it keeps showing what it read before.
QCoro::Task<> UserDetailSheet::consoleFlow(QPointer<UserDetailSheet> self, int which) {
  if (!self || !self->begin()) co_return;
  const AdminConsoleFlows& flows = AdminConsoleFlows::installed();
  const QString id = self->row_.riderId;
  const QString name = self->row_.displayName;
  QWidget* context = self;
  const PickedRider rider{id, name};
  // An exception from a flow is reported here and goes no further, so control still reaches end()
  // and the sheet doesn't stay busy.
  try {
    switch (which) {
      case assist:
        if (flows.assistRider) co_await flows.assistRider(context, rider);
        break;
      case supportOn:
      case supportOff:
        // Both support cases share this call; the last argument is true for giving the role and
        // false for taking it away.
        if (flows.supportRole) co_await flows.supportRole(context, id, name, which == supportOn);
        break;
      case merge:
        if (flows.mergeRider) co_await flows.mergeRider(context, id, name);
        break;
      case erase:
        // Takes the name before the id, the reverse of mergeRider and supportRole. Both are
        // QString, so the compiler would not notice a swap.
        if (flows.eraseRider) co_await flows.eraseRider(context, name, id);
        break;
      default:
        break;
    }
  } catch (...) {
    reportUnhandledError(std::current_exception());
  }
  if (self) self->end();
}

}  // namespace qor
