#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QPushButton;

namespace qor {

class MentionTextField;
class QorSpinner;

// Where an inserted text lands: `text` with the stretch from `selectionStart`
// to `selectionEnd` replaced by `inserted`, and the caret right after it.
// Positions count UTF-16 units, as the field does; a position below zero
// (no selection) stands for the end of the text.
struct DmInsertion {
  QString text;
  int caret = 0;
};
DmInsertion dmInsertAt(const QString& text, int selectionStart, int selectionEnd, const QString& inserted);

// The thread's composer, one row in a rounded box: attach, the mention field
// (one to five lines, Enter sends, Shift+Enter breaks the line), emoji and
// send. It holds no data of the conversation: the thread's flags switch its
// buttons, and its signals start the thread's actions.
class DmComposer : public QWidget {
  Q_OBJECT

 public:
  explicit DmComposer(QWidget* parent = nullptr);

  QString text() const;
  void setText(const QString& text);
  void clear();
  void focusField();
  // Puts `text` at the caret in place of the selection (positions in UTF-16
  // units, as the field counts them); the caret ends right after it and the
  // focus stays where it is.
  void insertEmoji(const QString& text);
  // The own team whose riders the "@" suggestions offer; none offers riders of the whole league.
  void setTeamId(std::optional<QString> teamId);
  void setSending(bool sending);
  void setUploading(bool uploading);
  MentionTextField* field() const { return field_; }
  QPushButton* emojiButton() const { return emoji_; }
  // The pop-over target around the emoji button.
  QWidget* emojiHoverTarget() const { return emojiTarget_; }

 Q_SIGNALS:
  void sendRequested();
  void attachRequested();
  void textChanged(const QString& text);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  static QCoro::Task<> runEmojiSheet(QPointer<DmComposer> self);

  QPushButton* attach_ = nullptr;
  QorSpinner* attachSpinner_ = nullptr;
  MentionTextField* field_ = nullptr;
  QPushButton* emoji_ = nullptr;
  QWidget* emojiTarget_ = nullptr;
  QPushButton* send_ = nullptr;
  QorSpinner* sendSpinner_ = nullptr;
};

}  // namespace qor
