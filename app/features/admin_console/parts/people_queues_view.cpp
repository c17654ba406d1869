/*
 * Turns one summary of waiting counts into console cards for two sections, People and Teams. Each
 * view hands its load function, a build callback and the refresh notifier to an AdminLoader, which
 * takes up the view's whole area. The callback looks the counts up by name and makes fresh cards
 * from them, so no count is kept in the views. Tapping a queue card pushes a route, and the screen
 * behind it does the deciding. The reminder is the one action started from here, and it goes
 * through the logged admin action flow.
 */
#include "app/features/admin_console/parts/people_queues_view.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/qor_button.h"
#include "app/features/admin_console/console/admin_loader.h"
#include "app/features/admin_console/console/admin_section_frame.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

namespace {

using namespace ui;

// Code points from Unicode's private use area: they show a picture only in the icon font that
// defines them. Each one fits a single char16_t.
constexpr char16_t kHowToReg = 0xe174;
constexpr char16_t kVerifiedUser = 0xe8e8;
constexpr char16_t kNotificationsActive = 0xe7f7;
constexpr char16_t kSend = 0xe163;
constexpr char16_t kEmojiEvents = 0xea65;
constexpr char16_t kInfo = 0xe88e;

// Makes a card's tap handler. The widget is held weakly, so a tap that arrives after the view is
// gone does nothing. The router is looked up at the tap and not when the card is built, and
// without one the tap is ignored.
std::function<void()> pushRoute(QWidget* from, QString route) {
  QPointer<QWidget> self(from);
  return [self, route] {
    if (!self) return;
    if (routing::Router* router = routing::Router::of(self)) startDetached(router->push(route));
  };
}

// The unused parameter stays because nudge() stores this function as an action that takes the
// reason text.
QCoro::Task<> sendNudge(QString) {
  // The reason is asked as for every logged action; the procedure takes none.
  co_await AdminConsoleApi::instance().nudgeZwiftIds();
}

}  // namespace

// A count of 0 gives "0" in the success colour, a count of 1 already gives the warning colour.
QWidget* adminCountPill(qint64 count, const QString& key) {
  return new AdminPill(QString::number(count), count < 1 ? QorColors::success() : QorColors::warning(), key);
}

// leagueAdmin_ is set in the initialiser list, before the loader exists, because build() reads it
// to decide on the reminder card. The callback may capture the bare this since the layout makes
// the loader a child of this view.
AdminPeopleQueuesView::AdminPeopleQueuesView(ValueNotifier<int>* refresh, bool leagueAdmin, Load load, QWidget* parent)
    : QWidget(parent), leagueAdmin_(leagueAdmin) {
  setObjectName(QStringLiteral("admin-people-queues"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  loader_ = AdminLoader::make<ConsoleSummary>(
      std::move(load), [this](const ConsoleSummary& s, AdminLoader::Reload) { return build(s); }, refresh);
  layout->addWidget(loader_);
}

// The count names must match the keys of the summary, and the routes must match those the router
// knows; both are plain strings, so the compiler catches no slip.
QWidget* AdminPeopleQueuesView::build(const ConsoleSummary& s) {
  QList<QWidget*> cards;
  cards << new AdminCard({.title = QStringLiteral("Registration requests"),
                          .icon = kHowToReg,
                          .detail = QStringLiteral("Riders who asked to race in a division. Approve or turn down, with a note."),
                          .trailing = adminCountPill(s.count(QStringLiteral("registration_requests")),
                                                     QStringLiteral("admin-queue-registration-pill")),
                          .onTap = pushRoute(this, QStringLiteral("/admin/registration-requests")),
                          .key = QStringLiteral("admin-queue-registration")});
  cards << new AdminCard({.title = QStringLiteral("Zwift ID checks"),
                          .icon = kVerifiedUser,
                          .detail = QStringLiteral("Confirm a rider's Zwift ID, or decide who an ID belongs to when two "
                                                   "riders claim it. League admins."),
                          .trailing = adminCountPill(s.count(QStringLiteral("zwift_checks")),
                                                     QStringLiteral("admin-queue-zwift-pill")),
                          .onTap = pushRoute(this, QStringLiteral("/admin/zwift-checks")),
                          .key = QStringLiteral("admin-queue-zwift")});
  // This card has a body with a button and no onTap, so a tap beside the button sends nothing and
  // opens nothing.
  if (leagueAdmin_) {
    QPushButton* send = qorButton(QStringLiteral("Send the reminder"), QStringLiteral("admin-nudge-zwift-btn"),
                                  QorButtonKind::outlined, QorButtonTone::accent, kSend);
    connect(send, &QPushButton::clicked, this, [this] { nudge(); });
    cards << new AdminCard({.title = QStringLiteral("Remind riders without a Zwift ID"),
                            .icon = kNotificationsActive,
                            .detail = QStringLiteral("Sends every rostered rider of the season who has no Zwift ID one "
                                                     "Mail with the steps. Safe to repeat: a rider who already got it "
                                                     "is skipped."),
                            .body = Row{send, Stretch{}}.widget(),
                            .key = QStringLiteral("admin-nudge-zwift")});
  }
  return adminScrollView(cards);
}

// Hands sendNudge over as a function instead of calling it, so that nothing is sent before the
// logged action flow runs it. The options keep their defaults.
void AdminPeopleQueuesView::nudge() {
  std::function<QCoro::Task<>(QString)> action = &sendNudge;
  AdminActionOptions options;
  // Safe to repeat (the server skips riders who already got it): a lost
  // answer needs no re-read, the admin may simply send again.
  startDetached(runLoggedAdminAction(this, std::move(action), QStringLiteral("Send"), QStringLiteral("Reminder sent"),
                                     QStringLiteral("Every rider of the season without a Zwift ID gets a Mail."),
                                     QStringLiteral("Remind riders without a Zwift ID"), std::move(options)));
}

// Takes no admin flag: both cards are built for whoever is shown this view, and the first card's
// text says that League admins decide.
AdminTeamRequestsView::AdminTeamRequestsView(ValueNotifier<int>* refresh, Load load, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("admin-team-requests"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  loader_ = AdminLoader::make<ConsoleSummary>(
      std::move(load),
      [this](const ConsoleSummary& s, AdminLoader::Reload) -> QWidget* {
        QList<QWidget*> cards;
        cards << new AdminCard(
            {.title = QStringLiteral("League join / leave requests"),
             .icon = kEmojiEvents,
             .detail = QStringLiteral("A team outside the League asks to join (or a League team to leave). Approve, "
                                      "then place it in a division. League admins."),
             .trailing = adminCountPill(s.count(QStringLiteral("league_requests")), QStringLiteral("admin-queue-league-pill")),
             .onTap = pushRoute(this, QStringLiteral("/admin/league-requests")),
             .key = QStringLiteral("admin-queue-league")});
        // A signpost only: without a count, route or key it tells the admin where a single team is
        // handled.
        cards << new AdminCard(
            {.title = QStringLiteral("A team's details, roster, owner, division or look"),
             .icon = kInfo,
             .detail = QStringLiteral("Open the team under All teams: its page has the roster, roles, credits, "
                                      "division, ownership, \"Reset look\" and \"Dissolve\". To set a team up for its "
                                      "owner, use Assist.")});
        return adminScrollView(cards);
      },
      refresh);
  layout->addWidget(loader_);
}

}  // namespace qor
