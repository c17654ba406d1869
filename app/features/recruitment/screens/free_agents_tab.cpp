/*
 * Reads the free agents together with the team's watchlist and lists them as cards under a banner
 * that opens the scouting screen. The function returned by fetch stores both results at once, and
 * showContent builds the cards from them. A card reports its watch changes back into the stored
 * set, so a rebuild does not need a new read. A failed watchlist read only costs the marks, while
 * a failed rider read fails the whole load.
 */
#include "app/features/recruitment/screens/free_agents_tab.h"

#include "app/core/league/league_data_service.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/team/team_context_queries.h"
#include "app/core/team/team_context_service.h"
#include "app/core/team/watchlist_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/economy/economy_api.h"
#include "app/features/recruitment/views/scout_card.h"
#include "lib/backend/backend_client.h"
#include "lib/backend/rest_table.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QJsonArray>
#include <QPainter>

namespace qor {

namespace {

constexpr char16_t kInsightsIcon = 0xF092;
constexpr char16_t kChevron = 0xE5CC;

struct Loaded {
  QList<ScoutTarget> targets;
  QSet<QString> watched;
};

QCoro::Task<QList<ScoutTarget>> freeAgents() {
  // Riders without a score sort last and the limit comes after the sort. With 60 scored riders the
  // top 50 are returned and no unscored one; with 40, up to 10 unscored riders follow them.
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("riders"))
                          .select(QStringLiteral("id,display_name,avatar_url,zrs,specialty,location"))
                          .eq(QStringLiteral("is_free_agent"), true)
                          .neq(QStringLiteral("id"), QStringLiteral("00000000-0000-0000-0000-000000000000"))
                          .order(QStringLiteral("zrs"), backend::Order::Desc, backend::Nulls::Last)
                          .limit(50)
                          .execute();
  QList<ScoutTarget> out;
  QStringList ids;
  for (const QJsonValue& row : result.rows()) {
    out.push_back(ScoutTarget::fromRow(row.toObject()));
    ids << out.back().id;
  }
  // The ids are gathered first so that one call serves the whole list; a rider missing from the
  // answer keeps an empty last-seen time.
  const QHash<QString, RiderLastSeen> seen = co_await LeagueDataService::instance().lastSeenFor(ids);
  for (ScoutTarget& t : out)
    if (seen.contains(t.id)) t.lastSeen = seen.value(t.id);
  co_return out;
}

QCoro::Task<Loaded> loadFreeAgents() {
  // The watchlist read never fails: a failed one leaves every rider unwatched.
  Loaded out;
  out.watched = co_await FreeAgentsTab::watchedIds();
  out.targets = co_await freeAgents();
  co_return out;
}

// The banner to the scouting screen.
class RecommendationsBanner : public TapTarget {
 public:
  RecommendationsBanner() : TapTarget(content(), [this] { open(); }, QStringLiteral("Smart recommendations")) {
    setObjectName(QStringLiteral("recruitment-recommendations"));
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QorColors::border(), 1.0));
    p.setBrush(QorColors::surface());
    // A 1 px pen is centred on its path. Moving the path in by half a pixel puts the left border
    // between 0 and 1 instead of -0.5 and 0.5, so it is neither cut off nor blurred.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), QorRadius::lg, QorRadius::lg);
    // The base class paints last; before the fill, whatever it draws would be covered.
    TapTarget::paintEvent(event);
  }

 private:
  // Static because its result is an argument of the base class constructor, which runs before this
  // object's own part exists.
  static QWidget* content() {
    using namespace ui;
    return Row{padding(QorSpace::s16), gap(QorSpace::s12), new QorIconGlyph(kInsightsIcon, QorSize::iconLg, QorColors::accent()),
               grow(Column{gap(QorSpace::s4),
                           economyLine(QStringLiteral("Smart recommendations"), QorType::font(15, 800),
                                       &QorColors::textPrimary),
                           economyLine(QStringLiteral("See your squad's gaps and feasibility-ranked targets"),
                                       QorType::font(12, 500), &QorColors::textMuted)}),
               new QorIconGlyph(kChevron, QorSize::iconLg, QorColors::textMuted())}
        .widget();
  }
  void open() {
    // Without a router above the banner a tap does nothing. The push is a task that this plain
    // function cannot await, so it runs detached.
    if (routing::Router* router = routing::Router::of(this)) startDetached(router->push(QStringLiteral("/scouting")));
  }
};

}  // namespace

FreeAgentsTab::FreeAgentsTab(QWidget* parent) : QorScreen(parent) {
  setObjectName(QStringLiteral("recruitment-free-agents"));
}

// Gives the rider ids on the team's watchlist, or an empty set without a team. The try block spans
// the awaits, so an exception from the context load or from the list read ends here as a log line,
// and the free agents can still be shown.
QCoro::Task<QSet<QString>> FreeAgentsTab::watchedIds() {
  try {
    const std::optional<TeamContext> context = co_await TeamContextService::instance().load();
    const std::optional<QString> team = squadPlanTeamId(context);
    if (!team) co_return QSet<QString>();
    QSet<QString> ids;
    for (const WatchEntry& entry : co_await watchlistServiceProvider().listFor(*team)) ids.insert(entry.riderId);
    co_return ids;
  } catch (const std::exception& e) {
    qor::log(QStringLiteral("Recruitment"), QStringLiteral("watchlist read failed: ") + qor::errorText(e));
    co_return QSet<QString>();
  }
}

QCoro::Task<QorScreen::Keep> FreeAgentsTab::fetch(LoadOptions) {
  // Both reads finish before anything in the tab changes, so the cards on show never mix new
  // riders with an old watchlist.
  auto loaded = std::make_shared<Loaded>(co_await loadFreeAgents());
  co_return [self = this, loaded] {
    self->targets_ = std::move(loaded->targets);
    self->watched_ = std::move(loaded->watched);
  };
}

void FreeAgentsTab::showContent() {
  using namespace ui;
  // The banner comes first whether or not there are riders, so the way to the scouting screen
  // stays open on an empty list.
  std::vector<Item> items{new RecommendationsBanner};
  if (targets_.isEmpty()) {
    items.push_back(Space{QorSpace::s24});
    auto* none = economyParagraph(QStringLiteral("No free agents available"), QorType::font(14, 600),
                                  &QorColors::textMuted, QStringLiteral("recruitment-no-free-agents"));
    none->setAlignment(Qt::AlignHCenter);
    items.push_back(none);
  }
  QPointer<FreeAgentsTab> self(this);
  for (const ScoutTarget& target : std::as_const(targets_)) {
    const QString id = target.id;
    // The callback keeps watched_ in step with the card, as a rebuild takes each card's starting
    // mark from that set. The id is copied because the list may be replaced before a tap, and the
    // guarded pointer covers a tab that is already gone.
    items.push_back(new ScoutCard(target, watched_.contains(id), [self, id](bool watched) {
      if (!self) return;
      if (watched)
        self->watched_.insert(id);
      else
        self->watched_.remove(id);
    }));
  }
  // Takes up the spare height, so a short list stays at the top.
  items.push_back(Stretch{});
  setScrolledContent(
      new QorPage(Column{padding(0, QorSpace::s16), gap(QorSpace::s8), std::move(items)}.widget(), 1200));
}

}  // namespace qor
