#include "app/features/race_builder/views/race_builder_hub.h"

#include "app/core/errors/error_texts.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/load_error_view.h"
#include "app/core/widgets/motion/qor_tab_bar_view.h"
#include "app/core/widgets/qor_drop_down.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_tab_bar.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/race_builder/services/race_builder_service.h"
#include "app/features/race_builder/views/race_builder_tab.h"
#include "app/features/race_builder/views/weekday_races_tab.h"
#include "lib/base/async.h"
#include "lib/base/log.h"
#include "lib/base/notifier.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QComboBox>
#include <QLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace qor {

namespace {

QorStateText* centredText(const QString& text, std::function<QColor()> colour, const QString& key) {
  auto* t = new QorStateText;
  t->setObjectName(key);
  t->setText(text);
  t->setTextFont(QorType::font(14));
  t->setColor(std::move(colour));
  t->setAlignment(Qt::AlignCenter);
  t->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return t;
}

QString seasonLabel(const BuilderSeason& season) {
  return season.name + QStringLiteral(" (") + season.status + QStringLiteral(")");
}

// Takes every child a page's column holds away (they go with the next turn).
void clearColumn(QWidget* page) {
  QLayout* column = page->layout();
  while (QLayoutItem* item = column->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
}

}  // namespace

RaceBuilderHub::RaceBuilderHub(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("race-builder-hub"));
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  connect(&TeamContextService::instance().contextNotifier(), &Notifier::changed, this, [this] { contextChanged(); });
  shut();
  contextChanged();
}

RaceBuilderHub::~RaceBuilderHub() = default;

void RaceBuilderHub::contextChanged() {
  const std::optional<TeamContext>& context = TeamContextService::instance().contextNotifier().value();
  // The gate is the admin's own id: another admin signing in starts afresh too.
  const std::optional<QString> admin =
      context && context->isLeagueAdmin ? std::optional<QString>(context->riderId) : std::nullopt;
  if (admin == admin_) return;
  admin_ = admin;
  shut();
  if (admin_) open();
}

void RaceBuilderHub::shut() {
  tickets_.invalidate();
  loading_ = false;
  seasons_.clear();
  chosen_.reset();
  failure_ = nullptr;
  delete shell_;
  shell_ = nullptr;
  tabs_ = nullptr;
  pages_ = nullptr;
  leaguePage_ = nullptr;
  seasonsView_ = nullptr;
  picker_ = nullptr;
  stageList_ = nullptr;
  weekday_ = nullptr;
  if (!notice_) {
    notice_ = centredText(QStringLiteral("The race manager is for league admins."), &QorColors::textMuted,
                          QStringLiteral("race-builder-admin-only"));
    layout()->addWidget(notice_);
  }
  notice_->show();
}

void RaceBuilderHub::open() {
  using namespace ui;
  notice_->hide();
  shell_ = new QWidget;
  shell_->setObjectName(QStringLiteral("rb-shell"));
  auto* tabBar = new QorTabBar;
  tabBar->setObjectName(QStringLiteral("rb-tabs"));
  tabBar->addTab(QStringLiteral("League stages"));
  tabBar->addTab(QStringLiteral("Weekday races"));
  tabBar->setTabData(0, QStringLiteral("rb-tab-league"));
  tabBar->setTabData(1, QStringLiteral("rb-tab-weekday"));
  tabBar->setDrawBase(false);
  tabBar->setExpanding(false);
  tabs_ = tabBar;
  leaguePage_ = new QWidget;
  leaguePage_->setObjectName(QStringLiteral("rb-league-page"));
  auto* column = new QVBoxLayout(leaguePage_);
  column->setContentsMargins(0, QorSpace::s12, 0, 0);
  column->setSpacing(QorSpace::s12);
  weekday_ = new WeekdayRacesTab;
  pages_ = new QorTabBarView(tabs_, {leaguePage_, weekday_});
  auto* barPage = new QorPage(tabs_, QorPage::kDefaultMaxWidth, true);
  Column{padding(0, QorSpace::s8, 0, 0), gap(0), barPage, grow(pages_)}.into(shell_);
  layout()->addWidget(shell_);
  showSeasons();
  startDetached(loadSeasons());
}

int RaceBuilderHub::currentTab() const {
  return tabs_ ? tabs_->currentIndex() : -1;
}

void RaceBuilderHub::showTab(int index) {
  if (tabs_) tabs_->setCurrentIndex(index);
}

QCoro::Task<> RaceBuilderHub::loadSeasons() {
  if (!isOpen()) co_return;
  loading_ = true;
  failure_ = nullptr;
  showSeasons();
  co_await runSeasons(QPointer<RaceBuilderHub>(this), tickets_.take());
}

QCoro::Task<> RaceBuilderHub::runSeasons(QPointer<RaceBuilderHub> self, LoadTicket ticket) {
  Settled<QList<BuilderSeason>> read = co_await settle(RaceBuilderService::instance().seasons());
  if (!self || !ticket.isNewest()) co_return;
  self->loading_ = false;
  if (read.failure) {
    log(u"RaceBuilder", QStringLiteral("the season list failed to load: ") + friendlyErrorText(read.failure));
    // No season is chosen on a failure: nothing that needs one is offered.
    self->failure_ = read.failure;
    self->seasons_.clear();
    self->chosen_.reset();
  } else {
    self->seasons_ = std::move(*read.value);
    self->chosen_ = defaultBuilderSeasonId(self->seasons_);
  }
  self->showSeasons();
  Q_EMIT self->seasonsSettled();
}

void RaceBuilderHub::showSeasons() {
  using namespace ui;
  if (!leaguePage_) return;
  clearColumn(leaguePage_);
  picker_ = nullptr;
  stageList_ = nullptr;
  seasonsView_ = nullptr;
  QLayout* column = leaguePage_->layout();
  if (loading_) {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("rb-seasons-loading"));
    Column{Stretch{}, align(Item(new QorSpinner(32)), Qt::AlignHCenter), Stretch{}}.into(box);
    seasonsView_ = box;
  } else if (failure_) {
    QPointer<RaceBuilderHub> self(this);
    auto* error = new LoadErrorView(failure_, QStringLiteral("the seasons"), [self] {
      if (self) startDetached(self->loadSeasons());
    });
    error->setObjectName(QStringLiteral("rb-seasons-error"));
    seasonsView_ = error;
  } else if (seasons_.isEmpty()) {
    seasonsView_ = centredText(QStringLiteral("No seasons yet: create one in season management first."),
                               &QorColors::textMuted, QStringLiteral("rb-seasons-empty"));
  }
  if (seasonsView_) {
    static_cast<QVBoxLayout*>(column)->addWidget(seasonsView_, 1);
    return;
  }

  auto* caption = new QorTextLine(QStringLiteral("Season"));
  caption->setTextFont(QorType::font(12, 600));
  caption->setColor(&QorColors::textSecondary);
  caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  picker_ = qorDropDown({}, 16);
  picker_->setMaximumWidth(420);
  picker_->setAccessibleName(QStringLiteral("Season"));
  for (const BuilderSeason& season : seasons_) picker_->addItem(seasonLabel(season), season.id);
  const int at = chosen_ ? picker_->findData(*chosen_) : -1;
  picker_->setCurrentIndex(at);
  connect(picker_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (picker_ && index >= 0) chooseSeason(picker_->itemData(index).toString());
  });
  auto* pickerBox = new QWidget;
  Column{gap(QorSpace::s4), caption, picker_}.into(pickerBox);
  column->addWidget(new QorPage(pickerBox, QorPage::kDefaultMaxWidth, true));
  showStageList();
}

void RaceBuilderHub::chooseSeason(const QString& seasonId) {
  if (!picker_ || chosen_ == seasonId) return;
  const int at = picker_->findData(seasonId);
  if (at < 0) return;
  chosen_ = seasonId;
  if (picker_->currentIndex() != at) {
    const QSignalBlocker quiet(picker_);
    picker_->setCurrentIndex(at);
  }
  showStageList();
}

void RaceBuilderHub::showStageList() {
  if (!picker_) return;
  // Keyed by the season: another season's list is a new one, its loads and
  // busy flags gone with the old.
  picker_->setObjectName(QStringLiteral("builder-season-") + chosen_.value_or(QString()));
  if (stageList_) {
    stageList_->hide();
    stageList_->deleteLater();
    stageList_ = nullptr;
  }
  if (!chosen_) return;
  // In the page's frame, so the tiles keep the picker's gutters.
  stageList_ = new QorPage(new RaceBuilderTab(*chosen_), QorPage::kDefaultMaxWidth, true);
  stageList_->setObjectName(QStringLiteral("rb-stage-list-") + *chosen_);
  static_cast<QVBoxLayout*>(leaguePage_->layout())->addWidget(stageList_, 1);
}

}  // namespace qor
