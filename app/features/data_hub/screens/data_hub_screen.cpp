/*
 * Loads and draws the data hub page. fetchData gathers one DataHubData from the league cache and
 * the backend, and showContent builds the whole page anew from it, section by section; a section
 * without data gets an empty card instead of being left out. The stage results, history, energy
 * trace and team numbers are separate widgets that are given just ids. Refresh, Retry and league
 * cache changes all lead to a new load, while a new team context redraws from the data already
 * held. The helpers at the top share the card, divider and label styles between the sections.
 */
#include "app/features/data_hub/screens/data_hub_screen.h"
#include "app/features/stage_page/stage_page_api.h"

#include "app/core/economy/current_user_id.h"
#include "app/core/errors/error_texts.h"
#include "app/core/league/league_cache.h"
#include "app/core/roles/team_roles.h"
#include "app/core/standings/views/jersey_standing_value.h"
#include "app/core/team/team_context_service.h"
#include "app/core/team/team_tab_views.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/estimated_label.h"
#include "app/core/widgets/kept_scroll_area.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_app_bar.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_text_button.h"
#include "app/core/widgets/refresh_button.h"
#include "app/core/widgets/rider_blocks/team_history_loader.h"
#include "app/features/data_hub/services/data_hub_api.h"
#include "app/features/peloton/peloton_api.h"
#include "lib/routing/router.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

// The app bar's title outlives every rebuild: it reads the palette as it paints.
QWidget* appBarTitle(const QString& text, const QString& key) {
  // The colour is passed as a function, not called here; a colour value would stay as it was when
  // the title was made.
  QorStateText* title = qorParagraph(text, QorType::headingStyle().font, &QorColors::textPrimary);
  title->setObjectName(key);
  return title;
}

constexpr char16_t kHubIcon = 0xe335;  // device_hub

// A card of the hub: the surface colour, a 1-px border in the border colour, radius 12.
class HubCard : public QWidget {
 public:
  // An invalid fill, the default, means the surface colour is looked up at each paint. A fill that
  // is passed in stays fixed for the life of the card.
  explicit HubCard(int radius = 12, QColor fill = QColor()) : radius_(radius), fill_(fill) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QorColors::border(), 1));
    p.setBrush(fill_.isValid() ? fill_ : QorColors::surface());
    // A 1-px pen is centred on its path, so the half-pixel inset puts the border on whole pixels
    // inside the widget. At 100 by 40 the path runs from 0.5 to 99.5 and from 0.5 to 39.5, and the
    // stroke fills the outermost pixel.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
  }

 private:
  int radius_;
  QColor fill_;
};

// A thin line between rows, in the subtle border colour.
class Divider : public QWidget {
 public:
  Divider() { setFixedHeight(1); }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QorColors::borderSubtle()); }
};

// The colour is taken when this is called, so texts styled with it get a new palette's colours
// when they are built again.
QorTextStyle px(int size, int weight, QColor color) { return QorTextStyle{QorType::font(size, weight), color, std::nullopt}; }

QLabel* sectionLabel(const QString& text, const QString& key = {}) {
  QorTextStyle style = px(12, 800, QorColors::textMuted());
  style.font.setLetterSpacing(QFont::AbsoluteSpacing, 1.4);
  QLabel* label = qorPlainLabel(text, style, key);
  // The text's width does not count in the layout, so a long stage name in a heading cannot widen
  // the page. A caller that puts the label beside other widgets has to set the policy back, as the
  // form heading does.
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return label;
}

// The card carries the key and its text the key plus "-text": "hub-gc-empty" holds
// "hub-gc-empty-text".
QWidget* emptyCard(const QString& text, const QString& key) {
  auto* card = new HubCard();
  card->setObjectName(key);
  auto* l = new QVBoxLayout(card);
  l->setContentsMargins(16, 16, 16, 16);
  QLabel* line = qorFlowLabel(text, px(14, 400, QorColors::textMuted()), key + QStringLiteral("-text"));
  line->setAlignment(Qt::AlignHCenter);
  l->addWidget(line);
  return card;
}

// Needs at least one row, because the leader is read with first(); showContent checks for an empty
// list before calling.
QWidget* gcCard(const QList<JerseyStandingRow>& rows) {
  auto* card = new HubCard();
  card->setObjectName(QStringLiteral("hub-gc"));
  auto* l = new QVBoxLayout(card);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(0);
  // The leader is the first row in the answer's order, not the row with the lowest position. Every
  // row's value widget gets it, the leader's own included.
  const std::optional<JerseyStandingRow> leader = rows.first();
  for (int i = 0; i < rows.size(); ++i) {
    const JerseyStandingRow& r = rows[i];
    // Dividers go between rows only: three rows get two.
    if (i > 0) l->addWidget(new Divider());
    auto* row = new QWidget();
    // The name carries the standing's position, not the index in the list, so a list that starts
    // at position 5 begins with "hub-gc-row-5".
    row->setObjectName(QStringLiteral("hub-gc-row-%1").arg(r.position));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(14, 10, 14, 10);
    h->setSpacing(8);
    // Positions 1 to 3 are yellow. The lower bound keeps a position of 0 or less out of the
    // highlight.
    QLabel* pos = qorPlainLabel(QString::number(r.position),
                                px(14, 800, r.position >= 1 && r.position <= 3 ? QorColors::jerseyYellow()
                                                                               : QorColors::textMuted()),
                                QStringLiteral("hub-gc-position"));
    // The fixed width makes the names start at the same x for one-digit and two-digit positions.
    pos->setFixedWidth(26);
    h->addWidget(pos);
    QLabel* name = qorPlainLabel(r.displayName, px(14, 600, QorColors::textPrimary()), QStringLiteral("hub-gc-name"));
    // With its own width ignored and a stretch of 1, the name gives way first and the value at the
    // right keeps its room.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    h->addWidget(name, 1);
    h->addWidget(new JerseyStandingValue(r, leader, 14, 700, QorColors::textSecondary()));
    l->addWidget(row);
  }
  return card;
}

QWidget* conditionCard(const QJsonObject& condition) {
  auto* card = new HubCard();
  card->setObjectName(QStringLiteral("hub-form"));
  auto* wrap = new QHBoxLayout(card);
  wrap->setContentsMargins(14, 14, 14, 14);
  wrap->setSpacing(10);
  // Each pair is a caption and the column it reads. The column names have to match those selected
  // in data_hub_api::condition; one that is not in the row shows as a dash. They also form the
  // tiles' object names, such as "hub-form-match_load".
  static const std::pair<const char*, const char*> tiles[] = {
      {"Fitness", "fitness"}, {"Fatigue", "fatigue"}, {"Sharpness", "sharpness"},
      {"Morale", "morale"},   {"Match load", "match_load"}};
  auto* flow = new QWidget();
  auto* grid = new QGridLayout(flow);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(10);
  int i = 0;
  for (const auto& [label, column] : tiles) {
    auto* tile = new HubCard(10, QorColors::surfaceLight());
    tile->setObjectName(QStringLiteral("hub-form-") + QLatin1String(column));
    auto* t = new QVBoxLayout(tile);
    t->setContentsMargins(12, 8, 12, 8);
    t->setSpacing(2);
    QorTextStyle caps = px(12, 800, QorColors::textMuted());
    caps.font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    t->addWidget(qorPlainLabel(QString::fromLatin1(label).toUpper(), caps));
    t->addWidget(qorPlainLabel(conditionValueText(condition.value(QLatin1String(column))),
                               px(18, 800, QorColors::textPrimary()), QStringLiteral("hub-form-value")));
    grid->addWidget(tile, 0, i++);
  }
  // The five tiles fill columns 0 to 4. The empty column 5 takes the spare width, so the tiles are
  // not stretched; a sixth tile would need this index moved on.
  grid->setColumnStretch(5, 1);
  wrap->addWidget(flow);
  return card;
}

}  // namespace

// The base is given no notifiers to follow. The two that matter are connected below, each with its
// own condition.
DataHubScreen::DataHubScreen(QWidget* parent) : QorDataScreen(parent, QList<Notifier*>{}) {
  setObjectName(QStringLiteral("data-hub-screen"));
  auto* bar = new QWidget();
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(appBarTitle(QStringLiteral("Data Hub"), QStringLiteral("data-hub-title")), 1);
  QPointer<DataHubScreen> self(this);
  refresh_ = addRefreshAction(
      this,
      QorRefreshButton::AsyncRefresh([self]() -> QCoro::Task<> {
        // The callback has to return a task even when the screen is gone, so it returns one that
        // ends at once. The inner lambda captures nothing, which matters because a coroutine
        // lambda's captures die with the lambda object, not with the coroutine.
        if (!self) return []() -> QCoro::Task<> { co_return; }();
        return self->load({.force = true, .silent = false});
      }),
      QStringLiteral("data-hub-refresh"));
  row->addWidget(refresh_);
  // The bar goes in at index 0, above what the base has laid out. The cast is not checked: the
  // base must have set a QVBoxLayout before this runs.
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, new QorAppBar(bar));
  connect(this, &QorScreen::stateChanged, this, [this] { followLoading(); });
  // Changes made elsewhere reach the hub without a visible reload; never over a load that runs.
  connect(&LeagueCache::instance().changes(), &Notifier::changed, this, [this] {
    // A quiet reload does not force, so it can be served from the cache that has just changed. A
    // change that arrives while the page is hidden, idle or loading starts nothing here.
    if (pageVisible() && !isLoading() && state() != State::idle) reload({.force = false, .silent = true});
  });
  // The staff team is worked out at every build: a new team context rebuilds, nothing reloads.
  connect(&TeamContextService::instance().contextNotifier(), &Notifier::changed, this, [this] {
    // showContent reads data() without a check, so a rebuild is allowed only in the content state.
    if (state() == State::content) showContent();
  });
}

// Both conditions are needed: during a quiet reload isLoading() is true while the state is still
// content, and the button stays usable. It is disabled only while the loading state is on screen.
void DataHubScreen::followLoading() {
  if (refresh_) refresh_->setEnabled(!(isLoading() && state() == State::loading));
}

// The context and its team id are tested before use, and the capabilities are asked for that same
// team. No context, no team or no staff capability all give none, which leaves out the two staff
// sections.
std::optional<QString> DataHubScreen::staffTeamId() {
  const std::optional<TeamContext>& context = TeamContextService::instance().contextNotifier().value();
  if (!context || !context->teamId) return std::nullopt;
  if (!hasStaffCapability(context->viewCapabilitiesFor(context->teamId))) return std::nullopt;
  return context->teamId;
}

// Any read that throws fails the whole load, so the page never shows a partly filled result. Every
// value is gathered in the local data, and nothing uses the screen's members after the first
// await.
QCoro::Task<DataHubData> DataHubScreen::fetchData(LoadOptions options) {
  DataHubData data;
  // The id is read once, before any wait, so the condition row and the id in the result belong to
  // the same user even if the sign-in changes meanwhile.
  data.riderId = CurrentUserId::instance().value();
  // The standings and the condition are read side by side.
  QCoro::Task<StandingsLatest> standings = data_hub_api::standings(options.force);
  // The task sits in an optional because there is no read at all when signed out. A QCoro task
  // starts when it is created, so this read is already under way while the standings are awaited.
  std::optional<QCoro::Task<std::optional<QJsonObject>>> condition;
  if (data.riderId) condition.emplace(data_hub_api::condition(*data.riderId));
  const StandingsLatest latest = co_await std::move(standings);
  if (condition) data.condition = co_await std::move(*condition);
  data.season = latest.season;
  data.divisionId = latest.divisionId;
  if (latest.season) data.gcRows = latest.yellow;
  // The stage read has to come after the standings, since it needs their season id. Without a
  // season there are no rows and no stage, whatever else the answer held.
  if (latest.season) {
    if (const std::optional<QJsonObject> stage = co_await data_hub_api::latestScoredStage(latest.season->id)) {
      data.latestStageId = stage->value(QStringLiteral("id")).toString();
      data.latestStageName = dataHubStageName(*stage);
    }
  }
  co_return data;
}

QWidget* DataHubScreen::createLoadingView() {
  auto* view = new QWidget();
  view->setObjectName(QStringLiteral("data-hub-loading"));
  auto* l = new QVBoxLayout(view);
  // Fixed space above and a stretch below keep the spinner at the same distance from the top at
  // any window height.
  l->addSpacing(220);
  l->addWidget(new QorSpinner(32, QorColors::primary()), 0, Qt::AlignHCenter);
  l->addStretch();
  return view;
}

// Shared by the content and the failure view, so the top of the page looks the same in both.
// Without a season a general line takes the place of the season's title.
QWidget* DataHubScreen::header(const std::optional<LeagueSeason>& season) {
  auto* card = new HubCard();
  card->setObjectName(QStringLiteral("data-hub-header"));
  auto* h = new QHBoxLayout(card);
  h->setContentsMargins(20, 20, 20, 20);
  h->setSpacing(16);
  h->addWidget(new QorIconGlyph(kHubIcon, 36, QorColors::accent()));
  auto* text = new QVBoxLayout();
  text->setSpacing(2);
  text->addWidget(qorPlainLabel(QStringLiteral("Data Hub"), px(18, 800, QorColors::textPrimary())));
  QLabel* sub = qorFlowLabel(season ? leagueSeasonTitle(*season) : QStringLiteral("League statistics and analytics."),
                             px(14, 400, QorColors::textSecondary()), QStringLiteral("data-hub-subtitle"));
  text->addWidget(sub);
  h->addLayout(text, 1);
  return card;
}

// The offline flag and the retry callback from the base are not used: the button below starts its
// own forced, visible reload.
QWidget* DataHubScreen::failureView(const std::exception_ptr& error, bool, std::function<void()>) {
  auto* page = new QWidget();
  auto* l = new QVBoxLayout(page);
  l->setContentsMargins(0, 16, 0, 16);
  l->setSpacing(16);
  // An earlier load may have left data behind; its season then still heads the page above the
  // error.
  l->addWidget(header(data() ? data()->season : std::nullopt));
  auto* card = new HubCard();
  card->setObjectName(QStringLiteral("data-hub-error"));
  auto* c = new QVBoxLayout(card);
  c->setContentsMargins(16, 16, 16, 16);
  c->setSpacing(16);
  QLabel* text = qorFlowLabel(loadErrorText(error, QStringLiteral("Could not load data.")),
                              px(14, 400, QorColors::textMuted()), QStringLiteral("data-hub-error-text"));
  text->setAlignment(Qt::AlignHCenter);
  c->addWidget(text);
  QPushButton* retry = qorButton(QStringLiteral("Retry"), QStringLiteral("data-hub-retry"), QorButtonKind::outlined);
  retry->setMinimumSize(44, 44);
  QPointer<DataHubScreen> self(this);
  connect(retry, &QPushButton::clicked, this, [self] {
    if (self) self->reload({.force = true, .silent = false});
  });
  c->addWidget(retry, 0, Qt::AlignHCenter);
  l->addWidget(card);
  l->addStretch();
  return new QorPage(page, 1200);
}

// Runs after a load and again on a new team context, so it must build everything from data() and
// staffTeamId() and keep nothing from the last page. data() has to hold a result.
void DataHubScreen::showContent() {
  const DataHubData& d = *data();
  auto* page = new QWidget();
  auto* l = new QVBoxLayout(page);
  l->setContentsMargins(0, 16, 0, 16);
  l->setSpacing(8);
  l->addWidget(header(d.season));
  l->addSpacing(8);
  // The team id is taken once and used for both staff sections, so the numbers and the history
  // always belong to the same team.
  if (const std::optional<QString> team = staffTeamId()) {
    l->addWidget(sectionLabel(QStringLiteral("TEAM RESULTS")));
    QWidget* numbers = TeamTabViews::make(TeamTabView::numbers, *team, /*compact*/ true);
    // make can return null; a text card then stands in, so the heading above is not left without
    // content.
    if (numbers) {
      numbers->setObjectName(QStringLiteral("hub-numbers-") + *team);
      l->addWidget(numbers);
    } else {
      l->addWidget(emptyCard(QStringLiteral("The team's numbers show here once they are available."),
                             QStringLiteral("hub-numbers-missing")));
    }
    l->addSpacing(8);
    // The history block carries its own "SEASON HISTORY" heading.
    auto* history = new TeamHistoryLoader(*team);
    history->setObjectName(QStringLiteral("hub-history"));
    l->addWidget(history);
    l->addSpacing(8);
  }
  l->addWidget(sectionLabel(QStringLiteral("GENERAL CLASSIFICATION")));
  // An empty list covers both no season and a season without standings. The paused text needs a
  // season that is on hold; otherwise the general text shows.
  if (!d.gcRows.isEmpty())
    l->addWidget(gcCard(d.gcRows));
  else
    l->addWidget(emptyCard(d.season && d.season->onHold
                               ? QStringLiteral("No GC standings yet — the season is paused while Qorvane Dizuro is in "
                                                "development.")
                               : QStringLiteral("No GC standings yet this season."),
                           QStringLiteral("hub-gc-empty")));
  l->addSpacing(8);
  // The stage's name and id are set together in fetchData, so the heading is bare exactly when
  // there is no scored stage. "Stage 4" reads "LATEST STAGE — STAGE 4".
  l->addWidget(sectionLabel(d.latestStageName ? QStringLiteral("LATEST STAGE — ") + d.latestStageName->toUpper()
                                              : QStringLiteral("LATEST STAGE"),
                            QStringLiteral("hub-stage-label")));
  // The order of the tests picks the message: a missing stage is reported before a missing
  // division. The results loader needs both ids and is created only when both are there.
  if (!d.latestStageId) {
    l->addWidget(emptyCard(QStringLiteral("No scored stages yet."), QStringLiteral("hub-stage-empty")));
  } else if (!d.divisionId) {
    l->addWidget(emptyCard(QStringLiteral("No division results for this stage."), QStringLiteral("hub-stage-empty")));
  } else {
    auto* card = new HubCard();
    auto* c = new QVBoxLayout(card);
    c->setContentsMargins(0, 0, 0, 0);
    c->addWidget(new StageResultsBoardLoader(*d.latestStageId, *d.divisionId));
    l->addWidget(card);
  }
  l->addSpacing(8);
  auto* formRow = new QHBoxLayout();
  formRow->setSpacing(8);
  QLabel* formLabel = sectionLabel(QStringLiteral("MY FORM"));
  // sectionLabel ignores its own width. Beside the estimated label and a stretch it would be
  // squeezed, so here it gets its natural width back.
  formLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  formRow->addWidget(formLabel);
  auto* estimated = new EstimatedLabel(QStringLiteral("Estimated — the form model is being rebuilt."));
  estimated->setObjectName(QStringLiteral("data-hub-form-estimated"));
  setPlainToolTip(estimated, QStringLiteral("Estimated — the form model is being rebuilt."));
  formRow->addWidget(estimated);
  formRow->addStretch();
  l->addLayout(formRow);
  // A signed-out user has no condition either, so the empty text is chosen by the rider id: signed
  // in means nothing recorded, signed out asks for a sign-in.
  if (d.condition)
    l->addWidget(conditionCard(*d.condition));
  else
    l->addWidget(emptyCard(d.riderId ? QStringLiteral("No condition data recorded yet.")
                                     : QStringLiteral("Sign in to see your form."),
                           QStringLiteral("hub-form-empty")));
  l->addSpacing(8);
  l->addWidget(sectionLabel(QStringLiteral("MY ENERGY (W′-BALANCE)")));
  if (!d.riderId) {
    l->addWidget(emptyCard(QStringLiteral("Sign in to see your energy trace."), QStringLiteral("hub-energy-empty")));
  } else {
    // The loader gets a function that makes the empty card, not a finished one, so no unused
    // widget is built. The function captures nothing and stays valid however long it is kept.
    auto* energy = new RiderEnergyTraceLoader(*d.riderId, QMargins(0, 4, 0, 4), [] {
      return emptyCard(QStringLiteral("No ride recorded yet. Your energy trace shows after your next ride."),
                       QStringLiteral("hub-energy-empty"));
    });
    energy->setObjectName(QStringLiteral("hub-energy"));
    l->addWidget(energy);
  }
  l->addSpacing(8);
  l->addWidget(sectionLabel(QStringLiteral("EXPORT")));
  auto* exportCard = new HubCard();
  auto* e = new QHBoxLayout(exportCard);
  e->setContentsMargins(16, 16, 16, 16);
  QLabel* exportLine = qorFlowLabel(QStringLiteral("Your data export is in Privacy & Data."),
                                    px(14, 400, QorColors::textSecondary()));
  e->addWidget(exportLine, 1);
  // The export's page is offered once the app has it.
  QPushButton* open = qorTextButton(QStringLiteral("Open"), QStringLiteral("data-hub-export-link"));
  QPointer<DataHubScreen> self(this);
  connect(open, &QPushButton::clicked, this, [self] {
    // With the screen gone or no router above it, the click does nothing.
    if (auto* router = self ? routing::Router::of(self) : nullptr) router->push(QStringLiteral("/settings/privacy"));
  });
  e->addWidget(open);
  l->addWidget(exportCard);
  l->addStretch();
  setScrolledContent(new QorPage(page, 1200));
}

}  // namespace qor
