/*
 * Builds the read-only card of a stage's plan in one pass and paints the card behind it. shownPlan
 * picks the plan whose content is shown, while showsDraft decides whether the chip and subtitle
 * call it a draft; both need a readable draft, so the card is never labelled a draft while showing
 * the published plan. A missing or empty plan leaves just the title and the subtitle.
 */
#include "app/features/race_plan/views/plan_read_view.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_styles.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/features/race_plan/views/plan_profile_strip.h"
#include "app/features/race_plan/views/plan_read_parts.h"
#include "app/features/race_plan/views/plan_tiles.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>

namespace qor {

namespace {

std::optional<RacePlan> shownPlan(const StagePlanView& view) {
  // A readable draft wins even when it is also published. If view.dirty is false the card then
  // says "Published" over the draft's content, which relies on the two being equal.
  if (view.canReadDraft && view.draft) return view.draft;
  return view.published;
}

}  // namespace

bool PlanReadView::showsDraft(const StagePlanView& view) {
  // A published plan counts as a draft here only while it has changes the riders don't have yet.
  return view.canReadDraft && view.draft && (view.status != PlanStatus::published || view.dirty);
}

QString PlanReadView::subtitle(const StagePlanView& view) {
  const std::optional<RacePlan> plan = shownPlan(view);
  // An empty plan is treated like none, so a draft that was created but not filled in still reads
  // as "No plan yet".
  if (!plan || plan->isEmpty()) {
    if (view.writers.isEmpty()) return QStringLiteral("No plan yet for this stage.");
    return QStringLiteral("No plan yet — ") + planWriterNames(view.writers) + QStringLiteral(" can write one.");
  }
  if (!showsDraft(view)) {
    // Time and name are each optional: with both the line reads "Published Sat 5 Jul, 18:30 by
    // A.", with neither just "Published."
    QString text = QStringLiteral("Published");
    if (view.publishedAt) text += QLatin1Char(' ') + planTimeLabel(*view.publishedAt);
    if (view.publishedBy) text += QStringLiteral(" by ") + *view.publishedBy;
    return text + QLatin1Char('.');
  }
  if (view.status == PlanStatus::published)
    return QStringLiteral("The staff's draft — the riders read the version published ") +
           (view.publishedAt ? planTimeLabel(*view.publishedAt) : QString()) + QLatin1Char('.');
  return QStringLiteral("A draft — the riders don't see it until it is published.");
}

PlanReadView::PlanReadView(const StagePlanView& view, const QString& stageLabel,
                           const std::optional<StageProfile>& profile, const std::optional<RouteFacts>& facts,
                           std::optional<RaceRole> myRole, QWidget* parent)
    : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("plan-read-view"));
  const std::optional<RacePlan> plan = shownPlan(view);
  const bool hasPlan = plan && !plan->isEmpty();
  // These pointers lead into the caller's optionals and are null when there is no value, so they
  // are valid only as long as the arguments are.
  const RouteFacts* route = facts ? &*facts : nullptr;
  const StageProfile* stageProfile = profile ? &*profile : nullptr;

  std::vector<Item> body;
  if (hasPlan) {
    // Without a role the iterator is end(), so the test below fails before *myRole is read.
    const auto mine = myRole ? plan->roleInstructions.find(*myRole) : plan->roleInstructions.end();
    if (mine != plan->roleInstructions.end() && !mine->second.trimmed().isEmpty())
      body.push_back(new RoleInstructionsView(RoleInstructions{{*myRole, mine->second}}, myRole));
    if (profile) body.push_back(new PlanProfileStrip(*profile, *plan, route, 160));
    body.push_back(new PlanSectionLabel(QStringLiteral("TEAM DIALS")));
    // Added without a check, since the summary has its own text for a plan with no dials.
    body.push_back(new PlanDialSummary(plan->dials));
    if (!plan->phases.isEmpty()) {
      body.push_back(new PlanSectionLabel(QStringLiteral("PHASES")));
      for (qsizetype i = 0; i < plan->phases.size(); ++i)
        body.push_back(new PhaseTile(int(i), plan->phases[i], route));
    }
    if (!plan->keyMoments.isEmpty()) {
      body.push_back(new PlanSectionLabel(QStringLiteral("KEY MOMENTS")));
      for (qsizetype i = 0; i < plan->keyMoments.size(); ++i)
        body.push_back(new KeyMomentTile(int(i), plan->keyMoments[i], stageProfile, route));
    }
    body.push_back(new PlanSectionLabel(QStringLiteral("WHAT EACH ROLE DOES")));
    // The full list repeats the own role that already stands at the top of the card, and shows its
    // own empty text when nobody has an instruction.
    body.push_back(new RoleInstructionsView(plan->roleInstructions, myRole));
  }
  // Labels passed to when() are built even if their condition is false, which is why closed is
  // read through value_or and not dereferenced.
  Column{padding(QorStyles::card().padding.left()),
         gap(QorSpace::s8),
         qorPlainLabel((QStringLiteral("Team plan · ") + stageLabel).toUpper(),
                       QorType::captionStyle(QorColors::textMuted(), 800), QStringLiteral("plan-read-title")),
         when(hasPlan, align(new PlanStatusChip(showsDraft(view) ? PlanStatus::draft : PlanStatus::published, false),
                             Qt::AlignLeft)),
         qorPlainLabel(subtitle(view), QorType::bodyStyle(QorColors::textSecondary()),
                       QStringLiteral("plan-read-subtitle")),
         when(hasPlan && view.closed.has_value(),
              qorPlainLabel(QStringLiteral("The plan is fixed: ") + view.closed.value_or(QString()) + QLatin1Char('.'),
                            QorType::captionStyle(QorColors::textMuted()), QStringLiteral("plan-read-closed"))),
         std::move(body)}
      .into(this);
}

void PlanReadView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QorStyles::card().paint(p, QRectF(rect()));
}

}  // namespace qor
