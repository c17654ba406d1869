/*
 * Shows the rider's Zwift ID with its check state and lets the rider link, change, remove or
 * report an ID. The members hold the state and rebuild() draws the upper part of the card from it,
 * while the data rows and the "Is this you?" card below are kept and just updated. edit() goes
 * through the dialog, a confirmation for a verified ID, the consent record and then the claim; a
 * claim refused for another rider's ID opens the panel that leads to report(). The coroutines hold
 * the card through a QPointer and test it after their waits before they use it.
 */
#include "app/features/settings/views/zwift_id_card.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/getting_in_texts.h"
#include "app/core/widgets/confirm_sheet.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/zwift/views/is_this_you_card.h"
#include "app/core/zwift/views/zwift_data_settings_rows.h"
#include "app/core/zwift/views/zwift_id_prompt_dialog.h"
#include "app/core/zwift/zwift_data_service.h"
#include "app/core/zwift/zwift_id_api.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

// Counted as QString counts, in UTF-16 units, so an emoji outside the basic plane takes two.
constexpr int kNoteLimit = 500;

// Shown in the ID dialog. It says that saving means agreeing, which is why edit() records the
// consent before it claims an ID.
QString consentText() {
  return QStringLiteral(
      "Once your Zwift ID is checked, Qorvane Dizuro reads your public ZwiftPower category and your race rating from "
      "a Zwift race-rating site for that ID, automatically about once a week once automatic reading starts; until "
      "then a league admin may enter them by hand. You, your team and league admins see them; the rest of the league "
      "only if you switch that on. FTP and weight are read only if you switch that on, and only you and your team's "
      "staff see them. Saving your Zwift ID means you agree; you can switch it all off under Settings → Zwift "
      "account.");
}

// Asks before a verified ID is given up; the wording depends on whether the ID is removed or
// replaced. edit() goes on only when this yields true.
QCoro::Task<bool> confirmLeaveVerified(QWidget* context, qint64 zwiftId, bool removing) {
  const QString id = QString::number(zwiftId);
  ConfirmDialogTexts texts;
  texts.heading = (removing ? QStringLiteral("Remove Zwift ID ") : QStringLiteral("Change Zwift ID ")) + id +
                  QStringLiteral("?");
  texts.text = removing ? QStringLiteral("Zwift ID ") + id +
                              QStringLiteral(" is verified as yours. If you remove it, your race results stop counting "
                                             "until you add a Zwift ID again — and that one has to be checked first.")
                        : QStringLiteral("Zwift ID ") + id +
                              QStringLiteral(" is verified as yours. A new Zwift ID has to be checked before its race "
                                             "results count.");
  texts.textKey = QStringLiteral("zwift-leave-verified-text");
  texts.yes = removing ? QStringLiteral("Remove") : QStringLiteral("Change");
  texts.yesKey = QStringLiteral("zwift-leave-verified-confirm");
  texts.no = QStringLiteral("Keep it");
  texts.noKey = QStringLiteral("zwift-leave-verified-keep");
  ConfirmDialogOptions options;
  co_return co_await confirmInDialog(context, std::move(texts), std::move(options));
}

}  // namespace

QCoro::Task<std::optional<QString>> showZwiftReportDialog(QWidget* context, qint64 zwiftId) {
  // The ID is captured by value, so the builder does not depend on this function's parameter. The
  // buttons reach the modal by reference and are connected with the box as context, so those
  // connections end with the box.
  QorModal::Builder builder = [zwiftId](QorModal& modal) -> QWidget* {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("zwift-report-dialog"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(QorSpace::s24, QorSpace::s24, QorSpace::s24, QorSpace::s16);
    column->setSpacing(QorSpace::s12);
    column->addWidget(qorFlowLabel(QStringLiteral("Report Zwift ID ") + QString::number(zwiftId),
                                   QorType::headingStyle(QorColors::textPrimary())));
    column->addWidget(qorFlowLabel(QStringLiteral("An admin will check who this Zwift ID belongs to and tell you here. "
                                                  "Nothing changes for the other rider until then."),
                                   QorType::bodyStyle(QorColors::textSecondary())));
    column->addWidget(qorFlowLabel(QStringLiteral("Anything the admin should know? (optional)"),
                                   QorType::captionStyle(QorColors::textSecondary(), 600)));
    auto* note = new QPlainTextEdit;
    note->setObjectName(QStringLiteral("zwift-report-note"));
    note->setAccessibleName(QStringLiteral("Anything the admin should know? (optional)"));
    note->setPlaceholderText(QStringLiteral("e.g. it is the ID in my Zwift Companion profile"));
    note->setTabChangesFocus(true);
    // Three lines of the note's own font, so the height follows the font size.
    note->setFixedHeight(QFontMetrics(note->font()).lineSpacing() * 3 + 16);
    // setPlainText() emits textChanged again, but that second pass finds exactly 500 units and
    // stops. A pasted text of 620 is cut to its first 500 this way.
    QObject::connect(note, &QPlainTextEdit::textChanged, note, [note] {
      const QString text = note->toPlainText();
      if (text.size() > kNoteLimit) note->setPlainText(text.left(kNoteLimit));
    });
    column->addWidget(note);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* cancel = qorButton(QStringLiteral("Cancel"), QStringLiteral("zwift-report-cancel"), QorButtonKind::text);
    QPushButton* send = qorButton(QStringLiteral("Report it"), QStringLiteral("zwift-report-send"), QorButtonKind::filled);
    QObject::connect(cancel, &QPushButton::clicked, box, [&modal] { modal.close(); });
    // Sending an empty note still closes with a value, so the caller can tell it from Cancel,
    // which closes without one.
    QObject::connect(send, &QPushButton::clicked, box,
                     [&modal, note] { modal.close(QVariant(note->toPlainText().trimmed())); });
    buttons->addWidget(cancel);
    buttons->addWidget(send);
    column->addLayout(buttons);
    return box;
  };
  co_return co_await showQorDialog<QString>(context, std::move(builder));
}

// column_ is nested in the root layout so that rebuild() can empty it without touching the two
// widgets below. Both of them have to exist before the first rebuild(), which uses them. loading_
// starts as true, so an ID passed in reads "checking…" until the first load ends.
ZwiftIdCard::ZwiftIdCard(std::optional<qint64> zwiftId, QWidget* parent) : QWidget(parent), fallbackId_(zwiftId) {
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(QorSpace::s8);
  column_ = new QVBoxLayout;
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(QorSpace::s8);
  root->addLayout(column_);
  // Made once: they load on their own, the rows again on every new revision.
  dataRows_ = new ZwiftDataSettingsRows(revision_);
  root->addWidget(dataRows_);
  IsThisYouCardOptions o;
  o.margin = QMargins(0, 8, 0, 0);
  isThisYou_ = new IsThisYouCard(o);
  root->addWidget(isThisYou_);
  rebuild();
  startDetached(load(this, false));
}

// A loaded status outranks the ID from the profile, so a late call cannot overwrite it; an
// unchanged ID causes no rebuild.
void ZwiftIdCard::setZwiftId(std::optional<qint64> zwiftId) {
  if (status_ || zwiftId == fallbackId_) return;
  fallbackId_ = zwiftId;
  rebuild();
}

// A loaded status decides even when it holds no ID: with fallback 12345 and a status without an ID
// the result is none, not 12345.
std::optional<qint64> ZwiftIdCard::zwiftId() const {
  return status_ ? status_->zwiftId : fallbackId_;
}

// Draws the state part anew from the members, so it has to be called after every change to them.
// Old widgets go through deleteLater() because "Not now" calls this from its own click.
void ZwiftIdCard::rebuild() {
  while (QLayoutItem* item = column_->takeAt(0)) {
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
  const std::optional<qint64> id = zwiftId();
  const QString idText = id ? QString::number(*id) : QString();
  const QString notLinked = QStringLiteral("Not linked — race results won't appear on your profile yet");
  QString line;
  QColor colour = QorColors::textSecondary();
  // Without a status the line rests on the fallback ID alone: "12345 · checking…" during the first
  // load, and "Linked: 12345" if that load brought no status, which claims nothing about a check.
  if (!status_) {
    if (!id) {
      line = notLinked;
      colour = QorColors::textMuted();
    } else if (loading_) {
      line = idText + QStringLiteral(" · checking…");
    } else {
      line = QStringLiteral("Linked: ") + idText;
    }
  } else if (status_->state == ZwiftIdState::none) {
    line = notLinked;
    colour = QorColors::textMuted();
  } else if (status_->disputed) {
    line = idText + QStringLiteral(" · Disputed");
    colour = QorColors::legible(QorColors::warning());
  } else if (status_->state == ZwiftIdState::pending) {
    line = idText + QStringLiteral(" · Waiting for a check");
    colour = QorColors::legible(QorColors::warning());
  } else {
    line = idText + QStringLiteral(" · Verified");
    colour = QorColors::success();
  }

  auto* head = new QWidget;
  auto* h = new QHBoxLayout(head);
  h->setContentsMargins(0, 0, 0, 0);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(qorFlowLabel(QStringLiteral("Zwift Athlete ID"), QorType::bodyStyle(std::nullopt, 600)));
  texts->addWidget(qorFlowLabel(line, QorType::captionStyle(colour), QStringLiteral("zwift-status")));
  h->addLayout(texts, 1);
  QPushButton* editBtn =
      qorButton(id ? QStringLiteral("Edit") : QStringLiteral("Link"), QStringLiteral("edit-zwift-btn"), QorButtonKind::text);
  editBtn->setEnabled(!busy_);
  connect(editBtn, &QPushButton::clicked, this, [this] {
    if (!busy_) startDetached(edit(this));
  });
  h->addWidget(editBtn, 0, Qt::AlignVCenter);
  column_->addWidget(head);

  if (status_) {
    QString explanation;
    // A verified ID without a dispute matches no case below and gets no explanation line.
    const bool verified = status_->state == ZwiftIdState::verified;
    const bool pending = status_->state == ZwiftIdState::pending;
    if (verified && status_->disputed)
      explanation = QStringLiteral(
          "Another rider says this Zwift ID is theirs. An admin is checking who it belongs to — your results keep "
          "counting meanwhile, and we'll message you if anything changes.");
    else if (pending && status_->disputed)
      explanation = QStringLiteral(
          "Another rider also entered this Zwift ID. An admin is checking who it belongs to — your results will count "
          "once that's sorted.");
    else if (pending)
      explanation = QStringLiteral(
          "Zwift ID not verified yet — results will count once it's checked. We check it against your name on "
          "ZwiftPower after your next race, or an admin checks it.");
    if (!explanation.isEmpty())
      column_->addWidget(qorFlowLabel(explanation, QorType::captionStyle(), QStringLiteral("zwift-explanation")));
    if (const std::optional<QString> held = status_->heldLabel())
      column_->addWidget(qorFlowLabel(*held, QorType::captionStyle(), QStringLiteral("zwift-held")));
    // One line for each open check; the dispute ID at the end of the key keeps the labels apart.
    for (const ZwiftIdCheck& check : status_->checks)
      column_->addWidget(qorFlowLabel(QStringLiteral("You asked us to check Zwift ID ") + QString::number(check.zwiftId) +
                                          QStringLiteral(" — waiting for an admin."),
                                      QorType::captionStyle(), QStringLiteral("zwift-check-") + check.disputeId));
  }
  if (refused_) {
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("zwift-refused"));
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(qorFlowLabel(QStringLiteral("Zwift ID ") + QString::number(*refused_) +
                                  QStringLiteral(" is already linked to another rider. If it is yours, report it and an "
                                                 "admin will check who it belongs to."),
                              QorType::captionStyle(QorColors::legible(QorColors::warning())),
                              QStringLiteral("zwift-refused-text")));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* dismiss = qorButton(QStringLiteral("Not now"), QStringLiteral("zwift-refused-dismiss"), QorButtonKind::text);
    QPushButton* reportBtn = qorButton(QStringLiteral("Report it"), QStringLiteral("zwift-report-btn"), QorButtonKind::outlined);
    dismiss->setEnabled(!busy_);
    reportBtn->setEnabled(!busy_);
    connect(dismiss, &QPushButton::clicked, this, [this] {
      refused_.reset();
      rebuild();
    });
    // Copied into the handler so that the button reports the ID its panel names, whatever refused_
    // holds at the time of the click.
    const qint64 refused = *refused_;
    connect(reportBtn, &QPushButton::clicked, this, [this, refused] {
      if (!busy_) startDetached(report(this, refused));
    });
    buttons->addWidget(dismiss);
    buttons->addWidget(reportBtn);
    v->addLayout(buttons);
    column_->addWidget(panel);
  }
  // The current revision is handed over on every rebuild, but the number itself grows only after a
  // successful claim in edit().
  dataRows_->setRevision(revision_);
  isThisYou_->setVisible(!id);
}

// A failed read keeps whatever status was there before, so a reload that fails does not wipe a
// known state. loading_ ends in either case, or the line would stay at "checking…".
QCoro::Task<> ZwiftIdCard::load(QPointer<ZwiftIdCard> self, bool force) {
  std::optional<ZwiftIdStatus> status;
  try {
    status = co_await ZwiftIdApi::instance().myStatus(force);
  } catch (...) {
    status = std::nullopt;
  }
  if (!self) co_return;
  self->loading_ = false;
  if (status) self->status_ = std::move(status);
  self->rebuild();
}

// The current ID is read before the dialog opens and stays the basis for the comparison and the
// confirmation, even if a load finishes meanwhile.
QCoro::Task<> ZwiftIdCard::edit(QPointer<ZwiftIdCard> self) {
  const std::optional<qint64> current = self->zwiftId();
  ZwiftIdDialogOptions options;
  options.current = current;
  options.allowUnlink = current.has_value();
  options.consentText = consentText();
  const std::optional<ZwiftIdChoice> choice = co_await showZwiftIdDialog(self, std::move(options));
  // Two levels of "none" differ here: no choice means the dialog was left, while a choice without
  // an ID means unlink.
  if (!choice || !self) co_return;
  const std::optional<qint64> next = choice->zwiftId;
  // Saving the same ID again ends here, before any consent or claim is sent.
  if (next == current) co_return;
  // Only a verified ID has something to lose, so a pending one is changed or removed without this
  // question.
  if (self->status_ && self->status_->state == ZwiftIdState::verified && current) {
    const bool go = co_await confirmLeaveVerified(self, *current, !next.has_value());
    if (!go || !self) co_return;
  }
  // Set after the dialogs, so leaving one of them needs no reset. From here on every path on which
  // the card survives has to clear it, or the buttons stay disabled.
  self->busy_ = true;
  self->rebuild();
  bool consented = true;
  // Removing an ID needs no consent, so this step is skipped and consented stays true.
  if (next) {
    try {
      co_await ZwiftDataService::instance().recordLinkConsent();
    } catch (...) {
      log(u"ZwiftIdCard", u"consent not recorded: " + errorText(std::current_exception()));
      consented = false;
    }
  }
  if (!self) co_return;
  if (!consented) {
    // The link reads Zwift data under that consent: without a record of it
    // nothing is linked.
    showSnackBar(self, QStringLiteral("Could not save. Check your connection and try again."));
    self->busy_ = false;
    self->rebuild();
    co_return;
  }
  try {
    const ZwiftClaimOutcome outcome = co_await ZwiftIdApi::instance().claim(next);
    if (!self) co_return;
    // A new revision makes the data rows load again for the changed link.
    ++self->revision_;
    self->refused_.reset();
    // A status in the outcome is taken over directly. Without one the claimed ID becomes the
    // fallback, except when the outcome opens a check. The fallback shows only while no status is
    // held.
    if (outcome.status)
      self->status_ = outcome.status;
    else if (!outcome.opensCheck())
      self->fallbackId_ = next;
    showSnackBar(self, outcome.message);
    // Without a status in the answer a forced read fetches it; the card is already usable while
    // that runs.
    if (!outcome.status) startDetached(load(self, true));
  } catch (...) {
    if (!self) co_return;
    const std::exception_ptr error = std::current_exception();
    // The panel depends on this exact wording from the server. If the wording changes, the refusal
    // ends up in the snack bar and the way to report() is lost. Removing an ID never opens the
    // panel, since next is empty then.
    if (next && serverRawMessage(error).contains(QStringLiteral("already linked to another rider")))
      self->refused_ = next;
    else
      showSnackBar(self, zwiftIdErrorMessage(error));
  }
  self->busy_ = false;
  self->rebuild();
}

// Sends the report for a refused ID. Unlike a claim it records no consent and leaves the revision
// alone.
QCoro::Task<> ZwiftIdCard::report(QPointer<ZwiftIdCard> self, qint64 zwiftId) {
  const std::optional<QString> note = co_await showZwiftReportDialog(self, zwiftId);
  if (!note || !self) co_return;
  self->busy_ = true;
  self->rebuild();
  const QString text = note->isEmpty() ? QString() : *note;
  try {
    const ZwiftClaimOutcome outcome = co_await ZwiftIdApi::instance().report(zwiftId, text);
    if (!self) co_return;
    // The panel goes away only after the report went through; after an error it stays, so the
    // rider can try again.
    self->refused_.reset();
    if (outcome.status) self->status_ = outcome.status;
    showSnackBar(self, outcome.message);
    if (!outcome.status) startDetached(load(self, true));
  } catch (...) {
    if (self) showSnackBar(self, zwiftIdErrorMessage(std::current_exception()));
  }
  if (!self) co_return;
  self->busy_ = false;
  self->rebuild();
}

}  // namespace qor
