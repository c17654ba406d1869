#include "app/features/home/views/race_hero_stage.h"

#include "app/core/config/app_flags.h"
#include "app/core/feedback/broadcast/broadcast_look.h"
#include "app/core/team_identity/team_identity.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/moments/qor_moments.h"
#include "app/core/routing/race_day_routes.h"
#include "app/core/team_identity/team_badge_cache.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/features/home/models/home_board_texts.h"
#include "app/features/home/services/availability_answer.h"
#include "app/features/home/views/home_card.h"
#include "app/features/home/views/race_hero_frame.h"
#include "app/features/home/views/rl_page_title.h"
#include "app/features/home/views/rl_status_line.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qor {

namespace {

namespace icon {
constexpr char16_t sportsScore = 0xf06e;
constexpr char16_t flag = 0xe153;
constexpr char16_t book = 0xe865;
}  // namespace icon

// The team's cached identity, else a plain one with the fallback name.
TeamIdentity heroIdentity(const QString& teamId, const QString& fallbackName) {
  return TeamBadgeCache::instance().identityOf(teamId, fallbackName);
}

QString stageTitle(const BoardStage& stage, bool* usedName) {
  *usedName = false;
  if (stage.name) {
    *usedName = true;
    return *stage.name;
  }
  if (stage.routeName) return *stage.routeName;
  return stage.label();
}

}  // namespace

StageRaceHero::StageRaceHero(Options options, QWidget* parent) : QWidget(parent), options_(std::move(options)) {
  setObjectName(QStringLiteral("stage-hero-") + options_.stage.stageId);
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  rebuild();
  load();
}

void StageRaceHero::update(Options options) {
  const bool otherStage = options.stage.stageId != options_.stage.stageId;
  options_ = std::move(options);
  if (otherStage) {
    ++generation_;
    status_.reset();
    answer_.reset();
    saving_ = false;
    error_.reset();
    setObjectName(QStringLiteral("stage-hero-") + options_.stage.stageId);
    rebuild();
    load();
    return;
  }
  rebuild();
}

void StageRaceHero::load() {
  StatusReader read = options_.readStatus ? options_.readStatus : StatusReader(&SupabaseStageLineupApi::myStatus);
  startDetached(loadStatus(QPointer<StageRaceHero>(this), std::move(read), options_.stage.stageId, ++loads_));
}

QCoro::Task<> StageRaceHero::loadStatus(QPointer<StageRaceHero> self, StatusReader read, QString stageId,
                                        quint64 load) {
  try {
    std::optional<MyStageStatus> status = co_await read(stageId);
    if (!self || self->loads_ != load || self->options_.stage.stageId != stageId) co_return;
    self->status_ = std::move(status);
    self->answer_ = self->status_ ? self->status_->availability : std::nullopt;
    self->rebuild();
  } catch (const std::exception& e) {
    qor::log(u"StageRaceHero", qor::errorText(e));
  }
}

void StageRaceHero::set(StageAvailability answer) {
  if (saving_) return;
  const std::optional<StageAvailability> send =
      answer_ == answer ? std::nullopt : std::optional<StageAvailability>(answer);
  saving_ = true;
  error_.reset();
  rebuild();
  startDetached(save(QPointer<StageRaceHero>(this), options_.stage.stageId, send, generation_));
}

QCoro::Task<> StageRaceHero::save(QPointer<StageRaceHero> self, QString stageId,
                                  std::optional<StageAvailability> send, quint64 generation) {
  const std::optional<QString> failure = co_await sendStageAvailability(stageId, send);
  if (!self || self->generation_ != generation) co_return;
  if (failure) {
    self->error_ = failure;
  } else {
    self->answer_ = send;
    if (send) {
      try {
        QorMoments::fire(self, moment::availabilityAnswered,
                         *send == StageAvailability::yes ? QStringLiteral("Saved: you can race")
                                                         : QStringLiteral("Saved: you cannot race"));
      } catch (const std::exception& e) {
        qor::log(u"StageRaceHero", QStringLiteral("moment: ") + qor::errorText(e));
      }
    }
  }
  self->saving_ = false;
  self->rebuild();
}

void StageRaceHero::open(const QString& route) {
  if (options_.open) options_.open(route);
}

void StageRaceHero::rebuild() {
  using namespace ui;
  if (content_) {
    content_->hide();
    content_->deleteLater();
  }
  content_ = new QWidget(this);
  const QDateTime now = clock().nowDateTime();
  const BoardStage& stage = options_.stage;
  const std::optional<LineupSelection> selection =
      status_ ? std::optional<LineupSelection>(status_->selection) : std::nullopt;
  const bool inLineup = selection && selection->slot;

  // Team and accent.
  std::optional<QString> teamId = options_.teamId;
  if (!teamId && status_) teamId = status_->teamId;
  std::optional<TeamIdentity> identity;
  QColor accent = QorColors::jerseyYellow();
  if (teamId) {
    const QString fallbackName = options_.teamName.value_or(status_ ? status_->teamName.value_or(QString()) : QString());
    identity = heroIdentity(*teamId, fallbackName);
    accent = broadcastTeamColor(*identity);
  }

  std::optional<QString> slotText;
  if (inLineup) {
    if (selection->reserve) {
      slotText = QStringLiteral("reserve ") + QString::number(*selection->slot);
    } else {
      slotText = QStringLiteral("starter ") + QString::number(*selection->slot);
      if (status_->lineup) slotText = *slotText + QStringLiteral(" of ") + QString::number(status_->lineup->maxStarters);
    }
  }

  bool usedName = false;
  const QString title = stageTitle(stage, &usedName);
  QStringList details;
  if (stage.raceDate) details << boardWhen(*stage.raceDate, now);
  if (stage.world) details << *stage.world;
  if (usedName && stage.routeName) details << *stage.routeName;
  QString kicker = QStringLiteral("Next race · League · ") + stage.label();
  if (stage.divisionName) kicker += QStringLiteral(" · ") + *stage.divisionName;

  // The one status line.
  QString statusText;
  QColor statusColor;
  const bool lineupOut = status_ && status_->lineup &&
                         (status_->lineup->state == LineupState::submitted || status_->lineup->state == LineupState::locked);
  if (inLineup && selection->reserve) {
    statusText = QStringLiteral("Line-up out · you're reserve ") + QString::number(*selection->slot);
    statusColor = QorColors::success();
  } else if (inLineup) {
    statusText = QStringLiteral("Line-up out · you're starting");
    statusColor = QorColors::success();
  } else if (lineupOut) {
    statusText = QStringLiteral("Line-up out · not picked this time");
    statusColor = racehero::greyText();
  } else if (!stage.lineupDeadline) {
    statusText = QStringLiteral("Line-up not published yet");
    statusColor = racehero::greyText();
  } else {
    statusText = QStringLiteral("Line-ups close ") + boardWhen(*stage.lineupDeadline, now);
    statusColor = QorColors::warning();
  }
  auto* statusLine = new RlStatusLine(statusText, statusColor, std::nullopt, racehero::lightText(), content_);
  statusLine->setObjectName(QStringLiteral("stage-hero-status"));

  QWidget* roleBox = nullptr;
  if (inLineup || (selection && selection->raceRole)) {
    roleBox = new RaceRoleBox(RaceRoleBox::Options{selection->raceRole, slotText, nullptr, selection->instructions,
                                                   nullptr, accent},
                              content_);
  }

  QWidget* answerBlock = nullptr;
  if (status_ && (status_->canAnswer || status_->closed)) {
    answerBlock = new QWidget(content_);
    const bool enabled = status_->canAnswer && !saving_;
    QPointer<StageRaceHero> self(this);
    auto press = [self, enabled](StageAvailability a) -> std::function<void()> {
      if (!enabled) return {};
      return [self, a] {
        if (self) self->set(a);
      };
    };
    auto* yes = new RlAnswerButton(QStringLiteral("I can"), materialicon::check, QorColors::success(),
                                   answer_ == StageAvailability::yes, true, press(StageAvailability::yes), answerBlock);
    yes->setObjectName(QStringLiteral("stage-hero-yes"));
    auto* no = new RlAnswerButton(QStringLiteral("I can't"), materialicon::close, QorColors::error(),
                                  answer_ == StageAvailability::no, true, press(StageAvailability::no), answerBlock);
    no->setObjectName(QStringLiteral("stage-hero-no"));
    std::vector<Item> rows{Row{gap(QorSpace::s8), grow(yes, 1), grow(no, 1)}};
    if (!status_->canAnswer && status_->closed) {
      auto* closed = homeLabel(*status_->closed, QorType::bodyStyle(racehero::greyText()), answerBlock);
      closed->setObjectName(QStringLiteral("stage-hero-closed"));
      rows.push_back(Space{QorSpace::s8});
      rows.push_back(closed);
    }
    if (error_) {
      auto* error = homeLabel(*error_, QorType::bodyStyle(QorColors::error()), answerBlock);
      error->setObjectName(QStringLiteral("stage-hero-error"));
      rows.push_back(Space{QorSpace::s8});
      rows.push_back(error);
    }
    Column{rows}.into(answerBlock);
  }

  std::vector<QPushButton*> actions;
  if (stage.raceDate && inRaceDayWindow(*stage.raceDate, now)) {
    auto* raceDay = raceHeroFilled(QStringLiteral("Open race day"), icon::sportsScore, content_);
    raceDay->setObjectName(QStringLiteral("stage-hero-race-day"));
    connect(raceDay, &QPushButton::clicked, this,
            [this] { open(raceDayRoute(RaceDayKind::stage, options_.stage.stageId)); });
    actions.push_back(raceDay);
  }
  auto* page = raceHeroOutlined(QStringLiteral("Stage page"), icon::flag, content_);
  page->setObjectName(QStringLiteral("stage-hero-open"));
  connect(page, &QPushButton::clicked, this, [this] { open(stagePageRoute(options_.stage.stageId)); });
  actions.push_back(page);
  if (AppFlags::instance().isOn(AppFlag::briefingRoom)) {
    auto* briefing = raceHeroOutlined(QStringLiteral("Read the briefing"), icon::book, content_);
    briefing->setObjectName(QStringLiteral("stage-hero-briefing"));
    connect(briefing, &QPushButton::clicked, this,
            [this] { open(briefingRoute(RaceDayKind::stage, options_.stage.stageId)); });
    actions.push_back(briefing);
  }

  RaceHeroFrameOptions frame;
  frame.minimumHeight = options_.minimumHeight;
  frame.accent = accent;
  frame.kicker = kicker;
  frame.title = title;
  if (!details.isEmpty()) frame.details = details.join(QStringLiteral(" · "));
  frame.startTime = stage.raceDate;
  frame.identity = identity;
  frame.roleBox = roleBox;
  frame.answerBlock = answerBlock;
  frame.statusLines = {statusLine};
  frame.actions = actions;
  frame.wide = options_.wide;
  QWidget* glass = raceHeroFrame(std::move(frame), content_);
  auto* column = new QVBoxLayout(content_);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(glass);
  content_->setObjectName(QStringLiteral("stage-race-hero"));
  layout_->addWidget(content_);
  content_->show();
}

}  // namespace qor
