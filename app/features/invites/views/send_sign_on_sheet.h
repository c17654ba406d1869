#pragma once

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qor {

class SupabaseInviteService;

// Who sends a sign-on request to whom.
struct SignOnSheetInputs {
  QString teamId;
  QString teamName;
  QString riderId;
  QString riderName;
  std::optional<QString> avatarUrl;
  std::optional<QString> riderTeamName;  // the team the rider rides for now
};

// The sheet that asks a named rider to ride for the team ["sign-on-sheet"]:
// the rider, what a request means ["sign-on-sheet-explainer"], what
// accepting moves ["sign-on-sheet-moves"], a note of at most 280 characters
// ["sign-on-sheet-note"], the server's block ["sign-on-sheet-blocked"] or a
// failure ["sign-on-sheet-error"], "Cancel" ["sign-on-sheet-cancel"] and
// "Send" ["sign-on-sheet-send"], which reads "Send anyway" once the server
// said the rider is blocked; only that second send lifts the block.
class SendSignOnSheet : public QWidget {
  Q_OBJECT
 public:
  SendSignOnSheet(SignOnSheetInputs inputs, std::shared_ptr<SupabaseInviteService> service, QWidget* parent = nullptr);

  // Opens the sheet; true only when it closed after a request was sent.
  static QCoro::Task<bool> show(QWidget* page, SignOnSheetInputs inputs,
                                std::shared_ptr<SupabaseInviteService> service);

  QCoro::Task<> send();
  bool busy() const { return busy_; }
  const std::optional<QString>& blocked() const { return blocked_; }

 Q_SIGNALS:
  void sent();
  void cancelled();

 private:
  void showState();

  SignOnSheetInputs inputs_;
  std::shared_ptr<SupabaseInviteService> service_;
  bool busy_ = false;
  std::optional<QString> error_;
  std::optional<QString> blocked_;
  QPlainTextEdit* note_ = nullptr;
  QLabel* counter_ = nullptr;
  QLabel* blockedLine_ = nullptr;
  QWidget* blockedRow_ = nullptr;
  QLabel* errorLine_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* send_ = nullptr;
};

}  // namespace qor
