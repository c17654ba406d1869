#pragma once

#include "app/features/mail/controllers/mail_compose_state.h"

#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QKeyEvent;
class QResizeEvent;
class QLineEdit;
class QPlainTextEdit;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace qor {

class QorElidedText;

// The "/mail/new" page: a progress indicator until the sender's powers are
// known, then the form of the working draft (addressees, subject, terms,
// letter, price) over a footer with the reason Send is refused. A wide
// window (expanded) adds the templates rail on the left and the preview on
// the right; a narrower one has a header with the template menu and folds
// the preview and the other drafts into the form. The state lives in
// MailComposeState; the page rebuilds its parts at every change and keeps
// the text fields (their cursor and undo history) as they are.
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
  // True while the way back is closed: an offer or invite is on its way.
  bool holdsBack() const;
  // Whether the page is laid out for an expanded window now.
  bool isWide() const { return wide_; }

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void rebuild();
  void relayout();
  void refreshDrafts();
  void fitLetter();
  void guardBack();
  QWidget* buildFrame();
  QWidget* buildHeading();
  QWidget* buildTo();
  QWidget* buildTerms();
  QWidget* buildPreviewFold();
  void openDraft(const QString& id);
  QCoro::Task<> pickRecipients();

  MailComposeState* state_ = nullptr;
  QVBoxLayout* root_ = nullptr;
  QPointer<QWidget> body_;
  QHBoxLayout* columns_ = nullptr;
  QVBoxLayout* column_ = nullptr;
  QVBoxLayout* form_ = nullptr;
  bool wide_ = false;
  // The parts, each in its place; rebuilt when what it shows changed.
  QPointer<QWidget> rail_;
  QPointer<QWidget> header_;
  QPointer<QWidget> previewColumn_;
  QPointer<QWidget> heading_;
  QPointer<QWidget> address_;
  QPointer<QWidget> forwarded_;
  QPointer<QWidget> terms_;
  QPointer<QWidget> cost_;
  QPointer<QWidget> previewFold_;
  QPointer<QWidget> previewHolder_;  // the open preview fold's body
  QPointer<QWidget> drafts_;         // in the rail or at the form's end
  QPointer<QWidget> draftsPlace_;
  QString railKey_, headerKey_, headingKey_, addressKey_, forwardedKey_, termsKey_, costKey_, draftsKey_;
  QWidget* subjectBox_ = nullptr;
  QWidget* letterBox_ = nullptr;
  QLabel* letterLabel_ = nullptr;
  QLabel* counter_ = nullptr;
  QPlainTextEdit* letter_ = nullptr;
  QLineEdit* subject_ = nullptr;
  QWidget* saved_ = nullptr;
  QorElidedText* note_ = nullptr;
  QPushButton* send_ = nullptr;
  int letterLines_ = 5;
  int letterLimit_ = 0;
  int backGuard_ = -1;
  QPointer<QObject> guardRouter_;
  bool flowBusy_ = false;    // a press of Send is saving, confirming or sending
  bool offerOnWay_ = false;  // an offer or invite has gone and its answer is awaited
};

// Opens a compose link: on the router of `context` when it has one.
void openMailCompose(QWidget* context, const QString& link);

}  // namespace qor
