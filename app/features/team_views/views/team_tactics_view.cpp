/*
 * Shows a team's default tactics as an editor, a read-only card or the rider's own role, depending
 * on the rights in the answer. load() and save() hand the backend's version to take(), which fills
 * plan_ and roles_ as working copies and records their fingerprint as baseline_; the form is dirty
 * while the two differ. User edits change the working copies, then render() rebuilds the content
 * and updates the unsaved-changes guard. save() sends the text of the version the edits started
 * from, so the backend can refuse a stale save. While saving_ is set, edits are turned away.
 */
#include "app/features/team_views/views/team_tactics_view.h"

#include "app/core/errors/error_texts.h"
#include "app/core/utils/stale_save_error.h"
#include "app/core/rider/rider_specialty.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/unsaved_changes_guard.h"
#include "app/features/race_plan/race_plan_api.h"
#include "app/features/team_views/services/team_views_api.h"
#include "app/features/team_views/views/team_view_parts.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace qor {

namespace {

const QString kArea = QStringLiteral("TeamTactics");
const QString kStaleText = QStringLiteral(
    "Someone else saved the team's tactics since you opened them. Reload to see their changes (yours are not "
    "saved).");
const QString kSavedText = QStringLiteral("Saved — new stage plans start from these.");

const TeamViewFailureTexts kFailure{QStringLiteral("Tactics"),
                                    QStringLiteral("The team's tactics are for the team's riders and staff."),
                                    QStringLiteral("Could not load the tactics")};

// The seven roles a default can name (the road captain is the line-up's word).
QList<RaceRole> offeredRoles() {
  QList<RaceRole> roles = allRaceRoles();
  roles.removeAll(RaceRole::roadCaptain);
  return roles;
}

// The spacing is set on the label's finished font, so the caption style's size and weight stay.
QLabel* caption(const QString& text, const QString& key = {}) {
  QLabel* label = qorPlainLabel(text, QorType::captionStyle(QorColors::textSecondary(), 800), key);
  QFont font = label->font();
  font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  label->setFont(font);
  return label;
}

QLabel* wrapped(QLabel* label) {
  label->setWordWrap(true);
  return label;
}

QString defaultsLine(const TeamTactics& t) {
  // Goes by whether a save ever happened, not by content: defaults that were saved empty still get
  // the first sentence.
  return t.updatedAt ? QStringLiteral("New stage plans start from these; each stage can still change them.")
                     : QStringLiteral(
                           "No defaults yet. New stage plans start from the team's defaults once the staff save them.");
}

// The list is kept as ordered pairs, not a map, so the lookup walks it; a roster is short enough
// for that.
std::optional<RaceRole> roleOf(const RiderRoles& roles, const QString& riderId) {
  for (const auto& [id, role] : roles)
    if (id == riderId) return role;
  return std::nullopt;
}

// One role's row: the label in a 96 px column, the instruction on at most
// two lines (or "Tap to write"), a chevron; a tap edits it.
class InstructionRow : public QWidget {
 public:
  InstructionRow(RaceRole role, const std::optional<QString>& text, std::function<void()> onTap)
      : onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("tactics-role-") + raceRoleKey(role));
    setMinimumHeight(44);
    setCursor(Qt::PointingHandCursor);
    QLabel* name = qorPlainLabel(raceRoleLabel(role), QorType::bodyStyle(std::nullopt, 700));
    name->setFixedWidth(96);
    // An instruction of blanks counts as unwritten and shows the prompt in the muted colour.
    const bool has = text && !text->trimmed().isEmpty();
    QLabel* body = qorPlainLabel(has ? *text : QStringLiteral("Tap to write"),
                                 QorType::bodyStyle(has ? QorColors::textPrimary() : QorColors::textMuted()),
                                 QStringLiteral("tactics-role-text"));
    body->setWordWrap(true);
    // Room for two lines and a little slack: a line spacing of 20 px gives a limit of 42 px, and
    // longer text is cut off there.
    body->setMaximumHeight(body->fontMetrics().lineSpacing() * 2 + 2);
    // Lets the instruction take the width that is left instead of widening the row to fit its
    // text.
    body->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* chevron = new QWidget;
    chevron->setFixedSize(24, 24);
    // The chevron is a plain widget without a class of its own, so this row paints it from
    // eventFilter().
    chevron->installEventFilter(this);
    chevron_ = chevron;
    ui::Row{ui::gap(12), name, ui::grow(body), chevron}.into(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == chevron_ && event->type() == QEvent::Paint) {
      QPainter p(chevron_);
      drawMaterialIcon(p, QRectF(chevron_->rect()), materialicon::chevronRight, 20, QorColors::textMuted());
      // Returning true ends the paint event here; other events go on to the base class.
      return true;
    }
    return QWidget::eventFilter(watched, event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    // The tap counts on release and inside the row, so a press that is dragged off the row does
    // nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && isEnabled() && onTap_)
      onTap_();
  }

 private:
  std::function<void()> onTap_;
  QWidget* chevron_ = nullptr;
};

}  // namespace

TeamTacticsView::TeamTacticsView(QString teamId, TeamViewsApi* api, QWidget* parent)
    : QWidget(parent), teamId_(std::move(teamId)), api_(api) {
  setObjectName(QStringLiteral("tactics-") + teamId_);
  scroll_ = new QScrollArea;
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A bar that always takes its room, so the layout does not jump at a width.
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Made before the first render(), which reports the dirty state to it.
  guard_ = new UnsavedChangesGuard(scroll_, this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(guard_);
  render();
  startDetached(load());
}

// An API passed to the constructor wins. Otherwise the shared instance is looked up at each use,
// so one installed later is picked up as well.
TeamViewsApi& TeamTacticsView::api() const { return api_ ? *api_ : TeamViewsApi::instance(); }

void TeamTacticsView::setTeamId(const QString& teamId) {
  if (teamId == teamId_) return;
  teamId_ = teamId;
  setObjectName(QStringLiteral("tactics-") + teamId_);
  // Another team's tactics and edits never carry over (nor a late answer for the old team).
  loads_.invalidate();
  tactics_.reset();
  loadError_ = nullptr;
  // Taking none empties the working copies and resets the baseline with them, so the new team
  // starts clean and the guard has nothing to hold.
  take(std::nullopt);
  // A save of the old team may still be under way. Its answer is dropped by the team check in
  // save(), so the new team need not wait for it.
  saving_ = false;
  errorLine_.reset();
  message_.reset();
  stale_ = false;
  loading_ = true;
  render();
  startDetached(load());
}

// Compares content, not a flag: a dial moved from 2 to 3 and back to 2 leaves the form clean.
bool TeamTacticsView::dirty() const { return tacticsFingerprint(plan_, roles_) != baseline_; }

// Makes a version from the backend the starting point of the form. Any unsaved edits are lost
// here, so callers decide beforehand whether that is right. The baseline is computed from the
// working copies after they are set; otherwise the fresh form would look dirty.
void TeamTacticsView::take(const std::optional<TeamTactics>& tactics) {
  tactics_ = tactics;
  // A team without defaults starts from an empty plan, so the editor needs no special case.
  plan_ = tactics && tactics->defaults ? *tactics->defaults : RacePlan();
  roles_ = tactics ? tactics->roles() : RiderRoles();
  baseline_ = tacticsFingerprint(plan_, roles_);
}

// Used for the first load, the retry after a failure and the reload after a stale save. A success
// replaces the working copies, edits included; a failure leaves tactics, edits and baseline as
// they were.
QCoro::Task<> TeamTacticsView::load() {
  QPointer<TeamTacticsView> self(this);
  if (!tactics_) loading_ = true;
  loadError_ = nullptr;
  errorLine_.reset();
  stale_ = false;
  // Taken before the wait, so a later load or a change of team makes this one's answer void.
  const LoadTicket ticket = loads_.take();
  const QString teamId = teamId_;
  render();
  TeamViewsApi& api = this->api();
  try {
    std::optional<TeamTactics> answer = co_await api.tactics(teamId);
    if (!self || !ticket.isNewest()) co_return;
    // An answer of none clears the tactics too, and the failure view then shows without an error.
    self->take(answer);
    self->loading_ = false;
  } catch (const std::exception& e) {
    if (!self || !ticket.isNewest()) co_return;
    log(kArea, QStringLiteral("tactics load failed: ") + QString::fromUtf8(e.what()));
    // Shown only when there are no tactics to display; buildContent() looks at the tactics first.
    self->loadError_ = std::current_exception();
    self->loading_ = false;
  }
  self->render();
}

QCoro::Task<> TeamTacticsView::save() {
  // The button is disabled in these cases as well, but a click can come in late, and a second save
  // must not start while one is running. An unchanged form sends nothing.
  if (saving_ || !tactics_ || !tactics_->canEdit || !dirty()) co_return;
  QPointer<TeamTacticsView> self(this);
  // Set before render(), so the controls are rebuilt disabled and the edit methods return early
  // while the save runs.
  saving_ = true;
  errorLine_.reset();
  message_.reset();
  stale_ = false;
  render();
  const QString teamId = teamId_;
  // Copies are sent because the members can be replaced during the wait, for instance by a change
  // of team.
  const RacePlan sentPlan = plan_;
  const RiderRoles sentRoles = roles_;
  // Lets quietReread() tell later whether the form still holds what was sent.
  const QString sent = tacticsFingerprint(sentPlan, sentRoles);
  // The base is the backend's own text (microseconds), never a QDateTime.
  const std::optional<QString> base = tactics_->updatedAtText;
  TeamViewsApi& api = this->api();
  try {
    std::optional<TeamTactics> answer = co_await api.saveTactics(teamId, base, sentPlan, sentRoles);
    // A save holds no load ticket, so the team id shows whether the answer still belongs to this
    // view. Leaving here skips the reset of saving_ on purpose: setTeamId() has already cleared
    // it, and the new team may have a save of its own running.
    if (!self || self->teamId_ != teamId) co_return;
    if (answer) {
      // Moves the baseline and the base text to the stored version together, so the form is clean
      // and the next save builds on this one.
      self->take(answer);
    } else {
      // The save was taken but said nothing of the new version: read it
      // quietly, so the next save carries the stored base, not a stale one.
      startDetached(quietReread(self, sent));
    }
    self->message_ = kSavedText;
  } catch (const std::exception& e) {
    if (!self || self->teamId_ != teamId) co_return;
    // A stale save keeps the user's edits on screen and adds a reload button. It is an expected
    // outcome and is not logged; other failures are.
    self->stale_ = isStaleTacticsError(e);
    self->errorLine_ = self->stale_ ? kStaleText : friendlyErrorText(e);
    if (!self->stale_) log(kArea, QStringLiteral("tactics save failed: ") + QString::fromUtf8(e.what()));
  }
  self->saving_ = false;
  self->render();
}

QCoro::Task<> TeamTacticsView::quietReread(QPointer<TeamTacticsView> self, QString sent) {
  if (!self) co_return;
  // Shares the tickets of load(), so a newer load or a change of team cancels this re-read.
  const LoadTicket ticket = self->loads_.take();
  const QString teamId = self->teamId_;
  TeamViewsApi& api = self->api();
  std::optional<TeamTactics> answer;
  try {
    answer = co_await api.tactics(teamId);
  } catch (const std::exception& e) {
    if (self) log(kArea, QStringLiteral("tactics re-read after a save failed: ") + QString::fromUtf8(e.what()));
    // The save itself went through, so a failed re-read is logged and not shown to the user.
    co_return;
  }
  if (!self || !ticket.isNewest() || !answer) co_return;
  // Edits made since the save stay; only an untouched form takes the stored version.
  if (self->saving_ || tacticsFingerprint(self->plan_, self->roles_) != sent) co_return;
  const std::optional<QString> message = self->message_;
  self->take(answer);
  self->message_ = message;
  self->render();
}

// Common end of the plan edits. The saved message no longer fits a changed form and goes; an error
// line stays, and with it the reload button after a stale save.
void TeamTacticsView::edit(RacePlan plan) {
  plan_ = std::move(plan);
  message_.reset();
  render();
}

void TeamTacticsView::editDial(PlanDial dial, std::optional<int> step) {
  if (saving_ || !tactics_ || !tactics_->canEdit) return;
  // Works on a copy and swaps it in through edit(), so the plan changes in one step.
  DialMap dials = plan_.dials;
  // No step removes the entry: an unset dial is absent from the map, which differs from a dial set
  // to 0.
  if (step)
    dials[dial] = *step;
  else
    dials.erase(dial);
  edit(plan_.copyWith({.dials = dials}));
}

// Sets, replaces or removes one rider's role. A new entry goes to the end of the list, and
// clearing a rider who has no entry changes nothing. Since roles are not part of the plan, this
// method drops the message and renders itself instead of calling edit().
void TeamTacticsView::editRole(const QString& riderId, std::optional<RaceRole> role) {
  if (saving_ || !tactics_ || !tactics_->canEdit) return;
  RiderRoles roles = roles_;
  auto it = std::find_if(roles.begin(), roles.end(), [&](const auto& entry) { return entry.first == riderId; });
  if (role) {
    if (it != roles.end())
      it->second = *role;  // the rider keeps their place
    else
      roles.emplace_back(riderId, *role);
  } else if (it != roles.end()) {
    roles.erase(it);
  }
  roles_ = std::move(roles);
  message_.reset();
  render();
}

void TeamTacticsView::editBriefing() {
  if (saving_ || !tactics_ || !tactics_->canEdit) return;
  // The lambda captures nothing and gets the pointer as a parameter. Parameters are copied into
  // the coroutine frame, whereas captures would die with the temporary lambda at the end of this
  // statement, while the sheet is still open.
  startDetached([](QPointer<TeamTacticsView> self) -> QCoro::Task<> {
    const std::optional<BriefingEdit> result =
        co_await showBriefingSheet(self, self->plan_.notes, self->plan_.strategy);
    // The sheet can stay open for long: the view may be gone, the user may have cancelled, or a
    // save may have begun. In each case the result is discarded.
    if (!self || !result || self->saving_) co_return;
    // Applied to the plan as it is now, not as it was when the sheet opened.
    self->edit(self->plan_.copyWith({.strategy = result->strategy, .notes = result->notes}));
  }(QPointer<TeamTacticsView>(this)));
}

void TeamTacticsView::editInstruction(RaceRole role) {
  if (saving_ || !tactics_ || !tactics_->canEdit) return;
  startDetached([](QPointer<TeamTacticsView> self, RaceRole role) -> QCoro::Task<> {
    const auto it = self->plan_.roleInstructions.find(role);
    // A copy of the text, so nothing points into the plan while the sheet is open.
    std::optional<QString> current;
    if (it != self->plan_.roleInstructions.end()) current = it->second;
    const std::optional<QString> text = co_await showRoleInstructionSheet(self, current, role);
    if (!self || !text || self->saving_) co_return;
    // Copied after the wait, so instructions changed in the meantime are kept.
    RoleInstructions copy = self->plan_.roleInstructions;
    // Blank text removes the instruction, while no text at all means the sheet gave no result and
    // was handled above. "  Hold the gap " is stored as "Hold the gap".
    if (text->trimmed().isEmpty())
      copy.erase(role);
    else
      copy[role] = text->trimmed();
    self->edit(self->plan_.copyWith({.roleInstructions = copy}));
  }(QPointer<TeamTacticsView>(this), role));
}

// Rebuilds everything from the members, so each change of state must be followed by a call to it.
// That also refreshes the save button and the guard, which both depend on dirty().
void TeamTacticsView::render() {
  const int kept = scroll_->verticalScrollBar()->value();
  QWidget* fresh = buildContent();
  // takeWidget() hands the old content back to this method; setWidget() alone would delete it at
  // once. A render often starts in a signal handler of a button or menu inside that content, so it
  // may go only after control has returned to the event loop.
  QWidget* old = scroll_->takeWidget();
  scroll_->setWidget(fresh);
  if (old) old->deleteLater();
  content_ = fresh;
  scroll_->verticalScrollBar()->setValue(kept);  // a rebuild keeps the user's place
  // Someone who cannot edit has nothing to lose, so the guard stays off for them.
  guard_->setDirty(tactics_ && tactics_->canEdit && dirty());
}

QWidget* TeamTacticsView::buildContent() {
  using namespace ui;
  QWidget* body = nullptr;
  // While the first answer is awaited there are neither tactics nor an error, so this case must
  // come before the failure view.
  if (loading_ && !tactics_) {
    body = Column{Stretch{}, align(new QorSpinner(46), Qt::AlignHCenter), Stretch{}}.widget();
    body->setObjectName(QStringLiteral("tactics-loading"));
    body->setMinimumHeight(240);
    return body;
  }
  if (!tactics_) {
    QPointer<TeamTacticsView> self(this);
    return teamViewFailure(loadError_, kFailure, [self] {
      if (self) startDetached(self->load());
    });
  }
  // The right to edit is tested first and is enough for the editor. Someone with neither right
  // sees just their own role.
  if (tactics_->canEdit)
    body = editor();
  else if (tactics_->canRead)
    body = readOnly();
  else
    body = riderCard();
  return Column{padding(16), body, Stretch{}}.widget();
}

QWidget* TeamTacticsView::riderCard() {
  using namespace ui;
  const TeamTactics& t = *tactics_;
  // Uses the role the answer gives for the user, not the roster, which this card does not touch.
  QLabel* heading = wrapped(qorPlainLabel(t.myRole ? QStringLiteral("Your default race role: ") + raceRoleLabel(*t.myRole)
                                                   : QStringLiteral("No default race role yet"),
                                          QorType::headingStyle(), QStringLiteral("tactics-my-role")));
  QLabel* text = wrapped(qorPlainLabel(
      QStringLiteral("Your team's staff set it; a stage's line-up can give you another role. The team's default "
                     "tactics are for the staff — you read each stage's plan once it is published."),
      QorType::bodyStyle(QorColors::textSecondary())));
  auto* card = new TeamViewCard(Column{gap(8), caption(QStringLiteral("YOUR ROLE")), heading, text}.widget());
  card->setObjectName(QStringLiteral("tactics-rider"));
  return card;
}

QWidget* TeamTacticsView::readOnly() {
  using namespace ui;
  const TeamTactics& t = *tactics_;
  // Reads the stored defaults, not the working copies; without defaults the sections show an empty
  // plan.
  const RacePlan defaults = t.defaults.value_or(RacePlan());
  const QString strategy = defaults.strategy.value_or(QString()).trimmed();
  const QString notes = defaults.notes.value_or(QString()).trimmed();
  auto* card = new TeamViewCard(
      Column{gap(8), caption(QStringLiteral("TEAM DEFAULT TACTICS")),
             wrapped(qorPlainLabel(defaultsLine(t), QorType::bodyStyle(QorColors::textSecondary()))),
             when(!strategy.isEmpty(), wrapped(qorPlainLabel(strategy, QorType::headingStyle(),
                                                             QStringLiteral("tactics-strategy")))),
             when(!notes.isEmpty(), new PlanNotesView(notes)), new PlanSectionLabel(QStringLiteral("TEAM DIALS")),
             new PlanDialSummary(defaults.dials), new PlanSectionLabel(QStringLiteral("WHAT EACH ROLE DOES")),
             new RoleInstructionsView(defaults.roleInstructions, std::nullopt),
             new PlanSectionLabel(QStringLiteral("RIDER ROLES")), rosterRows(false)}
          .widget());
  card->setObjectName(QStringLiteral("tactics-read"));
  return card;
}

QWidget* TeamTacticsView::rosterRows(bool editable) {
  using namespace ui;
  const QList<TacticsRosterRider> roster = tactics_ && tactics_->roster ? *tactics_->roster : QList<TacticsRosterRider>();
  // A missing roster and an empty one get the same line.
  if (roster.isEmpty())
    return qorPlainLabel(QStringLiteral("No riders on the team yet."), QorType::bodyStyle(QorColors::textMuted()),
                         QStringLiteral("tactics-no-riders"));
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  QPointer<TeamTacticsView> self(this);
  for (const TacticsRosterRider& rider : roster) {
    QLabel* name = qorPlainLabel(rider.name, QorType::bodyStyle(std::nullopt, 600), QStringLiteral("tactics-rider-name"));
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Names are data: with QLabel's automatic format, one that contains markup would be drawn as
    // rich text.
    name->setTextFormat(Qt::PlainText);
    QLabel* specialty = rider.specialty ? qorPlainLabel(specialtyLabelFromSql(*rider.specialty),
                                                        QorType::captionStyle(QorColors::textSecondary()))
                                        : nullptr;
    QWidget* right = nullptr;
    if (editable) {
      const QString id = rider.riderId;
      // Shows the role from the working copy, so a choice that is not saved yet survives the
      // rebuild. The read-only branch shows the role from the roster.
      auto* menu = new RaceRoleMenu(roleOf(roles_, id),
                                    [self, id](std::optional<RaceRole> role) {
                                      if (self && !self->saving_) self->editRole(id, role);
                                    },
                                    offeredRoles());
      menu->setObjectName(QStringLiteral("tactics-role-menu-") + id);
      menu->setEnabled(!saving_);
      right = menu;
    } else {
      right = qorPlainLabel(rider.raceRole ? raceRoleLabel(*rider.raceRole) : QStringLiteral("No role"),
                            QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("tactics-rider-role"));
    }
    QWidget* row = Row{gap(12), grow(Column{gap(2), name, when(specialty != nullptr, specialty)}), right}.widget();
    row->setObjectName(QStringLiteral("tactics-rider-") + rider.riderId);
    row->setMinimumHeight(44);
    column->addWidget(row);
  }
  return box;
}

QWidget* TeamTacticsView::editor() {
  using namespace ui;
  const TeamTactics& t = *tactics_;
  // Callbacks handed to child controls hold this guarded pointer and test it before use.
  QPointer<TeamTacticsView> self(this);

  QPushButton* briefingEdit =
      qorButton(QStringLiteral("Edit"), QStringLiteral("tactics-edit-briefing"), QorButtonKind::text);
  setMaterialButtonIcon(briefingEdit, teamviewicon::edit, 18, QorColors::primary());
  briefingEdit->setMinimumSize(44, 44);
  briefingEdit->setEnabled(!saving_);
  connect(briefingEdit, &QPushButton::clicked, this, [this] { editBriefing(); });

  // Trimmed for display only; plan_ keeps the text as it is, so showing the form cannot make it
  // dirty.
  const QString strategy = plan_.strategy.value_or(QString()).trimmed();
  const QString notes = plan_.notes.value_or(QString()).trimmed();

  std::vector<Item> dials;
  for (PlanDial dial : allPlanDials()) {
    PlanDialControl::Options options;
    options.dial = dial;
    const auto it = plan_.dials.find(dial);
    // A dial without an entry leaves the option unset, and the control then uses the "Not set"
    // label.
    if (it != plan_.dials.end()) options.value = it->second;
    // During a save the control gets no handler, so moving it reports nothing; the next render
    // supplies one again.
    if (!saving_) options.onChanged = [self, dial](std::optional<int> step) {
      if (self) self->editDial(dial, step);
    };
    options.unsetLabel = QStringLiteral("Not set");
    options.keyPrefix = QStringLiteral("tactics-dial");
    auto* control = new PlanDialControl(options);
    control->finishMotion();
    dials.push_back(control);
  }

  std::vector<Item> instructions;
  // Runs over the offered roles rather than the stored instructions, so a role without text still
  // has a row to tap.
  for (RaceRole role : offeredRoles()) {
    const auto it = plan_.roleInstructions.find(role);
    std::optional<QString> text;
    if (it != plan_.roleInstructions.end()) text = it->second;
    auto* row = new InstructionRow(role, text, [self, role] {
      if (self) self->editInstruction(role);
    });
    row->setEnabled(!saving_);
    instructions.push_back(row);
  }

  QPushButton* reload = nullptr;
  // Offered for a stale save alone. Reloading replaces the edits with the stored version; after
  // other errors the user can simply save again.
  if (errorLine_ && stale_) {
    reload = qorButton(QStringLiteral("Reload the tactics"), QStringLiteral("tactics-reload"), QorButtonKind::text);
    connect(reload, &QPushButton::clicked, this, [this] { startDetached(load()); });
  }
  QPushButton* saveButton =
      qorButton(QStringLiteral("Save the team's defaults"), QStringLiteral("tactics-save"), QorButtonKind::filled);
  saveButton->setMinimumSize(160, 44);
  // Decided once per render, which is enough because each edit renders again.
  saveButton->setEnabled(!saving_ && dirty());
  connect(saveButton, &QPushButton::clicked, this, [this] { startDetached(save()); });

  QLabel* lastSaved = nullptr;
  // The line needs both the name and the time; with one of them missing it is left out.
  if (t.updatedBy && t.updatedAt)
    lastSaved = qorPlainLabel(QStringLiteral("Last saved by ") + *t.updatedBy + QStringLiteral(" · ") +
                                  planTimeLabel(*t.updatedAt),
                              QorType::captionStyle(QorColors::textMuted()), QStringLiteral("tactics-last-saved"));

  // The error, the reload button and the saved message stand right above the save button, where
  // the user has just clicked.
  auto* card = new TeamViewCard(
      Column{gap(8),
             caption(QStringLiteral("TEAM DEFAULT TACTICS")),
             wrapped(qorPlainLabel(defaultsLine(t), QorType::bodyStyle(QorColors::textSecondary()),
                                   QStringLiteral("tactics-defaults-line"))),
             when(lastSaved != nullptr, lastSaved),
             new PlanSectionLabel(QStringLiteral("BRIEFING"), briefingEdit),
             when(strategy.isEmpty() && notes.isEmpty(),
                  wrapped(qorPlainLabel(QStringLiteral("No headline or notes. They open every new stage plan's briefing."),
                                        QorType::bodyStyle(QorColors::textMuted()), QStringLiteral("tactics-no-briefing")))),
             when(!strategy.isEmpty(),
                  wrapped(qorPlainLabel(strategy, QorType::headingStyle(), QStringLiteral("tactics-strategy")))),
             when(!notes.isEmpty(), new PlanNotesView(notes)),
             new PlanSectionLabel(QStringLiteral("TEAM DIALS")),
             Grid{gap(24, 12), minColumnWidth(260), maxColumns(2), std::move(dials)},
             new PlanSectionLabel(QStringLiteral("WHAT EACH ROLE DOES")),
             std::move(instructions),
             new PlanSectionLabel(QStringLiteral("RIDER ROLES")),
             wrapped(qorPlainLabel(QStringLiteral("A rider picked for a stage line-up starts with their default role."),
                                   QorType::captionStyle(QorColors::textMuted()))),
             rosterRows(true),
             when(errorLine_.has_value(),
                  wrapped(qorPlainLabel(errorLine_.value_or(QString()), QorType::bodyStyle(QorColors::error()),
                                        QStringLiteral("tactics-error")))),
             when(reload != nullptr, align(reload, Qt::AlignLeft)),
             when(message_.has_value(),
                  wrapped(qorPlainLabel(message_.value_or(QString()),
                                        QorType::bodyStyle(QorColors::legible(QorColors::success())),
                                        QStringLiteral("tactics-message")))),
             Row{Stretch{}, saveButton}}
          .widget());
  card->setObjectName(QStringLiteral("tactics-editor"));
  return card;
}

}  // namespace qor
