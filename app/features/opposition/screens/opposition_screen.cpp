/*
 * Loads the rival report of one team and turns it into a list of cards, a short note or an error
 * view. Data takes one path: fetch awaits loadOppositionReport and hands back a closure, the
 * closure stores the result in report_, and showContent builds its widgets from report_ alone.
 * Refusals and a missing team travel as ordinary reports, so they end in notes, while other
 * failures are thrown and belong to failureView. Reloads started from this screen force the read.
 */
#include "app/features/opposition/screens/opposition_screen.h"

#include "app/core/backend/connection_status.h"
#include "app/core/errors/error_texts.h"
#include "app/core/league/league_cache.h"
#include "app/core/team/team_context_queries.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/permission_errors.h"
#include "app/core/widgets/kept_scroll_area.h"
#include "app/core/widgets/qor_app_bar.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_state_view.h"
#include "app/core/widgets/refresh_button.h"
#include "app/core/widgets/tap_target.h"
#include "app/core/theme/qor_button_style.h"
#include "lib/base/async.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace qor {

namespace {

constexpr char16_t kErrorIcon = 0xe000;  // error

QWidget* centredNote(const QString& text, const QString& key) {
  using namespace ui;
  QLabel* label = qorPlainLabel(text, QorType::bodyStyle(QorColors::textMuted()), key);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  auto* box = new QWidget;
  Column{padding(QorSpace::s24), Stretch{}, label, Stretch{}}.into(box);
  return box;
}

}  // namespace

QCoro::Task<OppositionReport> loadOppositionReport(bool force) {
  OppositionReport out;
  const std::optional<TeamContext> context = co_await myTeamContext();
  const bool adminViewing = context && context->isAdminViewing();
  std::optional<QString> teamId;
  if (adminViewing) {
    teamId = context->teamId;
  } else {
    // The force flag matters only on this branch: an admin's team comes straight from the context,
    // which is read without it.
    const std::optional<TeamSummary> summary = co_await LeagueCache::instance().myTeamSummary(force);
    if (summary) teamId = summary->id;
  }
  if (!teamId) co_return out;
  // The team is stored before the permission checks, so a refused report still differs from one
  // without a team.
  out.teamId = teamId;
  // Capabilities that could not be read leave the decision to the backend.
  if (context && context->capabilitiesLoaded && !adminViewing &&
      !teamCan(context, teamId, QStringLiteral("squad.plan"))) {
    out.noPermission = true;
    co_return out;
  }
  // settle hands back the failure as a value, so a permission refusal can be sorted from the rest
  // before anything is thrown.
  Settled<QList<CompetitorTeam>> read = co_await settle(competitorServiceProvider().peersFor(*teamId));
  if (read.failure) {
    if (!isPermissionDenied(read.failure)) std::rethrow_exception(read.failure);
    // With no context the admin question is passed on as unknown (none), not as false. The
    // conditional below picks which of the two flags is set, so a refusal from the service sets
    // exactly one.
    const std::optional<bool> viewing = context ? std::optional<bool>(context->isAdminViewing()) : std::nullopt;
    (adminViewRefusal(read.failure, viewing) ? out.adminView : out.noPermission) = true;
    co_return out;
  }
  // The value is dereferenced only here, after both failure paths have left the function.
  out.rivals = std::move(*read.value);
  co_return out;
}

OppositionScreen::OppositionScreen(QWidget* parent) : QorScreen(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("opposition-screen"));
  auto* title = qorPlainLabel(QStringLiteral("Opposition"), QorType::headingStyle(QorColors::textPrimary()),
                              QStringLiteral("opposition-title"));
  title->setWordWrap(false);
  // Refresh and Retry read past the caches; the list gives way to the loading view meanwhile.
  QorRefreshButton* refresh = addRefreshAction(
      this, QorRefreshButton::SyncRefresh([this] { reload(LoadOptions{.force = true}); }),
      QStringLiteral("opposition-refresh-btn"));
  refresh->setToolTip(QStringLiteral("Refresh"));
  refresh->setAccessibleName(QStringLiteral("Refresh"));
  auto* bar = new QorAppBar(Row{gap(QorSpace::s8), align(grow(title), Qt::AlignVCenter), refresh}.widget(), this);
  // The cast relies on the base screen having a QVBoxLayout. Index 0 puts the bar above whatever
  // the base already laid out.
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, bar);
  // A backend back after an outage reloads an error it caused, past the caches.
  connect(&ConnectionStatus::instance().recoveries(), &Notifier::changed, this, [this] {
    // A page that is hidden, or that shows anything but an error, is left as it is when the
    // connection returns.
    if (state() == State::error && pageVisible()) reload(LoadOptions{.force = true});
  });
}

// The loaded report stays outside the screen until the closure runs, so an answer that is dropped
// never touches report_. The closure moves the report out and is therefore good for one run.
QCoro::Task<QorScreen::Keep> OppositionScreen::fetch(LoadOptions options) {
  auto report = std::make_shared<OppositionReport>(co_await loadOppositionReport(options.force));
  co_return [self = this, report] { self->report_ = std::move(*report); };
}

// The retry callback passed in is left unnamed and unused: both the offline view and the button
// call reload with force set.
QWidget* OppositionScreen::failureView(const std::exception_ptr& error, bool offline, std::function<void()>) {
  using namespace ui;
  // A connection failure, or an offline backend, waits for the connection instead.
  if (offline) return QorStateView::offline([this] { reload(LoadOptions{.force = true}); }, this);
  auto* icon = new MaterialIconView(kErrorIcon, 40, QorColors::error());
  icon->setFixedSize(40, 40);
  QLabel* text = qorPlainLabel(
      failureText(error, QStringLiteral("Couldn't load the opposition report. Check your connection and try again.")),
      QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("opposition-error"));
  text->setAlignment(Qt::AlignCenter);
  text->setWordWrap(true);
  auto* button = new QPushButton(QStringLiteral("Retry"));
  button->setObjectName(QStringLiteral("opposition-retry"));
  qorSetButtonKind(button, QorButtonKind::outlined);
  connect(button, &QPushButton::clicked, this, [this] { reload(LoadOptions{.force = true}); });
  auto* view = new QWidget(this);
  view->setObjectName(QStringLiteral("screen-error"));
  Column{padding(QorSpace::s24), gap(QorSpace::s12), Stretch{}, align(icon, Qt::AlignHCenter), text,
         align(button, Qt::AlignHCenter), Stretch{}}
      .into(view);
  return view;
}

// The order of the checks matters. A report without a team, or a refused one, also has an empty
// rival list, so testing the list first would show "No rivals in your division yet." for all of
// them.
void OppositionScreen::showContent() {
  using namespace ui;
  if (!report_.teamId) {
    setContent(centredNote(QStringLiteral("Create a team to see rival intel."), QStringLiteral("opposition-no-team")));
    return;
  }
  if (report_.adminView) {
    setContent(centredNote(QStringLiteral("Read-only admin view: this page is kept to the team's own staff, so it "
                                          "stays empty while you view the team."),
                           QStringLiteral("opposition-admin-view")));
    return;
  }
  if (report_.noPermission) {
    setContent(centredNote(QStringLiteral("The opposition report is for the team's owner, managers, DS and coach."),
                           QStringLiteral("opposition-no-permission")));
    return;
  }
  if (report_.rivals.isEmpty()) {
    setContent(centredNote(QStringLiteral("No rivals in your division yet."), QStringLiteral("opposition-empty")));
    return;
  }
  std::vector<Item> cards;
  for (const CompetitorTeam& rival : report_.rivals) cards.push_back(new CompetitorTeamCard(rival));
  // The trailing stretch takes the spare height, so a few cards stay at the top instead of
  // spreading out.
  cards.push_back(Stretch{});
  auto* list = Column{padding(0, QorSpace::s16), gap(10), std::move(cards)}.widget();
  list->setObjectName(QStringLiteral("opposition-list"));
  setScrolledContent(new QorPage(list, 1200, true))->setObjectName(QStringLiteral("opposition-scroll"));
}

void OppositionScreen::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QorColors::background());
}

}  // namespace qor
