/*
 * Collects an admin's input for adding a role or banning a rider, shows a rider's Zwift ID with
 * the results still to be linked, and holds the rules for which roles may be offered and removed.
 * Nothing is saved here: each dialog closes its modal with a result value that the show function
 * returns to its caller, and the panel only runs the callbacks it was given. A role's scope is
 * derived from its key in one place, and the option labels, the visible fields and the returned
 * result all go by it.
 */
#include "app/features/admin/views/admin_role_dialogs.h"

#include "app/core/roles/team_roles.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/admin_reason.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_dialog_actions.h"
#include "app/core/widgets/qor_drop_down.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/admin/services/league_role_edit.h"
#include "app/features/admin/views/admin_sheet_parts.h"
#include "lib/ui/layout/layout_builder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVariant>

namespace qor {

// The division role is matched by name, team roles by whether normalizeTeamRole() knows them, and
// whatever is left counts as league, an unknown key included.
QString adminRoleScope(const QString& role) {
  if (role == u"division_lead") return QStringLiteral("division");
  if (normalizeTeamRole(role)) return QStringLiteral("team");
  return QStringLiteral("league");
}

// Lists the keys in the order the picker shows them: the league roles that are not locked for this
// viewer, the division role in every case, then the team roles. Those last need a team to apply to
// and are withheld from people editing themselves.
QStringList adminOfferedRoles(bool editingSelf, bool hasTeam, bool viewerIsAdmin) {
  const QSet<QString> locked = lockedLeagueRoles(editingSelf, viewerIsAdmin);
  QStringList out;
  for (const QString& role : leagueRoleKeys())
    if (!locked.contains(role)) out.append(role);
  out.append(QStringLiteral("division_lead"));
  if (hasTeam && !editingSelf)
    for (const TeamRoleDef& def : teamRoleDefs()) out.append(def.key);
  return out;
}

QString adminRoleOptionLabel(const QString& role) {
  const QString scope = adminRoleScope(role);
  if (scope == u"team") return teamRoleLabel(role) + QStringLiteral(" (team)");
  if (role == u"division_lead") return QStringLiteral("Division lead (division)");
  // replace() edits in place, so it works on a copy of the key. An underscored league key such as
  // executive_staff reads "executive staff (league)".
  return QString(role).replace(QLatin1Char('_'), QLatin1Char(' ')) + QStringLiteral(" (league)");
}

// Decides whether one stored role row may be taken away. The tests only ever refuse, so a row that
// passes them all is removable; a row whose role or scope is not text is refused outright.
bool adminCanRemoveRoleRow(const QJsonObject& row, bool editingSelf, bool viewerIsAdmin) {
  const QJsonValue role = row.value(u"role");
  const QJsonValue scope = row.value(u"scope_type");
  if (!role.isString() || !scope.isString()) return false;
  const QString r = role.toString();
  const QString s = scope.toString();
  // The plain league rider role stays, whoever is looking.
  if (s == u"league" && r == u"rider") return false;
  // On one's own account, team rows and the admin and executive_staff roles in any scope are out
  // of reach, while a league row for press can still go.
  if (editingSelf && (s == u"team" || r == u"admin" || r == u"executive_staff")) return false;
  // Reached for someone else's row, since one's own admin row was refused above: only an admin may
  // take the league admin role away.
  if (s == u"league" && r == u"admin" && !viewerIsAdmin) return false;
  return true;
}

namespace {

QWidget* dialogTitle(const QString& text, const QString& key) {
  return adminLine(text, QorType::headingStyle().font, &QorColors::textPrimary, key);
}

// Builds the form and wires it so that the chosen role decides which scope field shows and whether
// "Add" may be used. The modal is closed with an AddRoleResult, or without a value on "Cancel".
QWidget* buildAddRoleDialog(QorModal& modal, bool editingSelf, std::optional<RosterTeam> team, bool viewerIsAdmin) {
  using namespace ui;
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("add-role-dialog"));
  body->setMinimumWidth(360);
  body->setMaximumWidth(520);
  const QStringList roles = adminOfferedRoles(editingSelf, team.has_value(), viewerIsAdmin);
  QComboBox* picker = qorDropDown(QStringLiteral("add-role-role"));
  // The label is only for reading; the raw key goes along as item data, and everything below reads
  // that, so rewording a label does not change the result.
  for (const QString& role : roles) picker->addItem(adminRoleOptionLabel(role), role);
  // The position is looked up in the same list that filled the picker, so the two must stay in the
  // same order.
  picker->setCurrentIndex(int(roles.indexOf(QStringLiteral("press"))));
  // The text is made even without a team, where the name is empty; the line shows only while a
  // team role is chosen, and those are not offered without a team.
  auto* teamLine = adminLine(QStringLiteral("Team: ") + (team ? team->name : QString()), QorType::font(13),
                             &QorColors::textSecondary, QStringLiteral("add-role-team"));
  auto* division = new QLineEdit;
  division->setObjectName(QStringLiteral("add-role-division"));
  division->setPlaceholderText(QStringLiteral("Division id"));
  division->setAccessibleName(QStringLiteral("Division id"));
  auto* noTeam = adminLine(QStringLiteral("Team roles: this rider rides for no team now."), QorType::font(12),
                           &QorColors::textMuted, QStringLiteral("add-role-no-team"));
  noTeam->setVisible(!team);
  auto* reason = new AdminReasonField(false);
  // The handlers may run when the modal is already gone, so they hold it by guarded pointer and
  // test it first.
  QPointer<QorModal> layer(&modal);
  // Reads the picker anew at each call, so the button, the fields and the result agree on the
  // current choice.
  auto scopeOf = [picker] { return adminRoleScope(picker->currentData().toString()); };
  auto* cancel = qorButton(QStringLiteral("Cancel"), QStringLiteral("add-role-cancel"), QorButtonKind::text);
  QObject::connect(cancel, &QPushButton::clicked, body, [layer] {
    if (layer) layer->close();
  });
  // The last function is the button's extra condition: false only while a division role has a
  // blank id. With division_lead chosen, an id of two spaces is trimmed to nothing and does not
  // pass; for the other scopes the field is ignored.
  auto* add = new AdminReasonButton(
      reason, QStringLiteral("Add"),
      [layer, picker, division, reason, team, scopeOf] {
        // A second click while the modal is closing must not close it again with another result.
        if (!layer || layer->isClosing()) return;
        AddRoleResult r;
        r.reason = reason->trimmed();
        r.role = picker->currentData().toString();
        r.scopeType = scopeOf();
        // scopeId is filled from the team or from the typed division id, to match the scope; for a
        // league role it keeps its default. Text left in the hidden division field is thus not
        // passed on.
        if (r.scopeType == u"team" && team) r.scopeId = team->id;
        if (r.scopeType == u"division") r.scopeId = division->text().trimmed();
        layer->close(QVariant::fromValue(r));
      },
      std::nullopt, [division, scopeOf] { return scopeOf() != u"division" || !division->text().trimmed().isEmpty(); });
  add->setObjectName(QStringLiteral("add-role-confirm"));
  // Runs on every change of role or division text. The button has to be refreshed by hand because
  // its condition depends on these two widgets.
  auto follow = [teamLine, division, scopeOf, add] {
    const QString scope = scopeOf();
    teamLine->setVisible(scope == u"team");
    division->setVisible(scope == u"division");
    add->refresh();
  };
  QObject::connect(picker, &QComboBox::currentIndexChanged, body, follow);
  QObject::connect(division, &QLineEdit::textChanged, body, follow);
  // The picker got its first choice before the signals were connected, so one direct call sets the
  // starting visibility and button state.
  follow();
  auto* roleLabel = adminLine(QStringLiteral("Role"), QorType::font(12, 600), &QorColors::textSecondary);
  Column{padding(QorSpace::s24),
         gap(QorSpace::s12),
         dialogTitle(QStringLiteral("Add role"), QStringLiteral("add-role-title")),
         roleLabel,
         picker,
         teamLine,
         division,
         noTeam,
         reason,
         new QorDialogActions({cancel, add})}
      .into(body);
  return body;
}

QWidget* buildBanDialog(QorModal& modal) {
  using namespace ui;
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("ban-dialog"));
  body->setMinimumWidth(360);
  body->setMaximumWidth(520);
  auto* reason = new QLineEdit;
  reason->setObjectName(QStringLiteral("ban-reason-field"));
  reason->setPlaceholderText(QStringLiteral("Reason for ban"));
  reason->setAccessibleName(QStringLiteral("Reason for ban"));
  auto* release = new QCheckBox(QStringLiteral("Also release from the roster"));
  release->setObjectName(QStringLiteral("ban-release-roster"));
  // The note wraps under its box: the dialog is as narrow as its title asks.
  QLabel* releaseNote =
      qorFlowLabel(QStringLiteral("Ends the contract. A team the rider owns needs a transfer or a dissolve."),
                   QorTextStyle{QorType::font(12), QorColors::textMuted(), {}}, QStringLiteral("ban-release-note"));
  QPointer<QorModal> layer(&modal);
  auto* cancel = qorButton(QStringLiteral("Cancel"), QStringLiteral("ban-cancel"), QorButtonKind::text);
  QObject::connect(cancel, &QPushButton::clicked, body, [layer] {
    if (layer) layer->close();
  });
  auto* ban = qorButton(QStringLiteral("Ban"), QStringLiteral("ban-confirm"), QorButtonKind::filled, QorButtonTone::danger);
  QObject::connect(ban, &QPushButton::clicked, body, [layer, reason, release] {
    if (!layer || layer->isClosing()) return;
    // The reason is optional here: a blank field gives an empty string, and the button has no
    // condition on it. The release choice travels in the same value, so the caller gets both or
    // neither.
    layer->close(QVariant::fromValue(BanChoice{reason->text().trimmed(), release->isChecked()}));
  });
  Column{padding(QorSpace::s24),
         gap(QorSpace::s12),
         dialogTitle(QStringLiteral("Ban reason"), QStringLiteral("ban-title")),
         reason,
         release,
         releaseNote,
         new QorDialogActions({cancel, ban})}
      .into(body);
  return body;
}

}  // namespace

QCoro::Task<std::optional<AddRoleResult>> showAddRoleDialog(QWidget* context, bool editingSelf,
                                                            std::optional<RosterTeam> team, bool viewerIsAdmin) {
  // The builder is moved into the dialog call, so it captures its arguments by value and does not
  // depend on this function's parameters.
  QorModal::Builder builder = [editingSelf, team, viewerIsAdmin](QorModal& modal) -> QWidget* {
    return buildAddRoleDialog(modal, editingSelf, team, viewerIsAdmin);
  };
  // The type named here must be the one the form wraps in its QVariant when it closes.
  co_return co_await showQorDialog<AddRoleResult>(context, std::move(builder));
}

QCoro::Task<std::optional<BanChoice>> showBanDialog(QWidget* context) {
  QorModal::Builder builder = [](QorModal& modal) -> QWidget* { return buildBanDialog(modal); };
  co_return co_await showQorDialog<BanChoice>(context, std::move(builder));
}

ZwiftIdAdminPanel::ZwiftIdAdminPanel(std::optional<qint64> zwiftId, const QList<UnclaimedResult>& unclaimed,
                                     std::function<void()> onEdit, std::function<void()> onLink, QWidget* parent)
    : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("admin-zwift-panel"));
  auto* label = adminLine(QStringLiteral("Zwift ID"), QorType::font(13), &QorColors::textMuted);
  label->setFixedWidth(120);
  label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  auto* value = adminLine(zwiftId ? QString::number(*zwiftId) : QStringLiteral("—"), QorType::font(13),
                          &QorColors::textPrimary, QStringLiteral("admin-zwift-value"));
  auto* edit = qorButton(QStringLiteral("Edit"), QStringLiteral("admin-zwift-edit"), QorButtonKind::text);
  connect(edit, &QPushButton::clicked, this, [onEdit] {
    // Calling an empty std::function throws, so a panel built without this callback simply ignores
    // the click.
    if (onEdit) onEdit();
  });
  auto* row = new QWidget;
  Row{gap(QorSpace::s8), label, grow(value), edit}.into(row);
  std::vector<Item> items;
  items.push_back(row);
  // Unclaimed results are listed only when there is an ID to link them to; without one the panel
  // ends after the first row.
  if (zwiftId && !unclaimed.isEmpty()) {
    auto* heading = adminLine(
        QStringLiteral("UNCLAIMED RESULTS FOR THIS ID — check the names match before linking (linking also confirms the ID)"),
        QorType::font(11, 700), &QorColors::textSecondary, QStringLiteral("admin-unclaimed-title"));
    // The tooltip repeats the whole heading, for a panel too narrow to show it on one line.
    heading->setToolTip(heading->text());
    items.push_back(heading);
    for (int i = 0; i < unclaimed.size(); ++i)
      items.push_back(adminLine(unclaimed[i].riderName + QStringLiteral(" · ") + unclaimed[i].stageLabel,
                                QorType::font(13), &QorColors::textPrimary,
                                QStringLiteral("admin-unclaimed-") + QString::number(i)));
    // The count goes into the label with its plural: 1 gives "Link 1 past result", 3 gives "Link 3
    // past results". One click stands for the whole list, as the callback gets no single result.
    const qsizetype n = unclaimed.size();
    auto* link = qorButton(QStringLiteral("Link ") + QString::number(n) + QStringLiteral(" past result") +
                               (n == 1 ? QString() : QStringLiteral("s")),
                           QStringLiteral("admin-link-past"), QorButtonKind::outlined, QorButtonTone::accent, u'\ue157');
    connect(link, &QPushButton::clicked, this, [onLink] {
      if (onLink) onLink();
    });
    // Aligned left, the button keeps its own width and is not stretched across the panel.
    items.push_back(align(link, Qt::AlignLeft));
  }
  Column{gap(QorSpace::s6), std::move(items)}.into(this);
}

}  // namespace qor
