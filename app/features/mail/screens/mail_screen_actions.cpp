// The mail screen's selection, keyboard, bulk changes, deleting with undo,
// search, filters and labels.
#include "app/core/errors/error_texts.h"
#include "app/core/moments/qor_moment_spec.h"
#include "app/core/moments/qor_moments.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/mail/screens/mail_screen.h"
#include "app/features/mail/services/mail_cache.h"
#include "app/features/mail/views/mail_components.h"
#include "app/features/mail/views/mail_label_sheet.h"
#include "app/features/mail/views/mail_list_rows.h"
#include "lib/ui/list/list_model.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>

namespace qor {

namespace {

// The undo offer of the last delete: one at a time, gone with its user.
QPointer<QWidget>& undoBar() {
  // The static pointer is shared by every mail screen, so the offer can be taken away without
  // having a screen at hand. QPointer turns null by itself once the bar is destroyed, so a bar
  // that has already gone leaves nothing dangling.
  static QPointer<QWidget> bar;
  return bar;
}

// Fires only when a spec is found for the key; otherwise archiving goes on without the moment.
void archivedMoment(QWidget* screen) {
  if (const std::optional<QorMomentSpec> spec = QorMomentSpec::byKey(QStringLiteral("mail_archived")))
    QorMoments::fire(screen, *spec);
}

// Climbs from the focused widget through its parents, because focus may sit on a child inside an
// editor rather than on the editor itself. With no focus widget the loop never starts and the
// answer is false.
bool isEditable(const QWidget* w) {
  for (; w; w = w->parentWidget())
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w))
      return true;
  return false;
}

// The letter of a key whatever the keyboard layout: the logical key, or,
// where the layout gives a letter of another script, the key's place on the
// Latin layout (Windows key codes; X11 key symbols).
std::optional<char> letterOf(const QKeyEvent* e) {
  // Qt's letter keys are consecutive and the same with or without Shift: Key_J lies 9 after Key_A,
  // and 'A' + 9 is 'J'. onKey can therefore switch on capitals alone.
  const int key = e->key();
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return char('A' + (key - Qt::Key_A));
  const quint32 native = e->nativeVirtualKey();
  // Reached when Qt reports no Latin letter. On a Russian layout under Windows the J key gives a
  // Cyrillic key(), while its virtual key code is still 0x4A, which is 'J'.
  if (native >= 'A' && native <= 'Z') return char(native);
  if (native >= 'a' && native <= 'z') return char(native - 'a' + 'A');
  return std::nullopt;
}

// The bulk bar's base widget, which paints its own background and a one-pixel line along its top
// edge.
class TopBorder : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // The background goes first; filled after the line, it would cover it.
    p.fillRect(rect(), QorColors::surface());
    p.fillRect(QRect(0, 0, width(), 1), QorColors::border());
  }
};

}  // namespace

// deleteLater leaves the bar alive until control returns to the event loop, so this can be called
// from one of the bar's own handlers. The shared pointer is cleared by hand because it would
// otherwise still name the dying bar until then.
void MailScreen::dropUndo() {
  if (QWidget* bar = undoBar()) bar->deleteLater();
  undoBar() = nullptr;
}

// Looks through the pinned rows first, then the rest, and returns a copy that stays valid when a
// reload replaces the lists. An open mail need not be among the loaded rows, so callers have to
// handle nullopt.
std::optional<MailListItem> MailScreen::loadedRow(const QString& caseKey) const {
  for (const MailListItem& r : pinned_)
    if (r.caseKey == caseKey) return r;
  for (const MailListItem& r : rows_)
    if (r.caseKey == caseKey) return r;
  return std::nullopt;
}

// Rebuilds the content from the members as they are now, without loading anything. Outside the
// content state it does nothing, so callers can change members first and call it without checking.
void MailScreen::refreshPane() {
  if (state() == State::content) showContent();
}

// Changes only the rows in memory, in both lists because the same mail can be held in each. The
// caller sends the change to the service and reloads afterwards.
void MailScreen::markReadLocally(const QSet<QString>& keys) {
  for (QList<MailListItem>* list : {&rows_, &pinned_})
    for (MailListItem& r : *list)
      if (keys.contains(r.caseKey)) r.unread = false;
}

// --- Selection

void MailScreen::setSelecting(bool on) {
  // Turning on a mode that is already on must stop here, or the next line would replace the held
  // picks with an empty set.
  if (on == selection_.has_value()) return;
  if (on) selection_ = QSet<QString>();
  else selection_.reset();
  refreshPane();
}

void MailScreen::toggleSelected(const MailListItem& item) {
  if (item.isConversation()) return;
  // With no set held this starts from an empty one, so toggling a row also turns selection mode
  // on.
  QSet<QString> set = selection_.value_or(QSet<QString>());
  if (set.contains(item.caseKey)) set.remove(item.caseKey);
  else set.insert(item.caseKey);
  // The anchor moves even when the row was just deselected; the next selectRange starts from here.
  anchor_ = item.caseKey;
  // Selection mode ends with its last row.
  if (set.isEmpty()) selection_.reset();
  else selection_ = set;
  refreshPane();
}

// Adds the span between the anchor and this row, both ends included, in either direction: with the
// anchor at index 4 and this row at 1, rows 1 to 4 join. Conversations in between are skipped. The
// anchor stays put and earlier picks are kept, so a range to 5 followed by one to 3 leaves 4 and 5
// selected.
void MailScreen::selectRange(const MailListItem& item) {
  if (item.isConversation()) return;
  const QList<MailListItem> list = steppable();
  qsizetype from = -1, to = -1;
  for (qsizetype i = 0; i < list.size(); ++i) {
    if (anchor_ && list[i].caseKey == *anchor_) from = i;
    if (list[i].caseKey == item.caseKey) to = i;
  }
  if (to < 0) return;
  // Without an anchor, or with one whose row is no longer in the list, the range shrinks to the
  // row itself.
  if (from < 0) from = to;
  QSet<QString> set = selection_.value_or(QSet<QString>());
  for (qsizetype i = std::min(from, to); i <= std::max(from, to); ++i)
    if (!list[i].isConversation()) set.insert(list[i].caseKey);
  selection_ = set;
  refreshPane();
}

// The order J, K and range selection follow: the pinned section when it shows, then the tab's
// rows. visibleRows leaves out what the pinned section holds, so a mail is not stepped through
// twice.
QList<MailListItem> MailScreen::steppable() const {
  QList<MailListItem> list;
  if (showPinned()) list = pinned_;
  list += visibleRows();
  return list;
}

// Opens the neighbour of the open row. With nothing open, or an open item that is not in the list,
// a forward step opens the first row and a backward step the last. The ends do not wrap: in a list
// of 5, stepping +1 from index 4 clamps to 4 and returns without opening it again.
void MailScreen::step(int delta) {
  const QList<MailListItem> list = steppable();
  if (list.isEmpty()) return;
  qsizetype current = -1;
  for (qsizetype i = 0; i < list.size() && current < 0; ++i) {
    const MailListItem& r = list[i];
    // Conversations are matched by thread id and mails by case key, since the place holds the two
    // separately.
    if (r.isConversation() ? (place_.threadId && r.conversationId() == place_.threadId)
                           : (place_.caseKey && r.caseKey == *place_.caseKey))
      current = i;
  }
  qsizetype target = 0;
  if (current < 0) target = delta < 0 ? list.size() - 1 : 0;
  else target = std::clamp<qsizetype>(current + delta, 0, list.size() - 1);
  if (target == current) return;
  open(list[target]);
}

// --- Keyboard

void MailScreen::keyPressEvent(QKeyEvent* event) {
  if (onKey(event)) {
    event->accept();
    return;
  }
  QorScreen::keyPressEvent(event);
}

bool MailScreen::onKey(QKeyEvent* e) {
  // Auto-repeat is refused so that holding J opens one mail instead of running down the list.
  if (e->type() != QEvent::KeyPress || e->isAutoRepeat()) return false;
  // Keys held with Control, Meta or Alt belong to other handlers.
  if (e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier)) return false;
  QWidget* focus = QApplication::focusWidget();
  // While an editor has focus, letters must reach it as text. The one exception is Escape in the
  // search field, which moves focus to the screen so the shortcuts work again; the typed text
  // stays.
  if (isEditable(focus)) {
    if (e->key() == Qt::Key_Escape && search_ && focus == search_) {
      setFocus(Qt::OtherFocusReason);
      return true;
    }
    return false;
  }
  const bool somethingOpen = place_.caseKey || place_.threadId;
  // Enter opens the first row when nothing is open. With something open it does nothing but still
  // counts as handled.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    if (!somethingOpen) step(+1);
    return true;
  }
  // The typed text is checked besides the key code, so a layout that produces the slash another
  // way also reaches the search field.
  if (e->key() == Qt::Key_Slash || e->text() == u"/") {
    if (search_) search_->setFocus(Qt::ShortcutFocusReason);
    return true;
  }
  // Each press undoes one layer: selection mode first, then the open mail or thread. With neither,
  // the key is left to other handlers.
  if (e->key() == Qt::Key_Escape) {
    if (selection_) {
      setSelecting(false);
      return true;
    }
    if (somethingOpen) {
      closeDetail();
      return true;
    }
    return false;
  }
  const std::optional<char> letter = letterOf(e);
  if (!letter) return false;
  switch (*letter) {
    case 'J': step(+1); return true;
    case 'K': step(-1); return true;
    case 'C': newMail(); return true;
    case 'A':
    case 'E':
    case 'P': {
      // These keys act on the open mail and toggle its current flag, so they need its loaded row;
      // an open conversation alone is not enough.
      if (!place_.caseKey) return false;
      const std::optional<MailListItem> row = loadedRow(*place_.caseKey);
      if (!row) return false;
      if (*letter == 'P') {
        // QCoro tasks start at once and keep running after the Task object is dropped, so the
        // change goes on without being awaited. setRow reports its own failures.
        QCoro::Task<> t = setRow(*row, {.starred = !row->starred});
        Q_UNUSED(t);
        return true;
      }
      QCoro::Task<> t = setRow(*row, {.archived = !row->archived});
      Q_UNUSED(t);
      closeDetail();
      return true;
    }
    default: return false;
  }
}

// --- Changes

void MailScreen::leaveRow(const QString& caseKey) {
  // One fold per row: a second call while the first is still running would otherwise register a
  // second callback.
  if (leaving_.contains(caseKey)) return;
  // Recorded before the fold starts, so the callback always finds the key to remove. The reload
  // waits for that callback, because it drops the row and would cut the fold short.
  leaving_.insert(caseKey);
  QPointer<MailScreen> self(this);
  model_->leave(MailRowItem::keyOf(caseKey), [self, caseKey] {
    if (!self) return;
    self->leaving_.remove(caseKey);
    self->refreshSilently();
  });
}

// Takes the item by value, since a reference into the lists could dangle while the coroutine is
// suspended. After the await the screen may be gone, so members are reached only through self.
QCoro::Task<> MailScreen::setRow(MailListItem item, MailService::Flags flags) {
  QPointer<MailScreen> self(this);
  QPointer<MailService> service = service_;
  if (!service) co_return;
  MailCache::instance().forget(item.caseKey);
  const QStringList keys{item.caseKey};
  try {
    QCoro::Task<qint64> setting = service->set(keys, flags);
    co_await std::move(setting);
    if (!self) co_return;
    // Only archiving folds the row. Unarchiving and the other flags go straight to the reload.
    if (flags.archived && *flags.archived) {
      // The row folds away first; the refresh that drops it follows.
      archivedMoment(self);
      self->leaveRow(item.caseKey);
      co_return;
    }
    self->refreshSilently();
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    if (self) showSnackBar(self, QStringLiteral("Could not update the mail. ") + friendlyErrorText(error));
  }
}

QCoro::Task<> MailScreen::bulk(QString action) {
  // bulkBusy_ keeps a second flag change from starting while one is on its way.
  if (!selection_ || selection_->isEmpty() || bulkBusy_ || !service_) co_return;
  // Copied up front because the selection can change during the await. The rows in chosen are for
  // deleting and labelling, which take items rather than keys.
  const QStringList keys = selection_->values();
  QList<MailListItem> chosen;
  for (const QList<MailListItem>* list : {&pinned_, &rows_})
    for (const MailListItem& r : *list)
      if (selection_->contains(r.caseKey)) chosen << r;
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
  // An unset flag is different from a false one: read = false asks for unread.
  MailService::Flags flags;
  if (action == u"read") flags.read = true;
  else if (action == u"unread") flags.read = false;
  else if (action == u"archive") flags.archived = true;
  else if (action == u"pin") flags.starred = true;  // the bar pins, never unpins
  else co_return;
  QPointer<MailScreen> self(this);
  QPointer<MailService> service = service_;
  // Set before the rebuild, so the bar is drawn with its buttons disabled.
  bulkBusy_ = true;
  refreshPane();
  try {
    co_await service->set(keys, flags);
    // Runs even when the screen has gone, since the cache outlives it.
    for (const QString& k : keys) MailCache::instance().forget(k);
    if (self && action == u"archive") archivedMoment(self);
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    if (self) showSnackBar(self, QStringLiteral("Could not update the mail. ") + friendlyErrorText(error));
  }
  if (!self) co_return;
  // Reached after success and failure alike. The busy flag and selection are cleared before the
  // rebuild so that it draws the finished state.
  self->bulkBusy_ = false;
  self->selection_.reset();
  self->refreshPane();
  self->refreshSilently();
}

// Takes the rows off the screen before the service answers. The reload at the end settles the
// lists, so after a failed delete the rows can come back.
QCoro::Task<> MailScreen::hideMails(QList<MailListItem> items) {
  QStringList keys;
  for (const MailListItem& r : items)
    if (!r.isConversation() && !keys.contains(r.caseKey)) keys << r.caseKey;
  if (keys.isEmpty() || !service_) co_return;
  const QSet<QString> gone(keys.begin(), keys.end());
  rows_.removeIf([&](const MailListItem& r) { return gone.contains(r.caseKey); });
  pinned_.removeIf([&](const MailListItem& r) { return gone.contains(r.caseKey); });
  selection_.reset();
  // The detail pane must not keep showing a mail that has just left the list.
  if (place_.caseKey && gone.contains(*place_.caseKey)) closeDetail();
  refreshPane();
  for (const QString& k : keys) MailCache::instance().forget(k);
  QPointer<MailScreen> self(this);
  QPointer<MailService> service = service_;
  MailService::Flags hidden;
  hidden.hidden = true;
  try {
    const qint64 changed = co_await service->set(keys, hidden);
    if (!self) co_return;
    // A delete that changed no row deleted nothing: no "Deleted", no Undo.
    if (changed < 1) {
      showSnackBar(self, QStringLiteral("Could not delete the mail. ") + friendlyErrorText(std::exception_ptr()));
    } else {
      const QString text = keys.size() == 1 ? QStringLiteral("Deleted from your inbox")
                                            : QString::number(keys.size()) + QStringLiteral(" mails deleted from your inbox");
      // Holds its own service pointer, so undoing does not depend on the screen; the screen is
      // needed only for the reload afterwards.
      const auto undo = [self, service, keys] {
        if (!service) return;
        MailService::Flags back;
        back.hidden = false;
        QPointer<MailScreen> screen = self;
        QCoro::Task<qint64> sent = service->set(keys, back);
        // The lambda captures nothing and takes its values as parameters, which are moved into the
        // coroutine's frame. Captures would live in the temporary closure, which is destroyed at
        // the end of this statement while the coroutine may still be suspended.
        QCoro::Task<> after = [](QCoro::Task<qint64> sent, QPointer<MailScreen> screen) -> QCoro::Task<> {
          try {
            co_await std::move(sent);
          } catch (...) {
            co_return;  // a failed undo is not shown
          }
          if (screen) screen->refreshSilently();
        }(std::move(sent), screen);
        Q_UNUSED(after);
      };
      QWidget* bar = showTimedSnackBar(self, text, QStringLiteral("Undo"), undo, kUndoTime);
      if (bar) {
        bar->setProperty("viewKey", QStringLiteral("mail-hidden-snack"));
        if (QWidget* action = bar->findChild<QWidget*>(QStringLiteral("snack-bar-action")))
          action->setProperty("viewKey", QStringLiteral("mail-hidden-undo"));
      }
      // Remembered so that dropUndo can take the offer away later.
      undoBar() = bar;
    }
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    if (self) showSnackBar(self, QStringLiteral("Could not delete the mail. ") + friendlyErrorText(error));
  }
  if (self) self->refreshSilently();
}

QCoro::Task<> MailScreen::markAllRead() {
  QStringList keys;
  for (const QList<MailListItem>* list : {&pinned_, &rows_})
    for (const MailListItem& r : *list)
      if (!r.isConversation() && r.unread && !keys.contains(r.caseKey) && keys.size() < kMarkAllLimit) keys << r.caseKey;
  if (keys.isEmpty() || !service_) co_return;
  // The rows turn read before the request is sent; the reload at the end corrects them if it
  // fails.
  markReadLocally(QSet<QString>(keys.begin(), keys.end()));
  refreshPane();
  QPointer<MailScreen> self(this);
  QPointer<MailService> service = service_;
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

// --- Search and filters

void MailScreen::onSearch(const QString& text) {
  searchText_ = text;
  // Each edit restarts the wait. Typing at 0 ms and again at 300 ms applies only the second text,
  // at 700 ms.
  searchTimer_.cancel();
  QPointer<MailScreen> self(this);
  searchTimer_ = clock().singleShot(kSearchDelay, [self, text] {
    if (self) self->applyQuery(text, false);
  });
}

void MailScreen::submitSearch() {
  // Without the cancel, the pending timer would fire after Enter has already applied the text.
  searchTimer_.cancel();
  applyQuery(searchText_, true);
}

void MailScreen::clearSearch() {
  // Cancelled first, or a waiting edit would bring the old query back after the clearing.
  searchTimer_.cancel();
  searchText_.clear();
  if (search_) search_->clear();
  query_.clear();
  refreshPane();
  refreshSilently();
}

// Compares trimmed text, so adding a trailing space does not reload. With always set, as for
// Enter, the same query is loaded again.
void MailScreen::applyQuery(const QString& text, bool always) {
  const QString trimmed = text.trimmed();
  if (!always && trimmed == query_) return;
  query_ = trimmed;
  refreshSilently();
}

QCoro::Task<> MailScreen::openFilters() {
  QPointer<MailScreen> self(this);
  QCoro::Task<std::optional<MailListFilters>> sheet = showMailFilterSheet(this, filters_, labels_);
  const std::optional<MailListFilters> chosen = co_await std::move(sheet);
  // A sheet closed without a choice, or with the filters unchanged, causes no reload.
  if (!chosen || !self || *chosen == self->filters_) co_return;
  self->setFilters(*chosen);
}

QWidget* MailScreen::buildSearch() {
  auto* line = new QWidget;
  auto* row = new QHBoxLayout(line);
  row->setContentsMargins(16, 0, 8, 8);
  row->setSpacing(4);
  // Filled from the typed text, not the applied query, so a field built during the search delay
  // still shows what was typed.
  auto* field = new QLineEdit(searchText_);
  field->setObjectName(QStringLiteral("mail-search"));
  field->setPlaceholderText(QStringLiteral("Search mail, people, clubs"));
  field->setClearButtonEnabled(false);
  field->setMinimumHeight(40);
  field->setFont(QorType::bodyStyle().font);
  row->addWidget(field, 1);
  QPushButton* clear = mailIconButton(QStringLiteral("close"), QStringLiteral("Clear search"),
                                      QStringLiteral("mail-search-clear"), QorColors::textSecondary());
  clear->setVisible(!searchText_.isEmpty());
  row->addWidget(clear);
  const int active = filters_.count();
  QPushButton* filter = mailIconButton(QStringLiteral("tune"),
                                       active > 0 ? QStringLiteral("Filter mail (") + QString::number(active) + u')'
                                                  : QStringLiteral("Filter mail"),
                                       QStringLiteral("mail-filter"),
                                       filters_.isEmpty() ? QorColors::textMuted() : QorColors::accent());
  filter->setProperty("badge", active);
  if (active > 0) filter->setText(QString::number(active));
  row->addWidget(filter);
  // textEdited fires for the user's edits only, so clear() in clearSearch does not start a new
  // search delay.
  connect(field, &QLineEdit::textEdited, this, [this, clear](const QString& t) {
    clear->setVisible(!t.isEmpty());
    onSearch(t);
  });
  connect(field, &QLineEdit::returnPressed, this, [this] { submitSearch(); });
  connect(clear, &QPushButton::clicked, this, [this] { clearSearch(); });
  connect(filter, &QPushButton::clicked, this, [this] {
    QCoro::Task<> t = openFilters();
    Q_UNUSED(t);
  });
  // onKey uses this pointer to focus the field and to recognise Escape in it.
  search_ = field;
  return line;
}

QWidget* MailScreen::buildChips() {
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("mail-filter-chips"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setFixedHeight(44);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidgetResizable(true);
  auto* inner = new QWidget;
  auto* row = new QHBoxLayout(inner);
  row->setContentsMargins(16, 0, 16, 0);
  row->setSpacing(8);
  const auto chip = [&](const QString& text, const QString& key, MailListFilters::Changes change) {
    QPushButton* b = mailOutlined(text + QStringLiteral("  ✕"), key);
    b->setToolTip(QStringLiteral("Remove"));
    // The filters are read at click time, so removing one chip keeps every other filter as it
    // stands then.
    connect(b, &QPushButton::clicked, this, [this, change] { setFilters(filters_.copyWith(change)); });
    row->addWidget(b);
  };
  // A sender filter of nothing but spaces gets no chip.
  if (filters_.from && !filters_.from->trimmed().isEmpty())
    chip(QStringLiteral("From ") + *filters_.from, QStringLiteral("mail-chip-from"), {.clearFrom = true});
  // Three states: true shows "Unread", false shows "Read", and unset shows no chip.
  if (filters_.unread)
    chip(*filters_.unread ? QStringLiteral("Unread") : QStringLiteral("Read"), QStringLiteral("mail-chip-unread"),
         {.clearUnread = true});
  if (filters_.since)
    chip(mailDateRangeLabel(mailDateRangeOf(filters_.since)), QStringLiteral("mail-chip-date"), {.clearSince = true});
  if (filters_.label) {
    // Stays "Label" when the filtered id is not among the loaded labels.
    QString name = QStringLiteral("Label");
    for (const MailLabel& l : labels_)
      if (l.id == *filters_.label) name = l.name;
    chip(name, QStringLiteral("mail-chip-label"), {.clearLabel = true});
  }
  row->addStretch(1);
  scroll->setWidget(inner);
  return scroll;
}

// --- Bulk bar

QWidget* MailScreen::buildBulkBar() {
  auto* bar = new TopBorder;
  bar->setObjectName(QStringLiteral("mail-bulk-bar"));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(4, 4, 8, 4);
  row->setSpacing(0);
  QPushButton* cancel = mailIconButton(QStringLiteral("close"), QStringLiteral("Done selecting"),
                                       QStringLiteral("mail-bulk-cancel"), QorColors::textSecondary());
  connect(cancel, &QPushButton::clicked, this, [this] { setSelecting(false); });
  row->addWidget(cancel);
  const qsizetype count = selection_ ? selection_->size() : 0;
  auto* text = new QorTextLine(QString::number(count) + QStringLiteral(" selected"));
  text->setObjectName(QStringLiteral("mail-bulk-count"));
  text->setTextFont(QorType::bodyStyle(std::nullopt, 700).font);
  text->setColor(&QorColors::textPrimary);
  row->addWidget(text, 1);
  struct Action {
    const char* id;
    const char* icon;
    const char* tip;
  };
  // The ids are the action names bulk accepts; it silently ignores one it does not know.
  const Action actions[] = {{"read", "mark_email_read", "Mark read"}, {"unread", "mark_email_unread", "Mark unread"},
                            {"pin", "push_pin", "Pin"},               {"label", "bookmark_border", "Labels"},
                            {"archive", "archive", "Archive"},       {"hide", "delete", "Delete from my inbox"}};
  const bool enabled = count > 0 && !bulkBusy_;
  for (const Action& a : actions) {
    const QString id = QLatin1String(a.id);
    // Delete is drawn in the error colour, but a disabled bar mutes every button, delete included.
    QColor color = id == u"hide" ? QorColors::error() : QorColors::textPrimary();
    if (!enabled) color = QorColors::textMuted();
    QPushButton* b = mailIconButton(QLatin1String(a.icon), QLatin1String(a.tip), QStringLiteral("mail-bulk-") + id, color);
    b->setEnabled(enabled);
    connect(b, &QPushButton::clicked, this, [this, id] {
      QCoro::Task<> t = bulk(id);
      Q_UNUSED(t);
    });
    row->addWidget(b);
  }
  return bar;
}

// --- Labels

QCoro::Task<> MailScreen::newLabel() {
  QPointer<MailScreen> self(this);
  QCoro::Task<std::optional<QString>> asked = showMailLabelNameDialog(this);
  const std::optional<QString> name = co_await std::move(asked);
  // The screen may have been closed while the dialog was open, so it is checked before its service
  // is read.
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

QCoro::Task<> MailScreen::labelCases(QList<MailListItem> items) {
  QStringList keys;
  for (const MailListItem& r : items)
    if (!r.isConversation()) keys << r.caseKey;
  if (keys.isEmpty() || !service_) co_return;
  // Ticked: the labels every given row carries (a conversation among them carries none).
  QSet<QString> ticked;
  // The first row's labels seed the set; intersecting from an empty set would always give nothing.
  // Rows with {A, B} and {B, C} leave B ticked.
  bool first = true;
  for (const MailListItem& r : items) {
    const QSet<QString> mine = r.isConversation() ? QSet<QString>() : QSet<QString>(r.labels.begin(), r.labels.end());
    ticked = first ? mine : ticked.intersect(mine);
    first = false;
  }
  QPointer<MailScreen> self(this);
  QCoro::Task<bool> sheet = showMailLabelSheet(this, keys, service_, ticked);
  const bool changed = co_await std::move(sheet);
  // Closing the sheet without a change keeps the selection, so the user can go on with the same
  // rows.
  if (!changed || !self) co_return;
  self->selection_.reset();
  self->refreshPane();
  self->refreshSilently();
}

}  // namespace qor
