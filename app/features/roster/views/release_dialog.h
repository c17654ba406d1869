#pragma once

#include "app/features/roster/models/release_preview.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QPushButton;
class QVBoxLayout;

namespace qor {

class QorModal;
class RosterManagementApi;

// The release dialog's content: reads the preview, shows what the release
// does (or the refusal), and releases on "Release". While the release runs
// the dialog's layer is held: the barrier, Escape and Back do nothing, and
// the dialog closes with the outcome (true after a release). View keys
// "release-dialog", "release-refusal", "release-error", "release-cancel",
// "release-confirm".
class ReleaseDialog : public QWidget {
  Q_OBJECT
 public:
  ReleaseDialog(QorModal& modal, RosterManagementApi& api, QString teamId, QString riderId, QString riderName);
  ~ReleaseDialog() override;

  bool isReleasing() const { return releasing_; }

 private:
  static QCoro::Task<> loadPreview(QPointer<ReleaseDialog> self);
  static QCoro::Task<> runRelease(QPointer<ReleaseDialog> self);
  void rebuild();

  QorModal& modal_;
  RosterManagementApi& api_;
  QString teamId_;
  QString riderId_;
  QString riderName_;
  std::optional<ReleasePreview> preview_;
  bool loading_ = true;
  bool releasing_ = false;
  std::optional<QString> error_;
  QWidget* body_ = nullptr;
};

// Shows the dialog (the barrier dismisses it while nothing is sent); true
// only when the rider was released.
QCoro::Task<bool> showReleaseRiderDialog(QWidget* context, RosterManagementApi& api, QString riderId,
                                         QString riderName, QString teamId);

}  // namespace qor
