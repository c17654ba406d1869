#pragma once

#include "app/core/zrl/zrl_board.h"
#include "app/core/zrl/zrl_round_draft.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// A rider's stored answer for a ZRL round, as the backend now counts it.
struct ZrlAnswer {
  QString effective = QStringLiteral("unknown");

  // An answer that is not an object counts as an empty one; a "status" that
  // is neither a text nor null fails (RecordFormatError).
  static ZrlAnswer fromResponse(const QJsonValue& answer);
  bool operator==(const ZrlAnswer&) const = default;
};

// The ZRL round service: a team's board, a round's line-up board, saving a
// round, its line-up and its publication, a rider's answer. Each call is one
// procedure; nothing is kept, retried or caught here.
class ZrlApi {
 public:
  virtual ~ZrlApi() = default;
  static ZrlApi& instance();
  static void setInstanceForTesting(ZrlApi* api);

  // "fn_zrl_board" with "p_event" (or null) and "p_limit".
  virtual QCoro::Task<ZrlBoard> board(std::optional<QString> eventId = std::nullopt, int limit = 3) = 0;
  // "fn_lineup_board_context" with "p_kind" "zrl": the answer object for the
  // line-up board to read, nothing for another shape.
  virtual QCoro::Task<std::optional<QJsonObject>> lineupContext(QString eventId) = 0;
  // "fn_save_zrl_round" with the draft's seven parameters: the saved round's id.
  virtual QCoro::Task<QString> saveRound(ZrlRoundDraft draft, std::optional<QString> eventId) = 0;
  // "fn_set_zrl_lineup_v2": `riders` are the line-up entries' JSON forms, in order.
  virtual QCoro::Task<> setLineupV2(QString eventId, QJsonArray riders) = 0;
  virtual QCoro::Task<> publishLineup(QString eventId) = 0;
  // "fn_set_zrl_availability"; no status clears the answer.
  virtual QCoro::Task<ZrlAnswer> setAvailability(QString eventId, std::optional<QString> status) = 0;
};

class SupabaseZrlApi : public ZrlApi {
 public:
  QCoro::Task<ZrlBoard> board(std::optional<QString> eventId = std::nullopt, int limit = 3) override;
  QCoro::Task<std::optional<QJsonObject>> lineupContext(QString eventId) override;
  QCoro::Task<QString> saveRound(ZrlRoundDraft draft, std::optional<QString> eventId) override;
  QCoro::Task<> setLineupV2(QString eventId, QJsonArray riders) override;
  QCoro::Task<> publishLineup(QString eventId) override;
  QCoro::Task<ZrlAnswer> setAvailability(QString eventId, std::optional<QString> status) override;
};

// Whether the signed-in rider races the women's ZRL categories.
class ZrlEligibilityApi {
 public:
  virtual ~ZrlEligibilityApi() = default;
  static ZrlEligibilityApi& instance();
  static void setInstanceForTesting(ZrlEligibilityApi* api);

  // True only for an object whose "women_categories" is the JSON true.
  virtual QCoro::Task<bool> myWomenCategories() = 0;
  // The stored value, read as above.
  virtual QCoro::Task<bool> setMyWomenCategories(bool value) = 0;
};

class SupabaseZrlEligibilityApi : public ZrlEligibilityApi {
 public:
  QCoro::Task<bool> myWomenCategories() override;
  QCoro::Task<bool> setMyWomenCategories(bool value) override;
};

}  // namespace qor
