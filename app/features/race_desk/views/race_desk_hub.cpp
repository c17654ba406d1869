/*
 * Shows the race desk as one of two sides, coaching or line-ups. RaceDeskHub derives the sides
 * from the team context, offers a switch when there are two, and fades to a CoachScreen or a
 * RaceDeskScreen. RaceDeskScreen loads the context if there is none, settles on one team and keeps
 * a desk::RaceDeskView for it, which loads the desk and rebuilds its list when that changes. Hub
 * and screen listen to the same context notifier independently. Mind the names: qor::RaceDeskView
 * is the enum of sides, qor::desk::RaceDeskView is the widget.
 */
#include "app/features/race_desk/views/race_desk_hub.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/routing/stage_navigation.h"
#include "app/core/team/team_context.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/kept_scroll_area.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_empty_state.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/refresh_button.h"
#include "app/features/coach/coach_api.h"
#include "app/features/race_desk/services/race_desk_access.h"
#include "app/features/race_desk/views/desk_stage_card.h"
#include "app/features/race_review/race_review_api.h"
#include "app/features/stage_lineups/stage_lineups_api.h"
#include "app/features/team_week/team_week_api.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace qor {

namespace {


constexpr char16_t kAssignmentIcon = 0xe85d;       // assignment
constexpr char16_t kSelfImprovementIcon = 0xea78;  // self_improvement
constexpr char16_t kSwapIcon = 0xe8d4;             // swap_horiz

const QString& permissionsFailed() {
  static const QString text =
      QStringLiteral("Your team permissions could not be loaded. Check your connection and try again.");
  return text;
}

// One factory for the whole program, empty until setZrlDeskSectionFactory is called. A view
// without the section asks again at each list it builds, so a factory set late is picked up at the
// next rebuild.
ZrlDeskSectionFactory& zrlSectionFactory() {
  static ZrlDeskSectionFactory factory;
  return factory;
}

QWidget* spinnerBlock() {
  auto* holder = new QWidget;
  auto* l = new QVBoxLayout(holder);
  auto* spinner = new QorSpinner(46);
  spinner->setObjectName(QStringLiteral("race-desk-loading"));
  l->addWidget(spinner, 0, Qt::AlignCenter);
  return holder;
}

// One matching key is enough, and an empty wanted list gives false.
bool holdsAny(const QSet<QString>& keys, std::initializer_list<const char16_t*> wanted) {
  for (const char16_t* key : wanted)
    if (keys.contains(QString::fromUtf16(key))) return true;
  return false;
}

}  // namespace

// A missing context, capabilities not loaded yet and an admin viewing all give both sides, so
// nothing is hidden on an unknown answer. Otherwise rights add up across teams: "lineup.edit" in
// one team and "training.view" in another give both sides, although no single team grants both.
// The result has at least one side set, which RaceDeskHub::rebuild relies on.
RaceDeskSides raceDeskSides(const TeamContext* context) {
  if (!context || !context->capabilitiesLoaded || context->isAdminViewing()) return {.coach = true, .desk = true};
  RaceDeskSides sides;
  for (const QString& team : context->capabilitiesByTeam.teamIds()) {
    const QSet<QString> keys = context->capabilitiesByTeam.value(team);
    sides.desk = sides.desk || holdsAny(keys, {u"lineup.edit"});
    sides.coach = sides.coach || holdsAny(keys, {u"availability.view_team", u"condition.edit", u"training.view"});
  }
  // Everyone sees at least the desk, which explains itself to those it is not for.
  if (!sides.coach) sides.desk = true;
  return sides;
}

QString raceDeskViewText(RaceDeskView side) {
  return side == RaceDeskView::coach ? QStringLiteral("RaceDeskView.coach") : QStringLiteral("RaceDeskView.desk");
}

void setZrlDeskSectionFactory(ZrlDeskSectionFactory factory) {
  zrlSectionFactory() = std::move(factory);
}

// Without a message the page explains whom the desk is for. The retry options are filled in just
// when a callback is given, so the pages for missing rights offer none.
RaceDeskEmpty::RaceDeskEmpty(std::optional<QString> message, std::function<void()> onRetry, QWidget* parent)
    : QWidget(parent) {
  QorEmptyState::Options o;
  o.icon = kAssignmentIcon;
  o.title = QStringLiteral("Race desk");
  o.message = message.value_or(
      QStringLiteral("The race desk is for the staff who pick line-ups: the owner, a manager, the deputy manager, the "
                     "DS, and for ZRL the captains too. Your stages are under Stages."));
  o.messageKey = QStringLiteral("race-desk-empty");
  if (onRetry) {
    o.onRetry = std::move(onRetry);
    o.retryKey = QStringLiteral("race-desk-retry");
  }
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(new QorEmptyState(o));
}

// ---------------------------------------------------------------------------
// The desk view of one team.

namespace desk {

namespace {

// The strings are taken by value because a coroutine outlives the call that starts it, and its
// frame has to own them.
QCoro::Task<> openStagePage(QWidget* context, QString stageId, QString tab, QString teamId) {
  co_await navigateToStage(context, std::move(stageId), std::move(tab), std::move(teamId));
}

}  // namespace

// The order matters: parking_ has to exist before the refresh button and the week section go into
// it, and changed is connected before setTeam, so a change signalled from there on reaches
// rebuild.
RaceDeskView::RaceDeskView(Inputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)), opener_(&openStagePage) {
  setObjectName(QStringLiteral("desk-") + inputs_.teamId);
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  parking_ = new QWidget(this);
  parking_->hide();
  scroll_ = new QorKeptScrollArea(this);
  scroll_->hide();
  layout_->addWidget(scroll_);
  refresh_ = addRefreshAction(this, QorRefreshButton::SyncRefresh([this] { load(); }),
                              QStringLiteral("race-desk-refresh"));
  park(refresh_);
  week_ = new ThisWeekSection(inputs_.teamId, parking_);
  load_ = new RaceDeskLoad(inputs_.statusOf, this);
  connect(load_, &RaceDeskLoad::changed, this, [this] {
    rebuild();
    Q_EMIT changed();
  });
  load_->setTeam(RaceDeskLoad::Team{inputs_.teamId, inputs_.leagueRights, inputs_.teamNames});
}

RaceDeskView::~RaceDeskView() = default;

// A silent load leaves the week section as it is and reads just the desk; runOpen uses that after
// a stage page.
void RaceDeskView::load(bool silent) {
  // Refresh, a pull and Retry read the team's week again with the desk.
  if (!silent && week_) week_->load();
  load_->load(silent);
}

void RaceDeskView::open(const QString& stageId, const QString& tab) {
  if (!opener_) return;
  startDetached(runOpen(QPointer<RaceDeskView>(this), opener_, stageId, tab, inputs_.teamId));
}

// Works on its own copies of the opener and the strings, since the view may be deleted while the
// page is open. That is why self is tested after the await. The silent reload then brings in what
// may have changed on the stage page.
QCoro::Task<> RaceDeskView::runOpen(QPointer<RaceDeskView> self, StageOpener opener, QString stageId, QString tab,
                                    QString teamId) {
  co_await opener(self, std::move(stageId), std::move(tab), std::move(teamId));
  if (self) self->load(true);
}

// RaceDeskScreen passes the names again whenever it keeps the view, so equal names return early
// and spare the list a rebuild.
void RaceDeskView::setTeamNames(QHash<QString, QString> names) {
  if (names == inputs_.teamNames) return;
  inputs_.teamNames = std::move(names);
  rebuild();
}

// Moves a section under the hidden parking widget, where it survives the deletion of the list it
// stood in. Null is fine, as some sections are created late; one already parked is left alone.
void RaceDeskView::park(QWidget* w) {
  if (w && w->parentWidget() != parking_) w->setParent(parking_);
}

// Shows either a page of its own, such as the spinner or a message, or with null the scroll area
// holding the list. The old page goes by deleteLater because its Retry button may be what started
// this call.
void RaceDeskView::showBody(QWidget* body) {
  if (other_) other_->deleteLater();
  other_ = body;
  if (body) {
    scroll_->hide();
    layout_->addWidget(body);
  } else {
    scroll_->show();
  }
}

QWidget* RaceDeskView::teamMenu(const QString& shownName) {
  auto* button = new QToolButton;
  button->setObjectName(QStringLiteral("race-desk-team"));
  setPlainToolTip(button, QStringLiteral("Switch team"));
  button->setAccessibleName(QStringLiteral("Switch team"));
  button->setAutoRaise(true);
  button->setCursor(Qt::PointingHandCursor);
  button->setFixedSize(QorSize::tapTarget, QorSize::tapTarget);
  // Without the icon font the glyph code would have nothing to draw it, so an ordinary arrow
  // character is used.
  if (const std::optional<QFont> font = materialIconFont(22)) {
    button->setFont(*font);
    button->setText(QString(QChar(kSwapIcon)));
  } else {
    button->setText(QStringLiteral("\u21c4"));
  }
  button->setPopupMode(QToolButton::InstantPopup);
  button->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
  auto* menu = new QMenu(button);
  menu->setObjectName(QStringLiteral("race-desk-team-menu"));
  menu->setStyleSheet(QStringLiteral("QMenu::item { min-height: 48px; padding: 0 16px; }"));
  // The shown team takes the name that came with its desk, the others the names loaded separately.
  // With teams a and b, a shown as "Reds" and no names in yet, the menu reads "Reds" and "Another
  // team"; setTeamNames rebuilds it later.
  for (const QString& id : std::as_const(inputs_.teams)) {
    const QString label =
        id == inputs_.teamId ? shownName : inputs_.teamNames.value(id, QStringLiteral("Another team"));
    QAction* item = menu->addAction(label);
    item->setObjectName(QStringLiteral("race-desk-team-") + id);
    // id is copied into the lambda, since the click comes long after this loop has ended. The pick
    // ends in RaceDeskScreen::selectTeam, which may replace this very view.
    connect(item, &QAction::triggered, this, [this, id] {
      if (inputs_.onPickTeam) inputs_.onPickTeam(id);
    });
  }
  button->setMenu(menu);
  return button;
}

// Takes refresh_ out of parking and into the new row, so the button belongs to the list until
// rebuild parks it again.
QWidget* RaceDeskView::header(const QString& teamName) {
  using namespace ui;
  auto* row = new QWidget;
  Row{gap(QorSpace::s8),
      grow(Column{gap(QorSpace::s2),
                  qorFlowLabel(QStringLiteral("RACE DESK"), QorType::captionStyle(QorColors::textMuted(), 800, 1.4)),
                  qorFlowLabel(teamName, QorType::headingStyle(QorColors::textPrimary()),
                               QStringLiteral("race-desk-team-name"))}),
      align(refresh_, Qt::AlignVCenter), when(inputs_.teams.size() > 1, align(teamMenu(teamName), Qt::AlignVCenter))}
      .into(row);
  return row;
}

// Builds the whole view anew from the load's state: a spinner while loading, a message page when
// there is nothing to list, otherwise the list. The sections that hold loaded data of their own
// are parked first and reused; replacing the list while they were still in it would delete them
// too.
void RaceDeskView::rebuild() {
  using namespace ui;
  const RaceDeskState& s = load_->state();
  // The kept sections leave the old list before it goes.
  for (QWidget* kept : {static_cast<QWidget*>(refresh_), static_cast<QWidget*>(week_), lastRace_.data(), zrl_.data(),
                        availability_.data()})
    park(kept);
  if (s.loading) {
    showBody(spinnerBlock());
    return;
  }
  // Neither a desk nor the ZRL-only form came back. A refused admin is told apart first, then a
  // failed load, which alone gets a Retry; what remains is a person the desk is not for.
  if (!s.zrlOnly && !s.desk) {
    if (s.adminRefused)
      showBody(new RaceDeskEmpty(QStringLiteral("Read-only admin view: this page is kept to the team's own staff, so "
                                                "it stays empty while you view the team.")));
    else if (s.error)
      showBody(new RaceDeskEmpty(QStringLiteral("The race desk could not be loaded: ") + *s.error, [this] { load(); }));
    else
      showBody(new RaceDeskEmpty());
    return;
  }
  // Created once and then kept for the life of the view. Parking gives it a parent at once, so it
  // is owned even before it joins a list.
  if (!zrl_ && zrlSectionFactory()) {
    zrl_ = zrlSectionFactory()(inputs_.teamId);
    park(zrl_);
  }
  std::vector<Item> items;
  if (s.zrlOnly) {
    const QString name = s.teamName.value_or(QStringLiteral("Your team"));
    items.push_back(header(name));
    items.push_back(week_);
    if (zrl_) items.push_back(zrl_.data());
    items.push_back(qorFlowLabel(
        s.outsideLeague ? name + QStringLiteral(" races ZRL outside the League: League stages do not show here.")
                        : QStringLiteral("League stage line-ups are picked by the owner, a manager, the deputy manager "
                                         "or the DS."),
        QorType::captionStyle(QorColors::textMuted()), QStringLiteral("race-desk-zrl-note")));
  } else {
    const RaceDesk& d = *s.desk;
    items.push_back(header(d.teamName));
    if (d.onHold)
      items.push_back(qorFlowLabel(
          QStringLiteral("Seasons are paused: the dates may move and publishing a plan notifies nobody \u2014 publish it "
                         "again after the pause to notify the riders."),
          QorType::bodyStyle(QorColors::legible(QorColors::warning())), QStringLiteral("race-desk-hold")));
    items.push_back(week_);
    for (const DeskStage& stage : d.stages) {
      // The card's callback outlives both this loop and the loaded state, so it captures a copy of
      // the id and not the stage.
      const QString stageId = stage.stageId;
      items.push_back(new DeskStageCard(stage, [this, stageId](const QString& tab) { open(stageId, tab); }));
    }
    if (d.stages.isEmpty())
      items.push_back(qorFlowLabel(QStringLiteral("No published stage ahead for ") + d.teamName + QStringLiteral("."),
                                   QorType::bodyStyle(QorColors::textMuted()), QStringLiteral("race-desk-no-stage")));
    if (!lastRace_) {
      lastRace_ = createLastRaceCard(inputs_.teamId, [this](QString stageId, QString tab) { open(stageId, tab); });
      park(lastRace_);
    }
    items.push_back(lastRace_.data());
    if (zrl_) items.push_back(zrl_.data());
    // When the right is gone after a reload, a card created earlier is not pushed and simply stays
    // in parking.
    if (d.canViewAvailability) {
      if (!availability_) {
        availability_ = new TeamAvailabilityCard(inputs_.teamId, 3, QMargins(0, 0, 0, 0));
        park(availability_);
      }
      items.push_back(availability_.data());
    }
  }
  auto* list = new QWidget;
  Column{padding(0, QorSpace::s16, 0, QorSpace::s24), gap(QorSpace::s16), std::move(items), Stretch{}}.into(list);
  // A section that has not loaded yet takes no space; it shows itself once its own team's data is in.
  week_->setVisible(week_->showsWeek());
  // The object name tells which of the two lists is showing, so it is set again with each new
  // list.
  scroll_->setObjectName(s.zrlOnly ? QStringLiteral("race-desk-zrl") : QStringLiteral("race-desk"));
  scroll_->replaceContent(list);
  // Removes a spinner or message page left from before and reveals the scroll area.
  showBody(nullptr);
}

}  // namespace desk

// ---------------------------------------------------------------------------
// The desk side: the team pick.

RaceDeskScreen::RaceDeskScreen(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  connect(&TeamContextService::instance().contextNotifier(), &Notifier::changed, this, [this] { rebuild(); });
  // Loads just when no context has been read yet; one already there is used by the rebuild below.
  if (!TeamContextService::instance().contextNotifier().value())
    startDetached(loadContext(QPointer<RaceDeskScreen>(this), false));
  rebuild();
}

// self is used untested up to the first await, while the caller's widget is still there, and has
// to be tested after it, since the screen may be closed meanwhile. force, set by Retry, goes
// through retryDeskPermissions in place of a plain load.
QCoro::Task<> RaceDeskScreen::loadContext(QPointer<RaceDeskScreen> self, bool force) {
  self->contextLoading_ = true;
  self->rebuild();
  if (force)
    co_await retryDeskPermissions();
  else
    co_await TeamContextService::instance().load();
  if (!self) co_return;
  self->contextLoading_ = false;
  self->rebuild();
}

// Wraps the body in a page and replaces the one before. deleteLater matters here: picking a team
// or pressing Retry reaches this from a handler inside the old page.
void RaceDeskScreen::show(QWidget* body) {
  if (body_) body_->deleteLater();
  body_ = new QorPage(body, 1200, true);
  layout()->addWidget(body_);
}

void RaceDeskScreen::rebuild() {
  const auto& context = TeamContextService::instance().contextNotifier().value();
  const TeamContext* ctx = context ? &*context : nullptr;
  // The spinner is for having nothing to show. A reload with a context already present goes on
  // below and keeps the current view if team and rights are unchanged.
  if (contextLoading_ && !ctx) {
    // The old page lives on until its deferred deletion, so view_ is cleared at once; otherwise a
    // rebuild in between could keep a view that is about to go.
    view_ = nullptr;
    show(spinnerBlock());
    return;
  }
  auto retry = [this] { startDetached(loadContext(QPointer<RaceDeskScreen>(this), true)); };
  const QStringList teams = raceDeskTeams(ctx);
  if (!ctx || deskPermissionsFailed(ctx, teams, SupabaseService::currentUser().has_value())) {
    view_ = nullptr;
    show(new RaceDeskEmpty(permissionsFailed(), retry));
    return;
  }
  if (teams.isEmpty()) {
    view_ = nullptr;
    show(new RaceDeskEmpty());
    return;
  }
  // The dereference needs a chosen team, which is why the empty list has returned above.
  const QString team = *deskChosenTeam(teams, selected_);
  if (deskNamesWanted(teams, named_)) {
    // Recorded before the request starts, because nameTeams compares it with its own list when the
    // answer arrives.
    named_ = teams;
    startDetached(nameTeams(QPointer<RaceDeskScreen>(this), teams));
  }
  const bool rights = raceDeskLeagueRights(ctx, team);
  // One desk view a team: the same team keeps its view (and what it loaded);
  // another team, or other rights, starts a fresh one.
  if (view_ && view_->teamId() == team && view_->leagueRights() == rights) {
    view_->setTeamNames(names_);
    return;
  }
  desk::RaceDeskView::Inputs in;
  in.teamId = team;
  in.leagueRights = rights;
  in.teams = teams;
  in.teamNames = names_;
  in.onPickTeam = [this](QString id) { selectTeam(id); };
  auto* view = new desk::RaceDeskView(std::move(in));
  view_ = view;
  show(view);
}

void RaceDeskScreen::selectTeam(const QString& teamId) {
  selected_ = teamId;
  rebuild();
}

// Drops an answer that is out of date: if the teams grew from a to a and b while the names for a
// were loading, named_ no longer equals this list and the newer request delivers instead. Good
// names are kept in names_ for later views and passed to the present one.
QCoro::Task<> RaceDeskScreen::nameTeams(QPointer<RaceDeskScreen> self, QStringList teams) {
  const QHash<QString, QString> names = co_await loadTeamNames(teams);
  if (!self || self->named_ != teams) co_return;
  self->names_ = names;
  if (self->view_) self->view_->setTeamNames(names);
}

// ---------------------------------------------------------------------------
// The hub.

namespace {

// One segment of the hub's switch: icon and label, tinted when chosen, with
// no check mark.
class SideSegment : public QWidget {
 public:
  SideSegment(char16_t icon, QString label, bool selected, std::function<void()> choose, QWidget* parent)
      : QWidget(parent), icon_(icon), label_(std::move(label)), selected_(selected), choose_(std::move(choose)) {
    // The strong focus policy lets Tab reach the segment, which keyPressEvent needs. The selected
    // state is fixed here, as the hub builds a new switch at each rebuild.
    setMinimumHeight(QorSize::tapTarget);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(label_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  // Measuring, eliding and painting have to use this same font, or the label would be cut at the
  // wrong width.
  static QFont labelFont() {
    QFont f = QorType::bodyStyle(std::nullopt, 700).font;
    f.setPixelSize(14);
    return f;
  }
  // The whole label fits: its advance is rounded up, since a width cut to
  // the pixel below elides the last letters at any window width.
  QSize sizeHint() const override {
    // A label 120.3 wide gives 121 + 1 + 18 for the icon, plus three s8 gaps: left, right and
    // between icon and label. shownLabel takes the same icon and gaps off again and has 122 left,
    // so nothing is elided.
    return QSize(int(std::ceil(QFontMetricsF(labelFont()).horizontalAdvance(label_))) + 1 + 18 + 3 * QorSpace::s8,
                 QorSize::tapTarget);
  }
  QString shownLabel() const {
    const QRect inner = rect().adjusted(QorSpace::s8, 0, -QorSpace::s8, 0);
    // A segment narrower than its icon and gaps would give a negative width, which is held at 0.
    const double room = std::max(0.0, inner.width() - 18.0 - QorSpace::s8);
    return QFontMetricsF(labelFont()).elidedText(label_, Qt::ElideRight, room);
  }
  // Room for the icon and the side gaps alone, so a narrow window can squeeze the segment and the
  // label gets elided.
  QSize minimumSizeHint() const override { return QSize(18 + 2 * QorSpace::s8, QorSize::tapTarget); }
  bool isSelected() const { return selected_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (selected_) p.fillRect(rect(), qorWithOpacity(QorColors::primary(), 0.14));
    const QColor ink = selected_ ? QorColors::primary() : QorColors::textSecondary();
    const QFontMetricsF metrics(labelFont());
    const QRect inner = rect().adjusted(QorSpace::s8, 0, -QorSpace::s8, 0);
    const double iconSide = 18;
    const QString text = shownLabel();
    const double total = iconSide + QorSpace::s8 + metrics.horizontalAdvance(text);
    // Centres icon and text as one block; when they are wider than the inner area they start at
    // its left edge.
    double x = inner.x() + std::max(0.0, (inner.width() - total) / 2);
    drawMaterialIcon(p, QRectF(x, (height() - iconSide) / 2, iconSide, iconSide), icon_, 18, ink);
    x += iconSide + QorSpace::s8;
    p.setFont(labelFont());
    p.setPen(ink);
    // QRect::right() is the last pixel inside, one less than x plus width, hence the + 1.
    p.drawText(QRectF(x, 0, inner.right() - x + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text);
    if (hasFocus()) {
      p.setPen(QPen(QorColors::primary(), 2));
      // Keeps the 2 px pen inside the widget: at a width of 100 the right-hand line runs at 98 and
      // covers 97 to 99.
      p.drawRect(rect().adjusted(1, 1, -2, -2));
    }
  }
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    setProperty("shownText", shownLabel());  // what the segment paints, for whoever checks it
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    // The release has to happen over the segment, so dragging off before letting go cancels the
    // click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) choose_();
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      choose_();
      return;
    }
    QWidget::keyPressEvent(e);
  }

 private:
  char16_t icon_;
  QString label_;
  bool selected_;
  std::function<void()> choose_;
};

// The rounded outline of the switch and the line between its segments.
class SideSwitch : public QWidget {
 public:
  SideSwitch(RaceDeskView shown, std::function<void(RaceDeskView)> choose, QWidget* parent = nullptr)
      : QWidget(parent) {
    setObjectName(QStringLiteral("race-desk-switch"));
    setMaximumWidth(560);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* l = new QHBoxLayout(this);
    // The margin leaves one pixel for the outline and the spacing one for the dividing line;
    // paintEvent draws into both.
    l->setContentsMargins(1, 1, 1, 1);
    l->setSpacing(1);
    auto* desk = new SideSegment(
        kAssignmentIcon, QStringLiteral("Line-ups and plans"), shown == RaceDeskView::desk,
        [choose] { choose(RaceDeskView::desk); }, this);
    desk->setObjectName(QStringLiteral("race-desk-switch-desk"));
    auto* coach = new SideSegment(
        kSelfImprovementIcon, QStringLiteral("Riders and condition"), shown == RaceDeskView::coach,
        [choose] { choose(RaceDeskView::coach); }, this);
    coach->setObjectName(QStringLiteral("race-desk-switch-coach"));
    l->addWidget(desk);
    l->addWidget(coach);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath clip;
    clip.addRoundedRect(frame, QorRadius::md, QorRadius::md);
    p.setClipPath(clip);
    p.setPen(Qt::NoPen);
    p.setBrush(QorColors::surface());
    p.drawRect(frame);
    p.setClipping(false);
    p.setPen(QPen(QorColors::border(), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(frame, QorRadius::md, QorRadius::md);
    // The first segment sits at x 1 and gets no line. A second one at x 281 gets it at 280.5, the
    // middle of the one-pixel gap before it.
    for (QWidget* s : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      if (s->x() > 2) p.drawLine(QPointF(s->x() - 0.5, 1), QPointF(s->x() - 0.5, height() - 1));
  }
};

}  // namespace

// chosen_ holds the person's pick and shown_ the side on screen. fade_ has to exist before the
// first rebuild, which ends in crossFadeTo.
RaceDeskHub::RaceDeskHub(RaceDeskView first, QWidget* parent)
    : QWidget(parent), chosen_(first), shown_(first) {
  setObjectName(QStringLiteral("race-desk-hub"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  switchRow_ = new QWidget(this);
  auto* row = new QHBoxLayout(switchRow_);
  row->setContentsMargins(QorSpace::s16, QorSpace::s12, QorSpace::s16, QorSpace::s4);
  layout_->addWidget(switchRow_);
  body_ = new QWidget(this);
  auto* bodyLayout = new QVBoxLayout(body_);
  bodyLayout->setContentsMargins(0, 0, 0, 0);
  layout_->addWidget(body_, 1);
  fade_ = std::make_unique<QorCrossFade>(body_);
  connect(&TeamContextService::instance().contextNotifier(), &Notifier::changed, this, [this] { scheduleRebuild(); });
  rebuild();
}

RaceDeskHub::~RaceDeskHub() = default;

// Asks isHidden and not isVisible, so the answer also holds before the hub itself is on screen.
bool RaceDeskHub::showsSwitch() const {
  return !switchRow_->isHidden();
}

// The pick is kept even while the context offers one side alone, and applies again once both are
// back.
void RaceDeskHub::choose(RaceDeskView side) {
  chosen_ = side;
  rebuild();
}

void RaceDeskHub::scheduleRebuild() {
  // A burst of context changes rebuilds once, after the current frame; the
  // handle dies with the hub, so a hub that is gone rebuilds nothing.
  if (pending_.isActive()) return;
  pending_ = clock().singleShot(Micros{0}, [this] { rebuild(); });
}

// Renews the switch on each call but replaces the screen below just when the side changes, so a
// context change does not throw away what that screen has loaded.
void RaceDeskHub::rebuild() {
  const auto& context = TeamContextService::instance().contextNotifier().value();
  const RaceDeskSides sides = raceDeskSides(context ? &*context : nullptr);
  const bool both = sides.coach && sides.desk;
  const RaceDeskView side =
      both ? chosen_ : (sides.coach && !sides.desk ? RaceDeskView::coach : RaceDeskView::desk);

  auto* row = static_cast<QHBoxLayout*>(switchRow_->layout());
  // The old switch may be the one whose click runs this rebuild: it goes later.
  while (QLayoutItem* item = row->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      // Deferred deletion leaves the old switch alive for a moment, so it is hidden now and does
      // not show beside the new one.
      w->hide();
      w->deleteLater();
    }
    // takeAt hands the layout item to the caller; deleting it does not delete its widget.
    delete item;
  }
  if (both) {
    row->addWidget(new SideSwitch(side, [this](RaceDeskView s) { choose(s); }), 1, Qt::AlignHCenter);
    switchRow_->show();
  } else {
    switchRow_->hide();
  }

  // side_ is null on the first run, so the first screen is built although shown_ already equals
  // the side.
  if (side_ && side == shown_) return;
  shown_ = side;
  QWidget* next = nullptr;
  if (side == RaceDeskView::coach) {
    next = new CoachScreen;
    next->setObjectName(QStringLiteral("hub-coach"));
  } else {
    next = new RaceDeskScreen;
    next->setObjectName(QStringLiteral("hub-desk"));
  }
  crossFadeTo(next);
}

// The old side is captured before it is hidden, while there is still something to fade from; on
// the first call side_ is null. The new side joins the layout and is shown before the fade starts
// on it.
void RaceDeskHub::crossFadeTo(QWidget* next) {
  fade_->capture(side_);
  if (side_) {
    side_->hide();
    side_->deleteLater();
  }
  side_ = next;
  body_->layout()->addWidget(next);
  next->show();
  fade_->start(next);
}

}  // namespace qor
