#pragma once

#include <QJsonValue>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// The journey's two procedures: "fn_my_journey" (no parameters) and
// "fn_journey_set" ("p_action", "p_value" or null; the answer is ignored).
class JourneyApi {
 public:
  virtual ~JourneyApi() = default;
  virtual QCoro::Task<QJsonValue> fetch() = 0;
  virtual QCoro::Task<> set(QString action, std::optional<QString> value) = 0;
};

class SupabaseJourneyApi : public JourneyApi {
 public:
  QCoro::Task<QJsonValue> fetch() override;
  QCoro::Task<> set(QString action, std::optional<QString> value) override;
};

}  // namespace qor
