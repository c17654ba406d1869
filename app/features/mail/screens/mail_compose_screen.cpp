/*
 * Shows the compose page and carries its send through. MailComposeState holds the draft, the
 * powers and the quote; its changed signal runs rebuild(), which compares a text key for most
 * parts and replaces a part when its key differs. The subject and letter editors stay, so the
 * cursor and focus survive. An expanded window shows a rail, the form and a preview column, a
 * narrower one a header and a folding preview; relayout() switches between them. send() either
 * closes the page at once and offers an undo, or asks first and keeps the page until the outcome
 * is known.
 */
#include "app/features/mail/screens/mail_compose_screen.h"

#include "app/core/feedback/qor_elided_text.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "app/core/widgets/confirm_sheet.h"
#include "app/core/widgets/kept_scroll_area.h"
#include "app/core/widgets/people/person_ref.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/mail/controllers/mail_compose_send.h"
#include "app/features/mail/views/compose_cards.h"
#include "app/features/mail/views/compose_rail.h"
#include "app/features/mail/views/mail_card.h"
#include "app/features/mail/views/mail_cards.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/flow_layout.h"

#include <QAbstractScrollArea>
#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kSendIcon = 0xe163;       // send
constexpr char16_t kPersonAddIcon = 0xe7fe;  // person_add
constexpr char16_t kEyeIcon = 0xe8f4;        // visibility

// Replaces `old` in its layout by `fresh` (kept in the same place).
void swapIn(QVBoxLayout* layout, QPointer<QWidget>& old, QWidget* fresh) {
  // On a first call, or when the old part is not in this layout, the place is -1 and the new part
  // goes to the end. Otherwise it takes the old index while the old part, hidden, waits below it
  // to be deleted.
  const int at = old ? layout->indexOf(old) : -1;
  if (old) {
    old->hide();
    old->deleteLater();
  }
  layout->insertWidget(at < 0 ? layout->count() : at, fresh);
  old = fresh;
}

// Takes a part out at once (a hidden widget takes no room) and deletes it
// later, so that a rebuild started from inside it is safe.
void dropPart(QWidget* part) {
  if (!part) return;
  part->hide();
  part->deleteLater();
}

// True (and `stored` takes it) when `fresh` differs from what a part was built for.
bool changed(QString& stored, const QString& fresh) {
  // Compares and stores in one step, so a caller must build the part when this answers true: a
  // second call with the same text answers false.
  if (stored == fresh) return false;
  stored = fresh;
  return true;
}

// The place of a part the draft does not have.
QWidget* hiddenPart() {
  // Keeps an index in the layout, so that swapIn can later put the real part there. The explicit
  // hide stops Qt from showing it together with its parent.
  auto* none = new QWidget;
  none->hide();
  return none;
}

// A plain area in a palette colour, read when it paints (the palette can
// change under an open page), with a border on its left or top on request.
class PaintedBox : public QWidget {
 public:
  PaintedBox(std::function<QColor()> fill, bool leftBorder, QWidget* parent = nullptr)
      : QWidget(parent), fill_(std::move(fill)), left_(leftBorder) {}
  void setTopBorder(bool top) { top_ = top; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), fill_());
    // The borders are painted over the fill and take no room of their own. A layout inside has to
    // leave a 1 px margin for them, as the preview column does.
    if (left_) p.fillRect(QRect(0, 0, 1, height()), QorColors::border());
    if (top_) p.fillRect(QRect(0, 0, width(), 1), QorColors::border());
  }

 private:
  std::function<QColor()> fill_;
  bool left_;
  bool top_ = false;
};

// The filled, outlined look of the page's text fields, with the label on top.
class FieldBox : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Half a pixel inwards, so that the 1 px outline falls on whole pixels and is not cut off at
    // the widget's edge.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    p.fillPath(path, QorColors::surfaceLight());
    const bool focused = focusWidget_ && focusWidget_->hasFocus();
    p.setPen(QPen(focused ? QorColors::primary() : QorColors::border(), focused ? 1.5 : 1));
    p.drawPath(path);
  }
  // The outline's colour and width depend on the field's focus, and a focus change in the field
  // does not repaint its parent by itself. The event is passed on untouched.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) update();
    return QWidget::eventFilter(watched, event);
  }

 public:
  QPointer<QWidget> focusWidget_;
};

// Puts a field into a FieldBox under its caption; the layout makes the box the parent of both. Set
// the field's object name before the call, because the caption's name comes from it:
// "compose-letter" gives "compose-letter-label". labelOut may be null.
QWidget* fieldDecoration(const QString& label, QWidget* field, QLabel** labelOut) {
  auto* box = new FieldBox;
  auto* col = new QVBoxLayout(box);
  col->setContentsMargins(12, 8, 12, 8);
  col->setSpacing(2);
  QLabel* caption = qorPlainLabel(label, QorType::captionStyle(QorColors::textMuted(), 600));
  caption->setObjectName(field->objectName() + QStringLiteral("-label"));
  col->addWidget(caption);
  if (auto* frame = qobject_cast<QFrame*>(field)) frame->setFrameShape(QFrame::NoFrame);
  if (auto* line = qobject_cast<QLineEdit*>(field)) line->setFrame(false);
  // The box is the field's face: the editor itself draws no background.
  QPalette pal = field->palette();
  pal.setColor(QPalette::Base, Qt::transparent);
  field->setPalette(pal);
  if (auto* area = qobject_cast<QAbstractScrollArea*>(field)) area->viewport()->setAutoFillBackground(false);
  col->addWidget(field);
  box->focusWidget_ = field;
  field->installEventFilter(box);
  if (labelOut) *labelOut = caption;
  return box;
}

// A pop of the page waits for nothing: it is refused outright while an
// offer or invite is on its way.
QCoro::Task<bool> mayLeave(QPointer<MailComposeScreen> screen) {
  // A screen that is already gone holds nothing back.
  co_return !screen || !screen->holdsBack();
}

// The compose page gives its place to `route` (another draft).
QCoro::Task<> replaceBy(QPointer<routing::Router> router, QString route) {
  // The router and the route are held by value, since the page that asked may go while this waits.
  // With nothing to pop, go() takes the route directly. Otherwise the new draft is pushed only
  // after a pop that went through, so a page kept by its guard is not covered by another one.
  if (!router) co_return;
  if (!router->canPop()) {
    router->go(route);
    co_return;
  }
  QCoro::Task<bool> popping = router->pop();
  const bool popped = co_await std::move(popping);
  if (popped && router) startDetached(router->push(route));
}

QString firstNameOf(const ComposeDraft& d) {
  if (d.to.isEmpty()) return QStringLiteral("the rider");
  const QString& n = d.to.first().name;
  // "Rider One" gives "Rider"; a name without a space comes out whole.
  const qsizetype space = n.indexOf(u' ');
  return space < 0 ? n : n.left(space);
}

// Leaves the compose screen on `router`: back when it can, else to Mail.
void closeOn(routing::Router* router) {
  if (router) router->popOr(QStringLiteral("/mail"));
}

// The confirmation of an offer or invite: Cancel answers false, the verb true.
ConfirmDialogTexts confirmTexts(QString title, QString text, QString verb) {
  return {.dialogKey = QStringLiteral("compose-confirm"),
          .heading = title,
          .headingKey = QStringLiteral("compose-confirm-title"),
          .text = text,
          .textKey = QStringLiteral("compose-confirm-text"),
          .yes = verb,
          .yesKey = QStringLiteral("compose-confirm-send"),
          .noKey = QStringLiteral("compose-confirm-cancel")};
}

}  // namespace

MailComposeScreen::MailComposeScreen(ComposeLink link, QWidget* parent, MailComposeState::PowersSource powers)
    : QWidget(parent), state_(new MailComposeState(std::move(link), this, std::move(powers))) {
  setObjectName(QStringLiteral("mail-compose"));
  root_ = new QVBoxLayout(this);
  root_->setContentsMargins(0, 0, 0, 0);
  root_->setSpacing(0);
  connect(state_, &MailComposeState::changed, this, &MailComposeScreen::rebuild);
  connect(&ComposeDrafts::instance(), &Notifier::changed, this, &MailComposeScreen::refreshDrafts);
  followWindowClass(this, [this] {
    // Before the powers are known there is no body_ and so nothing to lay out.
    if (body_ && isExpanded(this) != wide_) relayout();
  });
  // Runs before start(), so that the page has its spinner while the powers are still missing. The
  // frame is built by the first change after they arrive.
  rebuild();
  QCoro::Task<> starting = state_->start();
  Q_UNUSED(starting);
}

MailComposeScreen::~MailComposeScreen() {
  // The router may go before the page. The QPointer covers one that is gone, and qobject_cast also
  // refuses one whose own destructor has already run, as when a parent deletes its children.
  if (auto* router = qobject_cast<routing::Router*>(guardRouter_.data()); router && backGuard_ >= 0)
    router->removePopGuard(backGuard_);
  // What was typed since the last save is kept (nothing once a send began).
  if (state_ && !state_->sending()) {
    // state_ is a child of the screen and still alive here, because children are deleted only
    // after this body has run.
    QCoro::Task<> saving = state_->flush();
    Q_UNUSED(saving);
  }
}

MailComposeScreen* MailComposeScreen::fromUri(const QString& location) {
  return new MailComposeScreen(ComposeLink::fromUri(location));
}

bool MailComposeScreen::event(QEvent* event) {
  // The page finds its router through its place in the widget tree, so it looks again whenever it
  // is shown or gets another parent.
  if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange) guardBack();
  return QWidget::event(event);
}

void MailComposeScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Only crossing the expanded width lays the page out anew; a resize on the same side of it
  // leaves the parts alone.
  if (body_ && isExpanded(this) != wide_) relayout();
}

bool MailComposeScreen::holdsBack() const {
  // Set by send() once the user has confirmed, and cleared when the outcome is known. Mails that
  // can be undone do not set it, as their page closes at once.
  return offerOnWay_;
}

void MailComposeScreen::guardBack() {
  // Every way back (the router's Back, Alt+Left, Escape, a back button) pops
  // the page; the guard keeps it while an offer or invite is on its way.
  routing::Router* router = routing::Router::of(this);
  // Without this return every show of the page would add one more guard to the same router.
  if (router == guardRouter_) return;
  if (auto* old = qobject_cast<routing::Router*>(guardRouter_.data()); old && backGuard_ >= 0)
    old->removePopGuard(backGuard_);
  guardRouter_ = router;
  // -1 stands for no guard, which both places that remove one test for.
  backGuard_ = -1;
  if (!router) return;
  // The router keeps this callback, so it holds the page weakly; mayLeave then answers true for a
  // page that is gone.
  QPointer<MailComposeScreen> self(this);
  backGuard_ = router->addPopGuard(this, [self] { return mayLeave(self); });
}

// Runs on every change of the state. A part with a key is built again only when the key differs,
// so whatever such a part shows from the state must be in its key, or it keeps showing the old
// value. The preview and the footer have no key and are renewed on every run.
void MailComposeScreen::rebuild() {
  if (!state_->powers()) {
    if (body_) body_->deleteLater();
    body_ = nullptr;
    // This branch can run many times before the powers arrive; one spinner is enough.
    if (!findChild<QorSpinner*>(QStringLiteral("compose-loading"))) {
      auto* spinner = new QorSpinner(24);
      spinner->setObjectName(QStringLiteral("compose-loading"));
      root_->addWidget(spinner, 1, Qt::AlignCenter);
    }
    return;
  }
  if (auto* spinner = findChild<QorSpinner*>(QStringLiteral("compose-loading"))) spinner->deleteLater();
  if (!body_) {
    body_ = buildFrame();
    root_->addWidget(body_, 1);
    // Set to the opposite of the truth on purpose: the check below then sees a difference and
    // calls relayout(), which resets the keys and comes back here with the right value.
    wide_ = !isExpanded(this);  // lays the frame out below
  }
  if (isExpanded(this) != wide_) {
    relayout();
    // relayout() has called this function again, so everything below is already done.
    return;
  }
  const ComposeDraft& d = state_->draft();
  const ComposerPowers& powers = *state_->powers();
  QStringList offeredCodes;
  for (ComposeTemplate t : powers.templates()) offeredCodes << composeTemplateCode(t);
  // The chosen template and the offered ones, written as "x|x,y,z", because the rail and the
  // compact header show both.
  const QString templKey = composeTemplateCode(d.templ) + u'|' + offeredCodes.join(u',');
  // pick and back go into widgets that live on after this call, so they hold the page weakly.
  const auto pick = [self = QPointer<MailComposeScreen>(this)](ComposeTemplate t) {
    if (self) self->state_->pickTemplate(t);
  };
  const auto back = [self = QPointer<MailComposeScreen>(this)] {
    if (self) self->leave();
  };

  if (wide_) {
    const QString key = templKey + u'|' + composeRailCaption(powers);
    if (!rail_ || changed(railKey_, key)) {
      // When rail_ is null the || skips changed(), so the key has to be stored here as well. The
      // header below does the same.
      railKey_ = key;
      auto* place = new QWidget;
      place->setObjectName(QStringLiteral("compose-drafts-place"));
      auto* lay = new QVBoxLayout(place);
      lay->setContentsMargins(0, 0, 0, 0);
      draftsPlace_ = place;
      // The drafts list sits inside the rail and goes with the old one. With drafts_ null,
      // refreshDrafts() at the end of this function fills the new place.
      drafts_ = nullptr;
      draftsKey_.clear();
      QWidget* rail = composeTemplatesRail(powers, d.templ, place, pick, back);
      dropPart(rail_);
      columns_->insertWidget(0, rail);
      rail_ = rail;
    }
  } else if (!header_ || changed(headerKey_, templKey)) {
    headerKey_ = templKey;
    QList<ComposeTemplate> offered = powers.templates();
    // A draft can carry a template that these powers do not offer. It is put first, so that the
    // header still has the current choice among its entries.
    if (!offered.contains(d.templ)) offered.prepend(d.templ);
    QWidget* header = composeCompactHeader(offered, d.templ, pick, back, [self = QPointer<MailComposeScreen>(this)] {
      if (self) startDetached(self->discard());
    });
    dropPart(header_);
    column_->insertWidget(0, header);
    header_ = header;
  }

  const QString headingKey = composeTemplateCode(d.templ) + u'|' + powers.clubName.value_or(QString()) + u'|' +
                             powers.teamName.value_or(QString()) + u'|' + (powers.ownedClubUnknown ? u'1' : u'0');
  if (changed(headingKey_, headingKey)) swapIn(form_, heading_, buildHeading());
  // The address card changes with its addressees, not with the letter.
  QStringList addressKey = {templKey, d.audience, isCompact(this) ? QStringLiteral("c") : QStringLiteral("w"),
                            powers.displayName.value_or(QString()), powers.roleWord};
  for (const Recipient& r : d.to) addressKey << r.id + u':' + r.name + u':' + r.line();
  for (const auto& [id, name] : state_->divisions()) addressKey << id + u':' + name;
  // The compact flag is in the key because buildTo() shows a lone addressee's extra line only in a
  // window that is not compact.
  if (changed(addressKey_, addressKey.join(u'\n'))) swapIn(form_, address_, composeAddressCard(*state_, buildTo()));
  const QString forwardedKey = d.templ == ComposeTemplate::forward && state_->sourceMail()
                                   ? state_->sourceMail()->caseKey + state_->sourceMail()->subject
                                   : QString();
  // The key is empty for other templates and while the source mail is not there. Once that mail
  // arrives the key changes and the card takes the hidden part's place.
  if (changed(forwardedKey_, forwardedKey)) {
    QWidget* card = forwardedKey.isEmpty() ? hiddenPart() : composeForwardedCard(*state_->sourceMail());
    swapIn(form_, forwarded_, card);
  }
  subjectBox_->setVisible(composeHasSubject(d.templ));
  // setText() moves the cursor to the end, so it is called only for a text that really differs,
  // not after the user's own typing. The blocker keeps the text from going back into the state as
  // an edit.
  if (subject_->text() != d.subject) {
    const QSignalBlocker quiet(subject_);
    subject_->setText(d.subject);
  }
  const bool offer = d.templ == ComposeTemplate::contractOffer || d.templ == ComposeTemplate::renewalOffer;
  const std::optional<QString> deadline = state_->deadlineLine();
  // The terms are not in this key: they are edited inside the form, and building it again at each
  // change would take the field away from under the user. The draft's id is, so another draft gets
  // a form of its own.
  const QString termsKey = offer ? composeTemplateCode(d.templ) + u'|' + d.id + u'|' +
                                       (state_->quote() && state_->quote()->bands ? u'b' : u'-') + u'|' +
                                       deadline.value_or(QString())
                                 : QString();
  if (changed(termsKey_, termsKey)) swapIn(form_, terms_, offer ? buildTerms() : hiddenPart());

  letterLabel_->setText(composeLetterLabel(d.templ));
  // Set before the letter, since the cut, the counter and fitLetter() below read the limit and the
  // line count.
  letterLimit_ = composeLetterLimit(d.templ);
  letterLines_ = d.templ == ComposeTemplate::forward ? 2 : 5;
  if (letter_->toPlainText() != d.text) {
    const QSignalBlocker quiet(letter_);
    // A text over the template's limit is shown cut to it. With signals blocked the state keeps
    // the longer text until the letter is next edited.
    letter_->setPlainText(d.text.left(letterLimit_));
  }
  // The editor's own handler does this for typed text, but it does not run when the letter was set
  // under the blocker above.
  counter_->setText(QStringLiteral("%1/%2").arg(letter_->toPlainText().size()).arg(letterLimit_));
  fitLetter();

  // Stays empty for every template but a contract offer, and an empty key puts a hidden part in
  // the card's place. Otherwise it holds the addressees, the terms and how the quote stands: q
  // while it runs, v when there is one, e after an error.
  QString costKey;
  if (d.templ == ComposeTemplate::contractOffer) {
    QStringList ids;
    for (const Recipient& r : d.to) ids << r.id + u':' + r.name;
    const OfferTerms terms = state_->effectiveTerms();
    costKey = ids.join(u',') + u'|' + QString::number(state_->quoteGeneration()) + u'|' +
              (state_->quoting() ? u'q' : u'-') + (state_->quote() ? u'v' : u'-') +
              (state_->quoteError() ? u'e' : u'-') + u'|' + QString::number(terms.seasons) + u'|' +
              QString::number(terms.salary.value_or(-1));
  }
  if (changed(costKey_, costKey)) swapIn(form_, cost_, costKey.isEmpty() ? hiddenPart() : composeCostCard(*state_));

  if (wide_) {
    QWidget* column = composePreviewColumn(*state_);
    auto* frame = new PaintedBox([] { return qorTimesOpacity(QorColors::surface(), 0.9); }, true);
    frame->setObjectName(QStringLiteral("compose-preview-column"));
    frame->setFixedWidth(380);
    auto* lay = new QVBoxLayout(frame);
    lay->setContentsMargins(1, 0, 0, 0);
    lay->addWidget(column);
    // Built again at every keystroke: the reader keeps their place in it.
    const auto scrollOf = [](QWidget* part) -> QScrollBar* {
      auto* area = part ? part->findChild<QAbstractScrollArea*>() : nullptr;
      return area ? area->verticalScrollBar() : nullptr;
    };
    // Read before the old column is dropped; the new one starts at the top.
    const int scrolled = scrollOf(previewColumn_) ? scrollOf(previewColumn_)->value() : 0;
    dropPart(previewColumn_);
    columns_->addWidget(frame);
    previewColumn_ = frame;
    if (QScrollBar* bar = scrollOf(frame); bar && scrolled > 0) {
      bar->setValue(scrolled);
      // The new column's range grows over several layout passes: keep the
      // reader's place through every one until it fits, unless the reader
      // scrolls meanwhile.
      auto* restoring = new QObject(bar);
      // With the reader at 600 and a range that grows to 400 and then 900, the bar goes to 400 and
      // then 600, and at 900 the helper deletes itself.
      QObject::connect(bar, &QScrollBar::rangeChanged, restoring, [bar, scrolled, restoring](int, int max) {
        bar->setValue(std::min(scrolled, max));
        if (max >= scrolled) restoring->deleteLater();
      });
      // Qt emits this for the reader's own scrolling and not for setValue(). The helper is the
      // context of both connections, so deleting it ends both.
      QObject::connect(bar, &QScrollBar::actionTriggered, restoring, [restoring](int) { restoring->deleteLater(); });
    }
  } else {
    const QString summary = QStringLiteral("How ") + state_->receiverWord() + QStringLiteral(" sees it");
    if (!previewFold_) {
      previewFold_ = buildPreviewFold();
      form_->insertWidget(form_->count() - 1, previewFold_);  // above the closing stretch
    } else if (auto* fold = qobject_cast<QorCollapsibleSection*>(previewFold_.data())) {
      // The fold itself stays, so it remains open or closed as the reader left it; only its
      // summary and its content are renewed.
      fold->setSubtitle(summary);
    }
    if (previewHolder_) {
      if (QLayoutItem* old = previewHolder_->layout()->takeAt(0)) {
        if (old->widget()) {
          old->widget()->hide();
          old->widget()->deleteLater();
        }
        // takeAt() hands the layout item to the caller. Deleting it does not delete the widget,
        // which goes by its own deleteLater().
        delete old;
      }
      previewHolder_->layout()->addWidget(composePreview(*state_));
    }
    if (!draftsPlace_) {
      auto* place = new QWidget;
      place->setObjectName(QStringLiteral("compose-drafts-place"));
      auto* lay = new QVBoxLayout(place);
      lay->setContentsMargins(0, 0, 0, 0);
      // Just above the closing stretch again, and so below the preview fold that was put in before
      // it.
      form_->insertWidget(form_->count() - 1, place);
      draftsPlace_ = place;
      drafts_ = nullptr;
      draftsKey_.clear();
    }
  }
  refreshDrafts();

  // The footer.
  const std::optional<QString> blocker = state_->blocker();
  // There is room for one note, and the first that applies wins: what blocks the send, then who
  // answers an offer and by when, then the undo, then the saved draft.
  QString note;
  if (blocker) {
    note = *blocker;
  } else if (offer && !d.to.isEmpty()) {
    note = firstNameOf(d) + QStringLiteral(" answers");
    if (deadline) note += QStringLiteral(" · ") + *deadline;
  } else if (composeTemplateUndoable(d.templ)) {
    note = QStringLiteral("You can undo for 5 seconds after Send");
  } else if (state_->saved()) {
    note = QStringLiteral("Draft saved on this device");
  }
  note_->setText(note);
  setPlainToolTip(note_, note);  // the note names the recipient
  note_->setColor(blocker ? QorColors::warning() : QorColors::textMuted());
  note_->setProperty("warning", blocker.has_value());
  saved_->setVisible(state_->saved());
  send_->setText(composeSendVerb(d.templ));
  send_->setEnabled(!blocker && !state_->sending());
}

void MailComposeScreen::relayout() {
  // The text fields stay; the parts around them are built for the new width.
  wide_ = isExpanded(this);
  // These parts belong to one of the two layouts. The pointers are cleared by hand because
  // deleteLater() leaves them set until the event loop runs, while rebuild() tests them right
  // away.
  for (QPointer<QWidget>* part : {&rail_, &header_, &previewColumn_, &previewFold_, &draftsPlace_}) {
    if (*part) {
      (*part)->hide();
      (*part)->deleteLater();
    }
    *part = nullptr;
  }
  previewHolder_ = nullptr;
  drafts_ = nullptr;
  // No key made in rebuild() or refreshDrafts() is this control character, so each of these parts
  // counts as changed. The forwarded, terms and cost parts keep their keys, as they stay in the
  // form at either width.
  for (QString* key : {&railKey_, &headerKey_, &headingKey_, &draftsKey_, &addressKey_}) *key = QStringLiteral("\x01");
  // wide_ was set first, so the width check in rebuild() passes now and the two functions do not
  // go on calling each other.
  rebuild();
}

void MailComposeScreen::refreshDrafts() {
  // The store can signal a change while the page is still loading and has no place for the list.
  if (!draftsPlace_ || !state_->powers()) return;
  // The other drafts on this device, in the store's order.
  QList<ComposeDraft> others;
  QStringList key;
  for (const ComposeDraft& d : ComposeDrafts::instance().drafts()) {
    if (d.id == state_->draft().id) continue;
    others << d;
    // The mark after the headline, ! for failed and . for not, makes the list rebuild when a draft
    // fails though its headline stays the same.
    key << d.id + u':' + d.headline() + (d.failed ? u'!' : u'.') + composeTemplateCode(d.templ);
  }
  if (drafts_ && !changed(draftsKey_, key.join(u'\n'))) return;
  // Needed for the case where drafts_ was null and changed() above was not reached.
  draftsKey_ = key.join(u'\n');
  if (drafts_) {
    drafts_->hide();
    drafts_->deleteLater();
  }
  QPointer<MailComposeScreen> self(this);
  drafts_ = composeDraftsList(others, [self](const ComposeDraft& d) {
    if (self) self->openDraft(d.id);
  });
  // A null list leaves the place empty; drafts_ stays null too, so the next call builds the list
  // again.
  if (drafts_) draftsPlace_->layout()->addWidget(drafts_);
}

void MailComposeScreen::openDraft(const QString& id) {
  routing::Router* router = routing::Router::of(this);
  if (!router) return;
  // replaceBy gets the router and the route but not the page, because the pop takes this page away
  // before the push is done.
  startDetached(replaceBy(router, composeDraftRoute(id)));
}

void MailComposeScreen::fitLetter() {
  // At least its lines (5, a forward 2) and as tall as its text, wrapped
  // at the width it has now (the editor lays out only what it shows, so
  // the lines are counted here).
  QTextDocument* doc = letter_->document();
  // The document's margin lies on both sides of the text. The floor of 40 keeps a viewport that
  // has no real width yet from wrapping at nearly every letter.
  const qreal width = std::max<qreal>(letter_->viewport()->width() - 2 * doc->documentMargin(), 40);
  const QFont font = doc->defaultFont();
  const qreal lineHeight = QFontMetricsF(font).lineSpacing();
  qreal text = 0;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    // Each block is one paragraph, wrapped apart with the editor's own font and wrap options, so
    // that the count agrees with what the editor shows.
    QTextLayout layout(b.text(), font);
    layout.setTextOption(doc->defaultTextOption());
    qreal block = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      block += std::max(line.height(), lineHeight);
    }
    layout.endLayout();
    // An empty paragraph still takes the height of one line.
    text += std::max(block, lineHeight);
  }
  // With 3 lines of 20 px, a minimum of 5 lines, a document margin of 4 and no frame, this gives 5
  // × 20 + 8 = 108, and the 4 spare pixels make 112.
  const int h = int(std::ceil(std::max(text, letterLines_ * lineHeight) + 2 * doc->documentMargin())) +
                2 * letter_->frameWidth() + 4;
  // A new height resizes the viewport, whose resize event calls this function again. Setting only
  // a height that differs ends that circle.
  if (letter_->minimumHeight() != h || letter_->maximumHeight() != h) letter_->setFixedHeight(h);
}

bool MailComposeScreen::eventFilter(QObject* watched, QEvent* event) {
  // Text wraps at the viewport's width, so its resize is the one that matters. The event still
  // goes on to the editor.
  if (letter_ && watched == letter_->viewport() && event->type() == QEvent::Resize) fitLetter();
  return QWidget::eventFilter(watched, event);
}

// Builds the part of the page that stays: the editors, the places of the changing parts and the
// footer. It also sets columns_, column_ and form_, which rebuild() inserts into, so it has to run
// first. The texts come from rebuild().
QWidget* MailComposeScreen::buildFrame() {
  // Rail | form column | preview column; the form scrolls between the
  // header and the footer, so Send stays in view in a short window.
  auto* body = new PaintedBox([] { return QorColors::background(); }, false, this);
  body->setObjectName(QStringLiteral("compose-frame"));
  columns_ = new QHBoxLayout(body);
  columns_->setContentsMargins(0, 0, 0, 0);
  columns_->setSpacing(0);
  auto* column = new QWidget;
  column->setObjectName(QStringLiteral("compose-column"));
  column_ = new QVBoxLayout(column);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(0);
  columns_->addWidget(column, 1);

  auto* content = new QWidget;
  form_ = new QVBoxLayout(content);
  form_->setContentsMargins(20, 16, 20, 16);
  form_->setSpacing(14);
  auto* scroll = new QorKeptScrollArea;
  scroll->setObjectName(QStringLiteral("compose-form"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  subject_ = new QLineEdit;
  subject_->setObjectName(QStringLiteral("compose-subject"));
  subject_->setMaxLength(kComposeSubjectLimit);
  subject_->setFont(QorType::bodyStyle(std::nullopt, 700).font);
  // Carries only the user's own edits, because rebuild() blocks the signal when it sets the
  // subject.
  connect(subject_, &QLineEdit::textChanged, this, [this](const QString& t) { state_->editSubject(t); });
  QLabel* subjectLabel = nullptr;
  subjectBox_ = fieldDecoration(QStringLiteral("Subject"), subject_, &subjectLabel);
  subjectBox_->setObjectName(QStringLiteral("compose-subject-field"));

  letter_ = new QPlainTextEdit;
  letter_->setObjectName(QStringLiteral("compose-letter"));
  letter_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  letter_->setTabChangesFocus(true);
  connect(letter_, &QPlainTextEdit::textChanged, this, [this] {
    // The template's letter limit: what goes past it is not taken.
    if (letterLimit_ > 0 && letter_->toPlainText().size() > letterLimit_) {
      // Removing text emits textChanged again; the blocker keeps this handler from running inside
      // itself.
      const QSignalBlocker quiet(letter_);
      QTextCursor c = letter_->textCursor();
      c.movePosition(QTextCursor::End);
      // With a limit of 500 and 503 characters, the cursor goes to the end and selects back to
      // 500, so the last 3 go. A paste in the middle thus pushes out the end of the letter, not
      // the pasted text.
      c.setPosition(letterLimit_, QTextCursor::KeepAnchor);
      c.removeSelectedText();
    }
    counter_->setText(QStringLiteral("%1/%2").arg(letter_->toPlainText().size()).arg(letterLimit_));
    fitLetter();
    state_->editLetter(letter_->toPlainText());
  });
  // Its lines wrap anew at every width and with every word: the height follows.
  letter_->viewport()->installEventFilter(this);
  letterBox_ = fieldDecoration(QStringLiteral("Message"), letter_, &letterLabel_);
  letterBox_->setObjectName(QStringLiteral("compose-letter-field"));
  counter_ = qorPlainLabel({}, QorType::captionStyle(QorColors::textMuted()), QStringLiteral("compose-letter-counter"));
  counter_->setAlignment(Qt::AlignRight);
  // fieldDecoration() gives its box a QVBoxLayout, which this cast relies on. The counter lands
  // below the editor.
  static_cast<QVBoxLayout*>(letterBox_->layout())->addWidget(counter_);

  // Places of the parts rebuilt as the draft changes, in the form's order.
  const auto slot = [&](QPointer<QWidget>& part) {
    part = hiddenPart();
    form_->addWidget(part);
  };
  slot(heading_);
  slot(address_);
  slot(forwarded_);
  form_->addWidget(subjectBox_);
  slot(terms_);
  form_->addWidget(letterBox_);
  slot(cost_);
  // Must stay the form's last item: rebuild() inserts the preview fold and the drafts at count() -
  // 1 to land above it.
  form_->addStretch(1);
  scroll->setWidget(content);
  column_->addWidget(scroll, 1);

  auto* foot = new PaintedBox([] { return QorColors::background(); }, false);
  foot->setObjectName(QStringLiteral("compose-footer"));
  foot->setTopBorder(true);
  auto* row = new QHBoxLayout(foot);
  row->setContentsMargins(20, 10, 20, 10);
  row->setSpacing(8);
  saved_ = mailIcon(QStringLiteral("cloud_done"), 16, QorColors::textMuted());
  saved_->setObjectName(QStringLiteral("compose-saved"));
  saved_->setToolTip(QStringLiteral("Draft saved on this device"));
  // At most two lines, the second cut with an ellipsis; the whole note is its tooltip.
  note_ = new QorElidedText({}, QorType::captionStyle(std::nullopt, 500), 2);
  note_->setObjectName(QStringLiteral("compose-note"));
  // The ignored width lets the note shrink below its text, so a long name cannot widen the footer
  // or push Send out of view. Its height then follows from the width it gets.
  QSizePolicy notePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  notePolicy.setHeightForWidth(true);
  note_->setSizePolicy(notePolicy);
  send_ = qorButton(QStringLiteral("Send"), QStringLiteral("compose-send"), QorButtonKind::filled,
                    QorButtonTone::accent, kSendIcon);
  connect(send_, &QPushButton::clicked, this, [this] { startDetached(send()); });
  row->addWidget(saved_);
  row->addWidget(note_, 1);
  row->addWidget(send_);
  column_->addWidget(foot);
  return body;
}

QWidget* MailComposeScreen::buildHeading() {
  const ComposeDraft& d = state_->draft();
  const ComposerPowers& powers = *state_->powers();
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("compose-heading"));
  auto* col = new QVBoxLayout(box);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(6);
  if (wide_) {
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(mailIcon(composeTemplateIcon(d.templ), 24, QorColors::primary()));
    row->addWidget(qorPlainLabel(composeTemplateLabel(d.templ), QorType::headingStyle(std::nullopt, 800),
                                 QStringLiteral("compose-heading-label")));
    // The club's name goes before the team's. With neither, or for a template that is no offer and
    // not in the team group, the line is left out and a stretch takes its room.
    const std::optional<QString> place = powers.clubName ? powers.clubName : powers.teamName;
    if (place && (d.templ == ComposeTemplate::contractOffer || d.templ == ComposeTemplate::renewalOffer ||
                  composeTemplateGroup(d.templ) == ComposeGroup::team)) {
      row->addSpacing(6);
      row->addWidget(mailIcon(QStringLiteral("auto_awesome"), 16, QorColors::textMuted()));
      auto* from = new QorTextLine(QStringLiteral("Filled in from ") + *place);
      from->setObjectName(QStringLiteral("compose-filled-from"));
      from->setTextFont(QorType::captionStyle().font);
      from->setColor(&QorColors::textMuted);
      row->addWidget(from, 1);
    } else {
      row->addStretch(1);
    }
    col->addLayout(row);
  }
  // A narrow page has the compact header instead. swapIn still needs a widget for this place, so
  // the box is returned empty and hidden.
  if (!wide_) box->hide();
  return box;
}

QWidget* MailComposeScreen::buildTo() {
  auto* row = new QWidget;
  row->setObjectName(QStringLiteral("compose-to"));
  // The field wraps: a narrow window must not be widened by the chips.
  auto* lay = new ui::FlowLayout(row);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacings(8, 8);
  const ComposeDraft& d = state_->draft();
  // The code is both the audience stored in the draft and the end of the button's object name. It
  // is team, staff, all, owners, or "division:" with the division's id.
  const auto chip = [&](const QString& label, const QString& code) {
    QPushButton* b = qorButton(label, QStringLiteral("compose-audience-") + code,
                               d.audience == code ? QorButtonKind::filled : QorButtonKind::outlined);
    b->setCheckable(true);
    b->setChecked(d.audience == code);
    // The checked look comes from the draft, not from the click. The audience is part of the
    // address key, so a changed one builds the whole card again.
    connect(b, &QPushButton::clicked, this, [this, code] { state_->setAudience(code); });
    lay->addWidget(b);
  };
  if (d.templ == ComposeTemplate::teamMessage) {
    chip(QStringLiteral("Whole team"), QStringLiteral("team"));
    chip(QStringLiteral("Staff"), QStringLiteral("staff"));
    return row;
  }
  if (d.templ == ComposeTemplate::leagueOffice) {
    chip(QStringLiteral("Everyone"), QStringLiteral("all"));
    chip(QStringLiteral("Team owners"), QStringLiteral("owners"));
    for (const auto& [id, name] : state_->divisions()) chip(qorButtonLabel(name), QStringLiteral("division:") + id);
    return row;
  }
  const bool many = d.templ == ComposeTemplate::callUp || d.templ == ComposeTemplate::trainingNote;
  // For a call-up or a training note, no addressees means the whole team, so the field says so
  // instead of looking unfilled.
  if (d.to.isEmpty() && many) {
    QString whole = QStringLiteral("The whole team");
    if (state_->powers()->teamName) whole += QStringLiteral(" · ") + *state_->powers()->teamName;
    lay->addWidget(qorPlainLabel(whole, QorType::bodyStyle(std::nullopt, 700), QStringLiteral("compose-whole-team")));
  }
  const bool showLine = d.to.size() == 1 && !isCompact(this);
  for (const Recipient& r : d.to) {
    // Copied because r refers into the draft's list, which changes when the recipient is removed.
    const QString id = r.id;
    QPointer<MailComposeState> state(state_);
    lay->addWidget(new RecipientChip(
        r,
        [state, id] {
          if (state) state->removeRecipient(id);
        },
        showLine));
  }
  // A template without a limit counts as 0 and gets no pick button. With a limit of 1 the button
  // goes away once somebody is chosen.
  const int limit = composeRecipientLimit(d.templ).value_or(0);
  if (d.to.size() < limit) {
    const QString label = !d.to.isEmpty() ? QStringLiteral("Add")
                          : many          ? QStringLiteral("Pick riders")
                                          : QStringLiteral("Choose");
    QPushButton* pick =
        qorButton(label, QStringLiteral("compose-pick"), QorButtonKind::text, QorButtonTone::accent, kPersonAddIcon);
    connect(pick, &QPushButton::clicked, this, [this] { startDetached(pickRecipients()); });
    lay->addWidget(pick);
  }
  return row;
}

QWidget* MailComposeScreen::buildTerms() {
  const ComposeDraft& d = state_->draft();
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("compose-terms-box"));
  auto* col = new QVBoxLayout(box);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(8);
  QLabel* caption = qorPlainLabel(QStringLiteral("TERMS"), QorType::captionStyle(QorColors::textMuted(), 800, 1.2),
                                  QStringLiteral("compose-terms-caption"));
  col->addWidget(caption);
  OfferTermsForm::Options options;
  // Without a quote the form gets no bands. When a quote with bands arrives, the - in the terms
  // key turns into b and rebuild() makes the form again.
  if (state_->quote()) options.bands = state_->quote()->bands;
  options.isRenewal = d.templ == ComposeTemplate::renewalOffer;
  options.deadlineLine = state_->deadlineLine();
  QPointer<MailComposeState> state(state_);
  auto* form = new OfferTermsForm(
      d.terms,
      [state](OfferTerms terms) {
        if (state) state->setTerms(terms);
      },
      options);
  form->setObjectName(QStringLiteral("compose-terms"));
  col->addWidget(form);
  return box;
}

QWidget* MailComposeScreen::buildPreviewFold() {
  MailFold fold;
  fold.title = QStringLiteral("Preview");
  fold.summary = QStringLiteral("How ") + state_->receiverWord() + QStringLiteral(" sees it");
  fold.icon = kEyeIcon;
  fold.boxed = true;
  fold.key = QStringLiteral("compose-preview-fold");
  QPointer<MailComposeScreen> self(this);
  // The fold gets its content from this callback, which also notes the holder for rebuild(). Until
  // it has run, previewHolder_ is null and rebuild() has no preview to renew.
  fold.child = [self]() -> QWidget* {
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("compose-preview-holder"));
    auto* lay = new QVBoxLayout(holder);
    lay->setContentsMargins(0, 0, 0, 0);
    if (self) {
      lay->addWidget(composePreview(*self->state_));
      self->previewHolder_ = holder;
    }
    return holder;
  };
  return mailFold(fold);
}

QCoro::Task<> MailComposeScreen::pickRecipients() {
  if (!state_->powers()) co_return;
  QPointer<MailComposeScreen> self(this);
  const ComposeDraft& d = state_->draft();
  const ComposeTo to = composeTemplateTo(d.templ);
  // A forward counts as many here, unlike in buildTo(), where the word decides about the whole
  // team. In this function only the picker's title depends on it.
  const bool many = d.templ == ComposeTemplate::callUp || d.templ == ComposeTemplate::trainingNote ||
                    d.templ == ComposeTemplate::forward;
  QCoro::Task<std::optional<QList<Recipient>>> picking = showRecipientPicker(
      this, &RecipientDirectory::instance(), composeRecipientLimit(d.templ).value_or(1), state_->powers()->riderId,
      state_->powers()->teamId, d.to, to == ComposeTo::oneTeammate || to == ComposeTo::manyTeammates,
      many ? QStringLiteral("Choose riders") : QStringLiteral("Choose who gets it"));
  const std::optional<QList<Recipient>> chosen = co_await std::move(picking);
  // The page may have gone while the picker was open. Without a list the addressees stay as they
  // were.
  if (!self || !chosen) co_return;
  state_->setRecipients(*chosen);
}

void MailComposeScreen::leave() {
  // An offer or invite under way cannot be walked away from: its outcome
  // is shown here and its draft marked when it ends.
  if (holdsBack() || (state_->sending() && !composeTemplateUndoable(state_->draft().templ))) return;
  closeOn(routing::Router::of(this));
}

void MailComposeScreen::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    leave();
    // Accepted even when leave() refuses, so that the key does not travel on to a parent widget
    // that might act on it.
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

QCoro::Task<> MailComposeScreen::send() {
  // flowBusy_ covers the time before the sending flag is set, while the draft is being saved and
  // the question is open. Send is still enabled then, and a second click would start a second
  // send.
  if (!state_->powers() || state_->blocker() || flowBusy_ || state_->sending()) co_return;
  flowBusy_ = true;
  QPointer<MailComposeScreen> self(this);
  // Stops the waiting save and reads the letter and subject straight from the fields, so that what
  // is stored and what is sent are the same text.
  state_->cancelSave();
  ComposeDraft final = state_->draft();
  final.text = letter_->toPlainText();
  final.subject = subject_->text();
  final.savedAt = clock().nowDateTime();
  // Holds copies of all that the send needs, since the page and its state may be gone when it
  // runs. The user's id is noted to tell later whether somebody else has signed in.
  ComposeCall call{final, *state_->powers(), state_->effectiveTerms(),
                   state_->quote() && state_->quote()->bands.has_value(), currentUserId()};
  // Saved before anything goes out: an undo opens the draft again by its id, and after a failure
  // it is still there to be sent once more.
  QCoro::Task<> saving = ComposeDrafts::instance().save(final);
  co_await std::move(saving);
  startDetached(RecipientDirectory::instance().remember(final.to));
  if (!self) co_return;
  // The outcome outlives this screen: it goes to the window's messenger.
  QPointer<QWidget> messenger = window();
  QPointer<routing::Router> router = routing::Router::of(this);

  if (composeTemplateUndoable(final.templ)) {
    // Set before the page closes: the destructor saves the draft unless a send has begun, and a
    // late save could bring back a draft that was already removed.
    state_->setSending(true);
    closeOn(router);
    const QString text =
        QStringLiteral("Sending ") +
        (final.templ == ComposeTemplate::forward ? QStringLiteral("the forward") : QStringLiteral("your mail")) +
        QStringLiteral("…");
    const QString route = composeDraftRoute(final.id);
    // The page is closing, so none of these callbacks touches it; they work on the copied call,
    // the window and the router.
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
    // An undone or failed send keeps the draft. Another user may have signed in during the wait,
    // and then nothing is removed.
    if (outcome == UndoOutcome::sent && currentUserId() == call.userId) {
      QCoro::Task<> removing = ComposeDrafts::instance().remove(final.id);
      co_await std::move(removing);
    }
    co_return;
  }

  const QString name = final.to.isEmpty() ? QStringLiteral("the rider") : final.to.first().name;
  // Templates that can be undone have returned above. Of the rest, inviteToApply is the one
  // without terms.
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
  // The terms stand on one line and the sentence about who can accept follows after a blank line.
  // An invite has neither, so its dialog shows only the heading.
  QStringList parts;
  if (!facts.isEmpty()) parts << facts.join(QStringLiteral(" · "));
  if (offer) parts << QStringLiteral("Only ") + name + QStringLiteral(" can accept it.");
  const QString verb = composeSendVerb(final.templ);
  QCoro::Task<bool> asking = confirmInDialog(
      this, confirmTexts(verb + QStringLiteral(" to ") + name + u'?', parts.join(QStringLiteral("\n\n")), verb));
  const bool sure = co_await std::move(asking);
  if (!self) co_return;
  // A no ends the flow, and so does another user having signed in while the dialog was open.
  // Clearing the flag lets Send work again.
  if (!sure || currentUserId() != call.userId) {
    flowBusy_ = false;
    co_return;
  }
  state_->setSending(true);
  // From here until the outcome is known, both leave() and the router's pop guard refuse to close
  // the page.
  offerOnWay_ = true;
  QCoro::Task<ComposeSent> sending = composeCall(call);
  // settle() hands a failure back as a value instead of throwing, so the way back is opened again
  // after a failure too.
  Settled<ComposeSent> result = co_await settle(std::move(sending));
  bool went = !result.failure;
  if (result.failure) {
    // Its answer decides what follows: true is handled like a success, with the draft removed and
    // the page closed.
    QCoro::Task<bool> failing = composeSendFailed(call, result.failure, messenger, router);
    went = co_await std::move(failing);
  } else if (messenger) {
    showSnackBar(messenger, result.value->text);
  }
  // The outcome is known: the way back opens again.
  if (self) offerOnWay_ = false;
  if (went) {
    if (currentUserId() == call.userId) {
      QCoro::Task<> removing = ComposeDrafts::instance().remove(final.id);
      co_await std::move(removing);
    }
    // The sending flag is still set at this point, so the destructor does not write the removed
    // draft back.
    if (self) closeOn(router);
    co_return;
  }
  if (!self) co_return;
  // The page stays open with its draft marked as failed. Clearing both flags afterwards makes
  // another try possible.
  state_->markFailed();
  state_->setSending(false);
  flowBusy_ = false;
}

QCoro::Task<> MailComposeScreen::discard() {
  if (state_->sending() || flowBusy_) co_return;
  QPointer<MailComposeScreen> self(this);
  // A save still waiting would write the draft back after its removal. The sending flag, though
  // nothing is sent, stops the destructor's save for the same reason and keeps Send disabled
  // meanwhile.
  state_->cancelSave();
  state_->setSending(true);
  // No question and no way back: the draft is gone once the store has written.
  QPointer<routing::Router> router = routing::Router::of(this);
  QCoro::Task<> removing = ComposeDrafts::instance().remove(state_->draft().id);
  co_await std::move(removing);
  if (self) closeOn(router);
}

void openMailCompose(QWidget* context, const QString& link) {
  // Does nothing for a null widget or one without a router.
  if (routing::Router* router = context ? routing::Router::of(context) : nullptr) {
    QCoro::Task<QVariant> pushing = router->push(link);
    Q_UNUSED(pushing);
  }
}

}  // namespace qor
