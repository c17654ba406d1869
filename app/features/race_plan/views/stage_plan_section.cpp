#include "app/features/race_plan/views/stage_plan_section.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/features/race_plan/services/race_plan_service.h"
#include "app/features/race_plan/views/plan_editor.h"
#include "app/features/race_plan/views/plan_read_view.h"
#include "lib/backend/backend_errors.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kArea[] = u"StagePlanSection";

// The team's default tactics ("fn_team_tactics"): their headline, notes,
// dials and role instructions, without phases or key moments; none when empty.
QCoro::Task<std::optional<RacePlan>> loadDefaultTactics(QString teamId) {
  const QJsonObject args{{QStringLiteral("p_team"), teamId}};
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_team_tactics"), args);
  // The tactics record holds the standing plan under "defaults".
  std::optional<RacePlan> plan = answer.isObject() ? RacePlan::fromJson(answer.toObject().value(QStringLiteral("defaults")))
                                                   : std::nullopt;
  if (!plan) co_return std::nullopt;
  RacePlan start = plan->copyWith({.phases = QList<PlanPhase>{}, .keyMoments = QList<KeyMoment>{}});
  if (start.isEmpty()) co_return std::nullopt;
  co_return start;
}

StagePlanSection::DefaultsLoader& defaultsLoader() {
  static StagePlanSection::DefaultsLoader loader;
  return loader;
}

// "42501" (no right) and "P0002" (nothing found): nothing for this user to see.
bool nothingToSee(const std::exception& e) {
  const auto* rest = dynamic_cast<const backend::RestError*>(&e);
  return rest && (rest->code() == u"42501" || rest->code() == u"P0002");
}

bool editable(const StagePlanView& view) { return view.canEdit && !view.closed && view.races; }

}  // namespace

void StagePlanSection::installDefaultsLoader(DefaultsLoader loader) { defaultsLoader() = std::move(loader); }
void StagePlanSection::setDefaultsLoaderForTesting(DefaultsLoader loader) { defaultsLoader() = std::move(loader); }

StagePlanSection::StagePlanSection(Inputs inputs, QWidget* parent) : QWidget(parent), in_(std::move(inputs)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  setObjectName(QStringLiteral("plan-") + in_.stageId + QLatin1Char('-') + in_.teamId.value_or(QString()));
  load();
}

void StagePlanSection::setInputs(Inputs inputs) {
  const bool newKey = inputs.stageId != in_.stageId || inputs.teamId != in_.teamId;
  in_ = std::move(inputs);
  setObjectName(QStringLiteral("plan-") + in_.stageId + QLatin1Char('-') + in_.teamId.value_or(QString()));
  if (!newKey) {
    render();
    return;
  }
  // Another stage or team: nothing of the old plan may stay on screen (or be saved into).
  view_.reset();
  defaults_.reset();
  load();
}

void StagePlanSection::load() {
  const LoadTicket ticket = loads_.take();
  if (!in_.teamId) {
    view_.reset();
    loading_ = false;
    render();
    return;
  }
  loading_ = true;
  failed_ = false;
  render();
  startDetached(runLoad(QPointer<StagePlanSection>(this), ticket, in_.stageId, *in_.teamId));
}

QCoro::Task<> StagePlanSection::runLoad(QPointer<StagePlanSection> self, LoadTicket ticket, QString stageId,
                                        QString teamId) {
  std::optional<StagePlanView> answer;
  try {
    answer = co_await RacePlanApi::instance().plan(stageId, teamId);
  } catch (const std::exception& e) {
    if (!self || !ticket.isNewest()) co_return;  // a later load decides
    self->loading_ = false;
    // A failed reload shows the error row in place of the editor or card.
    self->failed_ = !nothingToSee(e);
    self->view_.reset();
    if (self->failed_) log(kArea, QStringLiteral("plan load failed: ") + QString::fromUtf8(e.what()));
    self->render();
    co_return;
  }
  if (!self || !ticket.isNewest()) co_return;
  std::optional<RacePlan> defaults;
  if (answer && editable(*answer) && !answer->draft && answer->status == PlanStatus::none) {
    try {
      const DefaultsLoader& loader = defaultsLoader();
      // The task is held in a named variable: awaiting the temporary of a
      // conditional expression crashed once the loader really suspended.
      QCoro::Task<std::optional<RacePlan>> asked = loader ? loader(teamId) : loadDefaultTactics(teamId);
      defaults = co_await std::move(asked);
    } catch (const std::exception&) {
      defaults.reset();  // the editor then starts from an empty plan
    }
    if (!self || !ticket.isNewest()) co_return;
  }
  self->view_ = answer;
  self->defaults_ = defaults;
  self->loading_ = false;
  self->failed_ = false;
  self->render();
}

void StagePlanSection::changed(const StagePlanView& view) {
  // Only an answer for the plan shown now is taken.
  if (view.stageId != in_.stageId || view.teamId != in_.teamId.value_or(QString())) return;
  view_ = view;
  if (editor_) editor_->setView(view);
}

void StagePlanSection::render() {
  using namespace ui;
  if (shown_) {
    layout()->removeWidget(shown_);
    shown_->hide();
    shown_->deleteLater();
    shown_ = nullptr;
    editor_ = nullptr;
  }
  if (!in_.teamId) {
    setVisible(false);
    return;
  }
  setVisible(true);
  QPointer<StagePlanSection> self(this);
  QWidget* content = nullptr;
  if (loading_) {
    auto* strip = Row{Stretch{}, new QorSpinner(28), Stretch{}}.widget();
    strip->setObjectName(QStringLiteral("plan-loading"));
    strip->setFixedHeight(64);
    content = strip;
  } else if (!view_) {
    if (!failed_) return;
    auto* text = new QLabel(QStringLiteral("The race plan could not be loaded."));
    text->setObjectName(QStringLiteral("plan-load-error"));
    QorType::bodyStyle(QorColors::textMuted()).applyTo(text);
    auto* retry = new QPushButton(QStringLiteral("Retry"));
    retry->setObjectName(QStringLiteral("plan-retry"));
    qorSetButtonKind(retry, QorButtonKind::text);
    retry->setMinimumSize(44, 44);
    connect(retry, &QPushButton::clicked, this, [this] { load(); });
    content = Row{gap(QorSpace::s8), grow(text), retry}.widget();
  } else if (editable(*view_)) {
    PlanEditor::Inputs inputs;
    inputs.view = *view_;
    inputs.stageLabel = in_.stageLabel;
    inputs.profile = in_.profile;
    inputs.facts = in_.facts;
    inputs.laps = in_.laps;
    inputs.api = &RacePlanApi::instance();
    inputs.onChanged = [self](const StagePlanView& v) {
      if (self) self->changed(v);
    };
    inputs.onReload = [self] {
      if (self) self->load();
    };
    inputs.defaults = defaults_;
    editor_ = new PlanEditor(inputs);
    content = editor_;
  } else {
    content = new PlanReadView(*view_, in_.stageLabel, in_.profile, in_.facts, in_.myRole);
  }
  shown_ = Column{padding(0, 0, 0, QorSpace::s16), content}.widget();
  layout()->addWidget(shown_);
  shown_->show();  // at once, not on the layout's queued show: a click may come before it
}

}  // namespace qor
