#pragma once

#include "app/features/team_stats/models/team_stats_models.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

class QComboBox;
class QPushButton;
class QVBoxLayout;

namespace qor {

class QorStateText;
class QorTextLine;

// The rider's time zone and the hours (UTC) in which he can race
// ("race-prefs"). It loads when built; until a load has succeeded it shows
// the progress bar or the load error with Retry, never a form whose Save
// would overwrite the stored window with nothing. The choices live in the
// card until saved.
class RacePrefsCard : public QWidget {
  Q_OBJECT
 public:
  explicit RacePrefsCard(QWidget* parent = nullptr);

  bool isLoaded() const { return loaded_; }
  bool isSaving() const { return saving_; }
  const std::optional<QString>& timeZone() const { return timeZone_; }
  std::optional<int> fromHour() const { return from_; }
  std::optional<int> toHour() const { return to_; }
  const std::optional<QString>& message() const { return message_; }

  void reload();
  void save();

 private:
  static QCoro::Task<> loadFor(QPointer<RacePrefsCard> self);
  static QCoro::Task<> saveFor(QPointer<RacePrefsCard> self);
  void present();
  QWidget* form();
  void updateStatus();

  std::optional<RacePrefs> saved_;
  std::optional<QString> timeZone_;
  std::optional<int> from_;
  std::optional<int> to_;
  bool loaded_ = false;
  bool loading_ = false;
  std::exception_ptr loadFailure_;
  bool saving_ = false;
  std::optional<QString> message_;
  int loadTicket_ = 0;

  QVBoxLayout* layout_ = nullptr;
  QPointer<QWidget> shown_;
  QPointer<QorStateText> savedLine_;
  QPointer<QorTextLine> messageLine_;
  QPointer<QPushButton> saveButton_;
};

}  // namespace qor
