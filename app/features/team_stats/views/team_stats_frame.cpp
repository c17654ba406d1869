/*
 * Carries one page from first load to content. load() marks the page as loading and starts
 * fetch(), which gathers the team, squads and choice without touching the widget; runLoad() then
 * applies the newest result in one go. rebuild() picks the view from the state members, so these
 * must be set before it runs. The list and its body outlive rebuilds while team and squad stay the
 * same, whereas the header is made anew each time. Replaced widgets are hidden at once and deleted
 * later, because a signal from inside them may still be running.
 */
#include "app/features/team_stats/views/team_stats_frame.h"

#include "lib/routing/route_push.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "app/core/widgets/load_error_view.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_app_bar.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/refresh_button.h"
#include "app/features/team_stats/services/team_stats_api.h"
#include "app/features/team_stats/state/team_stats_state.h"
#include "app/features/team_stats/views/squad_switcher.h"
#include "app/features/team_stats/views/team_stats_refreshable.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/routing/route_location.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/layout/see_through_scroll.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kBack = 0xe5c4;

// A failed refresh fails the button's task, so it shows no tick.
QCoro::Task<> refreshFrame(QPointer<TeamStatsFrame> frame) {
  // The frame is held weakly and tested again after the wait, as it may be deleted meanwhile.
  // load() does not throw when loading fails; the failure is left in error(), hence the rethrow.
  if (!frame) co_return;
  co_await frame->load();
  if (frame && frame->error()) std::rethrow_exception(frame->error());
}

// Asks the outermost loaders of a kept body to read again: a loader inside
// another one is made anew by its outer loader's answer.
void refreshParts(QWidget* widget) {
  // TeamStatsRefreshable is a plain class and no QObject, so the cast across from QWidget has to
  // be a dynamic_cast. Returning here keeps the walk from going into a loader's own children.
  if (auto* part = dynamic_cast<TeamStatsRefreshable*>(widget)) {
    part->refreshData();
    return;
  }
  for (QObject* child : widget->children())
    if (auto* w = qobject_cast<QWidget*>(child)) refreshParts(w);
}

// Choices are compared by id, so a squad whose other data changed in a reload still counts as the
// same choice.
std::optional<QString> idOf(const std::optional<Squad>& squad) {
  return squad ? std::optional<QString>(squad->id) : std::nullopt;
}

}  // namespace

QString TeamStatsScope::query() const {
  if (!squad) return {};
  return QStringLiteral("?") + routing::RouteLocation::encodeQuery({{QStringLiteral("squad"), squad->id}});
}

// The result of one fetch(), handed over as a single value so that a failed or overtaken load
// leaves no half-applied state. Without a team the other two members keep their defaults.
struct TeamStatsFrame::Loaded {
  std::optional<QString> teamId;  // none: the user has no team
  TeamSquads squads;
  std::optional<Squad> chosen;
};

TeamStatsFrame::TeamStatsFrame(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), api_(&TeamStatsApi::instance()) {
  using namespace ui;
  setObjectName(QStringLiteral("team-stats-frame"));
  QPushButton* back = qorButton(QString(), QStringLiteral("team-stats-back"), QorButtonKind::text,
                                QorButtonTone::accent, kBack, 22);
  setPlainToolTip(back, QStringLiteral("Back"));
  back->setAccessibleName(QStringLiteral("Back"));
  back->hide();  // shown once the page knows it can go back
  connect(back, &QPushButton::clicked, this, [this] { leave(); });
  back_ = back;
  auto* title = qorParagraph(options_.title, QorType::titleStyle().font, &QorColors::textPrimary,
                             QStringLiteral("team-stats-title"));
  title->setWordWrap(false);
  title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Lists are not pulled down on the desktop: the header's Refresh.
  QPointer<TeamStatsFrame> self(this);
  // The lambda only forwards to refreshFrame(), whose by-value parameter lives as long as the
  // coroutine. If the lambda were a coroutine itself, its capture would be gone once the lambda
  // object is.
  QorRefreshButton* refresh = addRefreshAction(
      this, QorRefreshButton::AsyncRefresh([self]() -> QCoro::Task<> { return refreshFrame(self); }),
      QStringLiteral("team-stats-refresh"));
  auto* bar = new QorAppBar(Row{gap(QorSpace::s8), back, grow(title), refresh}.widget());

  auto* stack = new QWidget;
  stack_ = new QVBoxLayout(stack);
  stack_->setContentsMargins(0, 0, 0, 0);
  stack_->setSpacing(0);
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  root->addWidget(bar);
  root->addWidget(new QorPage(stack, QorPage::kDefaultMaxWidth), 1);

  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { rebuild(); });
  // The window class only decides between the stacked and the side-by-side header, so the body is
  // left alone.
  followWindowClass(this, [this] { rebuildHeader(); });
  // Needs stack_, which setShown() adds views to. loading_ starts out true, so this shows the
  // skeleton.
  rebuild();
  reload();
}

TeamStatsFrame::~TeamStatsFrame() = default;

// Team and squads are set together in runLoad() and a failed load does not clear them, so a scope
// once known survives a failure.
std::optional<TeamStatsScope> TeamStatsFrame::scope() const {
  if (!teamId_ || !squads_) return std::nullopt;
  return TeamStatsScope{*teamId_, *squads_, chosen_, api_};
}

void TeamStatsFrame::reload() {
  startDetached(load());
}

// Not a coroutine itself: the state changes and the rebuild happen during the call, before any
// waiting, and only the returned task waits.
QCoro::Task<> TeamStatsFrame::load() {
  loading_ = true;
  // Cleared first, so that a failure refreshFrame() finds after its wait comes from this load or a
  // newer one.
  error_ = nullptr;
  rebuild();
  LoadTicket ticket = tickets_.take();
  return runLoad(QPointer<TeamStatsFrame>(this), ticket, fetch(api_, options_.squadId, idOf(chosen_)));
}

// Static and fed with copies, so it never reaches into a frame that may be deleted during one of
// its waits. An exception from it ends up in runLoad().
QCoro::Task<TeamStatsFrame::Loaded> TeamStatsFrame::fetch(TeamStatsApi* api, std::optional<QString> asked,
                                                          std::optional<QString> current) {
  Loaded loaded;
  loaded.teamId = co_await teamStatsTeamId();
  if (!loaded.teamId) co_return loaded;
  loaded.squads = co_await api->squads(*loaded.teamId);
  TeamStatsMemory& memory = TeamStatsMemory::instance();
  memory.learn(loaded.squads);
  const std::optional<QString> remembered = memory.squadFor(*loaded.teamId);
  // The route's squad first (a refresh comes back to it), else the one
  // chosen on this page; then the remembered, the user's own and the first.
  // An id of another team's squad matches nothing here.
  const TeamSquads& squads = loaded.squads;
  // When the route asks for a squad, current is not tried at all: with asked "b" missing from the
  // list and current "c", the search goes on with the remembered id.
  loaded.chosen = squads.byId(asked ? asked : current);
  if (!loaded.chosen) loaded.chosen = squads.byId(remembered);
  if (!loaded.chosen) loaded.chosen = squads.byId(squads.mySquadId);
  // With no squads the choice stays empty, which rebuild() shows as the whole team, or as
  // NoSquadsView when the page needs a squad.
  if (!loaded.chosen && !squads.squads.isEmpty()) loaded.chosen = squads.squads.first();
  co_return loaded;
}

QCoro::Task<> TeamStatsFrame::runLoad(QPointer<TeamStatsFrame> self, LoadTicket ticket, QCoro::Task<Loaded> work) {
  // settle() turns an exception into a value, so success and failure both go through the steps
  // below.
  Settled<Loaded> settled = co_await settle(std::move(work));
  // An overtaken load leaves loading_ alone, since the newest one is still to clear it.
  if (!self || !ticket.isNewest()) co_return;
  self->loading_ = false;
  if (settled.failure) {
    log(u"TeamStats", QStringLiteral("team stats load failed: ") + errorText(settled.failure));
    // The last good list stays, and the failure is not shown over it.
    self->error_ = settled.failure;
  } else if (!settled.value->teamId) {
    self->noTeam_ = true;
  } else {
    Loaded& loaded = *settled.value;
    self->noTeam_ = false;
    self->teamId_ = loaded.teamId;
    self->squads_ = std::move(loaded.squads);
    self->chosen_ = std::move(loaded.chosen);
  }
  // Remembered to tell whether rebuild() kept the body. It is null on a first load, where the new
  // body has just begun its own reading.
  const QPointer<QWidget> before = self->body_;
  self->rebuild();
  // rebuild() calls the page's subtitle and builder functions, so the frame is tested again before
  // it is used.
  if (!self) co_return;
  // Another squad made a new body, which loads by itself; a kept one reads
  // its data again, or a Refresh would only refresh the squads.
  if (!settled.failure && before && before == self->body_) refreshParts(before);
  if (!settled.failure) Q_EMIT self->scopeChanged();
  Q_EMIT self->loadEnded();
}

// No load is needed, as the squads are already here: the changed id alone makes rebuild() put up a
// new body.
void TeamStatsFrame::select(const std::optional<Squad>& squad) {
  if (idOf(squad) == idOf(chosen_)) return;
  chosen_ = squad;
  rebuild();
  if (teamId_) TeamStatsMemory::instance().rememberSquad(*teamId_, idOf(squad));
  Q_EMIT scopeChanged();
}

void TeamStatsFrame::setShown(QWidget* view) {
  if (shown_) {
    // Hidden now, deleted later: its own button may be what asked.
    shown_->hide();
    shown_->deleteLater();
  }
  // These point into the view that is going away. Clearing the key as well makes the next list
  // build a body even for the same squad.
  list_ = nullptr;
  headerSlot_ = nullptr;
  header_ = nullptr;
  body_ = nullptr;
  bodyKey_.clear();
  shown_ = view;
  if (view) stack_->addWidget(view);
}

void TeamStatsFrame::rebuild() {
  using namespace ui;
  // The first matching case wins. Loading and error count only without a scope: when a refresh
  // fails after a good load, error_ is set but current has a value, so the list stays.
  const std::optional<TeamStatsScope> current = scope();
  if (loading_ && !current) {
    QorSkeletonListSpec spec;
    spec.count = 4;
    QorSkeleton* skeleton = qorSkeletonList(spec);
    skeleton->setObjectName(QStringLiteral("team-stats-loading"));
    setShown(Column{padding(0, QorSpace::s16), skeleton, Stretch{}}.widget());
    return;
  }
  if (error_ && !current) {
    QPointer<TeamStatsFrame> self(this);
    auto* view = new LoadErrorView(error_, QStringLiteral("team stats"), [self] {
      if (self) self->reload();
    });
    setShown(Column{padding(QorSpace::s24), Stretch{}, view, Stretch{}}.widget());
    return;
  }
  // noTeam_ is tested on its own, because the scope may still hold the team of an earlier answer.
  if (noTeam_ || !current) {
    auto* text = qorParagraph(QStringLiteral("Join or create a team to see its stats."), QorType::bodyStyle().font,
                              &QorColors::textMuted, QStringLiteral("team-stats-no-team"));
    text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setShown(Column{padding(QorSpace::s24), Stretch{}, text, Stretch{}}.widget());
    return;
  }
  if (options_.needsSquad && !chosen_) {
    setShown(new NoSquadsView(*current));
    return;
  }
  // An existing list is reused, which keeps the scroll position and the body. Its column holds the
  // header slot, then the body, then a stretch.
  if (!list_) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, QorSpace::s16, 0, QorSpace::s24);
    column->setSpacing(QorSpace::s16);
    auto* slot = new QWidget(content);
    auto* slotLayout = new QVBoxLayout(slot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(slot);
    column->addStretch(1);
    QScrollArea* list = seeThroughScroll(content);
    list->setObjectName(options_.listKey);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Must come before the two assignments below, because setShown() resets both pointers.
    setShown(list);
    list_ = list;
    headerSlot_ = slot;
  }
  // Done before the key is compared, since a reload or theme change can alter the header while the
  // body stays.
  rebuildHeader();
  // Team "t1" with squad "s2" gives "t1/s2", and the whole team gives "t1/team".
  const QString key = *teamId_ + QStringLiteral("/") + (chosen_ ? chosen_->id : QStringLiteral("team"));
  if (key == bodyKey_) return;
  // Another team or squad: a new body, with loads of its own.
  if (body_) {
    body_->hide();
    body_->deleteLater();
  }
  bodyKey_ = key;
  // The cast relies on the column layout created with the list above.
  auto* column = static_cast<QVBoxLayout*>(list_->widget()->layout());
  QWidget* body = options_.builder ? options_.builder(list_->widget(), *current) : nullptr;
  // Goes in just before the stretch. With only slot and stretch the count is 2 and the index 1;
  // while a replaced body still awaits deletion the count is 3 and the index 2.
  if (body) column->insertWidget(column->count() - 1, body);
  body_ = body;
}

void TeamStatsFrame::rebuildHeader() {
  const std::optional<TeamStatsScope> current = scope();
  // A window class change can arrive while the skeleton or an error is on view, when there is no
  // slot to fill.
  if (!headerSlot_ || !current) return;
  if (header_) {
    header_->hide();
    // The old header's switcher may be what called select(), so it must live until that call has
    // returned.
    header_->deleteLater();
  }
  header_ = buildHeader(*current);
  headerSlot_->layout()->addWidget(header_);
}

QWidget* TeamStatsFrame::buildHeader(const TeamStatsScope& scope) {
  using namespace ui;
  const QString line = options_.subtitle ? options_.subtitle(scope) : QString();
  QorStateText* subtitle = line.isEmpty() ? nullptr
                                          : qorParagraph(line, QorType::bodyStyle().font, &QorColors::textSecondary,
                                                         QStringLiteral("team-stats-subtitle"));
  if (subtitle) subtitle->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  SquadSwitcher* switcher = nullptr;
  if (options_.showSwitcher && !scope.squads.squads.isEmpty()) {
    QPointer<TeamStatsFrame> self(this);
    std::function<void()> club;
    if (scope.squads.squads.size() >= 2)
      club = [self] {
        if (self) self->openClub();
      };
    // On a page that needs a squad, choosing none would lead to NoSquadsView, so that choice is
    // not offered.
    const bool wholeTeam = !options_.needsSquad && !scope.squads.notOnSquad.isEmpty();
    switcher = new SquadSwitcher(
        scope.squads.squads, scope.squad,
        [self](const std::optional<Squad>& squad) {
          if (self) self->select(squad);
        },
        std::move(club), wholeTeam);
    switcher->setMaximumWidth(360);
  }
  auto* header = new QWidget;
  header->setObjectName(QStringLiteral("team-stats-header"));
  // Compact windows stack the switcher above the subtitle. Otherwise it stands at the right, where
  // a stretch takes the room of a missing subtitle.
  if (isCompact(this))
    Column{gap(QorSpace::s8), when(switcher != nullptr, align(switcher, Qt::AlignLeft)),
           when(subtitle != nullptr, subtitle)}
        .into(header);
  else
    Row{gap(QorSpace::s16), when(subtitle != nullptr, grow(subtitle)),
        when(subtitle == nullptr, Stretch{}), when(switcher != nullptr, align(switcher, Qt::AlignTop))}
        .into(header);
  return header;
}

void TeamStatsFrame::openClub() {
  startDetached(pushRouteLogged(routing::Router::of(this), QStringLiteral("/club"), QStringLiteral("TeamStats")));
}

void TeamStatsFrame::leave() {
  routing::Router* router = routing::Router::of(this);
  // Asked again at the click, as the answer may differ from the one at the last show.
  if (router && router->canPop()) startDetached(router->pop());
}

void TeamStatsFrame::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  routing::Router* router = routing::Router::of(this);
  // Decided at each show, because whether the router can go back may change between shows.
  back_->setVisible(router && router->canPop());
}

}  // namespace qor
