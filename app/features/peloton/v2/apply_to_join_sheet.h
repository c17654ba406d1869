#pragma once

#include "app/core/league/records/peloton_team_entry.h"

#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qor {

class AdaptiveSheet;

// The application row's answers: {"cover_note": the trimmed note}, or an
// empty object for a blank note.
QJsonObject applicationAnswers(const QString& note);

// Asks for an optional cover note and files the signed-in rider's
// application to a team, refusing a second pending one. Keys: the note
// "apply-sheet-note" (with its count "apply-sheet-count"), the error
// "apply-sheet-error", the notice "apply-sheet-notice", "apply-sheet-link-zwift",
// "apply-sheet-cancel" and "apply-sheet-send".
//
// While the application is sent the form is locked and the sheet cannot be
// dismissed; the outcome is always told: in the sheet while it is open, else
// in a snack bar on the window it was opened over.
class ApplyToJoinSheet : public QWidget {
  Q_OBJECT
 public:
  ApplyToJoinSheet(PelotonTeamEntry team, QPointer<AdaptiveSheet> layer, QPointer<QWidget> window,
                   QWidget* parent = nullptr);
  ~ApplyToJoinSheet() override;

  // Opens the sheet over `context`'s window; completes once it has closed.
  static QCoro::Task<> show(QWidget* context, PelotonTeamEntry team);

  bool isSending() const { return sending_; }
  const std::optional<QString>& error() const { return error_; }
  const std::optional<QString>& notice() const { return notice_; }
  bool offersZwiftLink() const { return offerZwiftLink_; }

  static constexpr int kNoteLimit = 500;

 private:
  static QCoro::Task<> submit(QPointer<ApplyToJoinSheet> self);
  static QCoro::Task<> linkZwift(QPointer<ApplyToJoinSheet> self);
  void redraw();
  void keepNoteWithinLimit();
  void setSending(bool sending);

  PelotonTeamEntry team_;
  QPointer<AdaptiveSheet> layer_;
  QPointer<QWidget> window_;
  bool sending_ = false;
  std::optional<QString> error_;
  std::optional<QString> notice_;
  bool offerZwiftLink_ = false;

  QPlainTextEdit* note_ = nullptr;
  QLabel* count_ = nullptr;
  QLabel* errorLabel_ = nullptr;
  QWidget* noticeRow_ = nullptr;
  QLabel* noticeLabel_ = nullptr;
  QPushButton* linkButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QPushButton* sendButton_ = nullptr;
};

}  // namespace qor
