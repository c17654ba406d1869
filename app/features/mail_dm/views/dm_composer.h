#pragma once

#include <QString>
#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace qor {

class QorSpinner;

// The thread's composer, one row in a rounded box: attach, the text field
// (one to five lines, Enter sends, Shift+Enter breaks the line) and send.
// It holds no data of the conversation: the thread's flags switch its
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
  // units, as the field counts them); the caret ends right after it.
  void insertAtCaret(const QString& text);
  void setSending(bool sending);
  void setUploading(bool uploading);
  QPlainTextEdit* field() const { return field_; }

 Q_SIGNALS:
  void sendRequested();
  void attachRequested();
  void textChanged(const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void fitHeight();

  QPushButton* attach_ = nullptr;
  QorSpinner* attachSpinner_ = nullptr;
  QPlainTextEdit* field_ = nullptr;
  QPushButton* send_ = nullptr;
  QorSpinner* sendSpinner_ = nullptr;
};

}  // namespace qor
