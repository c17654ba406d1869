#include "app/features/mail/screens/mail_compose_screen.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/errors/error_texts.h"
#include "lib/routing/router.h"

#include <QHBoxLayout>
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
  } else if ((d.templ == ComposeTemplate::contractOffer || d.templ == ComposeTemplate::renewalOffer) && !d.to.isEmpty()) {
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
  auto* body = new QWidget(this);
  form_ = new QVBoxLayout(body);
  form_->setContentsMargins(0, 0, 0, 0);
  form_->setSpacing(10);

  auto* head = new QHBoxLayout;
  QPushButton* back = qorButton(QStringLiteral("Back to Mail"), QStringLiteral("compose-back"), QorButtonKind::text);
  connect(back, &QPushButton::clicked, this, [this] {
    routing::Router* router = routing::Router::of(this);
    if (!router) return;
    if (router->canPop()) {
      QCoro::Task<bool> popping = router->pop();
      Q_UNUSED(popping);
    } else {
      router->go(QStringLiteral("/mail"));
    }
  });
  head->addWidget(back);
  head->addWidget(qorPlainLabel(QStringLiteral("New mail"), QorType::headingStyle(), QStringLiteral("compose-title")),
                  1);
  form_->addLayout(head);

  subject_ = new QLineEdit(body);
  subject_->setObjectName(QStringLiteral("compose-subject"));
  subject_->setPlaceholderText(QStringLiteral("Subject"));
  subject_->setMaxLength(kComposeSubjectLimit);
  connect(subject_, &QLineEdit::textChanged, this, [this](const QString& t) { state_->editSubject(t); });
  letter_ = new QPlainTextEdit(body);
  letter_->setObjectName(QStringLiteral("compose-letter"));
  letter_->setMinimumHeight(120);
  connect(letter_, &QPlainTextEdit::textChanged, this, [this] { state_->editLetter(letter_->toPlainText()); });
  form_->addWidget(subject_);
  form_->addWidget(letter_, 1);

  auto* foot = new QHBoxLayout;
  note_ = qorPlainLabel({}, QorType::captionStyle(), QStringLiteral("compose-note"));
  send_ = qorButton(QStringLiteral("Send"), QStringLiteral("compose-send"), QorButtonKind::filled);
  foot->addWidget(note_, 1);
  foot->addWidget(send_);
  form_->addLayout(foot);
  return body;
}

QWidget* MailComposeScreen::buildTemplates() {
  auto* row = new QWidget;
  row->setObjectName(QStringLiteral("compose-templates"));
  auto* lay = new QHBoxLayout(row);
  lay->setContentsMargins(0, 0, 0, 0);
  QList<ComposeTemplate> offered = state_->powers()->templates();
  if (!offered.contains(state_->draft().templ)) offered.prepend(state_->draft().templ);
  for (ComposeTemplate t : offered) {
    const bool current = t == state_->draft().templ;
    QPushButton* b = qorButton(composeTemplateLabel(t), QStringLiteral("compose-template-") + composeTemplateCode(t),
                               current ? QorButtonKind::filled : QorButtonKind::outlined);
    connect(b, &QPushButton::clicked, this, [this, t] { state_->pickTemplate(t); });
    lay->addWidget(b);
  }
  lay->addStretch(1);
  if (state_->powers()->incomplete) {
    QPushButton* retry = qorButton(QStringLiteral("Retry"), QStringLiteral("compose-powers-retry"), QorButtonKind::text);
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
  auto* lay = new QHBoxLayout(row);
  lay->setContentsMargins(0, 0, 0, 0);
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
      QPushButton* b = qorButton(qorButtonLabel(r.name), QStringLiteral("compose-recipient-") + r.id,
                                 QorButtonKind::outlined);
      b->setToolTip(QStringLiteral("Remove"));
      const QString id = r.id;
      connect(b, &QPushButton::clicked, this, [this, id] { state_->removeRecipient(id); });
      lay->addWidget(b);
    }
  }
  lay->addStretch(1);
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

void openMailCompose(QWidget* context, const QString& link) {
  if (routing::Router* router = context ? routing::Router::of(context) : nullptr) {
    QCoro::Task<QVariant> pushing = router->push(link);
    Q_UNUSED(pushing);
  }
}

}  // namespace qor
