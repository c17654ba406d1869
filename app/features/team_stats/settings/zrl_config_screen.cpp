/*
 * Shows the competition settings of one ZRL season: a field for the season, and under it a loader
 * that fetches the settings and builds a ZrlConfigView from them. The constructor and showSeason()
 * both copy the trimmed field text into shown_ and then call placeLoader(), which replaces the
 * loader and the inputs together. The inputs belong to the screen and not to the view, so what was
 * typed can outlive a view that is rebuilt by a reload. installZrlConfigScreen() registers the
 * factory that turns a request into this screen.
 */
#include "app/features/team_stats/settings/zrl_config_screen.h"

#include "app/core/feature/feature_registry.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_app_bar.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/team_stats/services/team_stats_api.h"
#include "app/features/team_stats/settings/zrl_config_inputs.h"
#include "app/features/team_stats/settings/zrl_config_view.h"
#include "app/features/team_stats/views/ta_kit.h"
#include "app/features/team_stats/views/ta_loader.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kBack = 0xe5c4;
constexpr char16_t kRefresh = 0xe5d5;

// Takes the season by value, so the coroutine frame owns the text while the request is suspended.
QCoro::Task<CompetitionConfig> loadConfig(QString season) {
  co_return co_await TeamStatsApi::instance().competitionConfig(std::move(season));
}

}  // namespace

ZrlConfigScreen::ZrlConfigScreen(std::optional<QString> season, bool embedded, QWidget* parent) : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("zrl-config-screen"));
  seasonField_ = new QLineEdit(season.value_or(QStringLiteral("ZRL 2026/27")));
  seasonField_->setObjectName(QStringLiteral("zrl-config-season"));
  seasonField_->setMinimumHeight(QorSize::control);
  seasonField_->setMaxLength(60);
  // Ignored drops the field's own width hint, so the grow() in the row below decides how wide it
  // gets.
  seasonField_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  connect(seasonField_, &QLineEdit::returnPressed, this, [this] { showSeason(); });
  auto* seasonLabel = new QorTextLine(QStringLiteral("ZRL season"));
  seasonLabel->setTextFont(QorType::font(12, 600));
  seasonLabel->setColor(&QorColors::textSecondary);
  auto* show = new TaAction(QStringLiteral("Show"), kRefresh, [this] { showSeason(); }, false,
                            QStringLiteral("zrl-config-show"));
  QWidget* introText = qorParagraph(
      QStringLiteral("Typed by a league admin from WTRL's published rules and time table. Squads read them for their "
                     "zones, recruiting times and squad moves."),
      QorType::bodyStyle().font, &QorColors::textSecondary);
  auto* slotHost = new QWidget;
  slot_ = new QVBoxLayout(slotHost);
  slot_->setContentsMargins(0, 0, 0, 0);
  slot_->setSpacing(0);
  QWidget* content = Column{gap(QorSpace::s16),
                            introText,
                            Column{gap(QorSpace::s4), seasonLabel,
                                   Row{gap(QorSpace::s12), grow(seasonField_), show}},
                            slotHost,
                            Stretch{}}
                         .widget();
  content->setObjectName(QStringLiteral("zrl-config-content"));

  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  // Embedded adds no app bar, scroll area or page, so any scrolling is left to the host.
  if (embedded) {
    root->addWidget(content);
  } else {
    QPushButton* back = qorButton(QString(), QStringLiteral("zrl-config-back"), QorButtonKind::text,
                                  QorButtonTone::accent, kBack, 22);
    setPlainToolTip(back, QStringLiteral("Back"));
    back->setAccessibleName(QStringLiteral("Back"));
    connect(back, &QPushButton::clicked, this, [this] { leave(); });
    auto* title = new QorTextLine(QStringLiteral("ZRL times and zones"));
    title->setObjectName(QStringLiteral("zrl-config-title"));
    title->setTextFont(QorType::titleStyle().font);
    title->setColor(&QorColors::textPrimary);
    root->addWidget(new QorAppBar(Row{gap(QorSpace::s8), back, grow(title)}.widget()));
    root->addWidget(Scroll{new QorPage(content, 1200)}.widget(), 1);
  }
  // Must come before placeLoader(), which reads shown_. reloads_ stays at 0 here, as it counts
  // calls of showSeason() only.
  shown_ = seasonField_->text().trimmed();
  placeLoader();
}

void ZrlConfigScreen::showSeason() {
  // A blank field shows the settings of the empty season text.
  shown_ = seasonField_->text().trimmed();
  ++reloads_;
  placeLoader();
}

void ZrlConfigScreen::placeLoader() {
  if (loader_) {
    // deleteLater() keeps the old loader alive until the event loop runs, so it is hidden first;
    // otherwise the old and the new one would show together in the slot.
    loader_->hide();
    loader_->deleteLater();
  }
  if (inputs_) inputs_->deleteLater();
  auto* inputs = new ZrlConfigInputs(this);
  inputs_ = inputs;
  // A copy, so a later fetch by this loader still asks for its own season even after shown_ has
  // moved on.
  const QString season = shown_;
  QPointer<ZrlConfigInputs> held(inputs);
  auto* loader = new TaLoader<CompetitionConfig>(
      [season] { return loadConfig(season); },
      [season, held](QWidget* context, const CompetitionConfig& config, std::function<void()> reload) -> QWidget* {
        // The settings may arrive after another Show has deleted these inputs; a view is then not
        // built at all.
        if (!held) return nullptr;
        return new ZrlConfigView(season, config, held, std::move(reload), context);
      },
      QStringLiteral("the ZRL settings"), QStringLiteral("zrl-config-loader"));
  loader_ = loader;
  slot_->addWidget(loader);
}

void ZrlConfigScreen::leave() {
  if (routing::Router* router = routing::Router::of(this)) router->popOr(QStringLiteral("/team-stats"));
}

void installZrlConfigScreen(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("ZrlConfigScreen"), [](const ScreenRequest& request) {
    std::optional<QString> season = request.text(QStringLiteral("season"));
    // An empty season in the request counts as absent, so the constructor falls back to its
    // default season and not to a blank field.
    if (season && season->isEmpty()) season.reset();
    return new ZrlConfigScreen(std::move(season), request.value<bool>(QStringLiteral("embedded")).value_or(false));
  });
}

}  // namespace qor
