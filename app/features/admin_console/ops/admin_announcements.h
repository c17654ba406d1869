#pragma once

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace qor {

struct SystemAnnouncement;

// What a scheduled banner is at `now`: "ACTIVE", "UPCOMING" or "PAST".
QString announcementState(const SystemAnnouncement& announcement, const QDateTime& now);

// A label, a local date-time and "Change", which picks a date (from a day
// back to a year ahead) and then a time; cancelling either keeps the value.
class AnnouncementTimeRow : public QWidget {
  Q_OBJECT
 public:
  AnnouncementTimeRow(QString label, QDateTime value, std::function<void(QDateTime)> changed, QString key,
                      QWidget* parent = nullptr);
  const QDateTime& value() const { return value_; }

 private:
  void pick();
  static QCoro::Task<> pickTime(QPointer<AnnouncementTimeRow> self);

  QDateTime value_;
  std::function<void(QDateTime)> changed_;
  QLabel* shown_ = nullptr;
};

// The scheduled banners of the shell: those that have not ended, each
// taken down with a logged reason, and "Schedule downtime" with its dialog.
class AdminAnnouncementsSection : public QWidget {
  Q_OBJECT
 public:
  explicit AdminAnnouncementsSection(QWidget* parent = nullptr);
  // Opens the dialog and schedules what it answers (the tests' entry).
  void scheduleNew();
  bool isScheduling() const { return scheduling_; }

 private:
  static QCoro::Task<> schedule(QPointer<AdminAnnouncementsSection> self, QPointer<QPushButton> button);
  void rebuild();
  QWidget* row(const SystemAnnouncement& announcement);

  QVBoxLayout* list_ = nullptr;
  QPushButton* schedule_ = nullptr;
  bool scheduling_ = false;
};

void installAdminAnnouncements();

}  // namespace qor
