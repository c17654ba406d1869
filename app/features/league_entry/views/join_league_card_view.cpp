/*
 * Builds one of two card bodies from a snapshot of the team's join status: progress rows while a
 * join request is open, otherwise the checklist with the rules row and the ask button. The card
 * never updates itself. Clicks go out through the Actions callbacks, and the owner replaces the
 * card with a new one built from the new state. Callbacks that lead to such a replacement go
 * through later(), so that the click has finished before the card is deleted.
 */
#include "app/features/league_entry/views/join_league_card_view.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/step_row.h"
#include "app/features/league_entry/views/entry_buttons.h"

#include <QPushButton>

namespace qor {

namespace {
constexpr char16_t kVerified = 0xef76;
constexpr char16_t kRegistration = 0xef40;
constexpr char16_t kGavel = 0xe90e;

// Runs a callback of the owner after the current event: the callback
// rebuilds the section, which deletes this card and the button that fired.
void later(QObject* context, std::function<void()> action) {
  // An empty callback is dropped here, so callers need not test it. Qt also discards the queued
  // call if `context` is destroyed before it runs.
  if (!action) return;
  QMetaObject::invokeMethod(context, std::move(action), Qt::QueuedConnection);
}

// An empty `onTap` is passed on as it is and stands for a row without an action.
StepRow* stepRow(const QString& key, char16_t icon, const QString& label, const QString& detail, bool done = false,
                 std::function<void()> onTap = {}, QWidget* trailing = nullptr) {
  StepRow::Options o;
  o.icon = icon;
  o.label = label;
  o.detail = detail;
  o.done = done;
  o.onTap = std::move(onTap);
  o.trailing = trailing;
  auto* row = new StepRow(std::move(o));
  row->setObjectName(key);
  return row;
}
}  // namespace

bool JoinLeagueCardView::isAsking(const LeagueJoinStatus& status) {
  return status.request && status.request->isOpen() && status.request->isJoin();
}

bool JoinLeagueCardView::isTurnedDown(const LeagueJoinStatus& status) {
  // Only a join request counts; any other kind of request that was rejected leaves the card
  // without the "Not approved" note.
  return status.request && status.request->isJoin() && status.request->status == QStringLiteral("rejected") &&
         !isAsking(status);
}

char16_t JoinLeagueCardView::iconFor(const QString& key) {
  if (key == QStringLiteral("owner_zwift")) return 0xe8e8;  // verified user
  if (key == QStringLiteral("roster_min")) return 0xe7ef;   // group
  if (key == QStringLiteral("roster_max")) return 0xe7ad;   // group remove
  if (key == QStringLiteral("no_banned")) return 0xe14b;    // block
  if (key == QStringLiteral("season_open")) return 0xe614;  // event available
  // A key not listed above still gets an icon, so an additional check can be shown without a
  // change here.
  return 0xe92d;                                            // check circle outline
}

JoinLeagueCardView::JoinLeagueCardView(LeagueJoinStatus status, bool accepted, bool busy, Actions actions,
                                       QWidget* parent)
    : EntryCard(QStringLiteral("join-league-card"), parent),
      status_(std::move(status)),
      accepted_(accepted),
      busy_(busy),
      actions_(std::move(actions)) {
  // Reads `status_`, as the parameter has been moved from by now; the same holds for the texts
  // below.
  const bool asking = isAsking(status_);
  add(title(asking ? QStringLiteral("Joining the League") : QStringLiteral("Also race the League?")));
  add(body(asking ? status_.teamName + QStringLiteral(" has asked to join the League.")
                  : status_.teamName +
                        QStringLiteral(" is set up for ZRL and team racing. The League is an extra on top: its own "
                                       "divisions, rider signings and League Credits. Optional — your ZRL racing "
                                       "works the same either way.")),
      6);
  if (asking)
    addRequestRows();
  else
    addChecklist();
}

void JoinLeagueCardView::addRequestRows() {
  // Runs only after isAsking() returned true, which guarantees that `request` holds a value.
  const LeagueRequest& request = *status_.request;
  if (request.status == QStringLiteral("pending")) {
    const QString detail = status_.targetSeason ? QStringLiteral("For ") + *status_.targetSeason +
                                                      QStringLiteral(". They look at every request.")
                                                : QStringLiteral("They look at every request.");
    add(stepRow(QStringLiteral("jl-pending"), materialicon::hourglass, QStringLiteral("Waiting for League staff"),
                detail),
        8);
  } else {
    // Every open request that is not "pending" lands here and is worded as approved. `deferred`
    // then selects between waiting for the next season and entering the target season.
    const QString label = request.deferred ? QStringLiteral("Approved — waiting for the next season")
                                           : QStringLiteral("Approved by League staff");
    QString detail;
    if (request.deferred)
      detail = QStringLiteral("Too few riders confirmed in time. Your team enters when the next season is set up.");
    else
      detail = QStringLiteral("Your team enters") +
               (status_.targetSeason ? QStringLiteral(" ") + *status_.targetSeason : QString()) +
               QStringLiteral(" when the season is set up.");
    add(stepRow(QStringLiteral("jl-approved"), kVerified, label, detail), 8);
    if (status_.confirmations) {
      // The counts appear only in the approved branch. With 4 of 6 riders confirmed, a minimum of
      // 5 and one rider waiting, the label reads "4 of 6 riders confirmed", and the detail joins
      // the minimum, the waiting name and the closing warning with dots. The first two parts are
      // left out when their data is absent.
      const JoinConfirmations& c = *status_.confirmations;
      QStringList parts;
      if (status_.entryMinimum)
        parts << QStringLiteral("At least ") + QString::number(*status_.entryMinimum) + QStringLiteral(" needed");
      if (c.waiting && !c.waiting->isEmpty())
        parts << QStringLiteral("Not answered yet: ") + c.waiting->join(QStringLiteral(", "));
      parts << QStringLiteral("Riders who do not confirm leave the roster when the team enters");
      add(stepRow(QStringLiteral("jl-confirmed"), kRegistration,
                  QString::number(c.confirmed) + QStringLiteral(" of ") + QString::number(c.riders) +
                      QStringLiteral(" riders confirmed"),
                  parts.join(QStringLiteral(" · "))));
    }
  }
  if (status_.isOwner) {
    QPushButton* withdraw =
        entryButton(QStringLiteral("Withdraw the request"), QStringLiteral("jl-withdraw"), QorButtonKind::text);
    // Disabled while an action runs, so a second click cannot start another one.
    withdraw->setEnabled(!busy_);
    connect(withdraw, &QPushButton::clicked, this, [this] { later(this, actions_.withdraw); });
    add(withdraw, 4, Qt::AlignLeft);
  }
}

void JoinLeagueCardView::addChecklist() {
  const bool owner = status_.isOwner;
  // The gap belongs to whichever row comes first. It falls to 0 after a checklist row, and an
  // empty checklist leaves the 8 px to the rules row.
  int space = 8;
  for (const JoinCheck& check : status_.checklist) {
    QString detail;
    // A passed check hides its detail, except "roster_min", whose detail stays visible. A failed
    // check without a detail says "Not yet".
    if (check.ok)
      detail = check.key == QStringLiteral("roster_min") ? check.detail.value_or(QString()) : QString();
    else
      detail = check.detail.value_or(QStringLiteral("Not yet"));
    std::function<void()> tap;
    // Only a failed check shown to the owner can become tappable, and only if a page is known for
    // its key. For "season_open" and unlisted keys `route` stays empty, and so does `tap`.
    if (!check.ok && owner) {
      QString route;
      if (check.key == QStringLiteral("owner_zwift"))
        route = QStringLiteral("/settings");
      else if (check.key == QStringLiteral("roster_min") || check.key == QStringLiteral("roster_max") ||
               check.key == QStringLiteral("no_banned"))
        route = QStringLiteral("/my-team");
      if (!route.isEmpty())
        tap = [this, route] {
          if (actions_.navigate) actions_.navigate(route);
        };
    }
    add(stepRow(QStringLiteral("jl-") + check.key, iconFor(check.key), check.label, detail, check.ok, std::move(tap)),
        space);
    space = 0;
  }

  QPushButton* read = entryButton(QStringLiteral("Read"), QStringLiteral("jl-rules-read"), QorButtonKind::text);
  connect(read, &QPushButton::clicked, this, [this] {
    if (actions_.navigate) actions_.navigate(QStringLiteral("/rules"));
  });
  // Stays empty for anyone but the owner, who alone can change the acceptance.
  std::function<void()> flip;
  if (owner) {
    // The new value is fixed when the card is built: a card showing accepted always sends false.
    // That works because the change leads to a new card with its own `next`.
    const bool next = !accepted_;
    flip = [this, next] {
      // The wrapper is never empty, so later() cannot tell whether the callback is set; it is
      // tested inside instead.
      later(this, [this, next] {
        if (actions_.acceptedChanged) actions_.acceptedChanged(next);
      });
    };
  }
  add(stepRow(QStringLiteral("jl-rules"), kGavel, QStringLiteral("I accept the League rules"),
              QStringLiteral("Seasons, contracts and League Credits"), accepted_, std::move(flip), read),
      space);

  if (isTurnedDown(status_)) {
    // isTurnedDown() has just ensured that `request` holds a value. An empty note is treated like
    // a missing one, so no dangling colon appears.
    const QString note = status_.request->decisionNote.value_or(QString());
    auto* rejected = new QorStateText;
    rejected->setObjectName(QStringLiteral("jl-rejected"));
    rejected->setText(QStringLiteral("Not approved last time") +
                      (note.isEmpty() ? QString() : QStringLiteral(": ") + note));
    rejected->setTextFont(QorType::font(14));
    rejected->setColor(QorColors::legible(QorColors::warning()));
    rejected->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    add(rejected, 8);
  }

  if (owner) {
    QPushButton* ask =
        entryButton(isTurnedDown(status_) ? QStringLiteral("Ask again") : QStringLiteral("Ask to join the League"),
                    QStringLiteral("jl-request"), QorButtonKind::filled);
    // All three must hold: the status permits a request, the rules are accepted and no action is
    // running. With canRequest true and the rules not yet accepted, the button is visible but
    // disabled.
    ask->setEnabled(status_.canRequest && accepted_ && !busy_);
    connect(ask, &QPushButton::clicked, this, [this] { later(this, actions_.request); });
    add(ask, 12, Qt::AlignLeft);
  } else {
    auto* only =
        body(QStringLiteral("Only the team's owner can ask to join the League."), QStringLiteral("jl-owner-only"));
    add(only, 12);
  }
}

}  // namespace qor
