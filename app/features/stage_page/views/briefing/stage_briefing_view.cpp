#include "app/features/stage_page/views/briefing/stage_briefing_view.h"

#include "app/core/errors/error_texts.h"
#include "app/core/stages/routes/route_catalogue.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/stale_save_error.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/features/stage_page/views/briefing/briefing_texts.h"
#include "app/features/stage_page/views/favourites/stage_favourites_card.h"
#include "app/features/stage_page/views/objective/stage_race_objective_card.h"
#include "app/features/stage_page/views/stage_sections.h"
#include "lib/backend/backend_errors.h"
#include "lib/base/async.h"
#include "lib/base/log.h"
#include "lib/base/notifier.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <utility>

namespace qor {

namespace {

BriefingLinkOpener& linkOpener() {
  static BriefingLinkOpener opener;
  return opener;
}

// "42501" (no right) and "P0002" (nothing found): nothing for this user to see.
bool nothingToSee(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const backend::RestError& e) {
    return e.code() == u"42501" || e.code() == u"P0002";
  } catch (...) {
    return false;
  }
}

// One read of a load: its value, or none and whether that none is a failure.
template <class T>
struct Part {
  std::optional<T> value;
  bool failed = false;
};

template <class T>
QCoro::Task<Part<T>> tolerant(QCoro::Task<std::optional<T>> read) {
  Settled<std::optional<T>> settled = co_await settle(std::move(read));
  Part<T> part;
  if (!settled.failure) {
    part.value = std::move(*settled.value);
    co_return part;
  }
  part.failed = !nothingToSee(settled.failure);
  if (part.failed) log(u"StageBriefing", QStringLiteral("read failed: ") + friendlyErrorText(settled.failure));
  co_return part;
}

QCoro::Task<std::optional<StagePlanView>> noPlan() {
  co_return std::nullopt;
}

QCoro::Task<std::optional<RouteFacts>> routeFactsOf(std::optional<qint64> routeId) {
  if (!routeId) co_return std::nullopt;
  try {
    auto pending = RouteCatalogue::instance().facts(*routeId);
    co_return co_await std::move(pending);
  } catch (...) {
    // The route card stands on the stage row alone without them.
    co_return std::nullopt;
  }
}

const QString kStaleMessage =
    QStringLiteral("Someone else changed the plan meanwhile \u2014 here it is now; make your change again.");

}  // namespace

void StageBriefingView::setLinkOpenerForTesting(BriefingLinkOpener opener) {
  linkOpener() = std::move(opener);
}

StageBriefingView::StageBriefingView(StagePageData data, QWidget* parent) : QWidget(parent), data_(std::move(data)) {
  setObjectName(QStringLiteral("stage-briefing"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // A hidden holder for the cards that outlive a rebuild, so that nothing
  // of theirs shows while they wait for the next column.
  keep_ = new QWidget(this);
  keep_->hide();
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { render(); });
  render();
  load(false);
}

void StageBriefingView::setData(StagePageData data) {
  // Every hand-over is the page's newly loaded data: read again quietly,
  // unless a load or a write runs.
  data_ = std::move(data);
  if (!busy_ && !loading_) load(true);
}

void StageBriefingView::load(bool silent) {
  const LoadTicket ticket = loads_.take();
  if (!silent) {
    loading_ = true;
    loadFailed_ = false;
    render();
  }
  startDetached(runLoad(QPointer<StageBriefingView>(this), ticket, silent));
}

QCoro::Task<> StageBriefingView::runLoad(QPointer<StageBriefingView> self, LoadTicket ticket, bool silent) {
  const QString stageId = self->data_.stage.id;
  const std::optional<QString> teamId = self->teamId();
  const std::optional<qint64> routeId = self->data_.stage.routeId;
  RacePlanApi& api = RacePlanApi::instance();
  auto factsRead = tolerant(api.facts(stageId, teamId));
  auto planRead = tolerant(teamId ? api.plan(stageId, *teamId) : noPlan());
  auto routeRead = routeFactsOf(routeId);
  const Part<BriefingFacts> facts = co_await std::move(factsRead);
  const Part<StagePlanView> plan = co_await std::move(planRead);
  const std::optional<RouteFacts> route = co_await std::move(routeRead);
  if (!self || !ticket.isNewest()) co_return;
  if (route) self->routeFacts_ = route;
  if (!silent || (!facts.failed && !plan.failed)) {
    self->facts_ = facts.value;
    self->plan_ = plan.value;
    self->loading_ = false;
    self->loadFailed_ = facts.failed || plan.failed;
  } else if (!facts.failed) {
    self->facts_ = facts.value;
  } else if (!plan.failed) {
    self->plan_ = plan.value;
  }
  self->render();
  Q_EMIT self->loadEnded();
}

void StageBriefingView::publish() {
  if (!plan_) return;
  busy_ = true;
  message_.reset();
  render();
  startDetached(runPublish(QPointer<StageBriefingView>(this)));
}

QCoro::Task<> StageBriefingView::runPublish(QPointer<StageBriefingView> self) {
  const QString stageId = self->plan_->stageId;
  const QString teamId = self->plan_->teamId;
  auto pending = RacePlanApi::instance().publish(stageId, teamId);
  const Settled<std::optional<StagePlanView>> published = co_await settle(std::move(pending));
  if (!self) co_return;
  const std::exception_ptr error = published.failure;
  const std::optional<StagePlanView> answer = error ? std::nullopt : *published.value;
  if (error) {
    self->message_ = friendlyErrorText(error);
  } else if (answer) {
    self->plan_ = answer;
    self->message_ = publishMessage(*answer);
  } else {
    // Published, but the answer says nothing of whom it told: no claim that
    // everyone already knew. The plan shown stays the one before.
    log(u"StageBriefing", QStringLiteral("publish answered without a plan view"));
    self->message_ = QStringLiteral("Published.");
  }
  self->busy_ = false;
  self->render();
  Q_EMIT self->actionEnded();
}

void StageBriefingView::editBriefing() {
  if (!plan_) return;
  startDetached(runEdit(QPointer<StageBriefingView>(this), std::nullopt));
}

QCoro::Task<> StageBriefingView::runEdit(QPointer<StageBriefingView> self, std::optional<Typed> typed) {
  // Draft and stamp from the one plan view the sheet opens on.
  const StagePlanView base = *self->plan_;
  const RacePlan draft = base.draft.value_or(RacePlan());
  const std::optional<QString> notes = typed ? std::optional<QString>(typed->notes) : draft.notes;
  const std::optional<QString> strategy = typed ? std::optional<QString>(typed->strategy) : draft.strategy;
  auto sheet = showBriefingSheet(self.data(), notes, strategy);
  const std::optional<BriefingEdit> edit = co_await std::move(sheet);
  if (!edit || !self) co_return;
  self->busy_ = true;
  self->message_.reset();
  self->render();
  const RacePlan changed = draft.copyWith({.strategy = edit->strategy, .notes = edit->notes});
  auto pending = RacePlanApi::instance().save(base.stageId, base.teamId, changed, base.updatedAtText);
  const Settled<std::optional<StagePlanView>> saved = co_await settle(std::move(pending));
  if (!self) co_return;
  const std::exception_ptr error = saved.failure;
  const std::optional<StagePlanView> answer = error ? std::nullopt : *saved.value;
  const bool stale = error && isStaleTacticsError(error);
  if (stale) {
    self->busy_ = false;
    // A full load, waited for here, so the stale message and the reopened
    // sheet sit over the plan as it is now.
    const LoadTicket ticket = self->loads_.take();
    self->loading_ = true;
    self->loadFailed_ = false;
    self->render();
    auto reloading = runLoad(self, ticket, false);
    co_await std::move(reloading);
    if (!self) co_return;
    self->message_ = kStaleMessage;
    self->render();
    Q_EMIT self->actionEnded();
    // Once: the texts the user typed come back over the plan as it is now.
    if (!typed && self->plan_) {
      Typed again{edit->notes, edit->strategy};
      auto reopened = runEdit(self, again);
      co_await std::move(reopened);
    }
    co_return;
  }
  bool reload = false;
  if (error) {
    self->message_ = friendlyErrorText(error);
  } else {
    if (answer) self->plan_ = answer;
    // Saved without the new plan view: its stamp is unknown, so read it again
    // before the next save is based on it.
    else reload = true;
    self->message_ = QStringLiteral("Briefing saved as a draft \u2014 publish the plan to give it to the riders.");
  }
  self->busy_ = false;
  self->render();
  if (reload) self->load(true);
  Q_EMIT self->actionEnded();
}

void StageBriefingView::render() {
  // The favourites and objective cards load once for the tab's life: they
  // move from the old column to the new one instead of loading again.
  for (QWidget* kept : {favourites_.data(), objective_.data()})
    if (kept) kept->setParent(keep_);
  if (shown_) {
    shown_->hide();
    shown_->deleteLater();
    shown_ = nullptr;
  }
  using namespace ui;
  if (loading_) {
    auto* spinner = new QorSpinner(32);
    spinner->setObjectName(QStringLiteral("briefing-spinner"));
    shown_ = Column{Stretch{}, align(spinner, Qt::AlignHCenter), Stretch{}}.widget();
    layout()->addWidget(shown_);
    return;
  }
  QPointer<StageBriefingView> self(this);
  const Stage& stage = data_.stage;
  const std::optional<StageProfile> profile =
      routeFacts_ ? std::optional<StageProfile>(buildStageProfile(*routeFacts_, int(stage.laps))) : std::nullopt;
  std::vector<Item> items;
  if (loadFailed_) {
    auto* retry = new QPushButton(QStringLiteral("Retry"));
    retry->setObjectName(QStringLiteral("briefing-retry"));
    qorSetButtonKind(retry, QorButtonKind::text);
    retry->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
    connect(retry, &QPushButton::clicked, this, [this] { load(false); });
    auto* row = Row{gap(8),
                    grow(qorFlowLabel(QStringLiteral("Couldn't load the briefing"), QorType::bodyStyle(QorColors::textMuted()))),
                    retry}
                    .widget();
    row->setObjectName(QStringLiteral("briefing-load-failed"));
    items.push_back(Column{padding(0, 0, 0, 8), row}.widget());
  }
  if (plan_)
    items.push_back(makeDsBriefingCard(
        *plan_, busy_, message_, [self] { if (self) self->editBriefing(); }, [self] { if (self) self->publish(); }));
  const BriefingLinkOpener open = linkOpener() ? linkOpener() : defaultBriefingLinkOpener();
  items.push_back(makeStartCard(stage, facts_, data_.myDivisionId, open));
  items.push_back(makeRouteCard(stage, facts_, routeFacts_, profile));
  if (facts_ && facts_->team) items.push_back(makeStandingsTeamCard(*facts_->team));
  if (!objective_) objective_ = new StageRaceObjectiveCard(stage, data_.myTeamId, data_.myDivisionId);
  items.push_back(objective_.data());
  bool jerseys = false;
  if (facts_)
    for (const DivisionJerseys& d : facts_->jerseys) jerseys = jerseys || !d.leaders.isEmpty();
  if (jerseys) items.push_back(makeJerseysCard(facts_->jerseys, data_.myDivisionId));
  if (!favourites_) favourites_ = makeStageFavouritesCard(stage, routeFacts_, data_.myDivisionId);
  items.push_back(favourites_.data());
  if (facts_ && !facts_->history.isEmpty()) items.push_back(makeHistoryCard(facts_->history));
  items.push_back(Stretch{});
  // The stage page scrolls the cards with the header and the tab bar above.
  QWidget* cards = Column{padding(0, 16, 0, 16), gap(16), items}.widget();
  cards->setObjectName(QStringLiteral("briefing-cards"));
  shown_ = cards;
  layout()->addWidget(shown_);
  // A card that was moved shows again only when it has something to show.
  if (auto* card = qobject_cast<StageRaceObjectiveCard*>(objective_.data())) card->setVisible(card->target().has_value());
  if (auto* card = qobject_cast<StageFavouritesCard*>(favourites_.data()))
    card->setVisible(card->loaded() && !card->favourites().isEmpty());
}

QWidget* makeStageBriefingView(const StagePageData& data, QWidget* parent) {
  return new StageBriefingView(data, parent);
}

}  // namespace qor
