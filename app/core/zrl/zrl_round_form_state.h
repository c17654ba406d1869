#pragma once

#include "app/core/zrl/zrl_api.h"
#include "app/core/zrl/zrl_board.h"
#include "app/core/zrl/zrl_round_draft.h"
#include "app/core/zrl/zrl_season_api.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

namespace qor {

class CalendarService;

// The round form's state, apart from its layout: the fields, the prefill of
// a new or edited round, building and checking the draft, saving and
// deleting. It holds while a write runs (the sheet may not be dismissed),
// and after a write whose outcome is unknown it reads the board again before
// it sends another create, so a lost answer never makes the round twice.
class ZrlRoundFormState : public QObject {
  Q_OBJECT
 public:
  // `api` and `calendar` default to the shared services; `now` to the clock.
  ZrlRoundFormState(std::optional<ZrlRound> existing, std::optional<ZrlBoard> board,
                    std::optional<QDateTime> now = std::nullopt, ZrlApi* api = nullptr,
                    CalendarService* calendar = nullptr, QObject* parent = nullptr);

  // The form's fields.
  QString seasonText;
  QString roundText;
  QString raceText;
  QString divisionText;  // the division as typed before the league fields existed
  QString worldText;
  QString routeText;
  QString wtrlUrlText;
  QString squadText;
  std::optional<QString> format;
  qint64 startersWanted = 5;
  qint64 reservesMax = 2;
  QDateTime startsAt;  // local
  std::optional<QDateTime> answerBy;
  std::optional<QDateTime> wtrlDeadline;
  ZrlLeagueValue league;
  bool showDivision = false;

  bool isEditing() const { return existing_.has_value(); }
  const std::optional<ZrlRound>& existing() const { return existing_; }
  const std::optional<ZrlBoard>& board() const { return board_; }
  bool saving() const { return saving_; }
  // False while a write runs: the sheet ignores Escape, the barrier and Back.
  bool mayDismiss() const { return !saving_; }
  const std::optional<QString>& error() const { return error_; }
  // Whether the next create first reads the board again.
  bool recheckPending() const { return recheck_; }

  void clearWtrlDeadline();
  // The draft from the fields; nothing (and the error line set) when the
  // round or race text is not a number.
  std::optional<ZrlRoundDraft> buildDraft();

  // Builds, checks and saves: the saved round's event id; nothing when the
  // input was refused, the save failed (the error line says why) or a save
  // already runs.
  QCoro::Task<std::optional<QString>> save();
  // Deletes the edited round (the view has asked "Delete this round?"):
  // true when it is gone.
  QCoro::Task<bool> remove();

 Q_SIGNALS:
  void changed();

 private:
  void prefill(const QDateTime& now);
  void setError(std::optional<QString> error);
  static QCoro::Task<std::optional<QString>> runSave(QPointer<ZrlRoundFormState> self, ZrlRoundDraft draft);
  static QCoro::Task<bool> runRemove(QPointer<ZrlRoundFormState> self, QString eventId);

  std::optional<ZrlRound> existing_;
  std::optional<ZrlBoard> board_;
  ZrlApi* api_;
  CalendarService* calendar_;
  bool saving_ = false;
  bool recheck_ = false;
  std::optional<QString> error_;
};

// The result form's state: three fields, the check and the save.
class ZrlResultFormState : public QObject {
  Q_OBJECT
 public:
  ZrlResultFormState(QString eventId, std::optional<ZrlResult> existing, ZrlSeasonApi* api = nullptr,
                     QObject* parent = nullptr);

  QString positionText;
  QString pointsText;
  QString urlText;

  bool saving() const { return saving_; }
  bool mayDismiss() const { return !saving_; }
  const std::optional<QString>& error() const { return error_; }
  bool isChange() const { return existing_.has_value(); }

  // The stored result (which may be nothing when the answer could not be
  // read) once saved; nothing, with the error line set, when refused or failed.
  struct Saved {
    std::optional<ZrlResult> result;
  };
  QCoro::Task<std::optional<Saved>> save();

 Q_SIGNALS:
  void changed();

 private:
  static QCoro::Task<std::optional<Saved>> runSave(QPointer<ZrlResultFormState> self, QString eventId,
                                                   qint64 position, std::optional<double> points,
                                                   std::optional<QString> url);

  QString eventId_;
  std::optional<ZrlResult> existing_;
  ZrlSeasonApi* api_;
  bool saving_ = false;
  std::optional<QString> error_;
};

}  // namespace qor
