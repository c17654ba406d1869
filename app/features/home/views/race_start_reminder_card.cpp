#include "app/features/home/views/race_start_reminder_card.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/features/home/views/home_card.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <chrono>

namespace qor {

namespace {

constexpr char16_t kClockIcon = 0xe8b5;  // schedule
constexpr auto kRefresh = std::chrono::seconds(30);

}  // namespace

RaceStartReminderCard::RaceStartReminderCard(BoardStage stage, Open open, QWidget* parent, RacingCheck check)
    : QWidget(parent), stage_(std::move(stage)), open_(std::move(open)), check_(std::move(check)) {
  using namespace ui;
  setObjectName(QStringLiteral("race-start-reminder"));
  auto* column = new QWidget;
  text_ = homeLabel(QString(), QorType::bodyStyle(QorColors::textPrimary(), 700), column);
  text_->setObjectName(QStringLiteral("race-start-reminder-text"));
  auto* button = new QPushButton(QStringLiteral("Race day"), column);
  button->setObjectName(QStringLiteral("race-start-reminder-open"));
  qorSetButtonKind(button, QorButtonKind::filled);
  button->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  connect(button, &QPushButton::clicked, this, [this] {
    if (open_) open_(raceDayRoute(stage_.stageId));
  });
  Row{gap(QorSpace::s8), align(new QorIconGlyph(kClockIcon, 20, QorColors::primary(), column), Qt::AlignVCenter),
      grow(text_, 1), button}
      .into(column);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, QorSpace::s16);
  layout->addWidget(new HomeCard(column, QorSpace::s16, true, this));
  QPointer<RaceStartReminderCard> self(this);
  tick_ = clock().periodic(kRefresh, [self] {
    if (self) self->refresh();
  });
  refresh();
}

RaceStartReminderCard::~RaceStartReminderCard() = default;

void RaceStartReminderCard::setStage(const BoardStage& stage) {
  if (stage.stageId != stage_.stageId) {
    // Another stage: nothing of the last one's answer carries over.
    ++generation_;
    racing_.reset();
    asked_ = false;
  }
  stage_ = stage;
  refresh();
}

void RaceStartReminderCard::refresh() {
  const QDateTime now = clock().nowDateTime();
  const bool window = inReminderWindow(stage_.raceDate, now);
  if (window && !racing_ && !asked_) ask();
  const bool show = window && racing_ == true;
  if (show) text_->setText(stage_.label() + QLatin1Char(' ') + startsInLabel(*stage_.raceDate, now));
  // Never shown as a window of its own before the board card takes it in.
  if (parentWidget() || !show) setVisible(show);
}

bool RaceStartReminderCard::event(QEvent* event) {
  if (event->type() == QEvent::ParentChange) refresh();
  return QWidget::event(event);
}

void RaceStartReminderCard::ask() {
  asked_ = true;
  QPointer<RaceStartReminderCard> self(this);
  auto run = [](QPointer<RaceStartReminderCard> self, RacingCheck check, QString stageId,
                quint64 generation) -> QCoro::Task<> {
    std::optional<bool> racing = false;
    try {
      racing = (co_await check(stageId)).value_or(false);
    } catch (...) {
      racing = false;
    }
    if (!self || self->generation_ != generation) co_return;
    self->racing_ = racing;
    self->refresh();
  };
  startDetached(run(self, check_, stage_.stageId, generation_));
}

}  // namespace qor
