/*
 * Lists the sign-on requests a team has sent, with a way to withdraw those still open. The
 * constructor counts the open ones and builds one row per request. A click on Withdraw starts
 * confirmWithdraw(), which asks in a dialog and, on a yes, passes the request's ID to the callback
 * given at construction. The list doesn't change itself after that: updating the rows is left to
 * the owner of the callback.
 */
#include "app/features/invites/views/sent_sign_on_requests.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/time_labels.h"
#include "app/core/widgets/people/avatar_circle.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_dialog_actions.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPushButton>

namespace qor {

namespace {

QorTextLine* line(const QString& text, const QFont& font, std::function<QColor()> color, const QString& key = {}) {
  auto* l = new QorTextLine(text);
  l->setTextFont(font);
  l->setColor(std::move(color));
  // The Ignored policy keeps a long name or note from widening the row: the line takes the width
  // the layout gives it, whatever its text would need.
  l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  if (!key.isEmpty()) l->setObjectName(key);
  return l;
}

// Builds the question and closes the modal with true for Withdraw and false for Cancel. The modal
// is held through a QPointer, so a click after it is gone does nothing.
QWidget* withdrawDialog(QorModal& modal, const QString& name) {
  using namespace ui;
  auto* panel = new QWidget;
  panel->setObjectName(QStringLiteral("sent-sign-on-withdraw-dialog"));
  auto* cancel = qorButton(QStringLiteral("Cancel"), QStringLiteral("sent-sign-on-withdraw-cancel"), QorButtonKind::text);
  auto* confirm =
      qorButton(QStringLiteral("Withdraw"), QStringLiteral("sent-sign-on-withdraw-confirm"), QorButtonKind::filled);
  QPointer<QorModal> owner(&modal);
  QObject::connect(cancel, &QPushButton::clicked, panel, [owner] {
    if (owner) owner->close(false);
  });
  QObject::connect(confirm, &QPushButton::clicked, panel, [owner] {
    if (owner) owner->close(true);
  });
  Column{padding(QorSpace::s24), gap(QorSpace::s12),
         qorFlowLabel(QStringLiteral("Withdraw the request to ") + name + QStringLiteral("?"),
                      QorType::headingStyle(QorColors::textPrimary()), QStringLiteral("sent-sign-on-withdraw-title")),
         qorFlowLabel(QStringLiteral("Their request card goes away. You can send a new one later."),
                      QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("sent-sign-on-withdraw-text")),
         new QorDialogActions({cancel, confirm})}
      .into(panel);
  panel->setMinimumWidth(320);
  return panel;
}

}  // namespace

SentSignOnRequests::SentSignOnRequests(QList<SignOnRequest> requests, bool busy, std::function<void(QString)> withdraw,
                                       QWidget* parent)
    : QWidget(parent), requests_(std::move(requests)), busy_(busy), withdraw_(std::move(withdraw)) {
  using namespace ui;
  setObjectName(QStringLiteral("sent-sign-on-requests"));
  // Only open requests are counted, yet all are listed: two open ones among three give "2 waiting"
  // above three rows. An empty list still shows the heading and "0 waiting".
  int open = 0;
  for (const SignOnRequest& r : requests_)
    if (r.open()) ++open;
  std::vector<Item> items;
  items.push_back(line(QStringLiteral("Sent requests"), QorType::font(15, 700), &QorColors::textPrimary,
                       QStringLiteral("sent-sign-on-heading")));
  items.push_back(line(QStringLiteral("%1 waiting \u00b7 riders you asked by name join only if they accept").arg(open),
                       QorType::font(14), &QorColors::textMuted, QStringLiteral("sent-sign-on-count")));
  for (const SignOnRequest& r : requests_) items.push_back(row(r));
  Column{gap(QorSpace::s4), Item(std::move(items))}.into(this);
}

// The end date is added only while the request is open and has one. Otherwise the label stands
// alone, so a closed request never claims to be open until some day.
QString SentSignOnRequests::stateLine(const SignOnRequest& request) {
  if (request.open() && request.expiresAt)
    return request.label + QStringLiteral(" \u00b7 open until ") + formatDayMonth(*request.expiresAt);
  return request.label;
}

QWidget* SentSignOnRequests::row(const SignOnRequest& request) {
  using namespace ui;
  auto* row = new QWidget;
  // The request ID ends the object names of the row and its parts, which keeps them apart as long
  // as the IDs in the list differ.
  row->setObjectName(QStringLiteral("sent-sign-on-") + request.id);
  row->setMinimumHeight(QorSize::tapTarget);
  auto* avatar = new AvatarCircle(request.avatarUrl.value_or(QString()), request.name, request.riderId, 32);
  const bool joined = request.status == u"joined";
  std::vector<Item> texts;
  texts.push_back(line(request.name, QorType::font(14, 700), &QorColors::textPrimary,
                       QStringLiteral("sent-sign-on-name-") + request.id));
  texts.push_back(line(stateLine(request), QorType::font(13), joined ? &QorColors::success : &QorColors::textMuted,
                       QStringLiteral("sent-sign-on-state-") + request.id));
  // A missing note and one of spaces alone both end up empty here and get no line, so no bare pair
  // of quotes appears.
  const QString note = request.message.value_or(QString()).trimmed();
  if (!note.isEmpty()) {
    QFont italic = QorType::font(13);
    italic.setItalic(true);
    texts.push_back(line(QLatin1Char('"') + note + QLatin1Char('"'), italic, &QorColors::textSecondary,
                         QStringLiteral("sent-sign-on-note-") + request.id));
  }
  // Stays null for a request that is no longer open, and the row is then laid out without a
  // button.
  QPushButton* withdraw = nullptr;
  if (request.open()) {
    withdraw = qorButton(QStringLiteral("Withdraw"), QStringLiteral("sent-sign-on-withdraw-") + request.id,
                         QorButtonKind::text);
    withdraw->setEnabled(!busy_);
    QPointer<SentSignOnRequests> self(this);
    // The request is captured by value, because the reference passed to row() can't be relied on
    // by the time of the click. busy_ is checked again at that point, besides the disabled button.
    connect(withdraw, &QPushButton::clicked, this, [self, request] {
      if (self && !self->busy_) startDetached(confirmWithdraw(self, request));
    });
  }
  Row{gap(QorSpace::s12), align(avatar, Qt::AlignVCenter), grow(Column{gap(QorSpace::s2), Item(std::move(texts))}, 1),
      when(withdraw != nullptr, align(withdraw, Qt::AlignVCenter))}
      .into(row);
  return row;
}

// Takes the list and the request as its own copies, which live in the coroutine while the dialog
// is open. The list may be destroyed in that time, so it is reached through the QPointer alone.
QCoro::Task<> SentSignOnRequests::confirmWithdraw(QPointer<SentSignOnRequests> self, SignOnRequest request) {
  const QString name = request.name;
  QorModal::Builder builder = [name](QorModal& modal) { return withdrawDialog(modal, name); };
  const std::optional<bool> yes = co_await showQorDialog<bool>(self, std::move(builder));
  // Goes on only if the list still exists, the answer is a clear yes and a callback was given. A
  // dismissed dialog gives no value and counts as a no, and calling an empty std::function would
  // throw.
  if (!self || !yes || !*yes || !self->withdraw_) co_return;
  self->withdraw_(request.id);
}

}  // namespace qor
