#pragma once

#include "app/core/calendar/zwift_route.h"
#include "app/features/race_builder/models/race_builder_models.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qor {

class QorStateText;

// The sheet in which a league admin adds a stage to a season or edits one:
// name and type, the route (from the route catalogue or typed), laps,
// distance and elevation, race start and line-up deadline, the ZwiftPower
// event, a description, and per division whether it races the stage and
// under which category and events. A stage of a type other than the five
// keeps that type on offer (and chosen) until another is picked. It turns the form into a StageDraft,
// checks it with validateDraft and hands it to `save`; it never closes
// itself (the opener's save closes it). While a save runs its layer is held
// and "Save stage" reads "Saving…"; a failure is shown on its error line and
// every input stays.
//
// View keys: "stage-name", "stage-type", "route-world", "route-pick-<world>",
// "stage-world", "stage-route", "stage-laps", "stage-distance",
// "stage-elevation", "stage-route-url", "race-date-btn" ("-text"),
// "deadline-btn" ("-text"), "stage-zp-event", "stage-description",
// "div-toggle-<id>", "div-cat-<id>", "div-event-<id>", "div-zwift-<id>",
// "no-mapping-warning", "stage-editor-error", "stage-save".
class StageEditorSheet : public QWidget {
  Q_OBJECT
 public:
  // Completes when the stage is saved (the opener has closed the sheet);
  // fails with the backend's error.
  using SaveAction = std::function<QCoro::Task<>(StageDraft)>;

  StageEditorSheet(QString seasonId, QList<BuilderDivision> divisions, std::optional<BuilderStage> stage,
                   SaveAction save, QWidget* parent = nullptr);
  ~StageEditorSheet() override;

  // The form as a draft; throws ZwiftEventFormatError for an unreadable Zwift event entry.
  StageDraft draft() const;
  bool isSaving() const { return saving_; }
  const std::optional<QString>& error() const { return error_; }
  const std::optional<ZwiftRoute>& chosenRoute() const { return route_; }
  std::optional<QDateTime> raceStart() const { return raceStart_; }
  std::optional<QDateTime> lineupDeadline() const { return deadline_; }

  // The letter of a tier: 1 "A" … 26 "Z", clamped.
  static QString tierLetter(int tier);
  // The catalogue's worlds, sorted.
  static const QStringList& worlds();

  static QCoro::Task<> save(QPointer<StageEditorSheet> self);
  static QCoro::Task<> pickRaceDate(QPointer<StageEditorSheet> self);
  static QCoro::Task<> pickDeadline(QPointer<StageEditorSheet> self);

 private:
  struct DivisionRow {
    BuilderDivision division;
    QCheckBox* toggle = nullptr;
    QLineEdit* category = nullptr;
    QLineEdit* zpEvent = nullptr;
    QLineEdit* zwiftEvent = nullptr;
  };

  QWidget* divisionRow(DivisionRow& row);
  void applyRoute(const ZwiftRoute& route);
  int lapsValue() const;
  void chooseWorld(const QString& world);
  void refresh();
  static QCoro::Task<std::optional<QDateTime>> pickDateTime(QPointer<StageEditorSheet> self,
                                                            std::optional<QDateTime> current, QDateTime fallback);

  QString seasonId_;
  QList<BuilderDivision> divisions_;
  std::optional<BuilderStage> stage_;
  SaveAction save_;
  QString worldChoice_ = QStringLiteral("Custom");
  std::optional<ZwiftRoute> route_;
  std::optional<QDateTime> raceStart_;
  std::optional<QDateTime> deadline_;
  std::optional<QString> error_;
  bool saving_ = false;

  QLineEdit* name_ = nullptr;
  QComboBox* type_ = nullptr;
  QComboBox* world_ = nullptr;
  QComboBox* routePick_ = nullptr;
  QWidget* routePickRow_ = nullptr;
  QLineEdit* worldText_ = nullptr;
  QLineEdit* routeName_ = nullptr;
  QLineEdit* laps_ = nullptr;
  QLineEdit* distance_ = nullptr;
  QLineEdit* elevation_ = nullptr;
  QLineEdit* routeUrl_ = nullptr;
  QorStateText* raceDateText_ = nullptr;
  QorStateText* deadlineText_ = nullptr;
  QLineEdit* zpEvent_ = nullptr;
  QPlainTextEdit* description_ = nullptr;
  QList<DivisionRow> rows_;
  QorStateText* warning_ = nullptr;
  QorStateText* errorLine_ = nullptr;
  QPushButton* saveButton_ = nullptr;
};

}  // namespace qor
