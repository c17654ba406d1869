/*
 * Puts the approved-team question to a rider in one of two forms: two buttons while it is
 * unanswered, or a row with the given answer and a button to reverse it. The form is chosen once,
 * in the constructor, and a new answer shows up when the owner builds a new card. All buttons lead
 * to answer(), which passes the choice to the owner's callback.
 */
#include "app/features/league_entry/views/league_join_ask_card_view.h"

#include "app/core/theme/material_icon.h"
#include "app/core/widgets/step_row.h"
#include "app/features/league_entry/views/entry_buttons.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPushButton>

namespace qor {

namespace {
constexpr char16_t kCancelOutline = 0xe888;
}  // namespace

LeagueJoinAskCardView::LeagueJoinAskCardView(LeagueJoinAsk ask, bool busy, std::function<void(bool)> onAnswer,
                                             QWidget* parent)
    : EntryCard(QStringLiteral("league-join-ask-card"), parent), ask_(std::move(ask)), onAnswer_(std::move(onAnswer)) {
  // Refers to the member, since `ask` has been moved from.
  const QString& team = ask_.teamName;
  add(title(QStringLiteral("Join the League with ") + team + QStringLiteral("?")));
  add(body(QStringLiteral("League staff approved ") + team +
           QStringLiteral(". Confirm and you ride for it in the League") +
           (ask_.seasonName ? QStringLiteral(" from ") + *ask_.seasonName : QString()) +
           QStringLiteral(" under a free 1-season League contract. Riders who do not confirm leave the roster "
                          "when the team enters.")),
      6);

  if (!ask_.isAnswered()) {
    QPushButton* confirm =
        entryButton(QStringLiteral("Join the League"), QStringLiteral("ja-confirm"), QorButtonKind::filled);
    QPushButton* decline =
        entryButton(QStringLiteral("Not for me"), QStringLiteral("ja-decline"), QorButtonKind::outlined);
    confirm->setEnabled(!busy);
    decline->setEnabled(!busy);
    connect(confirm, &QPushButton::clicked, this, [this] { answer(true); });
    connect(decline, &QPushButton::clicked, this, [this] { answer(false); });
    using namespace ui;
    add(Wrap{gap(8), confirm, decline}.widget(), 12);
    // An unanswered question ends here; everything below relies on an answer being present.
    return;
  }

  const bool confirmed = ask_.confirmed();
  QPushButton* change = entryButton(QStringLiteral("Change"), QStringLiteral("ja-change"), QorButtonKind::text);
  change->setEnabled(!busy);
  // Sends the opposite of the answer on show: after "You confirmed" a click sends false, after
  // "You said not for me" it sends true.
  connect(change, &QPushButton::clicked, this, [this, confirmed] { answer(!confirmed); });
  StepRow::Options o;
  o.icon = confirmed ? materialicon::checkCircle : kCancelOutline;
  o.label = confirmed ? QStringLiteral("You confirmed") : QStringLiteral("You said not for me");
  o.detail = confirmed ? QStringLiteral("You enter the League with ") + team + QStringLiteral(".")
                       : QStringLiteral("You leave the roster when ") + team + QStringLiteral(" enters the League.");
  o.done = confirmed;
  o.trailing = change;
  auto* row = new StepRow(std::move(o));
  row->setObjectName(QStringLiteral("ja-answer"));
  add(row, 8);
}

void LeagueJoinAskCardView::answer(bool confirm) {
  if (!onAnswer_) return;
  // The answer rebuilds the section, which deletes this card: run it after the click.
  QMetaObject::invokeMethod(
      this, [callback = onAnswer_, confirm] { callback(confirm); }, Qt::QueuedConnection);
}

}  // namespace qor
