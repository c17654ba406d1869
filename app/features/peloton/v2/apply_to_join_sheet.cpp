/*
 * Shows the form for applying to a team and runs its two server jobs: filing the application and
 * linking a Zwift id. The widgets are built once; after that the code changes the state fields
 * (sending, error, notice, link offer) and calls redraw(), which puts them on screen. Sending
 * checks for a pending application, then files the new one, and closes the sheet on success. If
 * the failure calls for a Zwift id, the link button appears, and after linking the user sends
 * again. Both jobs are coroutines that hold the sheet through a QPointer, since it may be closed
 * while they wait.
 */
#include "app/features/peloton/v2/apply_to_join_sheet.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/errors/zwift_claim_disputed.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/getting_in_texts.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/zwift/zwift_id_api.h"
#include "app/features/joining/joining_api.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBoundaryFinder>
#include <QTextCursor>

namespace qor {

namespace {

constexpr char16_t kSend = 0xe163;

QString sentText(const QString& teamName) {
  return QStringLiteral("Application sent to ") + teamName +
         QStringLiteral(". You'll be notified when the captain responds.");
}

const QString kDuplicate = QStringLiteral("You already have a pending application to this team.");

// The grab bar over the sheet's title.
class GrabHandle : public QWidget {
 public:
  GrabHandle() { setFixedSize(36, 4); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QorColors::border());
    p.drawRoundedRect(QRectF(rect()), 2, 2);
  }
};

}  // namespace

QJsonObject applicationAnswers(const QString& note) {
  const QString trimmed = note.trimmed();
  // A blank note gives an object without the key, while "  Hi  " is stored as "Hi".
  if (trimmed.isEmpty()) return QJsonObject();
  return QJsonObject{{QStringLiteral("cover_note"), trimmed}};
}

ApplyToJoinSheet::ApplyToJoinSheet(PelotonTeamEntry team, QPointer<AdaptiveSheet> layer, QPointer<QWidget> window,
                                   QWidget* parent)
    : QWidget(parent), team_(std::move(team)), layer_(std::move(layer)), window_(std::move(window)) {
  setObjectName(QStringLiteral("apply-sheet"));
  using namespace ui;
  QLabel* title = qorPlainLabel(QStringLiteral("Apply to join ") + team_.name,
                                QorTextStyle{QorType::font(18, 800), QorColors::textPrimary(), {}},
                                QStringLiteral("apply-sheet-title"));
  title->setWordWrap(true);
  QLabel* intro = qorPlainLabel(
      QStringLiteral("Tell the captain why you'd be a good fit. Optional \u2014 leave blank to send a quiet application."),
      QorTextStyle{QorType::font(12), QorColors::textMuted(), {}});
  intro->setWordWrap(true);

  note_ = new QPlainTextEdit;
  note_->setObjectName(QStringLiteral("apply-sheet-note"));
  note_->setPlaceholderText(QStringLiteral("A quick hello from a future teammate\u2026"));
  const int line = note_->fontMetrics().lineSpacing();
  // Three to four text lines plus 16 pixels: with a line spacing of 20 the field is 76 to 96 high.
  note_->setMinimumHeight(line * 3 + 16);
  note_->setMaximumHeight(line * 4 + 16);
  note_->setTabChangesFocus(true);
  count_ = qorPlainLabel(QStringLiteral("0/%1").arg(kNoteLimit), QorType::captionStyle(QorColors::textMuted()),
                         QStringLiteral("apply-sheet-count"));
  connect(note_, &QPlainTextEdit::textChanged, this, [this] { keepNoteWithinLimit(); });

  errorLabel_ = qorPlainLabel(QString(), QorTextStyle{QorType::font(14), QorColors::error(), {}},
                              QStringLiteral("apply-sheet-error"));
  errorLabel_->setWordWrap(true);
  noticeLabel_ = qorPlainLabel(QString(), QorTextStyle{QorType::font(14), QorColors::textSecondary(), {}},
                               QStringLiteral("apply-sheet-notice"));
  noticeLabel_->setWordWrap(true);
  auto* infoIcon = new QLabel;
  infoIcon->setFixedSize(18, 18);
  noticeRow_ = Row{gap(6), align(infoIcon, Qt::AlignTop), grow(noticeLabel_)}.widget();
  {
    // Allocated in device pixels but drawn in logical ones: at a ratio of 2 the pixmap is 36 by 36
    // and the icon still fills 18 by 18, so it stays sharp.
    QPixmap pm(18 * devicePixelRatioF(), 18 * devicePixelRatioF());
    pm.setDevicePixelRatio(devicePixelRatioF());
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    drawMaterialIcon(p, QRectF(0, 0, 18, 18), materialicon::infoOutline, 18, QorColors::textSecondary());
    // The painter must let go of the pixmap before the label takes it.
    p.end();
    infoIcon->setPixmap(pm);
  }

  linkButton_ = new QPushButton(QStringLiteral("Link Zwift ID"));
  linkButton_->setObjectName(QStringLiteral("apply-sheet-link-zwift"));
  qorSetButtonKind(linkButton_, QorButtonKind::outlined);
  connect(linkButton_, &QPushButton::clicked, this,
          [this] { startDetached(linkZwift(QPointer<ApplyToJoinSheet>(this))); });

  cancelButton_ = new QPushButton(QStringLiteral("Cancel"));
  cancelButton_->setObjectName(QStringLiteral("apply-sheet-cancel"));
  qorSetButtonKind(cancelButton_, QorButtonKind::outlined);
  cancelButton_->setMinimumHeight(QorSize::tapTarget);
  connect(cancelButton_, &QPushButton::clicked, this, [this] {
    // While an application is being sent the sheet cannot be cancelled from here; layer_ is null
    // once the surrounding sheet is gone.
    if (!sending_ && layer_) layer_->close();
  });
  sendButton_ = new QPushButton(QStringLiteral("Send application"));
  sendButton_->setObjectName(QStringLiteral("apply-sheet-send"));
  qorSetButtonKind(sendButton_, QorButtonKind::filled);
  sendButton_->setMinimumHeight(QorSize::tapTarget);
  setMaterialButtonIcon(sendButton_, kSend, 18, QorColors::onPrimary());
  connect(sendButton_, &QPushButton::clicked, this, [this] {
    // Stops a second press from filing twice; sending_ stays set until the running job has its
    // answer.
    if (sending_) return;
    startDetached(submit(QPointer<ApplyToJoinSheet>(this)));
  });

  Column{padding(20, 16, 20, 20),
         align(new GrabHandle, Qt::AlignHCenter),
         Space{12},
         title,
         Space{6},
         intro,
         Space{16},
         note_,
         align(count_, Qt::AlignRight),
         errorLabel_,
         noticeRow_,
         align(linkButton_, Qt::AlignLeft),
         Space{12},
         Row{gap(10), grow(cancelButton_), grow(sendButton_)}}
      .into(this);
  redraw();
}

ApplyToJoinSheet::~ApplyToJoinSheet() = default;

// Called on each text change. The limit counts UTF-16 units, as QString does, so an emoji made of
// two units uses up two. If such a pair straddles the limit, the cut falls one unit earlier.
void ApplyToJoinSheet::keepNoteWithinLimit() {
  QString text = note_->toPlainText();
  if (text.size() > kNoteLimit) {
    // Cut at a character boundary a user sees, never inside a surrogate pair.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(kNoteLimit);
    if (!finder.isAtBoundary()) finder.toPreviousBoundary();
    const qsizetype cut = finder.position() < 0 ? kNoteLimit : finder.position();
    text.truncate(cut);
    // setPlainText would otherwise emit textChanged and enter this method again. It also puts the
    // cursor at the start, hence the move to the end below.
    const QSignalBlocker block(note_);
    note_->setPlainText(text);
    QTextCursor cursor = note_->textCursor();
    cursor.movePosition(QTextCursor::End);
    note_->setTextCursor(cursor);
  }
  count_->setText(QStringLiteral("%1/%2").arg(text.size()).arg(kNoteLimit));
}

void ApplyToJoinSheet::setSending(bool sending) { sending_ = sending; }

// The state reaches the widgets here, so a change of error_, notice_, offerZwiftLink_ or sending_
// needs a call to this before the user sees it.
void ApplyToJoinSheet::redraw() {
  errorLabel_->setText(error_.value_or(QString()));
  errorLabel_->setVisible(error_.has_value());
  noticeLabel_->setText(notice_.value_or(QString()));
  noticeRow_->setVisible(notice_.has_value());
  linkButton_->setVisible(offerZwiftLink_);
  note_->setEnabled(!sending_);
  linkButton_->setEnabled(!sending_);
  cancelButton_->setEnabled(!sending_);
  sendButton_->setEnabled(!sending_);
  sendButton_->setText(sending_ ? QStringLiteral("Sending\u2026") : QStringLiteral("Send application"));
}

QCoro::Task<> ApplyToJoinSheet::submit(QPointer<ApplyToJoinSheet> self) {
  const std::optional<QString> userId = SupabaseService::currentUserId();
  if (!userId) {
    self->error_ = QStringLiteral("You need to be signed in");
    self->redraw();
    co_return;
  }
  // Copied before the first co_await, because the sheet may be gone afterwards and the filing
  // below works without it.
  const QString teamId = self->team_.id;
  const QString teamName = self->team_.name;
  const QJsonObject answers = applicationAnswers(self->note_->toPlainText());
  self->setSending(true);
  // Clears the outcome of the previous attempt, so an old error or link offer does not stand
  // beside the sending state.
  self->error_.reset();
  self->notice_.reset();
  self->offerZwiftLink_ = false;
  self->redraw();

  std::exception_ptr failure;
  // A failed check is treated like a failed filing: nothing is filed and its error is shown below.
  const Settled<bool> pending = co_await settle(hasPendingTeamApplication(teamId, *userId));
  failure = pending.failure;
  // A sheet closed meanwhile is left as it was: nothing more is told.
  if (!failure && pending.value.value_or(false)) {
    if (!self) co_return;
    self->setSending(false);
    self->error_ = kDuplicate;
    self->redraw();
    co_return;
  }
  // self is not tested here: the application is still filed when the sheet was closed during the
  // check.
  if (!failure) {
    const Settled<> filed = co_await settle(fileTeamApplication(teamId, answers));
    failure = filed.failure;
  }
  if (!self) co_return;
  if (!failure) {
    self->setSending(false);
    // Told on the window: the sheet is closing.
    const QPointer<QWidget> window = self->window_;
    // Closing may destroy the sheet, so after this call only locals are used.
    if (self->layer_) self->layer_->close();
    if (window) showSnackBar(window, sentText(teamName));
    co_return;
  }
  // The sheet stays open with the note untouched, so the user can try again; the link button shows
  // only when the failure calls for a Zwift id.
  const ApplicationErrorText text = applicationErrorMessage(failure);
  self->setSending(false);
  self->error_ = text.text;
  self->offerZwiftLink_ = text.needsZwiftId;
  self->redraw();
}

QCoro::Task<> ApplyToJoinSheet::linkZwift(QPointer<ApplyToJoinSheet> self) {
  if (!self) co_return;
  const std::optional<qint64> zwiftId = co_await askRiderZwiftId(self);
  // Ends without a message when no id was given or the sheet went away during the question.
  if (!zwiftId || !self) co_return;
  const Settled<> claimed = co_await settle(claimMyZwiftIdOrThrow(*zwiftId));
  if (!self) co_return;
  if (!claimed.failure) {
    // Linking does not send the application: the form is only made ready for another press on the
    // send button.
    self->offerZwiftLink_ = false;
    self->error_.reset();
    self->redraw();
    showSnackBar(self->window_, QStringLiteral("Zwift account linked \u2014 send your application again"));
    co_return;
  }
  // Rethrown to tell the failures apart by type: a disputed claim is shown as a notice, anything
  // else as an error, and each clears the other. The link button stays, as offerZwiftLink_ is not
  // changed.
  try {
    std::rethrow_exception(claimed.failure);
  } catch (const ZwiftClaimDisputed& disputed) {
    self->notice_ = disputed.message();
    self->error_.reset();
  } catch (...) {
    self->notice_.reset();
    self->error_ = zwiftIdErrorMessage(std::current_exception());
  }
  self->redraw();
}

namespace {

// Opens the sheet; `done` runs once it has gone. Kept out of the coroutine
// below: the builder's captures must not live in a coroutine frame.
void openApplySheet(QWidget* context, const PelotonTeamEntry& team, std::function<void()> done) {
  QPointer<QWidget> window(context->window());
  AdaptiveSheet::Builder builder = [team, window](AdaptiveSheet* sheet) -> QWidget* {
    return new ApplyToJoinSheet(team, QPointer<AdaptiveSheet>(sheet), window);
  };
  AdaptiveSheet::show(context, std::move(builder), AdaptiveSheetOptions{},
                      [done = std::move(done)](std::optional<QVariant>) { done(); });
}

}  // namespace

QCoro::Task<> ApplyToJoinSheet::show(QWidget* context, PelotonTeamEntry team) {
  if (!context) co_return;
  // The callback holds a copy of the completer that completes the same future, so this coroutine
  // resumes when the sheet has gone, after sending and cancelling alike. The caller is not told
  // which.
  Completer<void> closed;
  openApplySheet(context, team, [closed]() mutable { closed.complete(); });
  co_await closed.future();
}

}  // namespace qor
