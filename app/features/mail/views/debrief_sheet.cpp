/*
 * Picks the riders of a race review who have a result and builds a sheet where a verdict, a shared
 * note, star marks and one line per rider are collected and sent. Taps and edits change the stored
 * choices or the text widgets, then refresh() brings the controls and the send button in line with
 * them. Sending locks the sheet first, then passes the collected values to the review API. Success
 * closes the sheet with true after a short pause, while failure unlocks it and shows the error.
 * The coroutines hold the sheet through a QPointer, because it can be destroyed while they are
 * suspended.
 */
#include "app/features/mail/views/debrief_sheet.h"

#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/graphemes.h"
#include "app/core/widgets/people/avatar_circle.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/mail/controllers/mail_action_runner.h"
#include "app/features/mail/views/mail_action_bar.h"
#include "app/features/mail/views/mail_cards.h"
#include "app/features/mail/views/mail_components.h"
#include "app/features/mail/views/mail_motion.h"
#include "lib/base/clock.h"
#include "lib/base/unhandled.h"
#include "lib/ui/motion/motion.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace qor {

namespace {

// Both limits are compared with graphemeCount, so an emoji built from several code points counts
// as one character.
constexpr int kNoteLimit = 1000;
constexpr int kLineLimit = 200;

// An empty value is a real choice here: it stands for no verdict, and it is what met_ holds when
// nothing was judged.
struct Choice {
  std::optional<QString> value;
  const char* label;
  const char* key;
};

// The constructor builds chips_ in this order and refresh() pairs chips with entries by index, so
// each entry must yield exactly one chip.
const Choice kChoices[] = {{QStringLiteral("yes"), "Met", "debrief-mail-met-yes"},
                           {QStringLiteral("partly"), "Partly", "debrief-mail-met-partly"},
                           {QStringLiteral("no"), "Missed", "debrief-mail-met-no"},
                           {std::nullopt, "Not judged", "debrief-mail-met-none"}};

// Keeps an edit within `limit` characters a reader sees, never cutting one.
void limitGraphemes(QPlainTextEdit* edit, int limit) {
  const QString text = edit->toPlainText();
  if (graphemeCount(text) <= limit) return;
  // Replacing the text would emit textChanged again and re-enter the handler that called this, so
  // the edit's signals are blocked while it is cut.
  const QSignalBlocker block(edit);
  edit->setPlainText(firstGraphemes(text, limit));
  // setPlainText puts the cursor back at the start, so it is moved to the end to let typing go on
  // from there.
  edit->moveCursor(QTextCursor::End);
}

// "Anna Berg" gives "Anna"; an empty name, or one that starts with a space, gives an empty string.
QString firstWord(const QString& name) {
  return name.split(QLatin1Char(' ')).value(0);
}

}  // namespace

// Walks starters, then reserves, then extra riders, and the first entry that has both an id and a
// result wins.
QList<ReviewRider> debriefRiders(const RaceReview& review) {
  QList<ReviewRider> out;
  QSet<QString> seen;
  for (const QList<ReviewRider>* group : {&review.starters, &review.reserves, &review.extra})
    for (const ReviewRider& r : *group) {
      // A rider listed twice (a starter also kept as reserve) gets one card and one entry.
      if (!r.riderId || !r.result || seen.contains(*r.riderId)) continue;
      // Marked as seen only once accepted, so a starter entry without a result does not hide a
      // later reserve entry of the same rider that has one.
      seen.insert(*r.riderId);
      out << r;
    }
  return out;
}

// riders_ is computed from the member review_, since the parameter has been moved from by then;
// review_ must therefore stay declared before riders_.
MailDebriefSheet::MailDebriefSheet(QorModal& modal, RaceReview review, RaceReviewApi& api)
    : modal_(modal), review_(std::move(review)), api_(api), riders_(debriefRiders(review_)) {
  setObjectName(QStringLiteral("debrief-mail-sheet"));
  if (review_.debrief) met_ = review_.debrief->objectiveMet;
  // A stored verdict outside the three known ones would match no chip and still be sent, so it
  // falls back to not judged.
  if (met_ && *met_ != u"yes" && *met_ != u"partly" && *met_ != u"no") met_.reset();
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(24, 16, 24, 16);
  l->setSpacing(8);

  auto* head = new QHBoxLayout;
  auto* titles = new QVBoxLayout;
  titles->setSpacing(2);
  titles->addWidget(mailPlainText(QStringLiteral("Debrief · ") + review_.stage.title(),
                                  QorType::headingStyle(QorColors::textPrimary(), 800),
                                  QStringLiteral("debrief-mail-title")));
  const qsizetype n = riders_.size();
  titles->addWidget(mailPlainText(
      QStringLiteral("To the ") + QString::number(n) + (n == 1 ? QStringLiteral(" rider") : QStringLiteral(" riders")) +
          QStringLiteral(" who raced for ") + review_.teamName,
      QorType::captionStyle(QorColors::textSecondary(), 500), QStringLiteral("debrief-mail-to")));
  head->addLayout(titles, 1);
  close_ = mailIconButton(QStringLiteral("close"), QStringLiteral("Close"), QStringLiteral("debrief-mail-close"),
                          QorColors::textSecondary());
  connect(close_, &QPushButton::clicked, this, [this] {
    if (!sending_) modal_.close(QVariant(false));
  });
  head->addWidget(close_, 0, Qt::AlignTop);
  l->addLayout(head);

  l->addSpacing(8);
  l->addWidget(mailCapsText(
      review_.objective ? QStringLiteral("Objective · ") + review_.objective->objective : QStringLiteral("Objective"),
      QorColors::textMuted(), QStringLiteral("debrief-mail-objective")));
  auto* chips = new QHBoxLayout;
  chips->setSpacing(8);
  for (const Choice& c : kChoices) {
    QPushButton* chip = mailOutlined(QString::fromUtf8(c.label), QString::fromLatin1(c.key));
    chip->setCheckable(true);
    const std::optional<QString> value = c.value;
    connect(chip, &QPushButton::clicked, this, [this, value] { choose(value); });
    chips_ << chip;
    chips->addWidget(chip);
  }
  chips->addStretch(1);
  l->addLayout(chips);

  l->addWidget(mailPlainText(QStringLiteral("Your notes on the race"),
                             QorType::captionStyle(QorColors::textMuted(), 600),
                             QStringLiteral("debrief-mail-note-label")));
  note_ = new QPlainTextEdit;
  note_->setObjectName(QStringLiteral("debrief-mail-note"));
  note_->setAccessibleName(QStringLiteral("Your notes on the race"));
  // The prefilled note is cut here because the limiting handler is connected only further down.
  note_->setPlainText(review_.debrief ? firstGraphemes(review_.debrief->note.value_or(QString()), kNoteLimit)
                                      : QString());
  const int line = note_->fontMetrics().lineSpacing();
  note_->setMinimumHeight(line * 2 + 16);
  note_->setMaximumHeight(line * 6 + 16);
  // Connected after the prefill: refresh() uses the cancel button, the close button and the send
  // button, and not all of them exist yet at that point.
  connect(note_, &QPlainTextEdit::textChanged, this, [this] {
    limitGraphemes(note_, kNoteLimit);
    refresh();
  });
  l->addWidget(note_);

  l->addSpacing(8);
  l->addWidget(mailCapsText(QStringLiteral("Riders"), QorColors::textMuted(), QStringLiteral("debrief-mail-riders")));
  // With no riders the sheet still opens, but refresh() keeps Send disabled whatever is typed.
  if (riders_.isEmpty())
    l->addWidget(mailPlainText(QStringLiteral("No rider has a result for this stage yet."),
                               QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("debrief-mail-empty")));
  for (const ReviewRider& r : riders_) {
    const QString id = *r.riderId;
    // Each listed rider gets an entry even while unmarked, because tapStar() ignores ids that
    // marks_ does not contain.
    marks_.insert(id, std::nullopt);
    auto* inner = new QWidget;
    auto* col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    auto* who = new QHBoxLayout;
    who->setSpacing(10);
    who->addWidget(new AvatarCircle(QString(), r.name, r.riderId, 32));
    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    names->addWidget(mailPlainText(r.name, QorType::bodyStyle(QorColors::textPrimary(), 800),
                                   QStringLiteral("debrief-mail-name"), false));
    QString result = r.resultLabel();
    if (const std::optional<QString> role = r.roleLabel()) result += QStringLiteral(" · ") + *role;
    names->addWidget(mailPlainText(result, QorType::captionStyle(QorColors::textMuted(), 500),
                                   QStringLiteral("debrief-mail-result"), false));
    who->addLayout(names, 1);
    col->addLayout(who);
    auto* starRow = new QHBoxLayout;
    starRow->setSpacing(0);
    QList<QPushButton*> stars;
    // Star s is stored at index s - 1, which refresh() relies on when it repaints the row.
    for (int s = 1; s <= 5; ++s) {
      QPushButton* star = mailIconButton(QStringLiteral("star_border"), QString::number(s) + QStringLiteral(" of 5"),
                                         QStringLiteral("debrief-mark-%1-%2").arg(id).arg(s), QorColors::textMuted());
      star->setFixedSize(44, 44);
      connect(star, &QPushButton::clicked, this, [this, id, s] { tapStar(id, s); });
      stars << star;
      starRow->addWidget(star);
    }
    starRow->addStretch(1);
    stars_.insert(id, stars);
    col->addLayout(starRow);
    auto* edit = new QLineEdit;
    edit->setObjectName(QStringLiteral("debrief-mail-line-") + id);
    edit->setPlaceholderText(QStringLiteral("One line for ") + firstWord(r.name));
    connect(edit, &QLineEdit::textChanged, this, [this, edit](const QString& text) {
      if (graphemeCount(text) > kLineLimit) {
        const QSignalBlocker block(edit);
        edit->setText(firstGraphemes(text, kLineLimit));
      }
      // Called outside the blocked scope and after any cut, so the send button is judged by the
      // text that was kept.
      refresh();
    });
    lines_.insert(id, edit);
    col->addWidget(edit);
    l->addWidget(new MailCard(inner, 8, false, QStringLiteral("debrief-mail-rider-") + id));
  }

  cancel_ = mailQuiet(QStringLiteral("Cancel"), QStringLiteral("debrief-mail-cancel"));
  connect(cancel_, &QPushButton::clicked, this, [this] {
    if (!sending_) modal_.close(QVariant(false));
  });
  MailSendButton::Options send;
  send.label = QStringLiteral("Send debrief");
  send.sentLabel = QStringLiteral("Debrief sent");
  send.key = QStringLiteral("debrief-mail-send");
  send.moment = moment::debriefSent;
  // Both callbacks pass a QPointer instead of the bare pointer, so the coroutines can tell when
  // the sheet is gone.
  send.send = [this] { return MailDebriefSheet::send(QPointer<MailDebriefSheet>(this)); };
  send.done = [this] { startDetached(closeSent(QPointer<MailDebriefSheet>(this))); };
  sendButton_ = new MailSendButton(send);
  l->addSpacing(8);
  l->addWidget(new MailActionBar({cancel_, sendButton_},
                                 QStringLiteral("Sent once, as mail. The marks are shared with the riders."), false,
                                 nullptr));
  refresh();
}

// Decides whether there is anything to send: a note, a mark or a rider line. Blank text does not
// count, and neither does a verdict on its own.
bool MailDebriefSheet::hasContent() const {
  if (!note_->toPlainText().trimmed().isEmpty()) return true;
  for (auto it = marks_.cbegin(); it != marks_.cend(); ++it)
    if (it.value()) return true;
  for (QLineEdit* edit : lines_)
    if (!edit->text().trimmed().isEmpty()) return true;
  return false;
}

// Builds one entry per rider who has a mark or a line, in the order of riders_; riders with
// neither are left out.
QJsonArray MailDebriefSheet::riderNotes() const {
  QJsonArray out;
  for (const ReviewRider& r : riders_) {
    const std::optional<int> mark = marks_.value(*r.riderId);
    const QString line = lines_.value(*r.riderId)->text().trimmed();
    if (!mark && line.isEmpty()) continue;
    // The missing half is written as an explicit null: a mark of 4 with a blank line gives mark 4
    // and note null.
    out.append(QJsonObject{{QStringLiteral("rider_id"), *r.riderId},
                           {QStringLiteral("mark"), mark ? QJsonValue(*mark) : QJsonValue()},
                           {QStringLiteral("note"), line.isEmpty() ? QJsonValue() : QJsonValue(line)}});
  }
  return out;
}

void MailDebriefSheet::choose(std::optional<QString> verdict) {
  if (sending_) return;
  met_ = std::move(verdict);
  refresh();
}

void MailDebriefSheet::tapStar(const QString& riderId, int n) {
  if (sending_ || !marks_.contains(riderId)) return;
  const std::optional<int> mark = marks_.value(riderId);
  // Tapping the current mark clears it, any other star replaces it: with a mark of 3, tapping 3
  // leaves none and tapping 5 gives 5.
  marks_.insert(riderId, mark == n ? std::nullopt : std::optional<int>(n));
  refresh();
}

// Rewrites the controls from the stored state, so it has to run after every change to met_,
// marks_, sending_ or the texts.
void MailDebriefSheet::refresh() {
  for (qsizetype i = 0; i < chips_.size(); ++i) {
    const bool selected = kChoices[i].value == met_;
    // A checkable chip toggles itself when clicked, so tapping the selected one would leave it
    // unchecked without this.
    chips_[i]->setChecked(selected);
    chips_[i]->setEnabled(!sending_);
  }
  for (auto it = stars_.cbegin(); it != stars_.cend(); ++it) {
    const std::optional<int> mark = marks_.value(it.key());
    for (int s = 1; s <= 5; ++s) {
      QPushButton* star = it.value()[s - 1];
      // A mark of 3 fills stars 1 to 3; without a mark none is filled.
      const bool filled = mark && *mark >= s;
      setMailIconButton(star, filled ? QStringLiteral("star") : QStringLiteral("star_border"),
                        QString::number(s) + QStringLiteral(" of 5"),
                        filled ? QorColors::warning() : QorColors::textMuted());
      star->setProperty("debriefStarFilled", filled);
      star->setEnabled(!sending_);
    }
  }
  for (QLineEdit* edit : lines_) edit->setReadOnly(sending_);
  note_->setReadOnly(sending_);
  cancel_->setEnabled(!sending_);
  close_->setEnabled(!sending_);
  sendButton_->setSendEnabled(hasContent() && !riders_.isEmpty());
}

// Sends the debrief and reports whether it went out. A second call while one is running returns
// false without sending.
QCoro::Task<bool> MailDebriefSheet::send(QPointer<MailDebriefSheet> self) {
  if (!self || self->sending_) co_return false;
  QPointer<QWidget> host = self->window();
  // Held from here until the sheet closes with the outcome: Escape, Back,
  // the scrim and Cancel do nothing, so the caller never hears "not sent"
  // for a debrief that is on its way.
  self->sending_ = true;
  self->hold_ = OverlayHold::of(self);
  self->refresh();
  RaceReviewApi& api = self->api_;
  // The note, verdict and marks are read from the sheet here, before the coroutine waits on the
  // result.
  QCoro::Task<QVariantMap> sending =
      api.sendDebriefMail(self->note_->toPlainText().trimmed(), self->met_, self->riderNotes(),
                          self->review_.stage.stageId, self->review_.teamId);
  // The exception is kept rather than handled in the catch block, so success and failure both pass
  // the check that the sheet still exists.
  std::exception_ptr failure;
  try {
    co_await std::move(sending);
  } catch (...) {
    failure = std::current_exception();
  }
  // With the sheet gone no member may be touched, but the caller still learns the true outcome.
  if (!self) co_return !failure;
  if (failure) {
    // Undoes the lock in full; the texts and marks were never cleared, so the user can try again
    // with the same content.
    self->sending_ = false;
    self->hold_.release();
    self->refresh();
    showSnackBar(host, mailActionErrorText(failure));
    co_return false;
  }
  // sending_ and the hold stay set on success, which keeps the sheet locked until closeSent()
  // closes it.
  co_return true;
}

QCoro::Task<> MailDebriefSheet::closeSent(QPointer<MailDebriefSheet> self) {
  if (!self) co_return;
  co_await delay(qorMotion(self, std::chrono::milliseconds(400)));
  // Checked again because the sheet may have been destroyed during the delay.
  if (self) self->modal_.close(QVariant(true));
}

QCoro::Task<bool> showDebriefMailSheet(QWidget* context, RaceReview review) {
  QCoro::Task<std::optional<bool>> shown = showQorSheet<bool>(
      context,
      [review = std::move(review)](QorModal& modal) {
        // The lambda is not mutable, so its captured review is const and the sheet receives its
        // own copy.
        return new MailDebriefSheet(modal, review, RaceReviewApi::instance());
      },
      true);
  const std::optional<bool> answer = co_await std::move(shown);
  // A sheet that ends without an answer counts as not sent.
  co_return answer.value_or(false);
}

}  // namespace qor
