/*
 * Shows one team to an admin, with its details, roster and treasury, and runs the changes an admin
 * can make to it. load reads the data in sequence and stores it in the members that the section
 * builders read. Buttons and menu entries start static coroutines that hold the sheet through a
 * QPointer and test it after an await, since the sheet may be closed meanwhile. An action first
 * claims the sheet with begin and leaves through end, failAction or actionDone while the sheet
 * still exists. The header is built from row_, the record passed in, and does not need the loaded
 * detail.
 */
#include "app/features/admin/views/team_detail_sheet.h"

#include "app/core/errors/error_texts.h"
#include "app/core/moderation/admin_console_flows.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/utils/graphemes.h"
#include "app/core/widgets/admin_reason.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_dialog_actions.h"
#include "app/core/widgets/qor_pill.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/admin/views/admin_sheet_parts.h"
#include "app/features/admin/views/change_division_sheet.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QJsonArray>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace qor {

namespace {

// These values pick the branch in consoleFlow, which receives them as a plain int.
enum Flow { assistOwner, resetLook, dissolve };

// Reads the context at the moment of the call, so a later call can give a different answer. It may
// be empty.
std::optional<TeamContext> viewer() {
  return TeamContextService::instance().contextNotifier().value();
}

// Takes the row's own rider_id when that is a string, otherwise the id inside the nested riders
// object. If both are missing the result is an empty string, not an error.
QString riderIdOf(const QJsonObject& rosterRow) {
  const QJsonValue id = rosterRow.value(u"rider_id");
  if (id.isString()) return id.toString();
  return rosterRow.value(u"riders").toObject().value(u"id").toString();
}

// A missing, non-text or empty display name becomes a dash, so the row and the dialog titles built
// from it still have something to show.
QString riderNameOf(const QJsonObject& rosterRow) {
  const QJsonValue name = rosterRow.value(u"riders").toObject().value(u"display_name");
  return name.isString() && !name.toString().isEmpty() ? name.toString() : QStringLiteral("—");
}

// The accent-tinted square with the team's letters.
class MonogramSquare : public QWidget {
 public:
  explicit MonogramSquare(QString letters) : letters_(std::move(letters)) {
    setObjectName(QStringLiteral("team-monogram"));
    setFixedSize(48, 48);
    // The letters are painted rather than held in a label, so assistive tools get them through the
    // accessible name.
    setAccessibleName(letters_);
  }
  const QString& letters() const { return letters_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor tint = QorColors::accent();
    // Only this local copy is made translucent; the letters are drawn below in the full accent
    // colour.
    tint.setAlphaF(0.18);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), QorRadius::lg, QorRadius::lg);
    p.fillPath(path, tint);
    p.setPen(QorColors::accent());
    p.setFont(QorType::font(16, 800));
    p.drawText(rect(), Qt::AlignCenter, letters_);
  }

 private:
  QString letters_;
};

// Builds the dialog body and ties its buttons to the modal. Cancel closes without a value, while
// Transfer closes with an OwnershipTransfer holding the trimmed rider ID and reason. The rider ID
// is checked only for being non-empty here; whether it names a rider is left to the service call
// in transferOwnership.
QWidget* buildTransferDialog(QorModal& modal) {
  using namespace ui;
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("transfer-owner-dialog"));
  body->setMinimumWidth(360);
  body->setMaximumWidth(520);
  auto* id = new QLineEdit;
  id->setObjectName(QStringLiteral("transfer-owner-id"));
  id->setPlaceholderText(QStringLiteral("New owner rider ID"));
  id->setAccessibleName(QStringLiteral("New owner rider ID"));
  auto* reason = new AdminReasonField(false);
  auto* note = qorFlowLabel(QStringLiteral("The new owner takes the manager seat on the roster. A non-riding old owner "
                                           "leaves the roster; one under contract keeps riding."),
                            QorType::captionStyle(QorColors::textSecondary()), QStringLiteral("transfer-owner-note"));
  // The click handlers hold the modal weakly, so a click that arrives after it has been destroyed
  // does nothing.
  QPointer<QorModal> layer(&modal);
  auto* cancel = qorButton(QStringLiteral("Cancel"), QStringLiteral("transfer-owner-cancel"), QorButtonKind::text);
  QObject::connect(cancel, &QPushButton::clicked, body, [layer] {
    if (layer) layer->close();
  });
  auto* transfer = new AdminReasonButton(
      reason, QStringLiteral("Transfer"),
      [layer, id, reason] {
        // Once closing has begun a further click is ignored, so the modal is not closed a second
        // time with another result.
        if (layer && !layer->isClosing())
          layer->close(QVariant::fromValue(OwnershipTransfer{id->text().trimmed(), reason->trimmed()}));
      },
      QorButtonTone::warning, [id] { return !id->text().trimmed().isEmpty(); });
  // The button's extra condition depends on this field, so it has to be evaluated again whenever
  // the text changes. Without this, typing an ID would not by itself update the button.
  QObject::connect(id, &QLineEdit::textChanged, transfer, &AdminReasonButton::refresh);
  Column{padding(QorSpace::s24), gap(QorSpace::s12),
         adminLine(QStringLiteral("Transfer ownership"), QorType::headingStyle().font, &QorColors::textPrimary,
                   QStringLiteral("transfer-owner-title")),
         id, reason, note, new QorDialogActions({cancel, transfer})}
      .into(body);
  return body;
}

}  // namespace

// Builds the text for the reason dialog. Granting captain or vice_captain puts a sentence in front
// saying that the current holder loses the role. Removing a role, granting another one or passing
// a role that cannot be normalized gives the base text alone: for the name "Rider 7" it is "The
// change is logged with your reason; Rider 7 is notified."
QString adminTeamRoleChangeMessage(const QString& displayName, const QString& role, bool grant) {
  const QString base = QStringLiteral("The change is logged with your reason;") + QLatin1Char(' ') + displayName +
                       QStringLiteral(" is notified.");
  const auto normal = normalizeTeamRole(role);
  if (grant && normal && (*normal == u"captain" || *normal == u"vice_captain"))
    return QStringLiteral("The armband moves: the current ") + teamRoleLabel(*normal) + QStringLiteral(" loses it. ") +
           base;
  return base;
}

// A non-empty tag wins over the name. With the tag "abcd" the result is "ABC"; with no tag and the
// name "Velo Club" it is "VEL". Cutting by grapheme keeps a letter and its combining marks
// together.
QString adminTeamMonogram(const AdminTeamRow& row) {
  const QString source = row.tag && !row.tag->isEmpty() ? *row.tag : row.name;
  return firstGraphemes(source, 3).toUpper();
}

// Gives the entered transfer, or an empty optional when the dialog ends without one.
QCoro::Task<std::optional<OwnershipTransfer>> showTransferOwnershipDialog(QWidget* context) {
  QorModal::Builder builder = [](QorModal& modal) -> QWidget* { return buildTransferDialog(modal); };
  co_return co_await showQorDialog<OwnershipTransfer>(context, std::move(builder));
}

TeamDetailSheet::TeamDetailSheet(QorModal& modal, AdminTeamRow row)
    : AdminDetailSheet(QStringLiteral("team"), QStringLiteral("this team"), 200), modal_(&modal), row_(std::move(row)) {
  setObjectName(QStringLiteral("team-detail-sheet"));
  // Every outcome in the success colour: a failure's words say "failed".
  setOneStatusColour();
  // row_ is already set at this point, which matters because load takes the team ID from it.
  startLoading();
}

TeamDetailSheet::~TeamDetailSheet() = default;

QCoro::Task<> TeamDetailSheet::show(QWidget* context, AdminTeamRow row) {
  // The row is captured by value, so the builder does not depend on the coroutine's parameter and
  // the sheet gets its own copy.
  QorModal::Builder builder = [row](QorModal& modal) -> QWidget* { return new TeamDetailSheet(modal, row); };
  co_await showQorSheet(context, std::move(builder));
}

// A missing context counts as not being an admin.
bool TeamDetailSheet::adminFlag() const {
  const auto c = viewer();
  return c && c->isLeagueAdmin;
}

// Detail and roster are required: if either read fails, the load fails. Roles, balance and ledger
// are optional, and a failure there leaves no roles, no balance or an empty ledger while the sheet
// still opens. Results stay in locals until the last read is done, so the members change together
// and never mix two loads.
QCoro::Task<> TeamDetailSheet::load(QPointer<TeamDetailSheet> self, LoadTicket ticket) {
  if (!self) co_return;
  // The ID is copied because the later reads need it even if the sheet is destroyed between them.
  const QString teamId = self->row_.id;
  AdminService& service = AdminService::instance();
  Settled<QJsonObject> detail = co_await settle(service.getTeamDetail(teamId));
  Settled<QList<QJsonObject>> roster;
  // The roster is not requested after a failed detail read. Its failure then stays empty, and the
  // next line picks the detail's.
  if (!detail.failure) roster = co_await settle(service.getTeamRoster(teamId));
  const std::exception_ptr failure = detail.failure ? detail.failure : roster.failure;
  if (failure) {
    if (self && ticket.isNewest()) self->loadFailed(failure);
    co_return;
  }
  Settled<QList<QJsonObject>> roles = co_await settle(service.getTeamRoles(teamId));
  Settled<qint64> balance = co_await settle(service.creditBalance(QStringLiteral("club"), teamId));
  Settled<QList<QJsonObject>> ledger = co_await settle(service.ledgerHistory(teamId, QStringLiteral("club")));
  // A newer load may have started during the reads. Its ticket makes this one stale, and the
  // results are dropped.
  if (!self || !ticket.isNewest()) co_return;
  self->detail_ = *detail.value;
  self->roster_ = *roster.value;
  QJsonArray roleRows;
  if (roles.value)
    for (const QJsonObject& r : *roles.value) roleRows.append(r);
  self->rolesByRider_ = teamRolesByRider(roleRows, teamId);
  self->balance_ = balance.value;
  // A failed ledger read ends up the same as an empty ledger, and treasurySection then adds no
  // ledger lines.
  self->ledger_ = ledger.value.value_or(QList<QJsonObject>{});
  self->loadSucceeded();
}

QCoro::Task<> TeamDetailSheet::read(LoadTicket ticket) {
  return load(QPointer<TeamDetailSheet>(this), std::move(ticket));
}

std::vector<QWidget*> TeamDetailSheet::sections() {
  using namespace ui;
  std::vector<QWidget*> items{infoSection(), rosterSection(), treasurySection()};
  // The assist button exists only when a flow for it is installed. consoleFlow tests the flow
  // again before calling it.
  if (AdminConsoleFlows::installed().assistTeam) {
    QPointer<TeamDetailSheet> self(this);
    auto* assist = action(qorButton(QStringLiteral("Assist: do something for the owner"),
                                    QStringLiteral("team-assist-btn"), QorButtonKind::outlined));
    connect(assist, &QPushButton::clicked, this, [self] {
      if (self) startDetached(consoleFlow(self, assistOwner));
    });
    auto* line = new QWidget;
    Row{assist, Stretch{}}.into(line);
    items.push_back(line);
  }
  items.push_back(dangerSection());
  return items;
}

QWidget* TeamDetailSheet::header() {
  using namespace ui;
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("team-header"));
  auto* square = new MonogramSquare(adminTeamMonogram(row_));
  auto* name = adminLine(row_.name, QorType::font(20, 700), &QorColors::textPrimary, QStringLiteral("team-name"));
  std::vector<Item> items{square, grow(name)};
  if (row_.tag && !row_.tag->isEmpty()) {
    auto* tag = adminLine(QStringLiteral("[") + *row_.tag + QStringLiteral("]"), QorType::font(14, 600),
                          &QorColors::textSecondary, QStringLiteral("team-tag"));
    tag->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    items.push_back(tag);
  }
  // The pill depends on the division name, not on the tier. A team with a division but no tier
  // number gets "Tier ?", and a team without a division gets no pill.
  if (row_.divisionName) {
    auto* pill = new QorPill(QStringLiteral("Tier ") + (row_.tier ? QString::number(*row_.tier) : QStringLiteral("?")),
                             QStringLiteral("team-tier-pill"));
    items.push_back(pill);
  }
  Row{gap(QorSpace::s12), std::move(items)}.into(box);
  return box;
}

QWidget* TeamDetailSheet::infoSection() {
  using namespace ui;
  QPointer<TeamDetailSheet> self(this);
  // Without loaded detail an empty object stands in, so the lookups below fall through to their
  // defaults, such as "0" for points and "No" for recruiting.
  const QJsonObject d = detail_.value_or(QJsonObject{});
  QList<QWidget*> rows;
  const QJsonValue division = d.value(u"divisions");
  // Kept apart from divisionText so that a division without a text name reaches changeDivision as
  // an empty optional, not as display text.
  std::optional<QString> divisionName;
  QString divisionText = QStringLiteral("—");
  if (division.isObject()) {
    const QJsonObject o = division.toObject();
    if (o.value(u"name").isString()) divisionName = o.value(u"name").toString();
    divisionText = o.value(u"name").toString() + QStringLiteral(" (Tier ") + adminValueText(o.value(u"tier")) +
                   QLatin1Char(')');
  }
  rows << adminKv(QStringLiteral("Division"), divisionText, QStringLiteral("team-kv-division"));
  if (adminFlag()) {
    auto* change = action(
        qorButton(QStringLiteral("Change division"), QStringLiteral("team-change-division-btn"), QorButtonKind::outlined));
    // The name is copied into the handler, so the click passes on the division this row was built
    // with.
    connect(change, &QPushButton::clicked, this, [self, divisionName] {
      if (self) startDetached(changeDivision(self, divisionName));
    });
    auto* line = new QWidget;
    Row{change, Stretch{}}.into(line);
    rows << line;
  }
  rows << adminKv(QStringLiteral("Owner"), adminValueText(d.value(u"riders").toObject().value(u"display_name")),
                  QStringLiteral("team-kv-owner"));
  rows << adminKv(QStringLiteral("Commitment"), adminValueText(d.value(u"commitment")), QStringLiteral("team-kv-commitment"));
  rows << adminKv(QStringLiteral("Treasury"), balance_ ? formatCredits(double(*balance_)) : QStringLiteral("—"),
                  QStringLiteral("team-kv-treasury"));
  const QJsonValue points = d.value(u"total_points");
  // Points are rounded to a whole number with halves away from zero, so 1234.5 shows as 1235. A
  // value that is not a JSON number, including a number sent as text, shows as "0".
  rows << adminKv(QStringLiteral("Points"), points.isDouble() ? QString::number(std::llround(points.toDouble())) : "0",
                  QStringLiteral("team-kv-points"));
  // Only a JSON true counts as "Yes"; null, a missing field or the text "true" gives "No".
  rows << adminKv(QStringLiteral("Recruiting"),
                  d.value(u"is_recruiting") == QJsonValue(true) ? QStringLiteral("Yes") : QStringLiteral("No"),
                  QStringLiteral("team-kv-recruiting"));
  rows << adminKv(QStringLiteral("Created"), adminDateText(d.value(u"created_at")), QStringLiteral("team-kv-created"));
  return new AdminSection(QStringLiteral("INFO"), rows, QStringLiteral("team-info"));
}

QWidget* TeamDetailSheet::rosterSection() {
  using namespace ui;
  QPointer<TeamDetailSheet> self(this);
  QList<QWidget*> rows;
  if (roster_.isEmpty())
    rows << adminLine(QStringLiteral("No active riders"), QorType::font(13), &QorColors::textMuted,
                      QStringLiteral("team-no-riders"));
  // Each line joins the rider's role labels with a rounded ZRS value. A rider with no roles and a
  // value of 512.4 reads "Rider · ZRS 512", and a value that is not a number is shown as a dash.
  for (int i = 0; i < roster_.size(); ++i) {
    const QJsonObject r = roster_[i];
    const QString riderId = riderIdOf(r);
    const QStringList held = rolesByRider_.rolesOf(riderId);
    QStringList labels;
    // The roster row can say "manager" while the separate role list does not. Such a member is
    // labelled as non-racing, followed by the labels of the roles that are held. If the list does
    // contain manager, only its normal label appears.
    if (r.value(u"role").toString() == u"manager" && !held.contains(QStringLiteral("manager")))
      labels << QStringLiteral("non-racing member");
    for (const QString& role : held) labels << teamRoleLabel(role);
    if (labels.isEmpty()) labels << QStringLiteral("Rider");
    const QJsonValue zrs = r.value(u"riders").toObject().value(u"zrs");
    const QString sub = labels.join(QStringLiteral(", ")) + QStringLiteral(" · ZRS ") +
                        (zrs.isDouble() ? QString::number(std::llround(zrs.toDouble())) : QStringLiteral("—"));
    auto* line = new QWidget;
    line->setObjectName(QStringLiteral("team-rider-") + riderId);
    auto* name = adminLine(riderNameOf(r), QorType::font(14, 600), &QorColors::textPrimary,
                           QStringLiteral("team-rider-name-") + riderId);
    auto* roles = adminLine(sub, QorType::font(12), &QorColors::textSecondary, QStringLiteral("team-rider-roles-") + riderId);
    auto* text = new QWidget;
    Column{gap(2), name, roles}.into(text);
    auto* menu = action(qorButton(QString(), QStringLiteral("team-rider-menu-") + riderId, QorButtonKind::text,
                                  QorButtonTone::accent, u'\ue5d4', 20));
    // The button has no text, so it needs an accessible name, and the rider's name tells the
    // buttons of different rows apart.
    menu->setAccessibleName(QStringLiteral("Actions for ") + riderNameOf(r));
    // The handler keeps its own copy of the row, because a later load replaces roster_ and an
    // index into it could then point to another rider.
    connect(menu, &QPushButton::clicked, this, [self, r, menu] {
      if (self) self->openRiderMenu(r, menu);
    });
    Row{gap(QorSpace::s8), grow(text), menu}.into(line);
    rows << line;
  }
  return new AdminSection(QStringLiteral("ROSTER (") + QString::number(roster_.size()) + QLatin1Char(')'), rows,
                          QStringLiteral("team-roster"));
}

// Builds a new menu on each opening from the roles held at that moment. Every defined role gets
// one entry, which removes the role if it is held and grants it if not. Nothing opens while an
// action is running.
void TeamDetailSheet::openRiderMenu(const QJsonObject& rosterRow, QWidget* anchor) {
  if (isBusy()) return;
  QPointer<TeamDetailSheet> self(this);
  const QString riderId = riderIdOf(rosterRow);
  const QString name = riderNameOf(rosterRow);
  const QStringList held = rolesByRider_.rolesOf(riderId);
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("team-rider-menu"));
  // The menu is a child of the sheet, so without this each opening would leave one more hidden
  // menu behind until the sheet is destroyed.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (const TeamRoleDef& def : teamRoleDefs()) {
    const bool has = held.contains(def.key);
    QAction* a = menu->addAction((has ? QStringLiteral("Remove ") : QStringLiteral("Make ")) + def.label);
    a->setObjectName(QStringLiteral("team-role-") + def.key);
    const QString role = def.key;
    // has was read when the menu was built, so the action does what its label said: "Remove"
    // passes false for grant and "Make" passes true.
    connect(a, &QAction::triggered, this, [self, riderId, name, role, has] {
      if (self) startDetached(toggleTeamRole(self, riderId, name, role, !has));
    });
  }
  menu->addSeparator();
  QAction* remove = menu->addAction(QStringLiteral("Remove from team"));
  remove->setObjectName(QStringLiteral("team-remove-rider"));
  // Removal works on the ID of the roster row, whereas role changes use the rider's ID. Going
  // through a variant handles both forms of ID: the number 42 and the text "42" both become "42".
  const QString rowId = rosterRow.value(u"id").toVariant().toString();
  connect(remove, &QAction::triggered, this, [self, rowId, name] {
    if (self) startDetached(removeRider(self, rowId, name));
  });
  // popup returns at once instead of waiting for a choice, so the entries act through their
  // connections after this method has ended.
  menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
}

// The balance is the same balance_ that infoSection shows, and it becomes a dash when its read
// failed.
QWidget* TeamDetailSheet::treasurySection() {
  using namespace ui;
  QPointer<TeamDetailSheet> self(this);
  QList<QWidget*> rows;
  rows << adminKv(QStringLiteral("Balance"),
                  formatCreditsOrDash(balance_ ? std::optional<double>(double(*balance_)) : std::nullopt),
                  QStringLiteral("team-balance"));
  auto* grant = action(
      qorButton(QStringLiteral("Grant credits"), QStringLiteral("team-grant-credits-btn"), QorButtonKind::outlined));
  connect(grant, &QPushButton::clicked, this, [self] {
    if (self) startDetached(grantTeamCredits(self));
  });
  auto* line = new QWidget;
  Row{grant, Stretch{}}.into(line);
  rows << line;
  if (!ledger_.isEmpty()) rows << adminLedgerLines(ledger_, QStringLiteral("team-"));
  return new AdminSection(QStringLiteral("TREASURY"), rows, QStringLiteral("team-treasury"));
}

// Transfer is offered in every case, while reset and dissolve appear only when their flows are
// installed.
QWidget* TeamDetailSheet::dangerSection() {
  using namespace ui;
  QPointer<TeamDetailSheet> self(this);
  const AdminConsoleFlows& flows = AdminConsoleFlows::installed();
  std::vector<Item> buttons;
  auto* transfer = action(qorButton(QStringLiteral("Transfer ownership"), QStringLiteral("team-transfer-owner-btn"),
                                    QorButtonKind::outlined, QorButtonTone::warning));
  connect(transfer, &QPushButton::clicked, this, [self] {
    if (self) startDetached(transferOwnership(self));
  });
  buttons.push_back(transfer);
  if (flows.resetTeamLook) {
    auto* reset = action(qorButton(QStringLiteral("Reset look"), QStringLiteral("team-reset-look-btn"),
                                   QorButtonKind::outlined, QorButtonTone::warning));
    connect(reset, &QPushButton::clicked, this, [self] {
      if (self) startDetached(consoleFlow(self, resetLook));
    });
    buttons.push_back(reset);
  }
  if (flows.dissolveTeam) {
    auto* dissolveButton = action(qorButton(QStringLiteral("Dissolve team"), QStringLiteral("team-dissolve-btn"),
                                            QorButtonKind::outlined, QorButtonTone::danger));
    connect(dissolveButton, &QPushButton::clicked, this, [self] {
      if (self) startDetached(consoleFlow(self, dissolve));
    });
    buttons.push_back(dissolveButton);
  }
  auto* wrap = new QWidget;
  Wrap{gap(QorSpace::s8, QorSpace::s8), std::move(buttons)}.into(wrap);
  return new AdminSection(QStringLiteral("DANGER ZONE"), {wrap}, QStringLiteral("team-danger"), &QorColors::error);
}

// Claims the sheet, asks for a reason, makes the change and reports it. A cancelled dialog sends
// nothing and just releases the sheet. The sheet may disappear during the dialog or the service
// call, which is why self is tested after both.
QCoro::Task<> TeamDetailSheet::toggleTeamRole(QPointer<TeamDetailSheet> self, QString riderId, QString name,
                                              QString role, bool grant) {
  if (!self || !self->begin()) co_return;
  const QString label = teamRoleLabel(role);
  const QString title = grant ? QString(QStringLiteral("Make ") + name + QLatin1Char(' ') + label)
                              : QString(QStringLiteral("Remove ") + label + QStringLiteral(" from ") + name);
  const QString confirm = grant ? QStringLiteral("Grant") : QStringLiteral("Remove");
  const QString message = adminTeamRoleChangeMessage(name, role, grant);
  const std::optional<QString> reason = co_await showAdminReasonDialog(self, confirm, message, title);
  if (!self) co_return;
  if (!reason) {
    // begin has already claimed the sheet. Leaving without end would keep it busy, and later
    // actions would be turned away.
    self->end();
    co_return;
  }
  Settled<QJsonObject> done = co_await settle(
      AdminService::instance().setRole(grant, *reason, riderId, role, QStringLiteral("team"), self->row_.id));
  if (!self) co_return;
  if (done.failure) {
    self->failAction(QStringLiteral("Role change failed: ") + friendlyErrorText(done.failure));
    co_return;
  }
  const QString told =
      grant ? QString(name + QStringLiteral(" → ") + label) : QString(name + QStringLiteral(" is no longer ") + label);
  co_await self->actionDone(told);
}

// Expects the ID of the roster row, not the rider's. Unlike a role change it asks for no reason
// and goes straight from the menu entry to the service.
QCoro::Task<> TeamDetailSheet::removeRider(QPointer<TeamDetailSheet> self, QString rosterRowId, QString name) {
  if (!self || !self->begin()) co_return;
  Settled<void> done = co_await settle(AdminService::instance().removeRiderFromTeam(rosterRowId));
  if (!self) co_return;
  if (done.failure) {
    self->failAction(QStringLiteral("Remove failed: ") + friendlyErrorText(done.failure));
    co_return;
  }
  const QString told = name + QStringLiteral(" removed");
  co_await self->actionDone(told);
}

QCoro::Task<> TeamDetailSheet::grantTeamCredits(QPointer<TeamDetailSheet> self) {
  if (!self || !self->begin()) co_return;
  const std::optional<QString> text = co_await showAdminAmountDialog(
      self, QStringLiteral("Grant credits to treasury"), QStringLiteral("5000"), QStringLiteral("team-grant-dialog"));
  if (!self) co_return;
  // A cancelled dialog and text that adminGrantAmount does not accept both end up as an empty
  // amount, so both release the sheet without a grant or a message.
  const std::optional<qint64> amount = text ? adminGrantAmount(*text) : std::nullopt;
  if (!amount) {
    self->end();
    co_return;
  }
  // The "club" scope matches the one load uses for the balance and the ledger, so the grant goes
  // to the account this sheet displays.
  Settled<void> done =
      co_await settle(AdminService::instance().grantCredits(*amount, self->row_.id, QStringLiteral("club")));
  if (!self) co_return;
  if (done.failure) {
    self->failAction(QStringLiteral("Grant failed: ") + friendlyErrorText(done.failure));
    co_return;
  }
  const QString told = QStringLiteral("Granted ") + formatCredits(double(*amount)) + QStringLiteral(" to treasury");
  co_await self->actionDone(told);
}

// Passes the dialog's ID and reason on to the service. An ID the service rejects comes back as a
// failure and is reported through failAction.
QCoro::Task<> TeamDetailSheet::transferOwnership(QPointer<TeamDetailSheet> self) {
  if (!self || !self->begin()) co_return;
  const std::optional<OwnershipTransfer> asked = co_await showTransferOwnershipDialog(self);
  if (!self) co_return;
  if (!asked) {
    self->end();
    co_return;
  }
  Settled<void> done =
      co_await settle(AdminService::instance().transferOwnership(self->row_.id, asked->newOwnerId, asked->reason));
  if (!self) co_return;
  if (done.failure) {
    self->failAction(QStringLiteral("Transfer failed: ") + friendlyErrorText(done.failure));
    co_return;
  }
  const QString told = QStringLiteral("Ownership transferred");
  co_await self->actionDone(told);
}

// Makes no service call of its own. A name returned by the division sheet is taken as a finished
// move and used in the message, and an empty result counts as cancelled.
QCoro::Task<> TeamDetailSheet::changeDivision(QPointer<TeamDetailSheet> self, std::optional<QString> current) {
  if (!self || !self->begin()) co_return;
  const std::optional<QString> moved = co_await ChangeDivisionSheet::show(self, current, self->row_.id);
  if (!self) co_return;
  if (!moved) {
    self->end();
    co_return;
  }
  const QString told = QStringLiteral("Moved to ") + *moved;
  co_await self->actionDone(told);
}

// Runs one of the installed flows while the sheet is claimed. which does not change, so at most
// one branch runs, and a flow that is not installed is skipped. It finishes with end rather than
// actionDone, so no outcome message is set here.
QCoro::Task<> TeamDetailSheet::consoleFlow(QPointer<TeamDetailSheet> self, int which) {
  if (!self || !self->begin()) co_return;
  const AdminConsoleFlows& flows = AdminConsoleFlows::installed();
  const QString id = self->row_.id;
  const QString name = self->row_.name;
  QWidget* context = self;
  bool dissolved = false;
  const PickedTeam team{id, name};
  // An exception leaving the coroutine here would skip end and keep the sheet busy. Catching it
  // reports the error and lets the release below run, with dissolved still false.
  try {
    if (which == assistOwner && flows.assistTeam) co_await flows.assistTeam(context, team);
    if (which == resetLook && flows.resetTeamLook) co_await flows.resetTeamLook(context, id, name);
    if (which == dissolve && flows.dissolveTeam) dissolved = co_await flows.dissolveTeam(context, id, name);
  } catch (...) {
    reportUnhandledError(std::current_exception());
  }
  if (!self) co_return;
  self->end();
  // Only a dissolve flow that returned true closes the sheet, since the team it shows is then
  // gone. Giving up that flow or running another one leaves it open.
  if (dissolved && self->modal_) self->modal_->close();
}

}  // namespace qor
