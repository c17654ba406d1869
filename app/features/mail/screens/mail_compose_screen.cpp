#include "app/features/mail/screens/mail_compose_screen.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/kept_scroll_area.h"
#include "app/core/widgets/people/person_ref.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/mail/controllers/mail_compose_send.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/flow_layout.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace qor {

namespace {

// Replaces `old` in its layout by `fresh` (kept in the same place).
void swapIn(QVBoxLayout* layout, QPointer<QWidget>& old, QWidget* fresh) {
  const int at = old ? layout->indexOf(old) : -1;
  if (old) old->deleteLater();
  layout->insertWidget(at < 0 ? layout->count() : at, fresh);
  old = fresh;
}

QString firstNameOf(const ComposeDraft& d) {
  if (d.to.isEmpty()) return QStringLiteral("the rider");
  const QString& n = d.to.first().name;
  const qsizetype space = n.indexOf(u' ');
  return space < 0 ? n : n.left(space);
}

// Leaves the compose screen on `router`: back when it can, else to Mail.
void closeOn(routing::Router* router) {
  if (!router) return;
  if (router->canPop())
    startDetached(router->pop());
  else
    router->go(QStringLiteral("/mail"));
}

// The confirmation of an offer or invite: Cancel answers false, the verb true.
QorModal::Builder confirmBuilder(QString title, QString text, QString verb) {
  return [title, text, verb](QorModal& modal) -> QWidget* {
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("compose-confirm"));
    auto* col = new QVBoxLayout(content);
    col->addWidget(qorPlainLabel(title, QorType::headingStyle(), QStringLiteral("compose-confirm-title")));
    col->addWidget(
        qorPlainLabel(text, QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("compose-confirm-text")));
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton* cancel =
        qorButton(QStringLiteral("Cancel"), QStringLiteral("compose-confirm-cancel"), QorButtonKind::text);
    QPushButton* yes = qorButton(verb, QStringLiteral("compose-confirm-send"), QorButtonKind::filled);
    QPointer<QorModal> layer(&modal);
    QObject::connect(cancel, &QPushButton::clicked, content, [layer] {
      if (layer) layer->close(false);
    });
    QObject::connect(yes, &QPushButton::clicked, content, [layer] {
      if (layer) layer->close(true);
    });
    row->addWidget(cancel);
    row->addWidget(yes);
    col->addLayout(row);
    return content;
  };
}

}  // namespace

MailComposeScreen::MailComposeScreen(ComposeLink link, QWidget* parent, MailComposeState::PowersSource powers)
    : QWidget(parent), state_(new MailComposeState(std::move(link), this, std::move(powers))) {
  setObjectName(QStringLiteral("mail-compose"));
  root_ = new QVBoxLayout(this);
  root_->setContentsMargins(16, 12, 16, 12);
  connect(state_, &MailComposeState::changed, this, &MailComposeScreen::rebuild);
  rebuild();
  QCoro::Task<> starting = state_->start();
  Q_UNUSED(starting);
}

MailComposeScreen::~MailComposeScreen() {
  // What was typed since the last save is kept (nothing once a send began).
  if (state_ && !state_->sending()) {
    QCoro::Task<> saving = state_->flush();
    Q_UNUSED(saving);
  }
}

MailComposeScreen* MailComposeScreen::fromUri(const QString& location) {
  return new MailComposeScreen(ComposeLink::fromUri(location));
}

void MailComposeScreen::rebuild() {
  if (!state_->powers()) {
    if (body_) body_->deleteLater();
    body_ = nullptr;
    if (!findChild<QorSpinner*>(QStringLiteral("compose-loading"))) {
      auto* spinner = new QorSpinner(24);
      spinner->setObjectName(QStringLiteral("compose-loading"));
      root_->addWidget(spinner, 1, Qt::AlignCenter);
    }
    return;
  }
  if (auto* spinner = findChild<QorSpinner*>(QStringLiteral("compose-loading"))) spinner->deleteLater();
  if (!body_) {
    body_ = buildForm();
    root_->addWidget(body_, 1);
  }
  const ComposeDraft& d = state_->draft();
  swapIn(form_, templates_, buildTemplates());
  swapIn(form_, to_, buildTo());
  swapIn(form_, terms_, buildTerms());
  swapIn(form_, cost_, buildCost());
  subject_->setVisible(composeHasSubject(d.templ));
  if (subject_->text() != d.subject) {
    const QSignalBlocker quiet(subject_);
    subject_->setText(d.subject);
  }
  if (letter_->toPlainText() != d.text) {
    const QSignalBlocker quiet(letter_);
    letter_->setPlainText(d.text);
  }
  letter_->setPlaceholderText(composeLetterLabel(d.templ));
  const std::optional<QString> blocker = state_->blocker();
  QString note;
  if (blocker) {
    note = *blocker;
  } else if ((d.templ == ComposeTemplate::contractOffer || d.templ == ComposeTemplate::renewalOffer) &&
             !d.to.isEmpty()) {
    note = firstNameOf(d) + QStringLiteral(" answers");
    if (const std::optional<QString> line = state_->deadlineLine()) note += QStringLiteral(" · ") + *line;
  } else if (composeTemplateUndoable(d.templ)) {
    note = QStringLiteral("You can undo for 5 seconds after Send");
  } else if (state_->saved()) {
    note = QStringLiteral("Draft saved on this device");
  }
  note_->setText(note);
  QPalette pal = note_->palette();
  pal.setColor(QPalette::WindowText, blocker ? QorColors::warning() : QorColors::textMuted());
  note_->setPalette(pal);
  send_->setText(composeSendVerb(d.templ));
  send_->setEnabled(!blocker && !state_->sending());
}

QWidget* MailComposeScreen::buildForm() {
  // The form scrolls between the header and the footer, so Send stays in
  // view in a short window.
  auto* body = new QWidget(this);
  auto* outer = new QVBoxLayout(body);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(10);
  auto* content = new QWidget;
  form_ = new QVBoxLayout(content);
  form_->setContentsMargins(0, 0, 0, 0);
  form_->setSpacing(10);
  auto* scroll = new QorKeptScrollArea(body);
  scroll->setObjectName(QStringLiteral("compose-form"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  auto* head = new QHBoxLayout;
  QPushButton* back = qorButton(QStringLiteral("Back to Mail"), QStringLiteral("compose-back"), QorButtonKind::text);
  connect(back, &QPushButton::clicked, this, [this] { leave(); });
  head->addWidget(back);
  head->addWidget(qorPlainLabel(QStringLiteral("New mail"), QorType::headingStyle(), QStringLiteral("compose-title")),
                  1);
  outer->addLayout(head);

  subject_ = new QLineEdit(content);
  subject_->setObjectName(QStringLiteral("compose-subject"));
  subject_->setPlaceholderText(QStringLiteral("Subject"));
  subject_->setMaxLength(kComposeSubjectLimit);
  connect(subject_, &QLineEdit::textChanged, this, [this](const QString& t) { state_->editSubject(t); });
  letter_ = new QPlainTextEdit(content);
  letter_->setObjectName(QStringLiteral("compose-letter"));
  letter_->setMinimumHeight(120);
  connect(letter_, &QPlainTextEdit::textChanged, this, [this] { state_->editLetter(letter_->toPlainText()); });
  // Places of the parts rebuilt at every change, in the form's order.
  const auto slot = [&](QPointer<QWidget>& part) {
    part = new QWidget(content);
    form_->addWidget(part);
  };
  slot(templates_);
  slot(to_);
  form_->addWidget(subject_);
  slot(terms_);
  form_->addWidget(letter_, 1);
  slot(cost_);

  auto* foot = new QHBoxLayout;
  note_ = qorPlainLabel({}, QorType::captionStyle(), QStringLiteral("compose-note"));
  send_ = qorButton(QStringLiteral("Send"), QStringLiteral("compose-send"), QorButtonKind::filled);
  connect(send_, &QPushButton::clicked, this, [this] { startDetached(send()); });
  QPushButton* discardButton =
      qorButton(QStringLiteral("Discard"), QStringLiteral("compose-discard"), QorButtonKind::text);
  discardButton->setToolTip(QStringLiteral("Discard draft"));
  connect(discardButton, &QPushButton::clicked, this, [this] { startDetached(discard()); });
  head->addWidget(discardButton);
  foot->addWidget(note_, 1);
  foot->addWidget(send_);
  scroll->setWidget(content);
  outer->addWidget(scroll, 1);
  outer->addLayout(foot);
  return body;
}

QWidget* MailComposeScreen::buildTemplates() {
  auto* row = new QWidget;
  row->setObjectName(QStringLiteral("compose-templates"));
  // The row wraps: a narrow window must not be widened by the templates.
  auto* lay = new ui::FlowLayout(row);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacings(8, 8);
  QList<ComposeTemplate> offered = state_->powers()->templates();
  if (!offered.contains(state_->draft().templ)) offered.prepend(state_->draft().templ);
  for (ComposeTemplate t : offered) {
    const bool current = t == state_->draft().templ;
    QPushButton* b = qorButton(composeTemplateLabel(t), QStringLiteral("compose-template-") + composeTemplateCode(t),
                               current ? QorButtonKind::filled : QorButtonKind::outlined);
    connect(b, &QPushButton::clicked, this, [this, t] { state_->pickTemplate(t); });
    lay->addWidget(b);
  }
  if (state_->powers()->incomplete) {
    QPushButton* retry =
        qorButton(QStringLiteral("Retry"), QStringLiteral("compose-powers-retry"), QorButtonKind::text);
    connect(retry, &QPushButton::clicked, this, [this] {
      QCoro::Task<> retrying = state_->retryPowers();
      Q_UNUSED(retrying);
    });
    lay->addWidget(retry);
  }
  return row;
}

QWidget* MailComposeScreen::buildTo() {
  auto* row = new QWidget;
  row->setObjectName(QStringLiteral("compose-to"));
  auto* lay = new ui::FlowLayout(row);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacings(8, 8);
  lay->addWidget(qorPlainLabel(QStringLiteral("To"), QorType::bodyStyle(QorColors::textMuted())));
  const ComposeDraft& d = state_->draft();
  const auto chip = [&](const QString& label, const QString& code) {
    QPushButton* b = qorButton(label, QStringLiteral("compose-audience-") + code,
                               d.audience == code ? QorButtonKind::filled : QorButtonKind::outlined);
    connect(b, &QPushButton::clicked, this, [this, code] { state_->setAudience(code); });
    lay->addWidget(b);
  };
  if (d.templ == ComposeTemplate::teamMessage) {
    chip(QStringLiteral("Whole team"), QStringLiteral("team"));
    chip(QStringLiteral("Staff"), QStringLiteral("staff"));
  } else if (d.templ == ComposeTemplate::leagueOffice) {
    chip(QStringLiteral("Everyone"), QStringLiteral("all"));
    chip(QStringLiteral("Team owners"), QStringLiteral("owners"));
    for (const auto& [id, name] : state_->divisions()) chip(qorButtonLabel(name), QStringLiteral("division:") + id);
  } else {
    if (d.to.isEmpty() && (d.templ == ComposeTemplate::callUp || d.templ == ComposeTemplate::trainingNote)) {
      QString whole = QStringLiteral("The whole team");
      if (state_->powers()->teamName) whole += QStringLiteral(" · ") + *state_->powers()->teamName;
      lay->addWidget(qorPlainLabel(whole, QorType::bodyStyle(std::nullopt, 700), QStringLiteral("compose-whole-team")));
    }
    for (const Recipient& r : d.to) {
      QPushButton* b =
          qorButton(qorButtonLabel(r.name), QStringLiteral("compose-recipient-") + r.id, QorButtonKind::outlined);
      b->setToolTip(QStringLiteral("Remove"));
      const QString id = r.id;
      connect(b, &QPushButton::clicked, this, [this, id] { state_->removeRecipient(id); });
      lay->addWidget(b);
    }
    const int limit = composeRecipientLimit(d.templ).value_or(0);
    if (d.to.size() < limit) {
      const bool many = d.templ == ComposeTemplate::callUp || d.templ == ComposeTemplate::trainingNote;
      const QString label = !d.to.isEmpty() ? QStringLiteral("Add")
                            : many          ? QStringLiteral("Pick riders")
                                            : QStringLiteral("Choose");
      QPushButton* pick = qorButton(label, QStringLiteral("compose-pick"), QorButtonKind::text);
      connect(pick, &QPushButton::clicked, this, [this] { startDetached(pickRecipients()); });
      lay->addWidget(pick);
    }
  }
  return row;
}

QWidget* MailComposeScreen::buildCost() {
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("compose-cost"));
  auto* lay = new QVBoxLayout(box);
  lay->setContentsMargins(0, 0, 0, 0);
  const ComposeDraft& d = state_->draft();
  if (d.templ != ComposeTemplate::contractOffer) {
    box->hide();
    return box;
  }
  const std::optional<ComposeQuote>& q = state_->quote();
  QString line;
  if (d.to.isEmpty()) {
    line = QStringLiteral("Choose a rider to see what it costs.");
  } else if (!q && state_->quoting()) {
    line = QStringLiteral("Checking the price…");
  } else if (!q && state_->quoteError()) {
    line = QStringLiteral("Could not read the price. ") + friendlyErrorText(state_->quoteError());
  } else if (q) {
    const qint64 fee = q->fee.value_or(0);
    if (const std::optional<QString> reason = q->blockReason()) {
      line = *reason;
    } else {
      line = QString::number(fee) + QStringLiteral(" LC, paid only if ") + firstNameOf(d) + QStringLiteral(" accepts");
      if (q->clubBalance)
        line += QStringLiteral(" · treasury after ") + QString::number(*q->clubBalance - fee) + QStringLiteral(" LC");
    }
  }
  lay->addWidget(qorPlainLabel(line, QorType::bodyStyle(), QStringLiteral("compose-cost-line")));
  return box;
}

QWidget* MailComposeScreen::buildTerms() {
  const ComposeDraft& d = state_->draft();
  const bool renewal = d.templ == ComposeTemplate::renewalOffer;
  if (d.templ != ComposeTemplate::contractOffer && !renewal) {
    auto* none = new QWidget;
    none->hide();
    return none;
  }
  OfferTermsForm::Options options;
  if (state_->quote()) options.bands = state_->quote()->bands;
  options.isRenewal = renewal;
  options.deadlineLine = state_->deadlineLine();
  QPointer<MailComposeState> state(state_);
  auto* form = new OfferTermsForm(
      d.terms,
      [state](OfferTerms terms) {
        if (state) state->setTerms(terms);
      },
      options);
  form->setObjectName(QStringLiteral("compose-terms"));
  return form;
}

QCoro::Task<> MailComposeScreen::pickRecipients() {
  if (!state_->powers()) co_return;
  QPointer<MailComposeScreen> self(this);
  const ComposeDraft& d = state_->draft();
  const ComposeTo to = composeTemplateTo(d.templ);
  const bool many = d.templ == ComposeTemplate::callUp || d.templ == ComposeTemplate::trainingNote ||
                    d.templ == ComposeTemplate::forward;
  QCoro::Task<std::optional<QList<Recipient>>> picking = showRecipientPicker(
      this, &RecipientDirectory::instance(), composeRecipientLimit(d.templ).value_or(1), state_->powers()->riderId,
      state_->powers()->teamId, d.to, to == ComposeTo::oneTeammate || to == ComposeTo::manyTeammates,
      many ? QStringLiteral("Choose riders") : QStringLiteral("Choose who gets it"));
  const std::optional<QList<Recipient>> chosen = co_await std::move(picking);
  if (!self || !chosen) co_return;
  state_->setRecipients(*chosen);
}

void MailComposeScreen::leave() {
  // An offer or invite under way cannot be walked away from: its outcome
  // is shown here and its draft marked when it ends.
  if (state_->sending() && !composeTemplateUndoable(state_->draft().templ)) return;
  closeOn(routing::Router::of(this));
}

void MailComposeScreen::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    leave();
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

QCoro::Task<> MailComposeScreen::send() {
  if (!state_->powers() || state_->blocker() || flowBusy_ || state_->sending()) co_return;
  flowBusy_ = true;
  QPointer<MailComposeScreen> self(this);
  state_->cancelSave();
  ComposeDraft final = state_->draft();
  final.text = letter_->toPlainText();
  final.subject = subject_->text();
  final.savedAt = clock().nowDateTime();
  ComposeCall call{final, *state_->powers(), state_->effectiveTerms(),
                   state_->quote() && state_->quote()->bands.has_value(), currentUserId()};
  QCoro::Task<> saving = ComposeDrafts::instance().save(final);
  co_await std::move(saving);
  startDetached(RecipientDirectory::instance().remember(final.to));
  if (!self) co_return;
  // The outcome outlives this screen: it goes to the window's messenger.
  QPointer<QWidget> messenger = window();
  QPointer<routing::Router> router = routing::Router::of(this);

  if (composeTemplateUndoable(final.templ)) {
    state_->setSending(true);
    closeOn(router);
    const QString text =
        QStringLiteral("Sending ") +
        (final.templ == ComposeTemplate::forward ? QStringLiteral("the forward") : QStringLiteral("your mail")) +
        QStringLiteral("…");
    const QString route = composeDraftRoute(final.id);
    QCoro::Task<UndoOutcome> undoWindow = sendWithUndo(
        text, messenger,
        [call, messenger, router](std::exception_ptr error) {
          startDetached(composeSendFailed(call, error, messenger, router));
        },
        [router, route] {
          if (router) startDetached(router->push(route));
        },
        [call] { return composeCall(call); });
    const UndoOutcome outcome = co_await std::move(undoWindow);
    if (outcome == UndoOutcome::sent && currentUserId() == call.userId) {
      QCoro::Task<> removing = ComposeDrafts::instance().remove(final.id);
      co_await std::move(removing);
    }
    co_return;
  }

  const QString name = final.to.isEmpty() ? QStringLiteral("the rider") : final.to.first().name;
  const bool offer = final.templ != ComposeTemplate::inviteToApply;
  QStringList facts;
  if (offer) {
    facts << seasonsLabel(call.terms.seasons);
    if (call.terms.salary) facts << salaryLabel(*call.terms.salary);
    if (call.terms.clause) facts << QStringLiteral("release clause ") + lcLabel(*call.terms.clause);
    if (final.templ == ComposeTemplate::contractOffer && state_->quote() && state_->quote()->fee)
      facts << QStringLiteral("costs ") + QString::number(*state_->quote()->fee) + QStringLiteral(" LC if ") + name +
                   QStringLiteral(" accepts");
  }
  QStringList parts;
  if (!facts.isEmpty()) parts << facts.join(QStringLiteral(" · "));
  if (offer) parts << QStringLiteral("Only ") + name + QStringLiteral(" can accept it.");
  const QString verb = composeSendVerb(final.templ);
  QCoro::Task<std::optional<bool>> asking = showQorDialog<bool>(
      this, confirmBuilder(verb + QStringLiteral(" to ") + name + u'?', parts.join(QStringLiteral("\n\n")), verb));
  const std::optional<bool> sure = co_await std::move(asking);
  if (!self) co_return;
  if (!sure.value_or(false) || currentUserId() != call.userId) {
    flowBusy_ = false;
    co_return;
  }
  state_->setSending(true);
  QCoro::Task<ComposeSent> sending = composeCall(call);
  Settled<ComposeSent> result = co_await settle(std::move(sending));
  bool went = !result.failure;
  if (result.failure) {
    QCoro::Task<bool> failing = composeSendFailed(call, result.failure, messenger, router);
    went = co_await std::move(failing);
  } else if (messenger) {
    showSnackBar(messenger, result.value->text);
  }
  if (went) {
    if (currentUserId() == call.userId) {
      QCoro::Task<> removing = ComposeDrafts::instance().remove(final.id);
      co_await std::move(removing);
    }
    if (self) closeOn(router);
    co_return;
  }
  if (!self) co_return;
  state_->setSending(false);
  flowBusy_ = false;
}

QCoro::Task<> MailComposeScreen::discard() {
  if (state_->sending() || flowBusy_) co_return;
  QPointer<MailComposeScreen> self(this);
  state_->cancelSave();
  state_->setSending(true);
  ComposeDraft kept = state_->draft();
  kept.text = letter_->toPlainText();
  kept.subject = subject_->text();
  const std::optional<QString> user = currentUserId();
  QPointer<QWidget> messenger = window();
  QPointer<routing::Router> router = routing::Router::of(this);
  QCoro::Task<> removing = ComposeDrafts::instance().remove(kept.id);
  co_await std::move(removing);
  if (self) closeOn(router);
  if (!messenger || kept.isEmpty()) co_return;
  // Undo puts the draft back for the same user and reopens it.
  const auto undo = [kept, user, router] {
    if (currentUserId() != user) return;
    startDetached([](ComposeDraft d, QPointer<routing::Router> r) -> QCoro::Task<> {
      const QString route = composeDraftRoute(d.id);
      co_await ComposeDrafts::instance().save(std::move(d));
      if (r) co_await r->push(route);
    }(kept, router));
  };
  showTimedSnackBar(messenger, QStringLiteral("Draft discarded"), QStringLiteral("Undo"), undo, kComposeUndoTime);
}

void openMailCompose(QWidget* context, const QString& link) {
  if (routing::Router* router = context ? routing::Router::of(context) : nullptr) {
    QCoro::Task<QVariant> pushing = router->push(link);
    Q_UNUSED(pushing);
  }
}

}  // namespace qor
