#pragma once

#include "app/core/zrl/zrl_board.h"
#include "app/core/zrl/zrl_round_form_state.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;
class QPushButton;

namespace qor {

class QorStepper;

class CalendarService;
class QorChoiceChip;
class QorModal;
class QorStateText;
class ZrlApi;
class ZrlLeagueFields;

// The sheet in which team staff plan one ZRL round, or edit or delete it.
// The fields live in ZrlRoundFormState; this view shows them and follows
// every change. While a save or delete runs the sheet cannot be dismissed
// and nothing can be sent again.
class ZrlRoundFormView : public QWidget {
  Q_OBJECT
 public:
  ZrlRoundFormView(std::optional<ZrlRound> existing, std::optional<ZrlBoard> board, QorModal& modal,
               ZrlApi* api = nullptr, CalendarService* calendar = nullptr, QWidget* parent = nullptr);

  ZrlRoundFormState& state() { return *state_; }

  // The league time echo under the date buttons: "Race = 21:00 Copenhagen ·
  // answers = ..."; nothing when the zone's offset is not known.
  std::optional<QString> leagueLine() const;

 private:
  static QCoro::Task<> save(QPointer<ZrlRoundFormView> self);
  static QCoro::Task<> remove(QPointer<ZrlRoundFormView> self);
  enum class Pick { start, answerBy, wtrlDeadline };
  static QCoro::Task<> pick(QPointer<ZrlRoundFormView> self, Pick which);
  QWidget* stepper(const QString& label, const QString& prefix, qint64 min, qint64 max, qint64* value);
  void refresh();
  bool busy() const;

  ZrlRoundFormState* state_ = nullptr;
  QPointer<QorModal> modal_;
  bool closing_ = false;
  QList<QLineEdit*> fields_;
  QLineEdit* divisionField_ = nullptr;
  QWidget* division_ = nullptr;
  ZrlLeagueFields* leagueFields_ = nullptr;
  QList<QPair<QString, QorChoiceChip*>> formatChips_;
  QorStateText* formatHelp_ = nullptr;
  struct Stepper {
    qint64* value;
    QorStepper* stepper;
  };
  QList<Stepper> steppers_;
  QPushButton* start_ = nullptr;
  QPushButton* answerBy_ = nullptr;
  QPushButton* wtrlDeadline_ = nullptr;
  QPushButton* wtrlClear_ = nullptr;
  QorStateText* leagueTime_ = nullptr;
  QorStateText* errorLine_ = nullptr;
  QPushButton* saveButton_ = nullptr;
  QPushButton* deleteButton_ = nullptr;
};

// "31 Dec 2026 19:00": the form's date buttons.
QString zrlFormWhen(const QDateTime& local);

// Opens the round form: the saved round's event id, the empty text after the
// round was deleted, nothing when the sheet was dismissed.
QCoro::Task<std::optional<QString>> showZrlRoundFormSheet(QWidget* context, std::optional<ZrlBoard> board,
                                                          std::optional<ZrlRound> existing, ZrlApi* api = nullptr,
                                                          CalendarService* calendar = nullptr);

}  // namespace qor
