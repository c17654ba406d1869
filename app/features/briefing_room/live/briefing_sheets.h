#pragma once

#include <QDateTime>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;
class QPushButton;

class QPlainTextEdit;

namespace qor {

class QorModal;

// The ready checklist's items, in order: key and title.
struct ChecklistItem {
  const char* key;
  const char* title;
};
const QList<ChecklistItem>& briefingChecklistItems();

// The quick poll presets, in order.
struct PollPreset {
  QString question;
  QStringList options;
};
const QList<PollPreset>& briefingPollPresets();

struct ChecklistAnswer {
  QMap<QString, bool> checklist;  // the three items only
  bool ready = false;
};

struct PresentAnswer {
  bool post = false;
  std::optional<QDateTime> remindAt;
};

struct PollAnswer {
  QString question;
  QStringList options;  // 2 to 4, trimmed
  bool operator==(const PollAnswer&) const = default;
};

// The sheets of the live briefing decide nothing: each closes with its
// answer (or none when dismissed) and the room acts on it.
class ChecklistSheet : public QWidget {
 public:
  ChecklistSheet(QorModal& modal, const QMap<QString, bool>& checklist, bool ready);
  const QMap<QString, bool>& ticked() const { return ticks_; }

 private:
  void close(bool ready);
  QPointer<QorModal> modal_;
  QMap<QString, bool> ticks_;
  bool ready_;
};

class PresentSheet : public QWidget {
 public:
  static constexpr int kRemindChoices[] = {30, 60, 120};
  PresentSheet(QorModal& modal, bool discord, QDateTime now);
  bool post() const { return post_; }
  std::optional<int> remindMinutes() const { return remind_; }
  // "In 30 min", "In 1 h", "In 2 h".
  static QString remindLabel(int minutes);

 private:
  void sync();
  QPointer<QorModal> modal_;
  bool discord_;
  QDateTime now_;
  bool post_;
  std::optional<int> remind_;
  QList<std::pair<int, QPushButton*>> chips_;
};

class PollSheet : public QWidget {
 public:
  static constexpr int kQuestionMax = 80;
  static constexpr int kOptionMax = 24;
  explicit PollSheet(QorModal& modal);
  // The answer for a question and option texts: blank options dropped, the
  // rest trimmed; none without a question or with fewer than two options.
  static std::optional<PollAnswer> answerOf(const QString& question, const QStringList& options);

 private:
  void send();
  QPointer<QorModal> modal_;
  QLineEdit* question_ = nullptr;
  QList<QLineEdit*> options_;
};

// "Send the debrief": the prepared debrief mail, editable (key
// "debrief-mail-text", at most 1000 characters); "Send to the team"
// ("debrief-mail-send") closes with the trimmed text when it has at least 3
// characters, and does nothing with fewer.
class DebriefMailSheet : public QWidget {
 public:
  static constexpr int kMaxLength = 1000;
  static constexpr int kMinLength = 3;
  DebriefMailSheet(QorModal& modal, const QString& text);
  // The text to send: trimmed, none below the minimum.
  static std::optional<QString> answerOf(const QString& text);

 private:
  void send();
  QPointer<QorModal> modal_;
  QPlainTextEdit* field_ = nullptr;
};

QCoro::Task<std::optional<ChecklistAnswer>> showChecklistSheet(QWidget* context, QMap<QString, bool> checklist,
                                                               bool ready);
QCoro::Task<std::optional<PresentAnswer>> showPresentSheet(QWidget* context, bool discord, QDateTime now);
QCoro::Task<std::optional<PollAnswer>> showPollSheet(QWidget* context);
QCoro::Task<std::optional<QString>> showDebriefMailSheet(QWidget* context, QString text);

}  // namespace qor

Q_DECLARE_METATYPE(qor::ChecklistAnswer)
Q_DECLARE_METATYPE(qor::PresentAnswer)
Q_DECLARE_METATYPE(qor::PollAnswer)
