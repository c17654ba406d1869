/*
 * Builds the card for a team's sign-on request and turns its two buttons into calls of one answer
 * callback. The constructor moves the request and the callback into members, collects the rows
 * from top to bottom in a list and lays that list out in a box at the end. Accept answers true at
 * once, while Decline runs a coroutine that answers false only after a confirmation and only if
 * the card still exists. The card has no way to update itself, so new data or a new busy state
 * needs a new card.
 */
#include "app/features/joining/views/sign_on_request_card_view.h"

#include "app/core/invites/sign_on_texts.h"
#include "app/core/invites/views/invite_dialogs.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/widgets/people/avatar_circle.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/features/joining/views/join_box.h"
#include "app/core/utils/league_time.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace qor {

namespace {

// The sender's note: italic, on the light surface with a bar in the primary colour on its left.
class NoteBox : public QWidget {
 public:
  explicit NoteBox(QWidget* parent) : QWidget(parent) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QorColors::surfaceLight());
    // Covers the left 3 pixels of the surface, so it has to be filled second or the surface would
    // hide it.
    p.fillRect(QRect(0, 0, 3, height()), QorColors::primary());
  }
};

// "d MMM" in English, whatever the system's locale.
QString dayMonth(const QDate& date) {
  return QString::number(date.day()) + u' ' + monthAbbreviation(date.month());
}

// The parameters are taken by value so that the coroutine owns them: the card, with its ask_ and
// answer_, may be deleted while the dialog is open, and references to them would dangle. The
// QPointer then turns null and no answer is given.
QCoro::Task<> confirmThenDecline(QPointer<SignOnRequestCardView> card, QString team,
                                 SignOnRequestCardView::Answer answer) {
  const bool sure = co_await confirmDeclineSignOn(card, team);
  if (card && sure && answer) answer(false);
}

}  // namespace

SignOnRequestCardView::SignOnRequestCardView(InviteAsk ask, bool busy, Answer answer, QWidget* parent)
    : QWidget(parent), ask_(std::move(ask)), answer_(std::move(answer)) {
  using namespace ui;
  // Refers to the member because the parameter has already been moved from.
  const QString& id = ask_.id;
  setObjectName(QStringLiteral("sign-on-ask-") + id);
  auto* box = new JoinBox([] { return QorColors::accentBorder(); }, this);
  const bool league = inviteTeamRacesLeague(ask_.leagueStatus);
  auto* avatar = new AvatarCircle(ask_.logoUrl.value_or(QString()), ask_.teamName, ask_.teamId, 40, box);
  std::vector<Item> head{qorFlowLabel(QStringLiteral("Sign-on request from ") + ask_.teamName,
                                      QorType::bodyStyle(QorColors::textPrimary(), 700),
                                      QStringLiteral("sign-on-ask-title-") + id)};
  QStringList by;
  if (ask_.teamTag && !ask_.teamTag->isEmpty()) by << *ask_.teamTag;
  // The role is shown only together with a name. Tag "ABC" and sender "Kim" without a role label
  // give "ABC · Sent by Kim".
  if (ask_.askedBy && !ask_.askedBy->isEmpty()) {
    QString sender = QStringLiteral("Sent by ") + *ask_.askedBy;
    if (const std::optional<QString> role = signOnRoleLabel(ask_.askedByRole)) sender += QStringLiteral(", ") + *role;
    by << sender;
  }
  if (!by.isEmpty())
    head.push_back(qorFlowLabel(by.join(QStringLiteral(" · ")), QorType::captionStyle(QorColors::textSecondary()),
                                QStringLiteral("sign-on-ask-by-") + id));
  // Takes head as it is now, so the line about the sender has to be added before this.
  std::vector<Item> items{Row{gap(QorSpace::s12), align(avatar, Qt::AlignTop), grow(Column{gap(QorSpace::s4), head}, 1)}};

  // Trimmed first, so a note of nothing but spaces gets no box.
  const QString note = ask_.message.value_or(QString()).trimmed();
  if (!note.isEmpty()) {
    auto* noteBox = new NoteBox(box);
    noteBox->setObjectName(QStringLiteral("sign-on-ask-note-") + id);
    QorTextStyle italic = QorType::bodyStyle(QorColors::textPrimary());
    italic.font.setItalic(true);
    auto* noteText = qorFlowLabel(u'"' + note + u'"', italic, QStringLiteral("sign-on-ask-note-text-") + id);
    // The extra 3 on the left is the width of the bar NoteBox paints, which keeps the text's
    // distance from the bar at s12.
    Column{padding(QorSpace::s12 + 3, QorSpace::s8, QorSpace::s12, QorSpace::s8), noteText}.into(noteBox);
    items.push_back(noteBox);
  }

  QLabel* what = nullptr;
  // A move away from a current team is told in place of both general texts below.
  if (ask_.movesFrom && !ask_.movesFrom->isEmpty()) {
    what = qorFlowLabel(QStringLiteral("Accepting moves you from ") + *ask_.movesFrom + QStringLiteral(" to ") +
                            ask_.teamName + u'.',
                        QorType::bodyStyle(QorColors::textPrimary(), 600), QStringLiteral("sign-on-ask-what-") + id);
  } else {
    what = qorFlowLabel(
        league ? QStringLiteral("This team races the League: accepting sends them an application, and they decide.")
               : QStringLiteral("Accepting puts you on their roster right away: no contract, no cost. You can leave "
                                "any time."),
        QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("sign-on-ask-what-") + id);
  }
  items.push_back(what);
  // The day is taken in the rider's own time zone: an expiry at 23:30 UTC on 4 March reads as 5
  // March one hour east of it.
  if (ask_.expiresAt)
    items.push_back(qorFlowLabel(QStringLiteral("Open until ") + dayMonth(ask_.expiresAt->toLocalTime().date()) +
                                     QStringLiteral(". Nothing happens until you answer."),
                                 QorType::captionStyle(QorColors::textMuted()), QStringLiteral("sign-on-ask-open-") + id));

  auto* accept = new QPushButton(league ? QStringLiteral("Apply") : QStringLiteral("Accept"), box);
  accept->setObjectName(QStringLiteral("sign-on-accept-") + id);
  qorSetButtonKind(accept, QorButtonKind::filled);
  auto* decline = new QPushButton(QStringLiteral("Decline"), box);
  decline->setObjectName(QStringLiteral("sign-on-decline-") + id);
  qorSetButtonKind(decline, QorButtonKind::outlined);
  for (QPushButton* b : {accept, decline}) {
    b->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
    b->setEnabled(!busy);
  }
  connect(accept, &QPushButton::clicked, this, [this] {
    // Calling an empty std::function throws, so a card built without a callback ignores the press.
    if (answer_) answer_(true);
  });
  QPointer<SignOnRequestCardView> self(this);
  connect(decline, &QPushButton::clicked, this,
          [this, self] { startDetached(confirmThenDecline(self, ask_.teamName, answer_)); });
  items.push_back(Row{gap(QorSpace::s8), grow(accept, 1), grow(decline, 1)});
  Column{padding(QorSpace::card), gap(QorSpace::s12), items}.into(box);
  Column{box}.into(this);
}

}  // namespace qor
