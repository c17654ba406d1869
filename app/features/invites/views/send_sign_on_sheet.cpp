/*
 * Asks one rider to join a team, and stays open until the server has taken the request or the user
 * gives up. The answer of send() lands in error_ or blocked_, and showState() draws both, so the
 * widgets hold no state of their own beyond the note. The sheet knows nothing of the modal around
 * it: it emits sent() or cancelled(), and sheetBuilder() turns these into the true or false that
 * show() returns.
 */
#include "app/features/invites/views/send_sign_on_sheet.h"

#include "app/core/errors/error_texts.h"
#include "app/core/feedback/qor_moment_line.h"
#include "app/core/invites/supabase_invite_service.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/overlay/write_in_flight.h"
#include "app/core/widgets/people/avatar_circle.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace qor {

namespace {

// The counter texts "0/280" and "/280" below spell this number out, so all three have to change
// together.
constexpr int kNoteLimit = 280;

// The one-line moment after a send, on the page the sheet was opened from.
void announceSent(QWidget* page, const QString& riderName) {
  if (page) QorMomentLine::show(page, moment::offerSent, QStringLiteral("Sign-on request sent to ") + riderName);
}

}  // namespace

SendSignOnSheet::SendSignOnSheet(SignOnSheetInputs inputs, std::shared_ptr<SupabaseInviteService> service,
                                 QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)), service_(std::move(service)) {
  using namespace ui;
  setObjectName(QStringLiteral("sign-on-sheet"));
  const QString rider = inputs_.riderName;
  auto* avatar = new AvatarCircle(inputs_.avatarUrl.value_or(QString()), rider, inputs_.riderId, 40, this);
  // A missing team name and an empty one both count as no team. The line under the rider's name
  // and the "they leave" warning depend on this same flag, so they can't contradict each other.
  const bool hasTeam = inputs_.riderTeamName && !inputs_.riderTeamName->isEmpty();
  std::vector<Item> items{
      qorPlainLabel(QStringLiteral("Send a sign-on request"), QorType::headingStyle(QorColors::textPrimary()),
                    QStringLiteral("sign-on-sheet-title")),
      Row{gap(QorSpace::s12), avatar,
          grow(Column{gap(QorSpace::s4),
                      qorFlowLabel(rider, QorType::bodyStyle(QorColors::textPrimary(), 700),
                                   QStringLiteral("sign-on-sheet-rider")),
                      qorFlowLabel(hasTeam ? QStringLiteral("Rides for ") + *inputs_.riderTeamName
                                           : QStringLiteral("No team right now"),
                                   QorType::captionStyle(QorColors::textSecondary()),
                                   QStringLiteral("sign-on-sheet-rider-team"))},
               1)},
      qorFlowLabel(QStringLiteral("Ask ") + rider + QStringLiteral(" to ride for ") + inputs_.teamName +
                       QStringLiteral(". It costs nothing and there is no contract: they join only if they accept. "
                                      "The request stays open for 30 days."),
                   QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("sign-on-sheet-explainer"))};
  if (hasTeam)
    items.push_back(qorFlowLabel(QStringLiteral("If they accept, they leave ") + *inputs_.riderTeamName + u'.',
                                 QorType::bodyStyle(QorColors::textPrimary(), 600), QStringLiteral("sign-on-sheet-moves")));
  auto* noteLabel = qorPlainLabel(QStringLiteral("A short note (optional)"),
                                  QorType::captionStyle(QorColors::textSecondary()), QStringLiteral("sign-on-sheet-note-label"));
  note_ = new QPlainTextEdit(this);
  note_->setObjectName(QStringLiteral("sign-on-sheet-note"));
  note_->setPlaceholderText(QStringLiteral("Why you would like them on the team"));
  note_->setAccessibleName(QStringLiteral("A short note (optional)"));
  const int line = note_->fontMetrics().lineSpacing();
  // Two to four text lines plus 16 pixels: with a line of 17 the note is between 50 and 84 pixels
  // high.
  note_->setMinimumHeight(2 * line + 16);
  note_->setMaximumHeight(4 * line + 16);
  counter_ = qorPlainLabel(QStringLiteral("0/280"), QorType::captionStyle(QorColors::textMuted()),
                           QStringLiteral("sign-on-sheet-note-counter"));
  counter_->setAlignment(Qt::AlignRight);
  connect(note_, &QPlainTextEdit::textChanged, this, [this] {
    // Typed or pasted, the note keeps its first 280 characters.
    const QString text = note_->toPlainText();
    if (text.size() > kNoteLimit) {
      // setPlainText() fires textChanged again, so this handler runs a second time inside the
      // call, now with 280 characters, and sets the counter to "280/280". That is why the outer
      // run returns without touching the counter. The cursor is moved because setPlainText() puts
      // it back at the start, and further typing would land in front of the note.
      note_->setPlainText(text.left(kNoteLimit));
      note_->moveCursor(QTextCursor::End);
      return;
    }
    counter_->setText(QString::number(text.size()) + QStringLiteral("/280"));
  });
  items.push_back(Column{gap(QorSpace::s4), noteLabel, note_, counter_});

  // Icon and text share one parent widget so that showState() can show or hide them together.
  blockedRow_ = new QWidget(this);
  blockedRow_->setObjectName(QStringLiteral("sign-on-sheet-blocked"));
  auto* info = new QLabel(blockedRow_);
  // Without the icon font the label stays empty and the row still shows its text.
  if (auto font = materialIconFont(18)) {
    info->setFont(*font);
    info->setText(QString(QChar(materialicon::infoOutline)));
  }
  blockedLine_ = qorFlowLabel(QString(), QorType::bodyStyle(QorColors::textPrimary()),
                              QStringLiteral("sign-on-sheet-blocked-text"));
  Row{gap(QorSpace::s8), align(info, Qt::AlignTop), grow(blockedLine_, 1)}.into(blockedRow_);
  items.push_back(blockedRow_);
  errorLine_ = qorFlowLabel(QString(), QorType::bodyStyle(QorColors::error()), QStringLiteral("sign-on-sheet-error"));
  items.push_back(errorLine_);

  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_->setObjectName(QStringLiteral("sign-on-sheet-cancel"));
  qorSetButtonKind(cancel_, QorButtonKind::outlined);
  send_ = new QPushButton(QStringLiteral("Send"), this);
  send_->setObjectName(QStringLiteral("sign-on-sheet-send"));
  qorSetButtonKind(send_, QorButtonKind::filled);
  for (QPushButton* b : {cancel_, send_}) b->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  connect(cancel_, &QPushButton::clicked, this, [this] { Q_EMIT cancelled(); });
  connect(send_, &QPushButton::clicked, this, [this] { startDetached(send()); });
  items.push_back(Row{gap(QorSpace::s8), grow(cancel_, 1), grow(send_, 1)});
  Column{padding(QorSpace::s24), gap(QorSpace::s12), items}.into(this);
  // Both optionals are empty at this point, so this first call hides the blocked row and the error
  // line.
  showState();
}

// Redraws everything that depends on blocked_, error_ and busy_. Call it after changing one of
// them, since nothing else brings the widgets in line.
void SendSignOnSheet::showState() {
  blockedRow_->setVisible(blocked_.has_value());
  blockedLine_->setText(blocked_.value_or(QString()));
  errorLine_->setVisible(error_.has_value());
  errorLine_->setText(error_.value_or(QString()));
  send_->setText(blocked_ ? QStringLiteral("Send anyway") : QStringLiteral("Send"));
  for (QWidget* w : std::initializer_list<QWidget*>{note_, cancel_, send_}) w->setEnabled(!busy_);
}

QCoro::Task<> SendSignOnSheet::send() {
  QPointer<SendSignOnSheet> self(this);
  // A second click during a send ends here, before it can clear the error or start another
  // request.
  if (busy_) co_return;
  // Taken before the wait, while the sheet still sits in its window. A sheet without a parent has
  // no page, and announceSent() then shows nothing.
  QPointer<QWidget> page = parentWidget() ? window() : nullptr;
  // Only the error is cleared. blocked_ stays, because its presence is what the next call passes
  // to the server as "send anyway", and it must outlast a failed attempt in between.
  error_.reset();
  // The sheet is held, and its controls are off, while the request is on its way.
  auto write = std::make_unique<WriteInFlight>(this, &busy_, QList<QWidget*>{note_, cancel_, send_});
  showState();
  // The local copy keeps the service alive through the wait, even if the sheet and its own pointer
  // go away meanwhile.
  const std::shared_ptr<SupabaseInviteService> service = service_;
  const Settled<SignOnSendResult> answer = co_await settle(
      service->sendSignOn(inputs_.teamId, inputs_.riderId, blocked_.has_value(), note_->toPlainText()));
  // The sheet may have been destroyed during the wait, so no member may be touched before this
  // check.
  if (!self) co_return;
  // The value is read only when there is no failure. The write ends before showState() runs below,
  // because that call switches the controls by busy_.
  if (answer.failure || answer.value->blocked()) write->end();
  if (answer.failure) {
    self->error_ = friendlyErrorText(answer.failure);
  } else if (answer.value->blocked()) {
    const std::optional<QString>& message = answer.value->message;
    self->blocked_ = message && !message->trimmed().isEmpty()
                         ? *message
                         : self->inputs_.riderName + QStringLiteral(" cannot be asked right now.");
  } else {
    // The name is copied first because sent() makes the modal close, which can take the sheet with
    // it. After the signal only the locals page and rider are used.
    const QString rider = self->inputs_.riderName;
    write->succeeded();
    Q_EMIT self->sent();
    announceSent(page, rider);
    co_return;
  }
  self->showState();
}

namespace {

// The builder holds its own copies of the inputs and the service, so it doesn't depend on the
// caller's variables when the modal runs it later.
QorModal::Builder sheetBuilder(SignOnSheetInputs inputs, std::shared_ptr<SupabaseInviteService> service) {
  return [inputs, service](QorModal& modal) -> QWidget* {
    auto* sheet = new SendSignOnSheet(inputs, service);
    QPointer<QorModal> owner(&modal);
    QObject::connect(sheet, &SendSignOnSheet::sent, sheet, [owner] {
      if (owner) owner->close(QVariant(true));
    });
    QObject::connect(sheet, &SendSignOnSheet::cancelled, sheet, [owner] {
      if (owner) owner->close(QVariant(false));
    });
    return sheet;
  };
}

}  // namespace

QCoro::Task<bool> SendSignOnSheet::show(QWidget* page, SignOnSheetInputs inputs,
                                        std::shared_ptr<SupabaseInviteService> service) {
  // A sheet dismissed without either button gives no value, which counts as not sent.
  const std::optional<bool> sent = co_await showQorSheet<bool>(page, sheetBuilder(std::move(inputs), std::move(service)));
  co_return sent.value_or(false);
}

}  // namespace qor
