#include "app/features/tactics/screens/tactics_screen.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_centred_column.h"
#include "app/core/widgets/qor_empty_state.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/features/stage_page/stage_page_api.h"
#include "app/features/tactics/views/next_stage_header.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPushButton>

namespace qor {

namespace {

constexpr char16_t kEventNote = 0xE616;
constexpr char16_t kPauseCircle = 0xE035;
constexpr char16_t kGroup = 0xE7EF;
constexpr char16_t kEventBusy = 0xE615;

struct Empty {
  char16_t icon;
  bool outlined;
  QString title;
  QString message;
  QString key;
};

// A centred empty state at most 400 wide; `action` (taken over) below it.
QWidget* emptyState(const Empty& e, QPushButton* action = nullptr) {
  QorEmptyState::Options o;
  o.icon = e.icon;
  o.outlinedIcon = e.outlined;
  o.title = e.title;
  o.message = e.message;
  if (action) o.actions = {action};
  auto* state = new QorEmptyState(std::move(o));
  state->setObjectName(e.key);
  auto* column = new QorCentredColumn({.maxWidth = 400, .margins = QMargins()});
  column->setChild(state);
  return column;
}

// Why there is nothing to plan, or none when there is a stage to plan.
std::optional<Empty> nothingToPlan(const NextStageTactics& t) {
  if (!t.hasSeason)
    return Empty{kEventNote, true, QStringLiteral("No season yet"),
                 QStringLiteral("Tactics open here once a season is running or being set up."),
                 QStringLiteral("tactics-no-season")};
  if (t.onHold)
    return Empty{kPauseCircle, false, QStringLiteral("Season paused — Qorvane Dizuro is in development"),
                 QStringLiteral("No stage is racing while the league is being built. Tactics open here again once "
                                "racing resumes."),
                 QStringLiteral("tactics-on-hold")};
  if (!t.teamId)
    return Empty{kGroup, true, QStringLiteral("No team yet"),
                 QStringLiteral("Tactics are planned per team. Join or create a team to plan your next stage."),
                 QStringLiteral("tactics-no-team")};
  if (!t.stage)
    return Empty{kEventBusy, true, QStringLiteral("No upcoming stage"),
                 QStringLiteral("Tactics open here once the next stage is on the calendar."),
                 QStringLiteral("tactics-no-stage")};
  return std::nullopt;
}

}  // namespace

// No reload triggers: what the load found stays until the screen opens again or "Retry".
TacticsScreen::TacticsScreen(QWidget* parent) : QorDataScreen(parent, QList<Notifier*>{}) {
  setObjectName(QStringLiteral("tactics-screen"));
}

void TacticsScreen::revisited() {
  // Only the first load: a revisit or a reconnect leaves what is shown.
  if (state() == State::idle) QorDataScreen::revisited();
}

StageTacticsView* TacticsScreen::tacticsView() const { return view_; }

QCoro::Task<NextStageTactics> TacticsScreen::fetchData(LoadOptions) { return loadNextStageTactics(); }

QWidget* TacticsScreen::createLoadingView() {
  using namespace ui;
  auto* view = Column{Stretch{}, Row{Stretch{}, new QorSpinner(46), Stretch{}}, Stretch{}}.widget();
  view->setObjectName(QStringLiteral("tactics-loading"));
  return view;
}

QWidget* TacticsScreen::failureView(const std::exception_ptr&, bool, std::function<void()> retry) {
  // One failure state whatever went wrong; the connection banner tells an outage apart.
  auto* button = new QPushButton(QStringLiteral("Retry"));
  button->setObjectName(QStringLiteral("tactics-retry"));
  button->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  qorSetButtonKind(button, QorButtonKind::text);
  connect(button, &QPushButton::clicked, button, [retry = std::move(retry)] { retry(); });
  return emptyState({materialicon::cloudOff, true, QStringLiteral("Couldn't load tactics"),
                     QStringLiteral("Check your connection and try again."), QStringLiteral("tactics-failed")},
                    button);
}

void TacticsScreen::showContent() {
  const NextStageTactics& t = *data();
  if (const std::optional<Empty> empty = nothingToPlan(t)) {
    // Built anew every time: the empty states take the palette's colours as they are built.
    view_ = nullptr;
    pageOf_.reset();
    setContent(emptyState(*empty));
    return;
  }
  // The same stage and team keep the sections (an edit in progress survives a palette change).
  if (page_ && view_ && pageOf_ == t) return;
  view_ = new StageTacticsView({*t.stage, t.teamId}, new NextStageHeader(*t.stage));
  using namespace ui;
  page_ = Scroll{new QorPage(view_.data(), 1200)}.widget();
  page_->setObjectName(QStringLiteral("tactics-page"));
  pageOf_ = t;
  setContent(page_);
}

}  // namespace qor
