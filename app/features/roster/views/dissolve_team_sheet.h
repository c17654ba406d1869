#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

class QLineEdit;
class QPushButton;

namespace qor {

class QorModal;

// The line for a failed dissolve, from the backend's raw message.
QString dissolveErrorMessage(const std::exception_ptr& error);

// The sheet in which an owner dissolves the club for good: what it does,
// the club and its treasury, the name typed to confirm (compared with the
// stored name, both trimmed, letter case counting), then the amounts
// distributed and burned. While the dissolve runs the sheet is held: the
// barrier, a drag, Escape and Back do nothing, and it always shows the
// outcome. Closes with true only from the completion's "Close". View keys
// "dissolve-confirm-input", "dissolve-error", "dissolve-confirm-btn",
// "dissolve-cancel-btn", "dissolve-close-btn".
class DissolveTeamSheet : public QWidget {
  Q_OBJECT
 public:
  DissolveTeamSheet(QorModal& modal, QString teamId, QString teamName, std::optional<qint64> clubBalance);
  ~DissolveTeamSheet() override;

  static QCoro::Task<bool> show(QWidget* context, QString teamId, QString teamName,
                                std::optional<qint64> clubBalance);

  bool confirmEnabled() const;

 private:
  static QCoro::Task<> dissolve(QPointer<DissolveTeamSheet> self);
  void showConfirmation();
  void showCompletion();
  void refreshButtons();

  QorModal& modal_;
  QString teamId_;
  QString teamName_;
  std::optional<qint64> clubBalance_;
  bool submitting_ = false;
  std::optional<QString> error_;
  std::optional<QJsonObject> result_;
  QWidget* body_ = nullptr;
  QLineEdit* input_ = nullptr;
  QPushButton* confirm_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QString typed_;
};

}  // namespace qor
