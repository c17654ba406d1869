/*
 * Turns single key presses on the mail screen into its actions: stepping through the list,
 * writing, replying, archiving and starring. MailKeys::handle() filters out presses meant for
 * others, then tries the special keys before the letters; true means the press was used, false
 * leaves it to other handlers.
 */
#include "app/features/mail/controllers/mail_keys.h"

#include "app/features/mail/screens/mail_screen.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <optional>

namespace qor {

namespace {

// The parents are checked too, because focus may sit on a child inside an editor.
bool isEditable(const QWidget* w) {
  for (; w; w = w->parentWidget())
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
        qobject_cast<const QPlainTextEdit*>(w))
      return true;
  return false;
}

// The letter of a key whatever the keyboard layout: the logical key, or,
// where the layout gives a letter of another script, the key's place on the
// Latin layout (Windows key codes; X11 key symbols).
std::optional<char> letterOf(const QKeyEvent* e) {
  const int key = e->key();
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return char('A' + (key - Qt::Key_A));
  const quint32 native = e->nativeVirtualKey();
  if (native >= 'A' && native <= 'Z') return char(native);
  if (native >= 'a' && native <= 'z') return char(native - 'a' + 'A');
  return std::nullopt;
}

}  // namespace

bool MailKeys::handle(QKeyEvent* e) {
  // Auto-repeat is ignored, so holding a key acts once instead of toggling a mail back and forth.
  if (e->type() != QEvent::KeyPress || e->isAutoRepeat()) return false;
  // Keys held with Control, Meta or Alt belong to other handlers.
  if (e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier)) return false;
  MailScreen& s = screen_;
  QLineEdit* search = s.searchField();
  QWidget* focus = QApplication::focusWidget();
  if (isEditable(focus)) {
    // While an editor has focus, its keys stay with it; the one exception is Escape in the search
    // field, which hands focus back to the screen.
    if (e->key() == Qt::Key_Escape && search && focus == search) {
      s.setFocus(Qt::OtherFocusReason);
      return true;
    }
    return false;
  }
  const MailScreen::Place& place = s.place();
  const bool somethingOpen = place.caseKey || place.threadId;
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    if (!somethingOpen) s.step(+1);
    return true;
  }
  // The text is compared as well, for layouts where the slash sits on another key.
  if (e->key() == Qt::Key_Slash || e->text() == u"/") {
    if (search) search->setFocus(Qt::ShortcutFocusReason);
    return true;
  }
  if (e->key() == Qt::Key_Escape) {
    // Escape undoes one layer per press: first the selection, then the open mail or thread.
    if (s.selection()) {
      s.setSelecting(false);
      return true;
    }
    if (somethingOpen) {
      s.closeDetail();
      return true;
    }
    return false;
  }
  const std::optional<char> letter = letterOf(e);
  if (!letter) return false;
  switch (*letter) {
    case 'J':
      s.step(+1);
      return true;
    case 'K':
      s.step(-1);
      return true;
    case 'C':
      s.newMail();
      return true;
    case 'R':
      return s.replyToOpenMail();
    case 'A':
    case 'E':
    case 'P': {
      // These keys need an open mail whose row is loaded, because the new value is the opposite of
      // the row's current one.
      if (!place.caseKey) return false;
      const std::optional<MailListItem> row = s.loadedRow(*place.caseKey);
      if (!row) return false;
      if (*letter == 'P') {
        QCoro::Task<> t = s.setRow(*row, {.starred = !row->starred});
        Q_UNUSED(t);
        return true;
      }
      // A and E both toggle the archive state, so an archived mail is taken out again. The detail
      // closes without waiting for the task to finish.
      QCoro::Task<> t = s.setRow(*row, {.archived = !row->archived});
      Q_UNUSED(t);
      s.closeDetail();
      return true;
    }
    default:
      return false;
  }
}

}  // namespace qor
