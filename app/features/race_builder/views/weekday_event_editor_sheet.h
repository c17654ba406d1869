#pragma once

#include "app/core/calendar/zwift_route.h"
#include "app/features/open_races/open_races_api.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qor {

class QorModal;
class QorStateText;
class QorTextLine;

// The sheet in which a league admin creates a weekday open event or edits a
// coming one: name, start, ZwiftPower event, the categories it runs for
// (one race each), the route (from the route catalogue or typed), entry
// fee, rider limit, minimum division tier and description.
//
// It never closes itself: it checks the draft (validateWeekdayDraft) and
// hands it to `save`, the opener's action, which sends it and closes the
// sheet. While the save runs the sheet's layer is held (no barrier tap,
// drag, Escape or Back) and "Save event" reads "Saving…"; a failure shows
// on the sheet's error line with all input kept. After a success the button
// stays disabled, so the event is never sent twice.
//
// View keys: "wk-editor", "wk-editor-title", "wk-name", "wk-date-text",
// "wk-date-btn", "wk-zp-event", "wk-cat-A" … "wk-cat-E", "wk-route-world",
// "wk-route-pick-<world>", "wk-world", "wk-route", "wk-laps",
// "wk-distance", "wk-elevation", "wk-route-url", "wk-fee", "wk-fee-hint",
// "wk-max", "wk-tier", "wk-description", "wk-editor-error", "wk-save"; the
// kit pickers (pickQorDate, pickQorTime) for the start.
class WeekdayEventEditorSheet : public QWidget {
  Q_OBJECT
 public:
  // Completes when the event is saved (and the sheet was closed), or fails
  // with the backend's error.
  using SaveAction = std::function<QCoro::Task<>(WeekdayEventDraft draft)>;

  WeekdayEventEditorSheet(std::optional<WeekdayEvent> event, SaveAction saveAction, QWidget* parent = nullptr);
  ~WeekdayEventEditorSheet() override;

  // The draft of what the form holds now.
  WeekdayEventDraft draft() const;
  const std::optional<QDateTime>& start() const { return start_; }
  const QSet<QString>& categories() const { return categories_; }
  const std::optional<ZwiftRoute>& chosenRoute() const { return route_; }
  bool isSaving() const { return saving_; }
  const std::optional<QString>& error() const { return error_; }

  // "Pick": a date, then a time; nothing changes when either is cancelled.
  static QCoro::Task<> pickStart(QPointer<WeekdayEventEditorSheet> self);
  // "Save event".
  static QCoro::Task<> save(QPointer<WeekdayEventEditorSheet> self);

 Q_SIGNALS:
  // A save ended, either way.
  void saveSettled();

 private:
  void chooseWorld(const QString& world);
  void applyRoute(const ZwiftRoute& route);
  int lapsValue() const;
  void rebuildRoutePicker();
  void refresh();

  std::optional<WeekdayEvent> event_;
  SaveAction saveAction_;
  QSet<QString> categories_;
  std::optional<QDateTime> start_;
  std::optional<qint64> minTier_;
  QString worldChoice_;
  std::optional<ZwiftRoute> route_;
  std::optional<QString> error_;
  bool saving_ = false;

  QLineEdit* name_ = nullptr;
  QLineEdit* zpEvent_ = nullptr;
  QLineEdit* fee_ = nullptr;
  QLineEdit* max_ = nullptr;
  QLineEdit* laps_ = nullptr;
  QLineEdit* world_ = nullptr;
  QLineEdit* routeName_ = nullptr;
  QLineEdit* distance_ = nullptr;
  QLineEdit* elevation_ = nullptr;
  QLineEdit* routeUrl_ = nullptr;
  QPlainTextEdit* description_ = nullptr;
  QorTextLine* dateText_ = nullptr;
  QPushButton* dateButton_ = nullptr;
  QList<QPushButton*> categoryChips_;
  QComboBox* worldPicker_ = nullptr;
  QWidget* routePickerSlot_ = nullptr;
  QComboBox* routePicker_ = nullptr;
  QComboBox* tier_ = nullptr;
  QorStateText* errorLine_ = nullptr;
  QPushButton* saveButton_ = nullptr;
};

}  // namespace qor
