#pragma once

#include "app/features/mail/controllers/mail_compose_state.h"

#include <QPointer>
#include <QWidget>

class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace qor {

// The "/mail/new" page: a progress indicator until the sender's powers are
// known, then the form of the working draft (template, addressees, subject,
// letter, price) with the reason Send is refused under it. The state lives
// in MailComposeState; the page rebuilds its parts at every change and
// keeps the text fields (their cursor and undo history) as they are.
class MailComposeScreen : public QWidget {
  Q_OBJECT
 public:
  explicit MailComposeScreen(ComposeLink link, QWidget* parent = nullptr, MailComposeState::PowersSource powers = {});
  ~MailComposeScreen() override;

  static MailComposeScreen* fromUri(const QString& location);

  MailComposeState& state() { return *state_; }
  QPlainTextEdit* letterField() const { return letter_; }
  QLineEdit* subjectField() const { return subject_; }

  // Send: a quiet mail closes the screen and goes after the undo window;
  // an offer or invite is confirmed first and sent while the screen stays.
  QCoro::Task<> send();
  // Removes the draft and leaves, with Undo for five seconds.
  QCoro::Task<> discard();
  // Back to Mail; ignored while an offer or invite is sending.
  void leave();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void rebuild();
  QWidget* buildForm();
  QWidget* buildTemplates();
  QWidget* buildTo();
  QWidget* buildCost();
  QWidget* buildTerms();
  QCoro::Task<> pickRecipients();

  MailComposeState* state_ = nullptr;
  QVBoxLayout* root_ = nullptr;
  QPointer<QWidget> body_;
  QPointer<QWidget> templates_;
  QPointer<QWidget> to_;
  QPointer<QWidget> terms_;
  QPointer<QWidget> cost_;
  QPlainTextEdit* letter_ = nullptr;
  QLineEdit* subject_ = nullptr;
  QLabel* note_ = nullptr;
  QPushButton* send_ = nullptr;
  QVBoxLayout* form_ = nullptr;
  bool flowBusy_ = false;  // a press of Send is saving, confirming or sending
};

// Opens a compose link: on the router of `context` when it has one.
void openMailCompose(QWidget* context, const QString& link);

}  // namespace qor
