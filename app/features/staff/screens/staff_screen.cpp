/*
 * Shows a team's staff and lets users with the right capability change roles. The list follows the
 * published team context: fetch loads it, showContent builds the cards from staff_, and
 * onTeamContext redraws or reloads when the context changes. A card's edit action goes straight to
 * runEdit, while "Assign a role" first picks a rider in runAssign and then joins the same edit
 * path. runEdit sends only the differences, one call at a time, then reports and reloads. Both run
 * as detached coroutines that may outlive the screen, so they hold it through a QPointer and test
 * it after waiting; saving_ blocks a second edit meanwhile.
 */
#include "app/features/staff/screens/staff_screen.h"

#include "app/core/errors/error_texts.h"
#include "app/core/feedback/qor_moment_line.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/roles/team_roles.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/kept_scroll_area.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_empty_state.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_state_view.h"
#include "app/core/widgets/refresh_button.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/admin/admin_api.h"
#include "app/features/staff/models/staff_roles.h"
#include "app/features/staff/services/staff_service.h"
#include "app/features/staff/views/staff_tiles.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/layout/see_through_scroll.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace qor {

namespace {

constexpr char16_t kPersonAddIcon = 0xe7fe;
constexpr char16_t kPeopleIcon = 0xe7fb;

QPushButton* button(const QString& text, const QString& key, QorButtonKind kind) {
  auto* b = new QPushButton(text);
  b->setObjectName(key);
  qorSetButtonKind(b, kind);
  return b;
}

// The roles editor: one check box per team role definition; a row the
// user's capabilities do not cover is disabled. Answers the ticked keys.
QorModal::Builder rolesEditor(QString name, QSet<QString> current, QSet<QString> capabilities) {
  // The inputs are captured by value, since the panel is built later, when the modal asks for it.
  return [name, current, capabilities](QorModal& modal) -> QWidget* {
    using namespace ui;
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("staff-roles-editor"));
    // Shared by the toggle handlers and the Save handler, so Save answers the latest ticks. The
    // captured starting set stays as it was.
    auto working = std::make_shared<QSet<QString>>(current);
    std::vector<Item> rows;
    QHash<QString, QCheckBox*> boxes;
    for (const TeamRoleDef& def : teamRoleDefs()) {
      auto* box = new QCheckBox(def.label);
      box->setObjectName(QStringLiteral("staff-role-") + def.key);
      // Ticked before any handler is connected, so the initial state does not run through the
      // toggle logic.
      box->setChecked(working->contains(def.key));
      const bool allowed = capabilities.contains(def.assignCapability);
      // Disabling a row does not untick it. Its role stays in the working set, so saving other
      // changes does not by itself count as removing it.
      box->setEnabled(allowed);
      boxes.insert(def.key, box);
      if (def.key == u"manager" && !allowed)
        rows.push_back(Column{
            gap(QorSpace::s2), box,
            qorPlainLabel(QStringLiteral("Only the owner assigns a manager"),
                          QorType::captionStyle(QorColors::textMuted()), QStringLiteral("staff-role-manager-note"))});
      else
        rows.push_back(box);
    }
    // A second loop is needed because each handler copies the map of boxes. Connected in the loop
    // above, the handler of an early row would hold a map without the later ones, and a captaincy
    // might not find its counterpart.
    for (auto it = boxes.constBegin(); it != boxes.constEnd(); ++it) {
      const QString key = it.key();
      QObject::connect(it.value(), &QCheckBox::toggled, panel, [working, boxes, key](bool on) {
        if (!on) {
          working->remove(key);
          return;
        }
        working->insert(key);
        // One person holds one of the two captaincies.
        const QString other = key == u"captain" ? QStringLiteral("vice_captain")
                              : key == u"vice_captain" ? QStringLiteral("captain")
                                                        : QString();
        // Ticking captain while vice_captain is ticked drops vice_captain from the set and then
        // clears its box. If the other was not ticked, remove() returns false and nothing more
        // happens.
        if (!other.isEmpty() && working->remove(other)) {
          QCheckBox* box = boxes.value(other);
          // The set is already up to date, so the box is cleared without its handler running
          // again.
          const QSignalBlocker quiet(box);
          box->setChecked(false);
        }
      });
    }
    auto* cancel = button(QStringLiteral("Cancel"), QStringLiteral("staff-roles-cancel"), QorButtonKind::text);
    auto* save = button(QStringLiteral("Save"), QStringLiteral("staff-roles-save"), QorButtonKind::filled);
    QPointer<QorModal> owner(&modal);
    QObject::connect(cancel, &QPushButton::clicked, panel, [owner] {
      // Closes without a value; runEdit takes a missing answer as no edit.
      if (owner) owner->close();
    });
    QObject::connect(save, &QPushButton::clicked, panel, [owner, working] {
      // The order of a hash set's values is arbitrary. That does no harm, as runEdit turns the
      // list back into a set.
      if (owner) owner->close(QVariant(QStringList(working->values())));
    });
    Column{padding(QorSpace::s24), gap(QorSpace::s12),
           qorPlainLabel(QStringLiteral("Roles \u2014 ") + name, QorType::headingStyle(QorColors::textPrimary()),
                         QStringLiteral("staff-roles-title")),
           Column{gap(QorSpace::s8), std::move(rows)}, Row{gap(QorSpace::s8), Stretch{}, cancel, save}}
        .into(panel);
    panel->setMinimumWidth(320);
    panel->setMaximumWidth(440);
    return panel;
  };
}

// The roster picker: a tap on a name answers that rider's index.
QorModal::Builder rosterPicker(QList<RosterPick> roster) {
  return [roster](QorModal& modal) -> QWidget* {
    using namespace ui;
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("staff-roster-picker"));
    QPointer<QorModal> owner(&modal);
    std::vector<Item> rows;
    if (roster.isEmpty())
      rows.push_back(qorPlainLabel(QStringLiteral("Nobody is on the roster this season."),
                                   QorType::bodyStyle(QorColors::textMuted()), QStringLiteral("staff-roster-empty")));
    for (qsizetype i = 0; i < roster.size(); ++i) {
      auto* pick = button(roster[i].name, QStringLiteral("staff-pick-") + roster[i].riderId, QorButtonKind::text);
      QObject::connect(pick, &QPushButton::clicked, panel, [owner, i] {
        // The index refers to the roster copy given to this builder, which has the same order as
        // the list runAssign looks it up in.
        if (owner) owner->close(QVariant(qlonglong(i)));
      });
      rows.push_back(pick);
    }
    auto* cancel = button(QStringLiteral("Cancel"), QStringLiteral("staff-pick-cancel"), QorButtonKind::text);
    QObject::connect(cancel, &QPushButton::clicked, panel, [owner] {
      if (owner) owner->close();
    });
    auto* list = Column{gap(QorSpace::s2), std::move(rows), Stretch{}}.widget();
    QScrollArea* scroll = ui::seeThroughScroll(list);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Allows 48 pixels a name up to 360: three riders give 144, eight would give 384 and are cut
    // to 360. An empty roster still gets 48 for its message.
    scroll->setMinimumHeight(std::min<int>(360, 48 * std::max<qsizetype>(1, roster.size())));
    Column{padding(QorSpace::s24), gap(QorSpace::s12),
           qorPlainLabel(QStringLiteral("Assign a role to\u2026"), QorType::headingStyle(QorColors::textPrimary())),
           scroll, Row{Stretch{}, cancel}}
        .into(panel);
    panel->setFixedWidth(360);
    return panel;
  };
}

QString summaryText(qsizetype n) {
  return QString::number(n) + (n == 1 ? QStringLiteral(" person") : QStringLiteral(" people")) +
         QStringLiteral(" on staff");
}

}  // namespace

StaffScreen::StaffScreen(QWidget* parent) : QorScreen(parent) {
  setObjectName(QStringLiteral("staff-screen"));
  auto* title = qorPlainLabel(QStringLiteral("Staff"), QorType::headingStyle(QorColors::textPrimary()),
                              QStringLiteral("staff-title"));
  // A refresh of the same team keeps the list on screen while it runs.
  QorRefreshButton* refresh = addRefreshAction(this, refreshKeepingContent(this));
  auto* header = new QWidget;
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(0, 0, QorSpace::s8, 0);
  row->addWidget(title, 1);
  row->addWidget(refresh);
  // Puts the header above the content. The cast is unchecked and relies on the base screen using a
  // QVBoxLayout.
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, header);
  connect(&TeamContextService::instance().contextNotifier(), &Notifier::changed, this, [this] { onTeamContext(); });
}

// Gives no team both when no context is published and when the context has none.
std::optional<QString> StaffScreen::currentTeamId() const {
  const auto& context = TeamContextService::instance().contextNotifier().value();
  return context ? context->teamId : std::nullopt;
}

bool StaffScreen::canAssign() const {
  const auto& context = TeamContextService::instance().contextNotifier().value();
  return context && context->can(QStringLiteral("roles.assign"));
}

QString StaffScreen::errorText(const std::exception_ptr& error) const {
  return loadErrorText(error, QStringLiteral("Something went wrong. Tap Retry to try again."));
}

QWidget* StaffScreen::failureView(const std::exception_ptr& error, bool offline, std::function<void()> retry) {
  if (offline) return QorStateView::offline(std::move(retry), this);
  QorStateView::Content c;
  c.icon = QChar(char16_t(0xe000));  // error
  c.title = QStringLiteral("Could not load staff");
  c.message = errorText(error);
  c.messageKey = QStringLiteral("load-error-text");
  c.actionLabel = QStringLiteral("Retry");
  c.actionKey = QStringLiteral("load-error-retry");
  c.action = std::move(retry);
  auto* view = new QorStateView(std::move(c), this);
  view->setObjectName(QStringLiteral("screen-error"));
  return view;
}

// Loads into a local list and returns a closure that stores it, so the members keep their old
// values while the request runs and if it fails.
QCoro::Task<QorScreen::Keep> StaffScreen::fetch(LoadOptions) {
  // The published context's team, none without one: the page reads no
  // context of its own and follows the published one as it changes.
  const std::optional<QString> teamId = currentTeamId();
  auto staff = std::make_shared<QList<StaffMember>>();
  if (teamId) {
    try {
      *staff = co_await StaffService::instance().fetchTeamStaff(*teamId);
    } catch (...) {
      // The qualifier is needed because the member errorText hides the free function of that name.
      // The error is logged and then rethrown, so the caller still sees the load fail.
      log(u"Staff", u"could not load the staff: " + qor::errorText(std::current_exception()));
      throw;
    }
  }
  // Stores the team the list was requested for, even if another has been published since;
  // onTeamContext compares against it.
  co_return [self = this, teamId, staff] {
    self->lastTeamId_ = teamId;
    self->staff_ = std::move(*staff);
  };
}

void StaffScreen::onTeamContext() {
  // A hidden screen ignores context changes.
  if (!isVisible()) return;
  if (currentTeamId() == lastTeamId_) {
    // The team is the same but the capabilities may differ, so the cards are rebuilt from the list
    // in memory. Outside the content state there is no list on screen to rebuild.
    if (state() == State::content) showContent();
    return;
  }
  // Another team: its list, not the last one's, once it loads.
  staff_.clear();
  // Recorded before the load finishes, so another notice for this same team compares equal and
  // does not start a second reload.
  lastTeamId_ = currentTeamId();
  reload();
}

// Translates stored role names into the keys the editor uses. Names that normalize to nothing are
// dropped, and a rider who is not on the staff gets an empty set, which opens the editor with no
// ticks.
QSet<QString> StaffScreen::normalizedRoles(const QString& riderId) const {
  QSet<QString> roles;
  for (const StaffMember& m : staff_) {
    if (m.riderId != riderId) continue;
    for (const QString& role : m.roles)
      if (const auto key = normalizeTeamRole(role)) roles.insert(*key);
  }
  return roles;
}

void StaffScreen::showContent() {
  using namespace ui;
  const bool assign = canAssign() && lastTeamId_.has_value();
  // A user who may assign roles never gets the empty view, even with nobody on staff, because it
  // would hide the "Assign a role" button they need to begin.
  if (staff_.isEmpty() && !assign) {
    QorEmptyState::Options empty;
    empty.icon = kPeopleIcon;
    empty.title = QStringLiteral("No staff yet");
    empty.message = QStringLiteral(
        "Your team's principal and officers will appear here once the owner or a manager assigns roles.");
    empty.messageKey = QStringLiteral("staff-empty-text");
    auto* view = new QorEmptyState(empty);
    view->setObjectName(QStringLiteral("staff-empty"));
    setContent(view);
    return;
  }
  std::vector<Item> items;
  items.push_back(qorPlainLabel(summaryText(staff_.size()), QorType::bodyStyle(QorColors::textSecondary()),
                                QStringLiteral("staff-summary")));
  if (assign) {
    auto* add = button(QStringLiteral("Assign a role"), QStringLiteral("staff-assign"), QorButtonKind::outlined);
    setMaterialButtonIcon(add, kPersonAddIcon, 20, QorColors::primary());
    add->setEnabled(!saving_);
    connect(add, &QPushButton::clicked, this, [this] { assignFromRoster(); });
    items.push_back(align(add, Qt::AlignLeft));
  }
  // Returns an empty function when the user may not assign. Otherwise it keeps copies of id and
  // name, since staff_ is replaced by a load, and looks the roles up only when the edit is
  // started.
  auto editFor = [this, assign](const StaffMember& m) -> std::function<void()> {
    if (!assign) return {};
    const QString id = m.riderId;
    const QString name = m.displayName;
    return [this, id, name] { editRoles(id, name, normalizedRoles(id)); };
  };
  // Owner cards come first, outside the section; the "TEAM STAFF" heading appears only if somebody
  // else is in the list.
  bool others = false;
  for (const StaffMember& m : staff_) {
    if (!m.isOwner) {
      others = true;
      continue;
    }
    items.push_back(new StaffMemberCard(m, editFor(m)));
  }
  if (others) {
    items.push_back(qorPlainLabel(QStringLiteral("TEAM STAFF"), QorType::captionStyle(QorColors::textMuted(), 800),
                                  QStringLiteral("staff-section")));
    for (const StaffMember& m : staff_)
      if (!m.isOwner) items.push_back(new StaffMemberCard(m, editFor(m)));
  }
  auto* list = new QWidget;
  list->setObjectName(QStringLiteral("staff-list"));
  Column{padding(0, QorSpace::s16, 0, QorSpace::s24), gap(QorSpace::s12), std::move(items), Stretch{}}.into(list);
  setScrolledContent(new QorPage(list, 1200, true))->setObjectName(QStringLiteral("staff-scroll"));
  // A rebuild during a save creates new buttons, so the disabled state has to be applied to them
  // again.
  if (saving_) setSaving(true);
}

// Finds the buttons by object name, so an edit button must keep the "staff-edit-" prefix to be
// locked during a save.
void StaffScreen::setSaving(bool saving) {
  saving_ = saving;
  for (QPushButton* b : findChildren<QPushButton*>())
    if (b->objectName() == u"staff-assign" || b->objectName().startsWith(u"staff-edit-")) b->setEnabled(!saving);
}

void StaffScreen::editRoles(QString riderId, QString name, QSet<QString> current) {
  const std::optional<QString> teamId = currentTeamId();
  // Without a team there is nothing to edit, and a running save must end before another begins.
  if (!teamId || saving_) return;
  startDetached(runEdit(QPointer<StaffScreen>(this), *teamId, riderId, name, current));
}

void StaffScreen::assignFromRoster() {
  const std::optional<QString> teamId = currentTeamId();
  if (!teamId || saving_) return;
  startDetached(runAssign(QPointer<StaffScreen>(this), *teamId));
}

// Asks for the new roles, sends each difference and reports the result. The team id is fixed at
// the start, so a context change during the dialog does not redirect the calls to another team.
QCoro::Task<> StaffScreen::runEdit(QPointer<StaffScreen> self, QString teamId, QString riderId, QString name,
                                   QSet<QString> current) {
  const auto& context = TeamContextService::instance().contextNotifier().value();
  const QSet<QString> capabilities = context ? context->capabilitiesFor(teamId) : QSet<QString>();
  // Builders are locals, not temporaries of the wait: GCC 12 destroys the
  // captures of such temporaries once too often.
  const QorModal::Builder editor = rolesEditor(name, current, capabilities);
  const std::optional<QStringList> answer = co_await showQorDialog<QStringList>(self, editor);
  // The screen may be gone or hidden by the time the dialog closes; the answer is then dropped and
  // nothing is sent.
  if (!self || !answer || !self->isVisible()) co_return;
  const QSet<QString> working(answer->begin(), answer->end());
  QList<RoleChange> changes;
  // Compares ticks before and after, in the order of the definitions. From captain and coach to
  // vice_captain and coach gives two changes, captain off and vice_captain on, and none for coach.
  for (const TeamRoleDef& def : teamRoleDefs())
    if (working.contains(def.key) != current.contains(def.key)) changes.append(RoleChange{def.key, working.contains(def.key)});
  if (changes.isEmpty()) co_return;

  // Set only once there is something to send, so a cancelled or unchanged edit never locks the
  // buttons.
  self->setSaving(true);
  StaffService& service = StaffService::instance();
  // The window is remembered before the calls, so the message can appear there; the screen itself
  // is the fallback.
  QPointer<QWidget> messenger = self->window();
  QList<RoleChange> saved;
  QList<RoleChange> failed;
  std::exception_ptr firstFailure;
  for (const RoleChange& change : std::as_const(changes)) {
    // Only giving a captaincy takes the special call. Removing one goes through setRole like any
    // other role.
    const bool captaincy = change.on && (change.role == u"captain" || change.role == u"vice_captain");
    QCoro::Task<bool> call = captaincy ? service.setCaptaincy(teamId, riderId, change.role)
                                       : service.setRole(teamId, riderId, change.role, change.on);
    // The failure comes back as a value and is not thrown, so one refused change does not stop
    // those after it. Each call ends before the next begins.
    const std::exception_ptr failure = (co_await settle(std::move(call))).failure;
    if (!failure) {
      saved.append(change);
      continue;
    }
    // The message has room for one reason, so the first failure supplies it while all failed
    // changes are listed.
    if (!firstFailure) firstFailure = failure;
    failed.append(change);
  }
  std::optional<QString> reason;
  if (firstFailure)
    reason = isConnectionError(firstFailure) ? QStringLiteral("the connection was lost") : friendlyErrorText(firstFailure);
  const QString message = staffRolesSaveMessage(name, failed, reason, saved);
  // Runs even when the screen has gone or some changes failed, because others may have been saved.
  service.rosterChanged();
  if (self) {
    QWidget* bar = messenger ? messenger.data() : self.data();
    if (failed.isEmpty())
      QorMomentLine::show(self, moment::roleGivenStaff, message, bar);
    else
      showSnackBar(bar, message);
    // The buttons stay locked during the reload, so the next edit starts from the fresh list and
    // not from the old roles.
    co_await self->load();
  }
  // The reload is another wait during which the screen can be destroyed, hence the second test.
  if (!self) co_return;
  self->setSaving(false);
  Q_EMIT self->actionSettled();
}

// Loads the roster, lets the user pick a rider and hands that rider to the roles editor. A failed
// load ends in a message and a dismissed picker ends quietly; both emit actionSettled if the
// screen still exists.
QCoro::Task<> StaffScreen::runAssign(QPointer<StaffScreen> self, QString teamId) {
  QList<RosterPick> roster;
  QPointer<QWidget> messenger = self->window();
  try {
    roster = co_await StaffService::instance().fetchRoster(teamId);
  } catch (...) {
    const QString text = adminRpcErrorMessage(std::current_exception());
    if (self) {
      showSnackBar(messenger ? messenger.data() : self.data(), QStringLiteral("Could not load the roster: ") + text);
      Q_EMIT self->actionSettled();
    }
    co_return;
  }
  if (!self) co_return;
  const QorModal::Builder picker = rosterPicker(roster);
  const std::optional<qlonglong> picked = co_await showQorDialog<qlonglong>(self, picker);
  if (!self) co_return;
  // The index is checked against the roster before use, which also covers a dismissed picker and a
  // screen hidden in the meantime.
  if (!picked || *picked < 0 || *picked >= roster.size() || !self->isVisible()) {
    Q_EMIT self->actionSettled();
    co_return;
  }
  const RosterPick rider = roster.at(*picked);
  // A rider who already has staff roles opens with those ticked, so this path can also change or
  // remove them.
  self->editRoles(rider.riderId, rider.name, self->normalizedRoles(rider.riderId));
}

}  // namespace qor
