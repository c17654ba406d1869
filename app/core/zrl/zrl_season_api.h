#pragma once

#include "app/core/zrl/zrl_result.h"
#include "app/core/zrl/zrl_season_board.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// Answers for many races at once, in the caller's order; no status clears one.
using ZrlAnswerList = QList<QPair<QString, std::optional<QString>>>;

// The ZRL season service. Views that work on a season take one, so an admin
// assisting a team can hand in another implementation.
class ZrlSeasonApi {
 public:
  virtual ~ZrlSeasonApi() = default;
  static ZrlSeasonApi& instance();
  static void setInstanceForTesting(ZrlSeasonApi* api);

  // "fn_zrl_season_board" with "p_team" and "p_label" (each null when none).
  virtual QCoro::Task<ZrlSeasonBoard> seasonBoard(std::optional<QString> teamId = std::nullopt,
                                                  std::optional<QString> label = std::nullopt) = 0;
  // "fn_zrl_result": nothing when there is none.
  virtual QCoro::Task<std::optional<ZrlResult>> result(QString eventId) = 0;
  // "fn_save_zrl_result": the stored result, nothing when the answer can't be read.
  virtual QCoro::Task<std::optional<ZrlResult>> saveResult(QString eventId, qint64 position,
                                                           std::optional<double> points,
                                                           std::optional<QString> url) = 0;
  // "fn_duplicate_zrl_round": the new round's id.
  virtual QCoro::Task<QString> duplicateRound(QString eventId, QDateTime newStart) = 0;
  virtual QCoro::Task<> markRegistered(QString eventId, bool done) = 0;
  // "fn_set_zrl_availability_many" with one {"event_id", "status"} per entry.
  virtual QCoro::Task<> setMany(ZrlAnswerList answers) = 0;
  // "fn_staff_set_zrl_availability"; the reason is sent trimmed.
  virtual QCoro::Task<> staffSet(QString eventId, QString riderId, QString status, QString reason) = 0;
  // "fn_save_zrl_rounds_bulk": how many rounds were created.
  virtual QCoro::Task<qint64> bulkCreate(QString teamId, QJsonObject shared, QJsonArray races) = 0;
};

class SupabaseZrlSeasonApi : public ZrlSeasonApi {
 public:
  QCoro::Task<ZrlSeasonBoard> seasonBoard(std::optional<QString> teamId = std::nullopt,
                                          std::optional<QString> label = std::nullopt) override;
  QCoro::Task<std::optional<ZrlResult>> result(QString eventId) override;
  QCoro::Task<std::optional<ZrlResult>> saveResult(QString eventId, qint64 position, std::optional<double> points,
                                                   std::optional<QString> url) override;
  QCoro::Task<QString> duplicateRound(QString eventId, QDateTime newStart) override;
  QCoro::Task<> markRegistered(QString eventId, bool done) override;
  QCoro::Task<> setMany(ZrlAnswerList answers) override;
  QCoro::Task<> staffSet(QString eventId, QString riderId, QString status, QString reason) override;
  QCoro::Task<qint64> bulkCreate(QString teamId, QJsonObject shared, QJsonArray races) override;
};

}  // namespace qor
