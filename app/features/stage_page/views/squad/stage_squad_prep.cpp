/*
 * Builds a card that shows squad advice for one stage, and stays hidden unless there is a team the
 * user may plan for and something to show. The constructor starts a detached coroutine that looks
 * up the user's owned team, then the team context, and picks one team from them. The result goes
 * into resolved_, loading_ is cleared, render() decides between hiding and adding the card, and
 * resolveEnded is emitted last.
 */
#include "app/features/stage_page/views/squad/stage_squad_prep.h"

#include "app/core/lineups/squad_advice.h"
#include "app/core/team/team_context_queries.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/economy/economy_service.h"
#include "app/core/economy/current_user_id.h"
#include "app/features/economy/economy_api.h"
#include "app/features/stage_page/views/stage_section_card.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kSparkle = 0xe65f;  // auto_awesome

}  // namespace

// The permission check runs once, on the first candidate found. With given "a" and owned "b", a
// refusal for "a" yields nullopt; "b" is not tried.
std::optional<QString> resolveSquadTeam(const std::optional<QString>& given, const std::optional<QString>& owned,
                                        const std::optional<TeamContext>& context) {
  std::optional<QString> candidate = given;
  if (!candidate) candidate = owned;
  if (!candidate && context) candidate = context->ownTeamId();
  if (!teamCan(context, candidate, QStringLiteral("squad.plan"), {.ownedTeamId = owned})) return std::nullopt;
  return candidate;
}

StageSquadPrep::StageSquadPrep(Stage stage, std::optional<QString> teamId, QWidget* parent)
    : QWidget(parent), stage_(std::move(stage)), teamId_(std::move(teamId)) {
  setObjectName(QStringLiteral("stage-squad-prep"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  hide();
  startDetached(resolveTeam(QPointer<StageSquadPrep>(this)));
}

QCoro::Task<> StageSquadPrep::resolveTeam(QPointer<StageSquadPrep> self) {
  const std::optional<QString> userId = currentUserIdProvider();
  if (!userId) {
    self->loading_ = false;
    self->render();
    Q_EMIT self->resolveEnded();
    co_return;
  }
  std::optional<QString> owned;
  try {
    auto ownedRead = economyServiceProvider().ownedTeamId(*userId);
    owned = co_await std::move(ownedRead);
  } catch (const std::exception& e) {
    // An unreadable owned team counts as none: at worst the card stays hidden.
    log(u"StageSquadPrep", QStringLiteral("owned team failed: ") + errorText(e));
    owned.reset();
  }
  // The widget may be destroyed while the coroutine is suspended, so the pointer is tested after
  // each await before any member is touched.
  if (!self) co_return;
  auto contextRead = myTeamContext();
  const std::optional<TeamContext> context = co_await std::move(contextRead);
  if (!self) co_return;
  self->resolved_ = resolveSquadTeam(self->teamId_, owned, context);
  self->loading_ = false;
  self->render();
  Q_EMIT self->resolveEnded();
}

void StageSquadPrep::render() {
  const WeakestPositionPanelView& panelView = weakestPositionPanel();
  const LineupRecommendationSheet& sheet = lineupRecommendationSheet();
  // Both hooks are tested for being set, and one is enough to go on. With neither, the card would
  // have no content.
  if (loading_ || !resolved_ || (!panelView && !sheet)) {
    hide();
    return;
  }
  using namespace ui;
  std::vector<Item> items;
  if (panelView) {
    // The hook may return null for this team and stage; the panel is then left out and the button
    // can still fill the card.
    if (QWidget* panel = panelView(*resolved_, stage_.id)) items.push_back(panel);
  }
  if (sheet) {
    auto* ask = economyButton(QStringLiteral("Ask AI for a line-up suggestion"), QStringLiteral("stage-ai-lineup-btn"),
                              QorButtonKind::outlined, QorButtonTone::accent, kSparkle);
    ask->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QPointer<StageSquadPrep> self(this);
    // The hook is fetched again on each click, so the one set at that moment is opened, or nothing
    // happens if it has been cleared.
    QObject::connect(ask, &QPushButton::clicked, this, [self] {
      if (!self || !self->resolved_) return;
      const LineupRecommendationSheet& open = lineupRecommendationSheet();
      if (open) open(self, self->stage_.id, self->stage_.name, *self->resolved_);
    });
    items.push_back(ask);
  }
  if (items.empty()) {
    hide();
    return;
  }
  // Earlier cards are not removed here, so this must run once per widget; each path through
  // resolveTeam calls render() a single time.
  auto* card = new StageSectionCard(QStringLiteral("SQUAD FIT"), Column{gap(QorSpace::s12), items}.widget());
  layout()->addWidget(card);
  show();
}

}  // namespace qor
