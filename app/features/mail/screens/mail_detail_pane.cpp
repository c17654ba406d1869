/*
 * Shows one mail in a pane: a bar of buttons on top, the mail's card, texts and folds below, and a
 * row of actions at the foot. What is on screen is a function of the fields (mail_, loading_,
 * error_, gone_, actionBusy_, endedNote_): the methods change them and call build(), which
 * replaces the whole body. The first show starts load(), and each later change runs set(), run()
 * or labels(), which drop the cached copy, tell the owner through the callbacks and load again.
 * These are coroutines that may outlive the pane, so they hold it by QPointer and test it after an
 * await before touching a member.
 */
#include "app/features/mail/screens/mail_detail_pane.h"

#include "app/core/widgets/qor_plain_label.h"
#include "app/core/errors/error_texts.h"
#include "app/core/feedback/broadcast/qor_result_pill.h"
#include "app/core/feedback/qor_quiet_note.h"
#include "app/core/moderation/block_rider_dialog.h"
#include "app/core/moderation/report_block_menu.h"
#include "app/core/moderation/report_route.h"
#include "app/core/moments/qor_moment_spec.h"
#include "app/core/moments/qor_moments.h"
#include "app/core/navigation/deep_links.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/stage_title.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_empty_state.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/mail/controllers/mail_action_runner.h"
#include "app/features/mail/models/mail_time.h"
#include "app/features/mail/services/mail_cache.h"
#include "app/features/mail/services/mail_service.h"
#include "app/features/mail/views/mail_action_bar.h"
#include "app/features/mail/views/mail_card.h"
#include "app/features/mail/views/mail_cards.h"
#include "app/features/mail/views/mail_components.h"
#include "app/features/mail/views/mail_label_sheet.h"
#include "app/features/mail/views/mail_motion.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/routing/route_location.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/motion/motion.h"

#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace qor {

namespace {

// Outside text, shown as it stands: never read as markup.
QLabel* plainText(const QString& text, const QorTextStyle& style, const QString& key) {
  auto* label = new QLabel(text);
  label->setObjectName(key);
  // QLabel's default format guesses from the content, so a subject with HTML tags in it would be
  // rendered; here the tags are printed as typed.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  style.applyTo(label);
  qorLetLabelFlow(label);
  return label;
}

// The strip behind the top buttons. It paints just its lowest pixel row: at the 56 px that
// readBar() sets, the line lies on y = 55, under the buttons.
class ReadBar : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(QRect(0, height() - 1, width(), 1), QorColors::border());
  }
};

// A mail icon in a fixed 14 by 14 square. The colour is asked for at each paint and not stored, so
// a repaint picks up the current palette.
class IconLabel : public QWidget {
 public:
  IconLabel(QString icon, QWidget* parent = nullptr) : QWidget(parent), icon_(std::move(icon)) { setFixedSize(14, 14); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    drawMailIcon(p, rect(), icon_, 14, QorColors::textMuted());
  }

 private:
  QString icon_;
};

}  // namespace

// With an initial mail the pane draws it at once and loading_ starts false; without one it starts
// on the spinner. loading_ is computed from mail_, and members are initialised in the order of
// their declaration, so mail_ has to stay declared before loading_. No request is made here: that
// waits for the first show.
MailDetailPane::MailDetailPane(MailService* service, QString caseKey, bool compact, std::optional<MailItem> initial,
                               Callbacks callbacks, QWidget* parent)
    : QWidget(parent),
      service_(service),
      caseKey_(std::move(caseKey)),
      compact_(compact),
      callbacks_(std::move(callbacks)),
      mail_(std::move(initial)),
      loading_(!mail_) {
  setObjectName(QStringLiteral("mail-detail-pane"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  build();
}

void MailDetailPane::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A widget gets a show event each time it reappears, for example after a tab change; the flag
  // keeps that from loading the mail again.
  if (started_) return;
  started_ = true;
  // A QCoro task starts running when it is called and goes on after its handle is dropped, so the
  // local may end here. The same holds for the other tasks in this class that are started and not
  // awaited.
  QCoro::Task<> first = load(true);
  Q_UNUSED(first);
}

// Fetches the mail and redraws. A first load (also used by Retry) clears the earlier error and
// shows the spinner if there is no mail yet; a reload leaves the current picture up until the
// answer comes. Failures end in error_ and are not thrown on, so a caller that awaits this can
// carry on with its own clean-up.
QCoro::Task<> MailDetailPane::load(bool first) {
  // Kept to compare after the await: an answer or a failure that arrives when the pane is gone or
  // has another key is dropped.
  const QString asked = caseKey_;
  if (first) {
    loading_ = !mail_;
    error_ = nullptr;
    gone_ = false;
    build();
  }
  QPointer<MailDetailPane> self(this);
  QPointer<MailService> service = service_;
  if (!service) co_return;
  const quint64 generation = MailCache::instance().generation();
  try {
    const std::optional<MailItem> answer = co_await service->item(asked);
    if (!self || self->caseKey_ != asked) co_return;
    // A sign-out meanwhile raised the generation: the mail stays out of the next user's cache.
    if (answer) MailCache::instance().putItem(*answer, generation);
    // An empty answer is not an error: it clears mail_ and sets gone_, and build() then shows that
    // the mail is gone.
    self->mail_ = answer;
    self->gone_ = !answer;
    self->loading_ = false;
    self->build();
    // Reloads stay silent here because set(), run() and labels() have already called changed
    // themselves before they reload.
    if (first && self->callbacks_.changed) self->callbacks_.changed();
  } catch (...) {
    if (!self || self->caseKey_ != asked) co_return;
    // mail_ is left alone, and build() shows the error page just when there is no mail, so a
    // failed reload keeps the last known mail on screen.
    self->error_ = std::current_exception();
    self->loading_ = false;
    self->build();
  }
}

// Flag changes are not serialised: two quick taps send two calls, and each
// success runs its own reload.
QCoro::Task<> MailDetailPane::set(MailService::Flags flags) {
  if (!service_) co_return;
  // The state to return to if the call fails. The new flags are drawn before the service answers,
  // so a tap on the pin shows at once.
  const std::optional<MailItem> before = mail_;
  // The flags are optionals, so this asks whether a flag was given, not whether it is true:
  // {.starred = false} enters here too and unpins the copy. A change of read alone leaves the copy
  // as it is.
  if (mail_ && (flags.starred || flags.archived || flags.muted))
    mail_ = mail_->copyWith({flags.starred, flags.archived, flags.muted});
  build();
  // The cached copy still has the old flags, so it goes before the call and not after it; the
  // reload puts the fresh mail back.
  MailCache::instance().forget(caseKey_);
  QPointer<MailDetailPane> self(this);
  QPointer<MailService> service = service_;
  const QStringList keys{caseKey_};
  try {
    const qint64 changed = co_await service->set(keys, flags);
    Q_UNUSED(changed);
    if (!self) co_return;
    if (self->callbacks_.changed) self->callbacks_.changed();
    // Marking unread and archiving leave the mail, so the pane asks its owner to close it and
    // skips the reload. Moving back to the inbox ({.archived = false}), pinning and muting go on
    // to the reload below.
    if ((flags.read && !*flags.read) || (flags.archived && *flags.archived)) {
      if (flags.archived && *flags.archived)
        if (const std::optional<QorMomentSpec> spec = QorMomentSpec::byKey(QStringLiteral("mail_archived")))
          QorMoments::fire(self, *spec);
      if (self->callbacks_.close) self->callbacks_.close();
      co_return;
    }
    self->build();
    QCoro::Task<> reload = self->load(false);
    Q_UNUSED(reload);
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    if (!self) co_return;
    // Puts back the whole earlier mail, so the button shows the old flag again next to the
    // message.
    self->mail_ = before;
    self->build();
    showSnackBar(self, QStringLiteral("Could not update the mail. ") + friendlyErrorText(error));
  }
}

// Takes a pointer to a member so that one method serves reply, team reply, forward and resend. The
// links are worked out from the mail at the moment of the press; without such a link, or with no
// openCompose handler set, nothing happens.
void MailDetailPane::openLink(std::optional<QString> MailComposeLinks::*which) {
  if (!mail_) return;
  const std::optional<QString> link = MailComposeSeams::links(*mail_).*which;
  if (link && MailComposeSeams::instance().openCompose) MailComposeSeams::instance().openCompose(this, *link);
}

// The result tells the caller whether the mail had a reply link, so that a request to reply can be
// treated as not handled when it is false.
bool MailDetailPane::reply() {
  if (!mail_ || !MailComposeSeams::links(*mail_).reply) return false;
  openLink(&MailComposeLinks::reply);
  return true;
}

// Runs the entry chosen in moreMenu(); the strings compared here must match the values given
// there, and one that matches nothing is ignored. The menu can stay open while the mail changes,
// so the mail and the sender are checked again at the press.
void MailDetailPane::onMore(const QString& value) {
  if (!mail_) return;
  if (value == u"reply_team") {
    openLink(&MailComposeLinks::replyTeam);
  } else if (value == u"forward") {
    openLink(&MailComposeLinks::forward);
  } else if (value == u"resend") {
    openLink(&MailComposeLinks::resend);
  } else if (value == u"unread") {
    QCoro::Task<> t = set({.read = false});
    Q_UNUSED(t);
  } else if (value == u"mute") {
    // Reads the flag now and not when the menu was built, so the press turns round the state the
    // mail has at this moment.
    QCoro::Task<> t = set({.muted = !mail_->muted});
    Q_UNUSED(t);
  } else if (value == u"hide") {
    if (callbacks_.hide) callbacks_.hide(mail_->caseKey);
  } else if (value == u"labels") {
    QCoro::Task<> t = labels();
    Q_UNUSED(t);
  } else if (value == u"block") {
    if (mail_->sender.kind == MailSenderKind::rider && mail_->sender.id) {
      QCoro::Task<> t = block(mail_->sender.name, *mail_->sender.id);
      Q_UNUSED(t);
    }
  } else if (value.startsWith(u"action:")) {
    // The prefix "action:" is seven characters long, so mid(7) leaves the bare id that
    // mailActionId() gave; an id that maps to no action is ignored.
    if (const std::optional<MailAction> a = mailActionFromId(value.mid(7))) {
      QCoro::Task<> t = run(*a);
      Q_UNUSED(t);
    }
  }
}

// Name and id are taken by value: they live in the coroutine's frame while the confirmation is
// open, even if a reload replaces mail_ meanwhile.
QCoro::Task<> MailDetailPane::block(QString name, QString riderId) {
  QPointer<MailDetailPane> self(this);
  QCoro::Task<bool> asked = confirmAndBlockRider(this, name, riderId);
  // A refused block says nothing beyond the confirmation's own handling.
  if (!co_await std::move(asked) || !self) co_return;
  showSnackBar(self, blockDisplayName(name) + QStringLiteral(" is blocked."));
}

// The hint beside the buttons, or nothing. It depends on the kind and on the actions given: a
// live, pending transfer offer with accept but no counter gives "Only you can accept."; with
// counter as well, the line on the single counter is added. A live offer with acceptCounter
// explains what accepting does, and a renewal with accept says that it has no counter.
std::optional<QString> MailDetailPane::note(const MailItem& mail, const QList<MailAction>& actions) {
  if (!mail.facts) return std::nullopt;
  const auto fact = [&](const char* key, const char* fallback) {
    // The fallback stands in when the fact is missing or not a string; an empty string counts as
    // given and is used as it is.
    const QJsonValue v = mail.facts->value(QLatin1String(key));
    return v.isString() ? v.toString() : QString::fromLatin1(fallback);
  };
  const std::optional<QString> kind = mail.factsKind();
  if (kind == u"transfer_offer" && mail.facts->value(QStringLiteral("live")).toBool()) {
    if (actions.contains(MailAction::accept) && mail.facts->value(QStringLiteral("status")).toString() == u"pending") {
      if (!actions.contains(MailAction::counter)) return QStringLiteral("Only you can accept.");
      return QStringLiteral("Only you can accept. You can counter once; ") + fact("from_club_name", "the club") +
             QStringLiteral(" then accept or decline.");
    }
    if (actions.contains(MailAction::acceptCounter)) {
      const QString rider = fact("rider_name", "the rider");
      return rider +
             QStringLiteral(
                 " has used the one counter: accept these terms, decline them, or withdraw the offer "
                 "(More). Accepting signs ") +
             rider + QStringLiteral(" now.");
    }
  }
  if (kind == u"renewal" && actions.contains(MailAction::accept))
    return QStringLiteral("Only you can accept. Renewals have no counter.");
  return std::nullopt;
}

// Picks the button text by prefix, so subpages are covered: "/transfers/12" starts with
// "/transfer" and gives "Open in Transfers". A route that matches no prefix still gets a plain
// "Open".
QString MailDetailPane::openLabel(const QString& route) {
  if (route.startsWith(u"/contracts") || route.startsWith(u"/transfer")) return QStringLiteral("Open in Transfers");
  if (route.startsWith(u"/renewals")) return QStringLiteral("Open Renewals");
  if (route.startsWith(u"/recruitment")) return QStringLiteral("Open Recruitment");
  if (route.startsWith(u"/stage") || route.startsWith(u"/race")) return QStringLiteral("Open the stage");
  if (route.startsWith(u"/finances")) return QStringLiteral("Open Finances");
  if (route.startsWith(u"/settings")) return QStringLiteral("Open Settings");
  return QStringLiteral("Open");
}

// Gives a route just for an application whose rider_id is a non-empty string; content() shows no
// rider button without one. The id goes in as the query value "rider" and is not glued into the
// path by hand.
std::optional<QString> MailDetailPane::applicantRoute(const MailItem& mail) {
  if (mail.factsKind() != u"application" || !mail.facts) return std::nullopt;
  const QJsonValue rider = mail.facts->value(QStringLiteral("rider_id"));
  if (!rider.isString() || rider.toString().isEmpty()) return std::nullopt;
  return routing::RouteLocation::withQuery(u"/peloton", {{QStringLiteral("rider"), rider.toString()}});
}

// Rebuilds the pane from its fields. The order of the tests matters: spinner and error page need
// mail_ to be empty, so a mail that is already there stays visible during a reload or after a
// failed one.
void MailDetailPane::build() {
  if (body_) {
    // build() often runs inside the click of a button that sits in the old body (the pin calls
    // set(), which builds at once). Deleting that body directly would destroy the button while it
    // is still emitting; deleteLater() waits for the event loop, and hide() takes the old body out
    // of the layout's space until then.
    body_->hide();
    body_->deleteLater();
  }
  auto* body = new QWidget(this);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(readBar());
  if (loading_ && !mail_) {
    auto* spinner = new QorSpinner(28);
    spinner->setObjectName(QStringLiteral("mail-detail-loading"));
    column->addWidget(spinner, 1, Qt::AlignCenter);
  } else if (error_ && !mail_) {
    QorEmptyState::Options o;
    o.message = QStringLiteral("Could not load this mail.");
    o.messageKey = QStringLiteral("mail-empty");
    QPushButton* retry = mailOutlined(QStringLiteral("Retry"), QStringLiteral("mail-detail-retry"));
    connect(retry, &QPushButton::clicked, this, [this] {
      // Counts as a first load again: it clears error_, and as there is no mail the spinner comes
      // back until the answer is in.
      QCoro::Task<> t = load(true);
      Q_UNUSED(t);
    });
    o.actions = {retry};
    column->addWidget(new QorEmptyState(o), 1);
  } else if (gone_ || !mail_) {
    QorEmptyState::Options o;
    o.message = QStringLiteral("This mail is gone.");
    o.messageKey = QStringLiteral("mail-empty");
    column->addWidget(new QorEmptyState(o), 1);
  } else {
    column->addWidget(content(), 1);
    if (QWidget* bar = actionBar()) column->addWidget(bar);
  }
  layout_->addWidget(body);
  body->show();
  body_ = body;
}

// The compact form has a back button and just the category icon; the wide form has no back button
// and adds the category's name. While there is no mail, the bar keeps its height and the way back,
// so loading and error pages can be left too.
QWidget* MailDetailPane::readBar() {
  auto* bar = new ReadBar;
  bar->setFixedHeight(56);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(compact_ ? 4 : 16, 0, 8, 0);
  row->setSpacing(0);
  if (compact_) {
    QPushButton* back = mailIconButton(QStringLiteral("arrow_back"), QStringLiteral("Back to Mail"),
                                       QStringLiteral("mail-back"), QorColors::textPrimary());
    connect(back, &QPushButton::clicked, this, [this] {
      if (callbacks_.close) callbacks_.close();
    });
    row->addWidget(back);
  }
  if (mail_) {
    const std::optional<MailCategory> category = mail_->tag().category();
    // A tag without a category takes the icon and label of "all".
    const MailCategory shown = category.value_or(MailCategory::all);
    auto* icon = new IconLabel(mailCategoryIcon(shown));
    setPlainToolTip(icon, mailCategoryLabel(shown));
    row->addWidget(icon);
    row->addSpacing(4);
    if (!compact_) {
      auto* label = new QorTextLine(mailCategoryLabel(shown).toUpper());
      label->setObjectName(QStringLiteral("mail-detail-category"));
      QFont f = QorType::captionStyle(std::nullopt, 800).font;
      f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
      label->setTextFont(f);
      label->setColor(&QorColors::textMuted);
      row->addWidget(label);
    }
  }
  row->addStretch(1);
  if (mail_) {
    const MailComposeLinks links = MailComposeSeams::links(*mail_);
    if (links.reply) {
      QPushButton* reply =
          mailIconButton(QStringLiteral("reply"), QStringLiteral("Reply to ") + links.replyName.value_or(QString()),
                         QStringLiteral("mail-detail-reply"), QorColors::textSecondary());
      connect(reply, &QPushButton::clicked, this, [this] { openLink(&MailComposeLinks::reply); });
      row->addWidget(reply);
    }
    // The click sends the opposite of what this button showed. Starting unpinned it sends true;
    // set() then rebuilds the bar, and the new button has captured true and will send false. The
    // archive button works in the same way.
    const bool starred = mail_->starred;
    QPushButton* star = mailIconButton(
        QStringLiteral("push_pin"),
        starred ? QStringLiteral("Unpin") : QStringLiteral("Pin — pinned mail stays on top and is never cleaned up"),
        QStringLiteral("mail-detail-star"), starred ? QorColors::primary() : QorColors::textSecondary());
    connect(star, &QPushButton::clicked, this, [this, starred] {
      QCoro::Task<> t = set({.starred = !starred});
      Q_UNUSED(t);
    });
    const bool archived = mail_->archived;
    QPushButton* archive = mailIconButton(archived ? QStringLiteral("unarchive") : QStringLiteral("archive"),
                                          archived ? QStringLiteral("Move to Inbox") : QStringLiteral("Archive"),
                                          QStringLiteral("mail-detail-archive"), QorColors::textSecondary());
    connect(archive, &QPushButton::clicked, this, [this, archived] {
      QCoro::Task<> t = set({.archived = !archived});
      Q_UNUSED(t);
    });
    // Only someone with an id can be reported: the League Office and the desks are the league itself.
    const MailSender& sender = mail_->sender;
    // Stays null for other senders and is then left out of the row. The report names the mail by
    // its source, as table and id joined with a colon.
    ReportButton* report = nullptr;
    if (sender.id && (sender.kind == MailSenderKind::rider || sender.kind == MailSenderKind::club))
      report = new ReportButton(ReportKind::mail, mail_->sourceTable + u':' + mail_->sourceId, sender.name, 20);
    QPushButton* more = mailIconButton(QStringLiteral("more_vert"), QStringLiteral("More"),
                                       QStringLiteral("mail-detail-more"), QorColors::textSecondary());
    connect(more, &QPushButton::clicked, this, [this, more] {
      // Built anew at each press, so entries such as Mute or Unmute and the offered actions fit
      // the mail as it is now.
      QMenu* menu = moreMenu();
      // popup(), not exec(): no nested event loop.
      menu->popup(more->mapToGlobal(QPoint(0, more->height())));
    });
    row->addWidget(star);
    row->addWidget(archive);
    if (report) row->addWidget(report);
    row->addWidget(more);
  }
  return bar;
}

// Builds the menu and hands it over unopened; the pane keeps owning it. Entries for links, the
// block and the actions appear just when the mail has them.
QMenu* MailDetailPane::moreMenu() {
  // The last menu is released when the next one is made, and not when it closes: its chosen entry
  // may still be reporting at that moment.
  if (menu_) menu_->deleteLater();
  // The pane is the parent and not the button: a rebuild while the menu is open replaces the
  // button but leaves the menu alive.
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("mail-detail-menu"));
  const auto add = [&](const QString& text, const QString& key, const QString& value, bool enabled = true) {
    QAction* a = menu->addAction(qorButtonLabel(text));
    a->setObjectName(key);
    a->setEnabled(enabled);
    connect(a, &QAction::triggered, this, [this, value] { onMore(value); });
  };
  const MailComposeLinks links = mail_ ? MailComposeSeams::links(*mail_) : MailComposeLinks();
  if (links.replyTeam)
    add(QStringLiteral("Reply to the team"), QStringLiteral("mail-detail-reply-team"), QStringLiteral("reply_team"));
  if (links.forward)
    add(QStringLiteral("Forward to a teammate"), QStringLiteral("mail-detail-forward"), QStringLiteral("forward"));
  if (links.resend)
    add(QStringLiteral("Make a new offer"), QStringLiteral("mail-detail-resend"), QStringLiteral("resend"));
  add(QStringLiteral("Mark unread"), QStringLiteral("mail-detail-unread"), QStringLiteral("unread"));
  add(mail_ && mail_->muted ? QStringLiteral("Unmute") : QStringLiteral("Mute"), QStringLiteral("mail-detail-mute"),
      QStringLiteral("mute"));
  add(QStringLiteral("Labels…"), QStringLiteral("mail-detail-labels"), QStringLiteral("labels"));
  // The id is packed behind "action:" and unpacked in onMore(). While an action runs these entries
  // are greyed, like the buttons in the bar; the other entries stay usable.
  if (mail_)
    for (MailAction a : mailMoreActions(MailActionRunner::offeredActions(*mail_)))
      add(a == MailAction::withdraw ? QStringLiteral("Withdraw the offer") : mailActionLabel(a),
          QStringLiteral("mail-more-") + mailActionId(a), QStringLiteral("action:") + mailActionId(a), !actionBusy_);
  if (mail_ && mail_->sender.kind == MailSenderKind::rider && mail_->sender.id)
    add(QStringLiteral("Block ") + mail_->sender.name, QStringLiteral("mail-detail-block"), QStringLiteral("block"));
  add(QStringLiteral("Delete from my inbox"), QStringLiteral("mail-detail-hide"), QStringLiteral("hide"));
  menu_ = menu;
  return menu;
}

// Needs mail_ to be set, which build() has checked before it calls this. The parts are added from
// top to bottom, each with its own space above it, so that a part left out leaves no gap.
QWidget* MailDetailPane::content() {
  const MailItem& m = *mail_;
  auto* inner = new QWidget;
  auto* column = new QVBoxLayout(inner);
  column->setContentsMargins(compact_ ? 16 : 24, 16, compact_ ? 16 : 24, 24);
  column->setSpacing(0);
  column->addWidget(plainText(m.subject, QorType::headingStyle(QorColors::textPrimary(), 800),
                              QStringLiteral("mail-detail-subject")));
  column->addSpacing(8);
  // A recipient is named on sent mail only, and only if the mail has one.
  const std::optional<QString> addressee = m.sent && m.to ? std::optional<QString>(m.to->name) : std::nullopt;
  column->addWidget(mailSenderLine(m.sender, mailLongTime(m.eventAt), addressee));
  if (m.state) {
    column->addSpacing(12);
    column->addWidget(new MailStatusChip(*m.state), 0, Qt::AlignLeft);
  }
  if (QWidget* card = mailBodyCard(m, qorAnimate(this), moderationViewerId())) {
    column->addSpacing(16);
    QorQuietNote::Options note;
    note.title = endedNote_.value_or(QString());
    note.body = QStringLiteral("The offer stays in History.");
    auto* quiet = new QorQuietNote(note);
    quiet->setObjectName(QStringLiteral("mail-ended-note"));
    // The fold starts in the state of the last build and then moves to the present one. After a
    // decline foldBuilt_ is still false while endedNote_ is set: the card starts open, foldBuilt_
    // turns true and the card folds. The next build finds both equal and starts folded without a
    // second movement.
    auto* fold = new MailFoldAway(foldBuilt_, card, quiet);
    column->addWidget(fold);
    if (endedNote_.has_value() != foldBuilt_) {
      foldBuilt_ = endedNote_.has_value();
      fold->setFolded(foldBuilt_);
    }
  }
  const std::optional<QString> kind = m.factsKind();
  // For these three kinds the card carries the text itself, so the body is not printed a second
  // time below it.
  const bool cardShowsText = kind == u"staff_note" || kind == u"league_post" || kind == u"forward";
  if (m.body && !m.body->isEmpty() && !cardShowsText) {
    column->addSpacing(16);
    QorTextStyle style = QorType::bodyStyle(QorColors::textSecondary());
    style.lineHeight = 1.45;
    column->addWidget(plainText(*m.body, style, QStringLiteral("mail-detail-body")));
  }
  const auto extra = [&](const QString& text, const QString& key) {
    column->addSpacing(8);
    QorTextStyle style{QorType::font(14, 400), QorColors::textPrimary(), 1.45};
    column->addWidget(plainText(text, style, key));
  };
  if (m.facts) {
    const auto factText = [&](const char* key) {
      const QJsonValue v = m.facts->value(QLatin1String(key));
      // A fact that is missing or not a string becomes empty, and the empty text is skipped below.
      return v.isString() ? v.toString() : QString();
    };
    if (kind == u"transfer_offer") {
      if (!factText("message").isEmpty()) extra(factText("message"), QStringLiteral("mail-detail-message"));
      if (!factText("counter_message").isEmpty())
        extra(u'"' + factText("counter_message") + u'"', QStringLiteral("mail-detail-counter-message"));
    } else if (kind == u"renewal" && !factText("message").isEmpty()) {
      extra(factText("message"), QStringLiteral("mail-detail-message"));
    }
  }
  if (m.muted) {
    column->addSpacing(8);
    column->addWidget(plainText(QStringLiteral("Muted: always kept in Mail, but no push or Discord message."),
                                QorType::captionStyle(), QStringLiteral("mail-muted-note")));
  }
  if (const std::optional<QString> rider = applicantRoute(m); rider) {
    column->addSpacing(12);
    QPushButton* view = mailOutlined(QStringLiteral("View rider"), QStringLiteral("mail-view-rider"));
    const QString route = *rider;
    connect(view, &QPushButton::clicked, this, [this, route] {
      if (callbacks_.navigate) callbacks_.navigate(route);
    });
    column->addWidget(view, 0, Qt::AlignLeft);
  }
  // A fold appears from two steps on, which also makes last() valid. Three entries give "3 steps ·
  // " and the time of the last one.
  if (m.history.size() >= 2) {
    column->addSpacing(16);
    const QList<MailHistoryEntry> history = m.history;
    column->addWidget(mailFold(
        {.title = QStringLiteral("History"),
         .summary = QString::number(history.size()) + QStringLiteral(" steps · ") + mailLongTime(history.last().at),
         .child = [history] { return mailHistoryList(history); },
         .icon = 0xe889,  // history
         .boxed = true,
         .memoryId = QStringLiteral("mail.history"),
         .key = QStringLiteral("mail-fold-history")}));
  }
  // Routes from the backend open only through the deep-link allow-list, and
  // only to a place that has its screen.
  if (const QString route = m.route && !m.route->isEmpty() ? allowedRoute(m.route) : QString();
      !route.isEmpty()) {
    column->addSpacing(12);
    // The label is chosen from the route as the mail has it, while the press navigates to the
    // string that allowedRoute() returned; if that is empty there is no button.
    QPushButton* open = mailQuiet(openLabel(*m.route), QStringLiteral("mail-open-route"));
    connect(open, &QPushButton::clicked, this, [this, route] {
      if (callbacks_.navigate) callbacks_.navigate(route);
    });
    column->addWidget(open, 0, Qt::AlignLeft);
  }
  column->addStretch(1);
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("mail-detail"));
  scroll->setFrameShape(QFrame::NoFrame);
  // The content takes the width of the viewport, so long texts wrap instead of running out to the
  // side, where there is no scroll bar.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidget(inner);
  scroll->viewport()->setAutoFillBackground(false);
  // Has to come after setWidget(), which turns the background fill of its widget on; set earlier,
  // it would be undone and the content would cover the pane's own background.
  inner->setAutoFillBackground(false);
  return scroll;
}

// Reads the status of any kind of mail. "accepted" and "signed" both count; a missing or
// non-string status reads as empty and gives false.
bool MailDetailPane::isSigned(const MailItem& mail) {
  if (!mail.facts) return false;
  const QString status = mail.facts->value(QStringLiteral("status")).toString();
  return status == u"accepted" || status == u"signed";
}

namespace {

// The results of a stage mail, or nothing. A value also proves that the mail has facts, which
// ceremony() relies on.
std::optional<QJsonObject> resultsOf(const MailItem& m) {
  if (m.factsKind() != u"stage" || !m.facts) return std::nullopt;
  const QJsonValue r = m.facts->value(QStringLiteral("results"));
  if (!r.isObject()) return std::nullopt;
  return r.toObject();
}

}  // namespace

// Returns null when the mail has nothing to act on, and build() then adds no bar. The buttons go
// in the order ceremony, actions, new offer, and a spinner comes last while an action runs.
QWidget* MailDetailPane::actionBar() {
  if (!mail_) return nullptr;
  const MailItem& m = *mail_;
  const bool signedCase = isSigned(m);
  const std::optional<QJsonObject> results = resultsOf(m);
  const bool podium = results && mailHasCeremony(*results);
  const QList<MailAction> offered = MailActionRunner::offeredActions(m);
  const bool resend = MailComposeSeams::links(m).resend.has_value();
  if (offered.isEmpty() && !signedCase && !podium && !resend) return nullptr;
  const QList<MailAction> shown = mailBarActions(offered);
  std::vector<QWidget*> buttons;
  if (podium) {
    QPushButton* c = mailOutlined(QStringLiteral("Ceremony"), QStringLiteral("mail-ceremony"));
    c->setEnabled(!actionBusy_);
    connect(c, &QPushButton::clicked, this, [this] {
      QCoro::Task<> t = ceremony();
      Q_UNUSED(t);
    });
    buttons.push_back(c);
  }
  for (qsizetype i = 0; i < shown.size(); ++i) {
    const MailAction a = shown[i];
    const QString key = QStringLiteral("mail-action-") + mailActionId(a);
    QPushButton* b = nullptr;
    // A negative action is quiet and in the error colour, the last one is filled, the others are
    // outlined. With three actions of which the first is negative this gives quiet, outlined,
    // filled; if the last one is negative, no button is filled.
    if (mailActionIsNegative(a))
      b = mailQuiet(mailActionLabel(a), key, QorColors::error());
    else if (i == shown.size() - 1)
      b = mailFilled(mailActionLabel(a), key);
    else
      b = mailOutlined(mailActionLabel(a), key);
    b->setEnabled(!actionBusy_);
    connect(b, &QPushButton::clicked, this, [this, a] {
      QCoro::Task<> t = run(a);
      Q_UNUSED(t);
    });
    buttons.push_back(b);
  }
  // A new offer gets a button here just when no action takes the bar; otherwise it is reached
  // through the More menu.
  if (shown.isEmpty() && resend) {
    QPushButton* again = mailOutlined(QStringLiteral("Make a new offer"), QStringLiteral("mail-resend"));
    setMaterialButtonIcon(again, 0xe042, 18, QorColors::primary());  // replay
    connect(again, &QPushButton::clicked, this, [this] { openLink(&MailComposeLinks::resend); });
    buttons.push_back(again);
  }
  if (actionBusy_) {
    auto* spinner = new QorSpinner(16);
    spinner->setObjectName(QStringLiteral("mail-action-busy"));
    buttons.push_back(spinner);
  }
  // Settled means signed, or declined in this pane. The hint about who may accept is then left
  // out, and a signed contract takes the first place when the pill is chosen.
  const bool done = signedCase || endedNote_.has_value();
  QWidget* pill = nullptr;
  if (signedCase) {
    pill = new QorResultPill(QStringLiteral("Contract signed"));
    pill->setObjectName(QStringLiteral("mail-signed-pill"));
  } else {
    pill = new QorResultPill(QStringLiteral("Offer declined"), QorColors::textSecondary());
    pill->setObjectName(QStringLiteral("mail-declined-pill"));
  }
  std::optional<QString> info;
  if (!done) info = note(m, m.actions);
  return new MailActionBar(std::move(buttons), info, done, pill);
}

// Carries out one action from the bar or the menu. Buttons are locked from the first build until
// the last one, and the early return stops a second action that comes by another way, such as a
// menu that was already open.
QCoro::Task<> MailDetailPane::run(MailAction action) {
  if (!mail_ || actionBusy_) co_return;
  QPointer<MailDetailPane> self(this);
  MailActionRunner runner([self](QString route) {
    if (self && self->callbacks_.navigate) self->callbacks_.navigate(route);
  });
  MailCache::instance().forget(caseKey_);
  actionBusy_ = true;
  build();
  // A copy, because the reload replaces mail_ while afterAction() still needs the mail as it was
  // before the action.
  const MailItem before = *mail_;
  // The message goes to the window and not to the pane, since an action may end after the pane has
  // closed.
  QPointer<QWidget> host = window();
  bool changed = false;
  std::exception_ptr error;
  try {
    QCoro::Task<bool> ran = runner.run(this, before, action);
    changed = co_await std::move(ran);
  } catch (...) {
    // C++ allows no co_await inside a catch block, and the reload below has to be awaited, so the
    // error is carried out of the handler first.
    error = std::current_exception();
  }
  if (error) {
    log(QStringLiteral("Mail"),
        QStringLiteral("action ") + mailActionId(action) + QStringLiteral(" failed: ") + errorText(error));
    showSnackBar(host, mailActionErrorText(error));
  }
  // A failed action reloads as well, because the error may mean that the mail has changed in the
  // meantime. Without a change or an error, as when the runner answers false, the mail on screen
  // stays.
  if (self && (changed || error)) {
    if (changed && self->callbacks_.changed) self->callbacks_.changed();
    QCoro::Task<> reload = self->load(false);
    co_await std::move(reload);
    // The reload may have found the mail gone, so mail_ is tested again. If the reload failed,
    // mail_ still has the old status and afterAction() notes nothing.
    if (changed && self && self->mail_) self->afterAction(before, *self->mail_, action);
  }
  if (!self) co_return;
  // Has to be cleared before the build, which reads it to unlock the buttons and to leave out the
  // spinner.
  self->actionBusy_ = false;
  self->build();
}

// Sets the closing note after a refusal, but only when the reloaded mail confirms it: if the
// status still reads "pending", no note is set and the card stays open.
void MailDetailPane::afterAction(const MailItem& before, const MailItem& after, MailAction action) {
  if (action != MailAction::reject && action != MailAction::decline) return;
  const QString status = after.facts ? after.facts->value(QStringLiteral("status")).toString() : QString();
  if (status != u"rejected" && status != u"declined") return;
  // A rider as the sender means that the refused mail was a counter, so no club is named.
  if (before.sender.kind == MailSenderKind::rider) {
    endedNote_ = QStringLiteral("You declined the counter");
  } else {
    // from_club_name goes before club_name, and "The club" is left if neither is a string. With
    // "Red Hill" the note reads "You declined the offer · Red Hill are told".
    QString club = QStringLiteral("The club");
    if (before.facts) {
      const QJsonValue from = before.facts->value(QStringLiteral("from_club_name"));
      const QJsonValue name = before.facts->value(QStringLiteral("club_name"));
      if (from.isString())
        club = from.toString();
      else if (name.isString())
        club = name.toString();
    }
    endedNote_ = QStringLiteral("You declined the offer · ") + club + QStringLiteral(" are told");
  }
  // The action's own end builds the pane once more, and that build folds the
  // card: a build here would be replaced mid-fold.
}

// Opens the label sheet with the mail's present labels ticked. If the sheet reports no change,
// cache, owner and pane are left as they are; otherwise the cached copy goes first, so that the
// reload stores the new labels.
QCoro::Task<> MailDetailPane::labels() {
  if (!mail_ || !service_) co_return;
  QPointer<MailDetailPane> self(this);
  const QStringList keys{caseKey_};
  const QSet<QString> ticked(mail_->labels.begin(), mail_->labels.end());
  QCoro::Task<bool> sheet = showMailLabelSheet(this, keys, service_, ticked);
  const bool changed = co_await std::move(sheet);
  if (!changed || !self) co_return;
  MailCache::instance().forget(self->caseKey_);
  if (self->callbacks_.changed) self->callbacks_.changed();
  QCoro::Task<> reload = self->load(false);
  co_await std::move(reload);
}

// Plays the podium for a stage mail under a title made from its number and name; without results
// it does nothing.
QCoro::Task<> MailDetailPane::ceremony() {
  if (!mail_) co_return;
  const std::optional<QJsonObject> results = resultsOf(*mail_);
  if (!results) co_return;
  QStringList parts;
  const QJsonValue number = mail_->facts->value(QStringLiteral("stage_number"));
  const QJsonValue name = mail_->facts->value(QStringLiteral("name"));
  bool whole = false;
  // The stage number may come as text or as a JSON number. Text is tried first: "4" gives 4, while
  // a JSON number reads as empty text here and fails, to be handled by the next test.
  qint64 n = number.toString().toLongLong(&whole);
  // A JSON number is a double: 4.0 passes as stage 4, while 4.5 does not and is titled as it
  // stands, "Stage 4.5" and then the name. The limit of 1e15 keeps to the range where a double
  // holds whole numbers exactly and the cast to qint64 cannot overflow.
  if (const double d = number.toDouble(); number.isDouble() && std::abs(d) < 1e15 && std::trunc(d) == d) {
    n = qint64(d);
    whole = true;
  }
  if (whole) {
    parts << stageTitle(n, name.toString(), QStringLiteral(" · "));
  } else {
    // Without any number the title is the name alone, and without a name too it is empty.
    if (number.isString() || number.isDouble())
      parts << QStringLiteral("Stage ") + (number.isString() ? number.toString() : QString::number(number.toDouble()));
    if (name.isString()) parts << name.toString();
  }
  QCoro::Task<bool> shown = mailPodiumCeremony(this, *results, parts.join(QStringLiteral(" · ")));
  co_await std::move(shown);
}

}  // namespace qor
