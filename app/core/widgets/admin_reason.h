#pragma once

#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include "app/core/theme/qor_button_style.h"
#include "lib/base/clock.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

// The reason an admin gives for an action the backend logs: the label
// "Reason (required, logged)" over a plain text field of one to three lines
// as it fills, with an example as its hint. The field carries the view key
// "admin-reason-field"; `focusAtOnce` gives it the focus once it shows.
class AdminReasonField : public QWidget {
  Q_OBJECT
 public:
  explicit AdminReasonField(bool focusAtOnce = false, QWidget* parent = nullptr);

  QPlainTextEdit* editor() const { return editor_; }
  QString text() const { return editor_->toPlainText(); }
  // The reason as sent: trimmed of surrounding blanks.
  QString trimmed() const { return text().trimmed(); }
  bool isBlank() const { return trimmed().isEmpty(); }

 Q_SIGNALS:
  void textChanged();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void fitHeight();

  QPlainTextEdit* editor_;
  bool focusAtOnce_;
  bool focused_ = false;
  TimerHandle focusLater_;
};

// Whether a reason was typed: the text, trimmed of surrounding blanks, is not empty.
inline bool hasAdminReason(const QString& text) { return !text.trimmed().isEmpty(); }
inline bool hasAdminReason(const AdminReasonField* field) { return field && hasAdminReason(field->text()); }

// The confirming button of an admin action over a reason field (view key
// "admin-reason-confirm"): enabled only while the reason is not blank and
// the caller's extra condition, when given, holds; it re-reads both on every
// change of the text and on refresh(). A press runs the action.
class AdminReasonButton : public QPushButton {
  Q_OBJECT
 public:
  AdminReasonButton(AdminReasonField* reason, const QString& label, std::function<void()> action,
                    std::optional<QorButtonTone> tone = std::nullopt, std::function<bool()> extraCondition = {},
                    QWidget* parent = nullptr);

  // Re-reads the enable condition (after the caller's state changed).
  void refresh();

 private:
  AdminReasonField* reason_;
  std::function<bool()> extra_;
};

// Asks for the reason of a logged admin action in a dialog (a tap outside
// closes it): `title`, `message` in the secondary colour, a reason field
// that takes the focus, "Cancel" and the confirming button `confirmLabel`
// (in `confirmTone` when given), enabled only while the reason is not blank.
// Completes with the reason trimmed of surrounding blanks, or nothing when
// cancelled or dismissed. View keys "admin-reason-dialog",
// "admin-reason-title", "admin-reason-message", "admin-reason-cancel",
// "admin-reason-field", "admin-reason-confirm".
QCoro::Task<std::optional<QString>> showAdminReasonDialog(QWidget* context, QString confirmLabel, QString message,
                                                          QString title,
                                                          std::optional<QorButtonTone> confirmTone = std::nullopt);

}  // namespace qor
