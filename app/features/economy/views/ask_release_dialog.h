#pragma once

#include <QPlainTextEdit>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace qor {

class QorModal;

// The reason field of the ask dialog: plain text, from 1 to 3 lines high as
// it fills, at most 500 characters as a person counts them (a longer paste is
// cut at a character boundary). View key "ask-release-reason".
class ReleaseReasonField : public QPlainTextEdit {
  Q_OBJECT
 public:
  static constexpr int kMaxCharacters = 500;

  explicit ReleaseReasonField(QWidget* parent = nullptr);
  // Characters as a person counts them (grapheme clusters).
  static int characterCount(const QString& text);

 Q_SIGNALS:
  void countChanged(int count);

 private:
  void limit();
  void fitHeight();
};

// The dialog in which a rider asks to be released: the title, what a release
// means, and an optional reason. Answers the reason as typed (Send, which is
// always enabled) or nothing (Cancel, the barrier). View keys
// "ask-release-dialog", "ask-release-reason", "ask-release-send" and
// "ask-release-cancel".
class AskReleaseDialog {
 public:
  static QCoro::Task<std::optional<QString>> show(QWidget* context);
  static QWidget* build(QorModal& modal);
};

}  // namespace qor
