/*
 * Turns the user's choices into mail service calls run as coroutines, and keeps the screen's lists
 * in step around them. A screen can close while a call runs, so code after a co_await goes through
 * a QPointer to the screen and reaches busy_ and leaving_ as self->actions_. Deleting and marking
 * all read change the shown lists before the service answers, and the closing refresh puts right
 * what the backend did not take; other flag changes wait for the answer. bulk() hands "hide" and
 * "label" over to hideMails() and labelCases(). The undo bar is shared by all instances.
 */
#include "app/features/mail/controllers/mail_list_actions.h"

#include "app/core/errors/error_texts.h"
#include "app/core/moments/qor_moment_spec.h"
#include "app/core/moments/qor_moments.h"
#include "app/core/update/app_restarter.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/mail/screens/mail_screen.h"
#include "app/features/mail/services/mail_cache.h"
#include "app/features/mail/views/mail_label_sheet.h"
#include "app/features/mail/views/mail_list_rows.h"
#include "lib/ui/list/list_model.h"

#include <QPointer>
#include <QWidget>

namespace qor {

namespace {

// The undo offer of the last delete: one at a time, gone with its user.
QPointer<QWidget>& undoBar() {
  // QPointer turns null by itself when the bar is destroyed, for instance after its time has run
  // out, so callers need only a null check.
  static QPointer<QWidget> bar;
  return bar;
}

// A restart settles a delete's open Undo by taking the offer away: the
// delete went to the backend before the offer showed, so it stands.
QCoro::Task<bool> settleDeleteUndo(QPointer<QWidget> bar) {
  // The bar may have gone before the restart asks; the delete then counts as settled just the
  // same.
  if (bar) {
    // Empty the slot only while it still holds this bar: a later delete may have put its own
    // there, and dropUndo() must still find that one.
    if (undoBar() == bar) undoBar() = nullptr;
    // deleteLater() takes effect only back in the event loop, so hiding is what takes the button
    // away at once.
    bar->hide();
    bar->deleteLater();
  }
  co_return true;
}

void archivedMoment(QWidget* screen) {
  if (const std::optional<QorMomentSpec> spec = QorMomentSpec::byKey(QStringLiteral("mail_archived")))
    QorMoments::fire(screen, *spec);
}

}  // namespace

// The slot is emptied right away, though the bar itself lives until the event loop deletes it. Its
// destruction also removes the restart settler that hideMails() registered.
void MailListActions::dropUndo() {
  if (QWidget* bar = undoBar()) bar->deleteLater();
  undoBar() = nullptr;
}

// The key stays in leaving_ until the model's callback runs, and a second call for the same key in
// that time does nothing, so one fold brings one refresh.
void MailListActions::leaveRow(const QString& caseKey) {
  if (leaving_.contains(caseKey)) return;
  leaving_.insert(caseKey);
  QPointer<MailScreen> self(&screen_);
  screen_.model_->leave(MailRowItem::keyOf(caseKey), [self, caseKey] {
    // The fold can finish after the screen has closed, so the callback holds it weakly.
    if (!self) return;
    // Without this removal a later archive of the same mail would stop at the check above, with
    // neither fold nor refresh.
    self->actions_.leaving_.remove(caseKey);
    self->refreshSilently();
  });
}

// Both arguments are taken by value because the coroutine runs on after its caller has returned.
// The cached mail is forgotten before sending, so it is dropped even if the call then fails.
QCoro::Task<> MailListActions::setRow(MailListItem item, MailService::Flags flags) {
  QPointer<MailScreen> self(&screen_);
  QPointer<MailService> service = screen_.service_;
  if (!service) co_return;
  MailCache::instance().forget(item.caseKey);
  const QStringList keys{item.caseKey};
  try {
    QCoro::Task<qint64> setting = service->set(keys, flags);
    co_await std::move(setting);
    if (!self) co_return;
    // The optional tells "not touched" from "set to false": archived = true folds the row, while
    // archived = false (back to the inbox) or a change of another flag goes on to the plain
    // refresh.
    if (flags.archived && *flags.archived) {
      // The row folds away first; the refresh that drops it follows.
      archivedMoment(self);
      self->actions_.leaveRow(item.caseKey);
      co_return;
    }
    self->refreshSilently();
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    if (self) showSnackBar(self, QStringLiteral("Could not update the mail. ") + friendlyErrorText(error));
  }
}

// Nothing is sent without a selection, without a service or while an earlier bulk change is under
// way. The keys are copied before the first co_await, since the selection can change during the
// wait.
QCoro::Task<> MailListActions::bulk(QString action) {
  MailScreen& s = screen_;
  const std::optional<QSet<QString>>& selected = s.selection_.keys();
  if (!selected || selected->isEmpty() || busy_ || !s.service_) co_return;
  const QStringList keys = selected->values();
  QList<MailListItem> chosen;
  // Delete and label need the full records, so a selected key that is in neither list is left out
  // for them. The flag changes below go by key and still cover it.
  for (const QList<MailListItem>* list : {&s.pinned_, &s.rows_})
    for (const MailListItem& r : *list)
      if (selected->contains(r.caseKey)) chosen << r;
  if (action == u"hide") {
    QCoro::Task<> t = hideMails(chosen);
    co_await std::move(t);
    co_return;
  }
  if (action == u"label") {
    QCoro::Task<> t = labelCases(chosen);
    co_await std::move(t);
    co_return;
  }
  MailService::Flags flags;
  if (action == u"read")
    flags.read = true;
  else if (action == u"unread")
    flags.read = false;
  else if (action == u"archive")
    flags.archived = true;
  else if (action == u"pin")
    flags.starred = true;  // the bar pins, never unpins
  else
    co_return;
  QPointer<MailScreen> self(&s);
  QPointer<MailService> service = s.service_;
  // Raised only once the action is known, so an early return can't leave the bar busy. The catch
  // below lets a failed call reach the line that lowers it again.
  busy_ = true;
  s.refreshPane();
  try {
    co_await service->set(keys, flags);
    // The cache outlives the screen, so it is updated even if the screen has closed in the
    // meantime.
    for (const QString& k : keys) MailCache::instance().forget(k);
    if (self && action == u"archive") archivedMoment(self);
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    if (self) showSnackBar(self, QStringLiteral("Could not update the mail. ") + friendlyErrorText(error));
  }
  if (!self) co_return;
  // Reached after success and failure alike: the selection ends in both cases and the refresh
  // shows what the backend holds.
  self->actions_.busy_ = false;
  self->selection_.reset();
  self->refreshPane();
  self->refreshSilently();
}

// Conversations are skipped and a key given twice counts once: two mails and a conversation make
// two keys. The rows vanish before the service answers; if it fails, the refresh at the end brings
// them back.
QCoro::Task<> MailListActions::hideMails(QList<MailListItem> items) {
  MailScreen& s = screen_;
  QStringList keys;
  for (const MailListItem& r : items)
    if (!r.isConversation() && !keys.contains(r.caseKey)) keys << r.caseKey;
  if (keys.isEmpty() || !s.service_) co_return;
  const QSet<QString> gone(keys.begin(), keys.end());
  s.rows_.removeIf([&](const MailListItem& r) { return gone.contains(r.caseKey); });
  s.pinned_.removeIf([&](const MailListItem& r) { return gone.contains(r.caseKey); });
  s.selection_.reset();
  // The open mail must not stay in the detail pane once its row is gone.
  if (s.place_.caseKey && gone.contains(*s.place_.caseKey)) s.closeDetail();
  s.refreshPane();
  for (const QString& k : keys) MailCache::instance().forget(k);
  QPointer<MailScreen> self(&s);
  QPointer<MailService> service = s.service_;
  MailService::Flags hidden;
  hidden.hidden = true;
  try {
    const qint64 changed = co_await service->set(keys, hidden);
    if (!self) co_return;
    // A delete that changed no row deleted nothing: no "Deleted", no Undo.
    if (changed < 1) {
      showSnackBar(self, QStringLiteral("Could not delete the mail. ") + friendlyErrorText(std::exception_ptr()));
    } else {
      const QString text = keys.size() == 1
                               ? QStringLiteral("Deleted from your inbox")
                               : QString::number(keys.size()) + QStringLiteral(" mails deleted from your inbox");
      // Runs long after this coroutine may have ended, so it holds its own copy of the keys and
      // weak pointers. If the screen has closed the undo is still sent and only the refresh is
      // left out; without the service nothing happens.
      const auto undo = [self, service, keys] {
        if (!service) return;
        MailService::Flags back;
        back.hidden = false;
        QPointer<MailScreen> screen = self;
        QCoro::Task<qint64> sent = service->set(keys, back);
        // This lambda captures nothing on purpose. Its parameters are kept in the coroutine's
        // frame, while captures would die with the temporary lambda at the end of the statement,
        // before the awaited call returns.
        QCoro::Task<> after = [](QCoro::Task<qint64> sent, QPointer<MailScreen> screen) -> QCoro::Task<> {
          try {
            co_await std::move(sent);
          } catch (...) {
            co_return;  // a failed undo is not shown
          }
          if (screen) screen->refreshSilently();
        }(std::move(sent), screen);
        // Letting go of the task doesn't stop it: a QCoro coroutine starts when called and
        // finishes by itself.
        Q_UNUSED(after);
      };
      QWidget* bar = showTimedSnackBar(self, text, QStringLiteral("Undo"), undo, kUndoTime);
      if (bar) {
        bar->setProperty("viewKey", QStringLiteral("mail-hidden-snack"));
        if (QWidget* action = bar->findChild<QWidget*>(QStringLiteral("snack-bar-action")))
          action->setProperty("viewKey", QStringLiteral("mail-hidden-undo"));
      }
      undoBar() = bar;
      if (bar) {
        // While the bar exists, a restart can settle it through this entry. The entry goes when
        // the bar is destroyed, whatever the cause, so settlers of finished offers don't pile up.
        // The handler captures only the number and needs no living screen.
        const int settler = RestartSettlers::instance().add(
            QStringLiteral("a deleted mail's Undo"), [held = QPointer<QWidget>(bar)] { return settleDeleteUndo(held); });
        QObject::connect(bar, &QObject::destroyed, [settler] { RestartSettlers::instance().remove(settler); });
      }
    }
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    if (self) showSnackBar(self, QStringLiteral("Could not delete the mail. ") + friendlyErrorText(error));
  }
  if (self) self->refreshSilently();
}

// Takes at most kMarkAllLimit unread mails, pinned ones first: with 30 pinned and 250 others
// unread, all 30 and the first 170 others are sent.
QCoro::Task<> MailListActions::markAllRead() {
  MailScreen& s = screen_;
  QStringList keys;
  for (const QList<MailListItem>* list : {&s.pinned_, &s.rows_})
    for (const MailListItem& r : *list)
      if (!r.isConversation() && r.unread && !keys.contains(r.caseKey) && keys.size() < kMarkAllLimit)
        keys << r.caseKey;
  if (keys.isEmpty() || !s.service_) co_return;
  // The rows look read at once; if the call fails, the refresh at the end shows them unread again.
  s.markReadLocally(QSet<QString>(keys.begin(), keys.end()));
  s.refreshPane();
  QPointer<MailScreen> self(&s);
  QPointer<MailService> service = s.service_;
  MailService::Flags read;
  read.read = true;
  try {
    co_await service->set(keys, read);
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    if (self) showSnackBar(self, QStringLiteral("Could not update the mail. ") + friendlyErrorText(error));
  }
  if (self) self->refreshSilently();
}

QCoro::Task<> MailListActions::newLabel() {
  QPointer<MailScreen> self(&screen_);
  QCoro::Task<std::optional<QString>> asked = showMailLabelNameDialog(&screen_);
  const std::optional<QString> name = co_await std::move(asked);
  // The screen can close while the dialog is open, so its service is fetched only now.
  if (!name || !self || !self->service_) co_return;
  QPointer<MailService> service = self->service_;
  try {
    co_await service->saveLabel(*name);
    if (self) self->refreshSilently();
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    if (self) showSnackBar(self, QStringLiteral("Could not make the label. ") + friendlyErrorText(error));
  }
}

QCoro::Task<> MailListActions::labelCases(QList<MailListItem> items) {
  QStringList keys;
  for (const MailListItem& r : items)
    if (!r.isConversation()) keys << r.caseKey;
  if (keys.isEmpty() || !screen_.service_) co_return;
  // Ticked: the labels every given row carries (a conversation among them carries none).
  QSet<QString> ticked;
  bool first = true;
  for (const MailListItem& r : items) {
    // Rows labelled {a, b} and {b, c} tick only b; a conversation among them empties the set.
    const QSet<QString> mine = r.isConversation() ? QSet<QString>() : QSet<QString>(r.labels.begin(), r.labels.end());
    // The first row has to fill the set, because intersecting with the empty starting set would
    // leave nothing ticked.
    ticked = first ? mine : ticked.intersect(mine);
    first = false;
  }
  QPointer<MailScreen> self(&screen_);
  QCoro::Task<bool> sheet = showMailLabelSheet(&screen_, keys, screen_.service_, ticked);
  const bool changed = co_await std::move(sheet);
  // If the sheet changed nothing, the selection stays for another action.
  if (!changed || !self) co_return;
  self->selection_.reset();
  self->refreshPane();
  self->refreshSilently();
}

}  // namespace qor
