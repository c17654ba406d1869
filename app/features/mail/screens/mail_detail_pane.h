#pragma once

#include "app/features/mail/models/mail_records.h"
#include "app/features/mail/services/mail_compose_seams.h"
#include "app/features/mail/services/mail_service.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

class QMenu;
class QPushButton;
class QVBoxLayout;

namespace qor {

class MailService;

// One opened mail beside the list or in its place: the read bar (back,
// category, pin, archive, More), then subject, sender line, status, text,
// notes, history and the link to the related screen. It shows the cached
// copy at once and loads the fresh one; a load for an earlier case or after
// the pane went is dropped. Flag changes show at once and go back when the
// backend refuses; the read bar's controls stay enabled while they run.
class MailDetailPane : public QWidget {
  Q_OBJECT
 public:
  struct Callbacks {
    std::function<void()> close;
    std::function<void()> changed;
    std::function<void(QString route)> navigate;
    std::function<void(QString caseKey)> hide;
  };

  MailDetailPane(MailService* service, QString caseKey, bool compact, std::optional<MailItem> initial,
                 Callbacks callbacks, QWidget* parent = nullptr);

  const QString& caseKey() const { return caseKey_; }
  const std::optional<MailItem>& mail() const { return mail_; }
  bool isLoading() const { return loading_; }

  QCoro::Task<> load(bool first = false);
  QCoro::Task<> set(MailService::Flags flags);
  // Runs one case action through a new action runner; one at a time.
  QCoro::Task<> run(MailAction action);
  bool isActionBusy() const { return actionBusy_; }
  const std::optional<QString>& endedNote() const { return endedNote_; }
  QCoro::Task<> labels();
  QCoro::Task<> ceremony();
  // Whether a case is signed (its offer or renewal was accepted).
  static bool isSigned(const MailItem& mail);
  void onMore(const QString& value);
  // Opens the compose screen at the reply to the open mail; false when it has none.
  bool reply();
  // Opens the compose screen at one of the mail's compose links, when it has it.
  void openLink(std::optional<QString> MailComposeLinks::*which);
  // The info line above the action bar's buttons, or none.
  static std::optional<QString> note(const MailItem& mail, const QList<MailAction>& actions);

  // The label of the link to a mail's route.
  static QString openLabel(const QString& route);
  static std::optional<QString> applicantRoute(const MailItem& mail);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void build();
  QWidget* readBar();
  QWidget* content();
  QWidget* actionBar();
  void afterAction(const MailItem& before, const MailItem& after, MailAction action);
  QMenu* moreMenu();
  // Asks to block the sender and, once written, says so.
  QCoro::Task<> block(QString name, QString riderId);

  QPointer<MailService> service_;
  QString caseKey_;
  bool compact_;
  Callbacks callbacks_;
  std::optional<MailItem> mail_;
  bool loading_;
  bool gone_ = false;
  std::exception_ptr error_;
  bool started_ = false;
  bool actionBusy_ = false;
  std::optional<QString> endedNote_;
  // Whether the body card was last built folded: a rebuild that folds it
  // starts from the card, so the fold plays.
  bool foldBuilt_ = false;
  QVBoxLayout* layout_ = nullptr;
  QPointer<QWidget> body_;
  QPointer<QMenu> menu_;
};

}  // namespace qor
