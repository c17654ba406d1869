#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QAbstractButton;
class QLineEdit;
class QPushButton;

namespace qor {

class QorModal;

// Whether an archive row can be restored: only one the backend marks
// "restorable" and that is no audit snapshot (its reason "pre-repair" or
// "restart"). A row without "restorable" (an older backend) is not.
bool isRestorableArchive(const QJsonObject& archive);
// Whether another season than `seasonId` has been set up and is still to be
// played or in play (registration, pre-season, active, transfer window,
// paused): only then may a completed season be archived.
bool nextSeasonIsSetUp(const QList<QJsonObject>& seasons, const QString& seasonId);
// "Jul 5, 2025 · Closed early": an archive card's second line.
QString archiveCardSubtitle(const QJsonObject& archive);
// What the snapshot dialog lists of an archive read in full: its stage and
// standings counts, when and why it was made; the snapshot's text when it
// is no object.
QStringList archiveSnapshotLines(const QJsonObject& archive);

// One archive of the archive list: its season, when and why it was made, a
// way to view its snapshot (also a tap on the row) and, when restorable, to
// restore it; otherwise a lock that says it is an audit snapshot. View keys
// "season-archive-card-<id>", "season-archive-title-<id>",
// "season-archive-subtitle-<id>", "season-archive-view-<id>",
// "season-archive-restore-<id>", "season-archive-locked-<id>".
class SeasonArchiveCard : public QWidget {
  Q_OBJECT
 public:
  SeasonArchiveCard(const QJsonObject& archive, std::function<void()> onView, std::function<void()> onRestore,
                    QWidget* parent = nullptr);

  // The restore button; null for an archive that cannot be restored.
  QAbstractButton* restoreButton() const { return restore_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::function<void()> onView_;
  QAbstractButton* restore_ = nullptr;
};

// Says that a completed season can be archived only once the next season is
// set up; when `canComplete`, offers to complete the season now. View keys
// "archive-blocked-dialog", "archive-blocked-text", "archive-blocked-close",
// "archive-blocked-complete".
class ArchiveNeedsNextSeasonDialog {
 public:
  static QWidget* build(QorModal& modal, const QString& seasonName, bool canComplete);
  // True for "Complete only", false for the other button, none when dismissed.
  static QCoro::Task<std::optional<bool>> show(QWidget* context, bool canComplete, QString seasonName);
};

// The admin's confirmation of an archive: the reason to keep, when one was typed.
struct ArchiveConfirmation {
  std::optional<QString> reason;  // trimmed; none when left blank
};

// The confirmation of an archive: what it does, an optional reason and the
// season's name to type; "Archive" is enabled only while the typed name,
// trimmed, is the season's name exactly. View keys "season-archive-dialog",
// "season-archive-reason", "season-archive-type-line",
// "season-archive-name", "season-archive-cancel", "season-archive-confirm".
class ArchiveConfirmDialog : public QWidget {
  Q_OBJECT
 public:
  ArchiveConfirmDialog(QorModal& modal, QString seasonName);
  bool nameMatches() const;
  static QCoro::Task<std::optional<ArchiveConfirmation>> show(QWidget* context, QString seasonName);

 private:
  QString seasonName_;
  QLineEdit* reason_ = nullptr;
  QLineEdit* name_ = nullptr;
  QPushButton* confirm_ = nullptr;
};

// Asks whether to restore the archive of `seasonName` to a completed season.
// View keys "season-restore-dialog", "season-restore-cancel", "season-restore-confirm".
QCoro::Task<bool> askRestoreArchive(QWidget* context, QString seasonName);
// Shows an archive's snapshot summary. View keys "season-archive-snapshot",
// "season-archive-snapshot-line", "season-archive-snapshot-close".
QCoro::Task<> showArchiveSnapshot(QWidget* context, QJsonObject archive);

}  // namespace qor
