/*
 * Turns typing in a plain text field into mention searches and shows their answers in a list above
 * the field. Each text or caret change reaches onTyping, which takes the word after the last "@"
 * before the caret, stores it in query_ and starts runSearch; an answer that still matches query_
 * goes on to showList and placeList. closeList resets query_, suggestions_ and list_ together. The
 * list is a child of the window, not of the field, so the field has to follow moves, resizes,
 * hiding and its own destruction by hand.
 */
#include "app/core/messaging/views/mention_text_field.h"

#include "app/core/messaging/mention_service.h"
#include "app/core/theme/qor_type.h"
#include "app/core/messaging/views/mention_suggestion_list.h"
#include "lib/base/unhandled.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QTextBlock>

namespace qor {

namespace {

constexpr int kGap = 8;
constexpr int kVerticalPadding = 10;
constexpr int kMinLines = 1;
constexpr int kMaxLines = 5;

}  // namespace

MentionTextField::MentionTextField(QWidget* parent) : QPlainTextEdit(parent) {
  setObjectName(QStringLiteral("mention-text-field"));
  setPlaceholderText(QStringLiteral("Message…"));
  setFrameShape(QFrame::NoFrame);
  setFont(QorType::font(14));
  setTabChangesFocus(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  document()->setDocumentMargin(0);
  setViewportMargins(0, kVerticalPadding, 0, kVerticalPadding);
  // The typed text and the placeholder take the application palette's
  // text roles (the primary and muted text colours of the active palette,
  // re-applied on every switch); the field sits on its host's background.
  viewport()->setAutoFillBackground(false);
  search_ = [](QString query, std::optional<QString> teamId) {
    return MentionService::instance().search(std::move(query), std::move(teamId));
  };
  connect(this, &QPlainTextEdit::textChanged, this, &MentionTextField::onTyping);
  connect(this, &QPlainTextEdit::cursorPositionChanged, this, &MentionTextField::onTyping);
  connect(this, &QPlainTextEdit::textChanged, this, &MentionTextField::fitHeight);
  fitHeight();
}

MentionTextField::~MentionTextField() {
  // The window owns the list and may outlive the field, so both the filter and the list are
  // removed here. If the window went first, both pointers are already null.
  if (listHost_) listHost_->removeEventFilter(this);
  delete list_.data();
}

bool MentionTextField::isListShown() const {
  return list_ && list_->isVisible();
}

void MentionTextField::fitHeight() {
  // The plain text layout reports its height in lines, not pixels. With 7 lines the field stays 5
  // lines high and the scroll bar may appear.
  const qreal lines = document()->documentLayout()->documentSize().height();
  const int shown = std::clamp(int(lines), kMinLines, kMaxLines);
  setVerticalScrollBarPolicy(lines > kMaxLines ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  setFixedHeight(shown * fontMetrics().lineSpacing() + 2 * kVerticalPadding + 2 * frameWidth() + 4);
}

void MentionTextField::onTyping() {
  const QTextCursor cursor = textCursor();
  const QString text = toPlainText();
  const int caret = cursor.position();
  if (caret < 0 || caret > text.size()) {
    closeList();
    return;
  }
  const QString before = text.left(caret);
  const qsizetype at = before.lastIndexOf(u'@');
  // The "@" has to start the text or follow white space: in "hi @an" with the caret at 6, at is 3
  // and the query is "an", while "a@b" closes the list.
  if (at < 0 || (at > 0 && !before[at - 1].isSpace())) {
    closeList();
    return;
  }
  const QString query = before.mid(at + 1);
  if (query.contains(u' ') || query.contains(u'\n') || query.contains(QChar::ParagraphSeparator)) {
    closeList();
    return;
  }
  // One keystroke can arrive twice, through textChanged and cursorPositionChanged, and this stops
  // a second search. An unset query_ differs from an empty query, so a bare "@" does search.
  if (query_ == query) return;  // the same mention still: its search runs or has answered
  query_ = query;
  startDetached(runSearch(QPointer<MentionTextField>(this), search_, query, teamId_));
}

// Static and given its own copies, because the field can be destroyed while the search is awaited;
// self then turns null. A search that throws counts as an empty answer and closes the list.
QCoro::Task<> MentionTextField::runSearch(QPointer<MentionTextField> self, Search search, QString query,
                                          std::optional<QString> teamId) {
  QList<MentionTarget> answer;
  try {
    answer = co_await search(query, teamId);
  } catch (...) {
    answer.clear();
  }
  // closeList leaves query_ unset, so an answer that arrives after the list was closed is dropped
  // here too.
  if (!self || !self->isVisible() || self->query_ != query) co_return;  // an older keystroke's answer
  if (answer.isEmpty()) {
    self->closeList();
    co_return;
  }
  self->suggestions_ = answer;
  self->showList();
}

void MentionTextField::showList() {
  QWidget* host = window();
  if (!list_ || list_->parentWidget() != host) {
    delete list_.data();
    list_ = new MentionSuggestionList(host);
    connect(list_, &MentionSuggestionList::picked, this, [this](const MentionTarget& t) { pick(t); });
  }
  if (listHost_ != host) {
    if (listHost_) listHost_->removeEventFilter(this);
    listHost_ = host;
    host->installEventFilter(this);
  }
  list_->setTargets(suggestions_);
  placeList();
}

void MentionTextField::placeList() {
  if (!list_ || !list_->parentWidget()) return;
  if (!isVisible()) {
    list_->hide();
    return;
  }
  const QPoint topLeft = mapTo(list_->parentWidget(), QPoint(0, 0));
  list_->move(topLeft.x(), topLeft.y() - kGap - list_->height());
  list_->show();
  list_->raise();
}

void MentionTextField::closeList() {
  if (list_) {
    list_->hide();
    // A click calls pick from inside the list's own picked signal, with a reference into its
    // targets, so the list must not be deleted until control returns to the event loop.
    list_->deleteLater();
    list_ = nullptr;
  }
  query_.reset();
  suggestions_.clear();
}

void MentionTextField::pick(const MentionTarget& target) {
  QTextCursor cursor = textCursor();
  const int caret = cursor.position();
  const qsizetype at = toPlainText().left(caret).lastIndexOf(u'@');
  if (at < 0) return;
  cursor.setPosition(int(at));
  cursor.setPosition(caret, QTextCursor::KeepAnchor);
  // Inserting replaces the selected "@" word and runs onTyping at once, which can clear
  // suggestions_. The target may be a reference into that list, so it must not be read after this
  // line.
  cursor.insertText(target.handle + u' ');
  setTextCursor(cursor);
  closeList();
}

void MentionTextField::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Checked before the sending branch, so Enter takes the first, highlighted target while the list
  // is open.
  if (enter && isListShown() && !suggestions_.isEmpty()) {
    pick(suggestions_.first());
    return;
  }
  if (event->key() == Qt::Key_Escape && isListShown()) {
    closeList();
    return;
  }
  if (enter && !(event->modifiers() & Qt::ShiftModifier)) {
    Q_EMIT submitted();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void MentionTextField::focusOutEvent(QFocusEvent* event) {
  closeList();
  QPlainTextEdit::focusOutEvent(event);
}

bool MentionTextField::eventFilter(QObject* watched, QEvent* event) {
  if (watched == listHost_ && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) placeList();
  return QPlainTextEdit::eventFilter(watched, event);
}

void MentionTextField::moveEvent(QMoveEvent* event) {
  QPlainTextEdit::moveEvent(event);
  placeList();
}

void MentionTextField::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  placeList();
}

void MentionTextField::hideEvent(QHideEvent* event) {
  QPlainTextEdit::hideEvent(event);
  // Hiding the field does not hide the list by itself, since the window is its parent.
  if (list_) list_->hide();
}

}  // namespace qor
