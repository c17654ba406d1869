/*
 * Loads one team's coach data and shows it, drawing the whole body anew from the fields on each
 * change of state. load() marks the view as loading, draws the spinner and starts run(); run()
 * waits for the answer, stores a view or an error and draws again. rebuild() is the only place
 * that builds the body, so a changed field shows only after a call to it. The week section
 * survives a rebuild by moving between the body and a hidden parent. Editing goes through an
 * installed hook and ends in a new load() when something was saved.
 */
#include "app/features/coach/views/coach_view.h"

#include "app/core/errors/error_texts.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/permission_errors.h"
#include "app/core/widgets/qor_empty_state.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/features/coach/coach_api.h"
#include "app/features/coach/views/coach_rider_card.h"
#include "app/features/team_week/team_week_api.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/layout/see_through_scroll.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kCoachIcon = 0xea78;  // self_improvement

QString nextStageLine(const TeamCoachView& v) {
  if (!v.nextStageId) return QStringLiteral("No published stage ahead.");
  QString line = QStringLiteral("Next: Stage ") + QString::number(v.nextStageNumber.value_or(0)) +
                 QStringLiteral(" \u2014 ") + v.nextStageName.value_or(QString());
  if (v.nextRaceDate) {
    // A fixed English locale keeps day and month names in the language of the other texts,
    // whatever the system's language.
    const QLocale english(QLocale::English);
    line += QStringLiteral(" \u00b7 ") +
            english.toString(v.nextRaceDate->toLocalTime(), QStringLiteral("ddd d MMM, HH:mm"));
  }
  return line;
}

}  // namespace

QWidget* coachEmpty(const std::optional<QString>& message, std::function<void()> onRetry) {
  QorEmptyState::Options o;
  o.icon = kCoachIcon;
  o.title = QStringLiteral("Coach");
  o.message = message.value_or(
      QStringLiteral("The coach view is for the team's staff: the coach, the DS, a manager or the owner."));
  o.messageKey = QStringLiteral("coach-empty-text");
  if (onRetry) {
    o.onRetry = std::move(onRetry);
    o.retryKey = QStringLiteral("coach-retry");
  }
  auto* view = new QorEmptyState(o);
  view->setObjectName(QStringLiteral("coach-empty"));
  return view;
}

CoachView::CoachView(QString teamId, QStringList coachTeams, QHash<QString, QString> names,
                     std::function<void(QString)> onTeam, QWidget* parent)
    : QWidget(parent),
      teamId_(std::move(teamId)),
      coachTeams_(std::move(coachTeams)),
      names_(std::move(names)),
      onTeam_(std::move(onTeam)) {
  setObjectName(QStringLiteral("coach-view"));
  // The order matters: load() at the end calls rebuild() at once, which needs the layout, the
  // parking widget and the week section in place.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  parking_ = new QWidget(this);
  parking_->hide();
  week_ = new ThisWeekSection(teamId_, parking_);
  load();
}

void CoachView::load() {
  loading_ = true;
  error_.reset();
  rebuild();
  // Taking a new ticket makes earlier runs stale, so after two quick refreshes only the second
  // answer is stored.
  startDetached(run(QPointer<CoachView>(this), loads_.take(), teamId_));
}

// The coroutine is static and owns its arguments, since the widget can be deleted while it waits;
// teamId is then still valid.
QCoro::Task<> CoachView::run(QPointer<CoachView> self, LoadTicket ticket, QString teamId) {
  const Settled<std::optional<TeamCoachView>> answer = co_await settle(RacePlanApi::instance().coachView(teamId));
  const std::exception_ptr failure = answer.failure;
  // self is tested first, and nothing may touch it before. An outdated run leaves without clearing
  // loading_, as the newer run still owes its answer and clears it then.
  if (!self || !ticket.isNewest()) co_return;
  self->loading_ = false;
  if (failure) {
    const auto& context = TeamContextService::instance().contextNotifier().value();
    self->view_.reset();
    self->adminRefusal_ =
        adminViewRefusal(failure, context ? std::optional<bool>(context->isAdminViewing()) : std::nullopt).has_value();
    self->error_ = friendlyErrorText(failure);
  } else {
    // The request may succeed and hold no view; rebuild() then goes to the empty states although
    // error_ is unset.
    self->view_ = *answer.value;
  }
  self->rebuild();
  Q_EMIT self->loaded();
}

void CoachView::rebuild() {
  using namespace ui;
  // The week section must leave the old body first, or it would be deleted along with it as its
  // child.
  if (week_ && week_->parentWidget() != parking_) week_->setParent(parking_);
  // Deletion is deferred because the call can come from a button inside this very body, such as
  // Refresh, whose click is still being handled.
  if (body_) body_->deleteLater();
  QWidget* body = nullptr;
  if (loading_) {
    auto* holder = new QWidget;
    auto* l = new QVBoxLayout(holder);
    auto* spinner = new QorSpinner(46);
    spinner->setObjectName(QStringLiteral("coach-loading"));
    l->addWidget(spinner, 0, Qt::AlignCenter);
    body = holder;
  } else if (!view_) {
    // A refusal sets error_ too, so it is tested first; otherwise the admin would get the error
    // text with a retry.
    if (adminRefusal_)
      body = coachEmpty(QStringLiteral("Read-only admin view: this page is kept to the team's own staff, so it stays "
                                       "empty while you view the team."),
                        {});
    else if (error_)
      body = coachEmpty(QStringLiteral("The coach view could not be loaded: ") + *error_, [this] { load(); });
    else
      body = coachEmpty(std::nullopt, {});
  } else {
    const TeamCoachView& v = *view_;
    auto* refresh = new QPushButton(QStringLiteral("Refresh"));
    refresh->setObjectName(QStringLiteral("coach-refresh"));
    qorSetButtonKind(refresh, QorButtonKind::text);
    connect(refresh, &QPushButton::clicked, this, [this] { load(); });
    QPushButton* switcher = nullptr;
    if (coachTeams_.size() > 1) {
      switcher = new QPushButton(QStringLiteral("Switch team"));
      switcher->setObjectName(QStringLiteral("coach-team"));
      qorSetButtonKind(switcher, QorButtonKind::text);
      auto* menu = new QMenu(switcher);
      for (const QString& id : std::as_const(coachTeams_)) {
        // The loaded view knows this team's name, so names_ is needed for the others only; one
        // without a name there reads "Another team".
        const QString label = id == teamId_ ? v.teamName : names_.value(id, QStringLiteral("Another team"));
        QAction* item = menu->addAction(label);
        item->setObjectName(QStringLiteral("coach-team-") + id);
        connect(item, &QAction::triggered, this, [this, id] {
          if (onTeam_) onTeam_(id);
        });
      }
      switcher->setMenu(menu);
    }
    std::vector<Item> items;
    items.push_back(
        Row{gap(QorSpace::s8),
            grow(Column{gap(QorSpace::s2),
                        qorFlowLabel(QStringLiteral("COACH"), QorType::captionStyle(QorColors::textMuted(), 800)),
                        qorFlowLabel(v.teamName, QorType::headingStyle(QorColors::textPrimary()),
                                     QStringLiteral("coach-team-name"))}),
            refresh, when(switcher != nullptr, switcher)});
    items.push_back(
        qorFlowLabel(nextStageLine(v), QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("coach-next")));
    if (week_) items.push_back(week_.data());
    if (v.riders.isEmpty())
      items.push_back(qorFlowLabel(QStringLiteral("No racing riders on the roster."),
                                   QorType::bodyStyle(QorColors::textMuted()), QStringLiteral("coach-no-riders")));
    // Both the right and an installed hook are needed. If one is missing, edit stays empty and the
    // card gets no way to change the condition.
    const bool canEdit = v.canEditCondition && bool(coachAvailabilityHooks().editCondition);
    for (const CoachRider& r : v.riders) {
      std::function<void()> edit;
      // r refers into view_, which a later load replaces, so the callback keeps a copy of the
      // rider.
      if (canEdit) edit = [this, r] { editCondition(r); };
      items.push_back(new CoachRiderCard(r, v, edit));
    }
    items.push_back(
        qorFlowLabel(QStringLiteral("No form or fitness numbers here: Qorvane Dizuro's form model is being rebuilt. "
                                    "Race load comes from the league's results; training load from ") +
                         kCoachTrainingService + QStringLiteral(", only for riders who share it."),
                     QorType::captionStyle(QorColors::textMuted()), QStringLiteral("coach-note")));
    if (v.canViewAvailability && coachAvailabilityHooks().availabilityCard)
      items.push_back(coachAvailabilityHooks().availabilityCard(teamId_, 3));
    auto* list = new QWidget;
    Column{padding(0, QorSpace::s16, 0, QorSpace::s24), gap(QorSpace::s12), std::move(items), Stretch{}}.into(list);
    QScrollArea* scroll = ui::seeThroughScroll(list);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    body = scroll;
  }
  body_ = body;
  layout()->addWidget(body);
  // Qt hides a widget when its parent changes, so the week section's visibility has to be set
  // again once the new body holds it; while parked it is left alone.
  if (week_ && week_->parentWidget() != parking_) week_->setVisible(week_->showsWeek());
}

void CoachView::editCondition(const CoachRider& rider) {
  startDetached(runEdit(QPointer<CoachView>(this), teamId_, rider));
}

QCoro::Task<> CoachView::runEdit(QPointer<CoachView> self, QString teamId, CoachRider rider) {
  const auto& edit = coachAvailabilityHooks().editCondition;
  if (!edit) co_return;
  const CoachConditionTarget target{teamId, rider.riderId, rider.name, rider.condition, rider.conditionNotes};
  const bool saved = co_await edit(self, target);
  // self is tested again because the view may have gone during the wait. The saved values are not
  // written into view_; a full load fetches them.
  if (self && saved) self->load();
}

}  // namespace qor
