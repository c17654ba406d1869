/*
 * Lists the league's riders with a search field and scope chips, and lets an admin edit their
 * league roles or open their account sheet. AdminRidersState holds the list, the search and the
 * scope; the tab redraws its chips and body from it on every change. A role edit runs from a
 * rider's card through a dialog to a fresh read of the roles, then writes the differences and
 * reloads the state. The asynchronous steps hold their objects weakly and check them after
 * waiting, since the tab or a card may be gone by then.
 */
#include "app/features/admin_console/parts/users_tab.h"

#include "app/core/errors/error_texts.h"
#include "app/core/rider/rider_specialty.h"
#include "app/core/shell/prefetch_on_hover.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/league_time.h"
#include "app/core/utils/time_labels.h"
#include "app/core/widgets/admin_reason.h"
#include "app/core/widgets/load_error_view.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/people/avatar_circle.h"
#include "app/core/widgets/people/presence_dot.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_choice_chip.h"
#include "app/core/widgets/qor_dialog_actions.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/admin/admin_api.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

namespace {

using namespace ui;

constexpr char16_t kSearch = 0xe8b6;
constexpr char16_t kAdminPanel = 0xef3d;
constexpr char16_t kManageAccounts = 0xf02e;

// Takes its own copy because replace() edits in place: "executive_staff" becomes "executive
// staff".
QString roleWords(QString role) {
  return role.replace(u'_', u' ');
}

// A small rounded label on its colour at 15 % with a 40 % border.
class RoleBadge : public QLabel {
 public:
  RoleBadge(const QString& text, QColor color) : QLabel(text), color_(color) {
    QFont f = QorType::font(12, 700);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    setFont(f);
    setContentsMargins(8, 2, 8, 2);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
    // Fixed in both directions, so a layout never stretches the badge beyond its text and margins.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  }
  QColor color() const { return color_; }

 protected:
  // Draws the rounded shape first and lets QLabel put the text on top. The painter must end before
  // the base call, because QLabel opens its own painter on the same widget.
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = color_;
    fill.setAlphaF(0.15);
    QColor edge = color_;
    edge.setAlphaF(0.4);
    painter.setPen(QPen(edge, 1));
    painter.setBrush(fill);
    // The half pixel inset centres the 1 px border on whole pixels; on the bare rectangle, half of
    // the line would fall outside the widget and be cut off.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.end();
    QLabel::paintEvent(event);
  }

 private:
  QColor color_;
};

// The first of each pair is the key kept in the state and given to the filter, the second is the
// chip's label. A new key needs a matching case in filterAdminConsoleUsers.
const QList<std::pair<QString, QString>>& riderScopes() {
  static const QList<std::pair<QString, QString>> scopes = {
      {QStringLiteral("all"), QStringLiteral("Everyone")},
      {QStringLiteral("staff"), QStringLiteral("League staff")},
      {QStringLiteral("team"), QStringLiteral("On a team")},
      {QStringLiteral("free"), QStringLiteral("Free agents")},
  };
  return scopes;
}

// What Save hands back. The set holds every ticked role, also the unchanged and the locked ones,
// and is not yet a list of changes.
struct RoleDialogAnswer {
  QString reason;
  QSet<QString> chosen;
};

// Builds the dialog's content and wires both ways out: Cancel closes the modal with false, Save
// with a map of the reason and the ticked roles. askRoles() tells the two apart by the type of the
// value.
QWidget* buildRoleDialog(QorModal& modal, const AdminConsoleUser& user, const QSet<QString>& locked, bool self,
                         bool editorIsAdmin) {
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("league-role-dialog"));
  body->setMinimumWidth(420);
  body->setMaximumWidth(520);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(24, 24, 24, 24);
  layout->setSpacing(8);
  layout->addWidget(qorFlowLabel(QStringLiteral("League Roles \u2014 ") + user.displayName, QorType::headingStyle(),
                                 QStringLiteral("league-role-title")));
  QList<QCheckBox*> boxes;
  for (const QString& role : leagueRoleKeys()) {
    auto* box = new QCheckBox(roleWords(role));
    box->setObjectName(QStringLiteral("league-role-") + role);
    // A locked box is disabled but still shows the role's present state, so a role that is held
    // and locked is reported among the chosen ones.
    box->setChecked(user.leagueRoles.contains(role));
    const bool isLocked = locked.contains(role);
    box->setEnabled(!isLocked);
    boxes << box;
    layout->addWidget(box);
    if (isLocked) {
      QString why;
      // The note on one's own roles comes first: an executive staff member editing themselves
      // reads that one under "admin", not the one about executive staff. A further kind of lock
      // needs its own branch here, or its note stays empty.
      if (self && (role == u"admin" || role == u"executive_staff"))
        why = QStringLiteral("Another league admin must change your own admin roles");
      else if (role == u"admin" && !editorIsAdmin)
        why = QStringLiteral("Only a league admin (not executive staff) changes admin");
      QLabel* note = qorFlowLabel(why, QorType::captionStyle(QorColors::textMuted()),
                                  QStringLiteral("league-role-note-") + role);
      note->setContentsMargins(26, 0, 0, 0);
      layout->addWidget(note);
    }
  }
  layout->addSpacing(8);
  auto* reason = new AdminReasonField(/*focusAtOnce=*/false);
  layout->addWidget(reason);
  QPointer<QorModal> layer(&modal);
  QPushButton* cancel = qorButton(QStringLiteral("Cancel"), QStringLiteral("league-role-cancel"), QorButtonKind::text);
  QObject::connect(cancel, &QPushButton::clicked, body, [layer] {
    if (layer) layer->close(QVariant(false));
  });
  QPointer<AdminReasonField> field(reason);
  auto* save = new AdminReasonButton(reason, QStringLiteral("Save"), [layer, field, boxes] {
    // isClosing() keeps a second click on Save from closing the modal again while it is on its way
    // out.
    if (!layer || !field || layer->isClosing()) return;
    QStringList chosen;
    // The role key is read back from the box's object name, "league-role-admin" giving "admin".
    // The label would not do, since its underscores were replaced. The prefix must stay the same
    // as the one set above.
    for (QCheckBox* b : boxes)
      if (b->isChecked()) chosen << b->objectName().mid(QStringLiteral("league-role-").size());
    layer->close(QVariant(QVariantMap{{QStringLiteral("reason"), field->trimmed()},
                                      {QStringLiteral("chosen"), chosen}}));
  });
  save->setObjectName(QStringLiteral("league-role-save"));
  layout->addWidget(new QorDialogActions({cancel, save}));
  return body;
}

// The arguments are taken by value, as references could dangle while the coroutine waits for the
// dialog. No value comes back when the admin cancels or the dialog ends without an answer.
QCoro::Task<std::optional<RoleDialogAnswer>> askRoles(QWidget* context, AdminConsoleUser user, QSet<QString> locked,
                                                      bool self, bool editorIsAdmin) {
  // A named builder: GCC 12 mishandles a capturing lambda made inside a co_await.
  QorModal::Builder builder = [user, locked, self, editorIsAdmin](QorModal& modal) {
    return buildRoleDialog(modal, user, locked, self, editorIsAdmin);
  };
  auto shown = showQorDialog<QVariant>(context, std::move(builder));
  const std::optional<QVariant> answer = co_await std::move(shown);
  // Cancel answers with a bool, so only a map counts as Save.
  if (!answer || answer->typeId() != QMetaType::QVariantMap) co_return std::nullopt;
  const QVariantMap map = answer->toMap();
  RoleDialogAnswer out;
  out.reason = map.value(QStringLiteral("reason")).toString();
  for (const QString& r : map.value(QStringLiteral("chosen")).toStringList()) out.chosen.insert(r);
  co_return out;
}

QString scopeCaption(qsizetype count) {
  return QString::number(count) + QStringLiteral(" shown");
}

}  // namespace

// Object names carry the structure: each chip is called key-entry and the caption key-count, and
// updateAdminScopeChips() finds them again by these names. The row sits in a scroll area of fixed
// height, so chips that do not fit scroll sideways.
QWidget* adminScopeChips(const QString& key, const QString& selected, const QList<std::pair<QString, QString>>& entries,
                         std::function<void(QString)> onPick, qsizetype count) {
  auto* row = new QWidget;
  auto* l = new QHBoxLayout(row);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(8);
  for (const auto& [entry, label] : entries) {
    auto* chip = new QorChoiceChip(label, key + u'-' + entry);
    chip->setSelected(entry == selected);
    // Each chip keeps its own copy of the callback and of its entry, so neither depends on the
    // caller's variables. An empty callback is allowed and makes the click do nothing here.
    QObject::connect(chip, &QAbstractButton::clicked, chip, [onPick, entry] {
      if (onPick) onPick(entry);
    });
    l->addWidget(chip);
  }
  l->addWidget(qorPlainLabel(scopeCaption(count), QorType::captionStyle(QorColors::textMuted()),
                             key + QStringLiteral("-count")));
  l->addStretch();
  auto* scroll = new QScrollArea;
  scroll->setObjectName(key);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll->setFixedHeight(52);
  scroll->setWidget(row);
  return scroll;
}

// Changes chips that are already shown without building them anew. With key "admin-rider-scope"
// and "team" selected, the chip "admin-rider-scope-team" is set and the others are cleared. The
// key must be the one the row was built with.
void updateAdminScopeChips(QWidget* chips, const QString& key, const QString& selected, qsizetype count) {
  if (!chips) return;
  const QString prefix = key + u'-';
  for (QorChoiceChip* chip : chips->findChildren<QorChoiceChip*>())
    chip->setSelected(chip->objectName() == prefix + selected);
  if (auto* caption = chips->findChild<QLabel*>(key + QStringLiteral("-count"))) caption->setText(scopeCaption(count));
}

// The type is compared in lower case; a missing or unknown type gets the grey default. The hue
// then passes through legible() before it is used.
QColor adminRiderTypeColor(const std::optional<QString>& riderType) {
  static const QHash<QString, QColor> hues = {
      {QStringLiteral("press"), QColor(0x06, 0xb6, 0xd4)},   {QStringLiteral("staff"), QColor(0x8b, 0x5c, 0xf6)},
      {QStringLiteral("ds"), QColor(0xf5, 0x9e, 0x0b)},      {QStringLiteral("manager"), QColor(0xa8, 0x55, 0xf7)},
      {QStringLiteral("coach"), QColor(0x3b, 0x82, 0xf6)},   {QStringLiteral("vip"), QColor(0xf4, 0x3f, 0x5e)},
  };
  const QString type = riderType.value_or(QString()).toLower();
  return QorColors::legible(hues.value(type, QColor(0x9c, 0xa3, 0xaf)));
}

// A league role wins over the rider type: a coach with the role "executive_staff" gets "EXECUTIVE
// STAFF" in the error colour. Without a role the type's own text is used, and "RIDER" when that is
// empty.
std::pair<QString, QColor> adminRoleBadge(const AdminConsoleUser& u) {
  if (u.highestRole) {
    const QString& r = *u.highestRole;
    const QColor color = (r == u"admin" || r == u"executive_staff")             ? QorColors::error()
                         : (r == u"technical_staff" || r == u"design_staff") ? QorColors::secondary()
                                                                               : QorColors::accent();
    return {roleWords(r).toUpper(), color};
  }
  // The type upper-cased as a screen reads it, never as its stored word
  // ("time_trialist" is "TIME-TRIALIST", not "TIME_TRIALIST").
  const QString type = u.riderType ? specialtyText(*u.riderType) : QString();
  return {type.isEmpty() ? QStringLiteral("RIDER") : type.toUpper(), adminRiderTypeColor(u.riderType)};
}

// --- the riders state ---------------------------------------------------------------

AdminRidersState* AdminRidersState::of(ValueNotifier<int>* refresh) {
  // Without a notifier the new state has no parent, so the caller must own it; the tab adopts it
  // in its constructor. No load is started for it here.
  if (!refresh) return new AdminRidersState;
  // The state lives as a direct child of the notifier. A second call with the same notifier finds
  // it there and adds neither a second connection nor another load.
  if (auto* held = refresh->findChild<AdminRidersState*>(QString(), Qt::FindDirectChildrenOnly)) return held;
  auto* state = new AdminRidersState(refresh);
  connect(refresh, &Notifier::changed, state, [state] { state->reload(); });
  state->reload();
  return state;
}

AdminRidersState::AdminRidersState(QObject* parent) : QObject(parent) {}

// Marks the load as running before it tells the listeners, so they redraw with that already set.
// The list shown so far is kept. Every call takes a new ticket, which makes the answers of earlier
// loads stale.
void AdminRidersState::reload() {
  loading_ = true;
  Q_EMIT changed();
  startDetached(load(this, tickets_.take()));
}

QCoro::Task<> AdminRidersState::load(QPointer<AdminRidersState> self, LoadTicket ticket) {
  Settled<QList<AdminConsoleUser>> read = co_await settle(loadAdminConsoleUsers());
  // If two reloads overlap and the first one answers last, its ticket is no longer the newest and
  // its list is dropped. It must not clear loading_ either, which belongs to the newer load.
  if (!self || !ticket.isNewest()) co_return;
  self->loading_ = false;
  if (read.failure) {
    // A failed reload keeps the list shown; only a first load tells the failure.
    if (!self->loaded_) self->failure_ = read.failure;
  } else {
    self->users_ = *read.value;
    self->loaded_ = true;
    self->failure_ = nullptr;
  }
  Q_EMIT self->changed();
}

// --- the tab ------------------------------------------------------------------------

AdminUsersTab::AdminUsersTab(AdminRidersState* state, QWidget* parent) : QWidget(parent), state_(state) {
  setObjectName(QStringLiteral("admin-users-tab"));
  // Takes over a state that nobody owns; one that hangs on the refresh notifier keeps its owner
  // and outlives this tab.
  if (state && !state->parent()) state->setParent(this);
  field_ = new QLineEdit;
  field_->setObjectName(QStringLiteral("admin-rider-search"));
  field_->setPlaceholderText(QStringLiteral("Search riders\u2026"));
  field_->setMinimumHeight(36);
  // Restores the last search before textChanged is connected, so this sets off no redraw; the call
  // at the end of the constructor does the first one.
  if (state) field_->setText(state->search);
  new SearchTarget(field_);
  // The chips and the body get hosts of their own, which rebuild() empties. The search field stays
  // outside them, so it keeps its focus and cursor while the list changes under it.
  auto* chips = new QWidget;
  chipsHost_ = new QVBoxLayout(chips);
  chipsHost_->setContentsMargins(0, 0, 0, 0);
  auto* bodyHost = new QWidget;
  body_ = new QVBoxLayout(bodyHost);
  body_->setContentsMargins(0, 0, 0, 0);
  Column{padding(24, 8, 24, 0), gap(8),
         Row{gap(8), align(new MaterialIconView(kSearch, 20, QorColors::textMuted()), Qt::AlignVCenter), grow(field_)},
         chips, grow(bodyHost)}
      .into(this);
  connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (state_) state_->search = text;
    rebuild();
  });
  if (state) connect(state, &AdminRidersState::changed, this, [this] { rebuild(); });
  rebuild();
}

// Throws away the chips and the body and builds both again from the state. Runs on each change of
// the search text, each picked scope and each change the state reports.
void AdminUsersTab::rebuild() {
  for (QVBoxLayout* host : {chipsHost_, body_})
    while (QLayoutItem* item = host->takeAt(0)) {
      if (QWidget* w = item->widget()) {
        // The old widgets are hidden at once but deleted later, because this may run inside the
        // click of a chip that is being removed. Deleting the layout item alone does not delete
        // its widget.
        w->hide();
        w->deleteLater();
      }
      delete item;
    }
  if (!state_) return;
  // Filtered here once, so the count beside the chips and the cards below agree.
  const QList<AdminConsoleUser> shown = filterAdminConsoleUsers(state_->users(), state_->scope, state_->search);
  QPointer<AdminUsersTab> self(this);
  chipsHost_->addWidget(adminScopeChips(
      QStringLiteral("admin-rider-scope"), state_->scope, riderScopes(),
      [self](QString scope) {
        if (!self || !self->state_) return;
        self->state_->scope = scope;
        self->rebuild();
      },
      shown.size()));
  QWidget* body = nullptr;
  // The error shows only while no load is running, so pressing Retry swaps it for the spinner at
  // once.
  if (state_->failure() && !state_->isLoaded() && !state_->isLoading()) {
    // A first load that failed is no empty league: the failure, with Retry.
    QPointer<AdminRidersState> st(state_);
    body = new LoadErrorView(state_->failure(), QStringLiteral("the riders"), [st] {
      if (st) st->reload();
    });
  } else if (!state_->isLoaded()) {
    body = Column{Stretch{}, align(new QorSpinner(32), Qt::AlignCenter), Stretch{}}.widget();
    body->setObjectName(QStringLiteral("admin-riders-loading"));
  } else if (state_->users().isEmpty()) {
    QLabel* none = qorFlowLabel(QStringLiteral("No riders found"), QorType::bodyStyle(QorColors::textMuted()),
                                QStringLiteral("admin-riders-none"));
    none->setAlignment(Qt::AlignCenter);
    body = Column{Stretch{}, none, Stretch{}}.widget();
  } else {
    auto* list = new QWidget;
    auto* l = new QVBoxLayout(list);
    l->setContentsMargins(0, 0, 0, 32);
    l->setSpacing(8);
    for (const AdminConsoleUser& u : shown) l->addWidget(tile(u));
    l->addStretch();
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("admin-riders-list"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(list);
    body = scroll;
  }
  body_->addWidget(body);
}

QWidget* AdminUsersTab::tile(const AdminConsoleUser& u) {
  auto* avatar = new AvatarCircle(u.avatarUrl.value_or(QString()), u.displayName, u.riderId, 40);
  QLabel* name = qorPlainLabel(u.displayName, QorType::bodyStyle(QorColors::textPrimary(), 600),
                               QStringLiteral("admin-rider-name"));
  // With its own width ignored, a long name gives way in the row instead of pushing the badge and
  // buttons out.
  name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  const auto [badgeText, badgeColor] = adminRoleBadge(u);
  auto* badge = new RoleBadge(badgeText, badgeColor);
  badge->setObjectName(QStringLiteral("admin-rider-badge-") + u.riderId);
  const QString sub = (u.freeAgent ? QStringLiteral("Free Agent") : QStringLiteral("On team")) +
                      QStringLiteral("  \u2022  Joined ") +
                      (u.joinedAt ? formatDate(*u.joinedAt) : QStringLiteral("\u2014"));
  QLabel* subtitle = qorPlainLabel(sub, QorType::captionStyle(QorColors::textMuted()),
                                   QStringLiteral("admin-rider-sub-") + u.riderId);
  QPointer<AdminUsersTab> self(this);
  // On every card: the backend refuses whoever may not change league roles.
  TapTarget* edit = TapTarget::icon(kAdminPanel, [] {}, QStringLiteral("Edit league role"), QorColors::textSecondary(),
                                    QStringLiteral("admin-rider-role-") + u.riderId);
  // The target is made with an empty action and gets the real one below, since that action needs a
  // pointer to the target itself to disable it.
  QPointer<QWidget> control(edit);
  // The rider is copied into the action, because the state may replace its list while the card is
  // still on screen.
  edit->setAction([self, u, control] {
    if (self) startDetached(self->editRoles(u, control));
  });
  TapTarget* manage = TapTarget::icon(
      kManageAccounts,
      [self, u] {
        if (!self) return;
        // Only the id, name and picture are passed on; the row's other fields keep their defaults.
        AdminUserRow row;
        row.riderId = u.riderId;
        row.displayName = u.displayName;
        row.avatarUrl = u.avatarUrl;
        startDetached(UserDetailSheet::show(self, row));
      },
      QStringLiteral("Manage user"), QorColors::textSecondary(), QStringLiteral("admin-rider-manage-") + u.riderId);
  QWidget* card = Row{padding(12, 8, 8, 8), gap(12), align(avatar, Qt::AlignVCenter),
                      grow(Column{gap(2), Row{gap(8), grow(name), align(badge, Qt::AlignVCenter),
                                             align(new PresenceDot(u.riderId, 8), Qt::AlignVCenter)},
                                  subtitle}),
                      edit, manage}
                      .widget();
  card->setObjectName(QStringLiteral("admin-rider-") + u.riderId);
  card->setAttribute(Qt::WA_StyledBackground, true);
  return card;
}

// Runs one role edit from question to result. The rider's id in editing_ is the real guard: a
// redraw in the meantime makes a new card whose button is enabled, and a tap on that one must
// still end here. Every way out with the tab alive removes the id again.
QCoro::Task<> AdminUsersTab::editRoles(AdminConsoleUser user, QPointer<QWidget> control) {
  if (editing_.contains(user.riderId)) co_return;  // one edit of a rider at a time
  QPointer<AdminUsersTab> self(this);
  editing_.insert(user.riderId);
  if (control) control->setEnabled(false);
  // A reference into the notifier, whose value may change while the dialog is open; it is
  // therefore read only before the first wait, and the results are kept as plain bools. Without a
  // team context the editor counts as no admin and as someone else.
  const std::optional<TeamContext>& ctx = TeamContextService::instance().contextNotifier().value();
  const bool editorIsAdmin = ctx && ctx->leagueRoles.contains(QStringLiteral("admin"));
  const bool editingSelf = ctx && ctx->riderId == user.riderId;
  const QSet<QString> locked = lockedLeagueRoles(editingSelf, editorIsAdmin);
  const std::optional<RoleDialogAnswer> answer = co_await askRoles(this, user, locked, editingSelf, editorIsAdmin);
  if (!self) co_return;
  if (!answer) {
    self->editing_.remove(user.riderId);
    if (control) control->setEnabled(true);
    co_return;
  }
  QPointer<QWidget> messenger(self->window());
  std::exception_ptr failure;
  try {
    // The roles as they are now (someone else may have changed them meanwhile).
    QStringList current;
    for (const QJsonObject& row : co_await AdminService::instance().getUserRoles(user.riderId))
      if (row.value(u"scope_type").toString() == u"league" && row.value(u"role").isString())
        current << row.value(u"role").toString();
    const QList<LeagueRoleWrite> writes = leagueRoleWrites(leagueRoleDiff(current, locked, answer->chosen));
    // The writes go out one after another. If the second of three fails, the first stays in force
    // and the third is never sent.
    for (const LeagueRoleWrite& w : writes)
      co_await AdminService::instance().setRole(w.on, answer->reason, user.riderId, w.role, QStringLiteral("league"));
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) co_return;
  self->editing_.remove(user.riderId);
  if (control) control->setEnabled(true);
  if (messenger) {
    if (failure) showErrorSnackBar(messenger, friendlyErrorText(failure));
    else showSnackBar(messenger, QStringLiteral("Roles updated for ") + user.displayName);
  }
  // Reloads after a failure too, since some of the writes may already have taken effect.
  if (self->state_) self->state_->reload();
}

}  // namespace qor
