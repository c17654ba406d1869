#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>

namespace qor {

class EconomyService;

// The coach's answer to one request: its text ("" when it sent none) and the
// token counts it reported (0 when it did not).
struct AiRecommendReply {
  QString text;
  qint64 inputTokens = 0;
  qint64 outputTokens = 0;

  qint64 tokens() const { return inputTokens + outputTokens; }
  bool operator==(const AiRecommendReply&) const = default;
};

// How long each step of a request may take on the app's clock before it
// fails with a time-out: the context reads, and the coach's answer (a model
// that writes a few paragraphs).
inline constexpr std::chrono::seconds kAiContextTimeLimit{20};
inline constexpr std::chrono::seconds kAiCoachTimeLimit{90};

// AI advice for a league team. Every call gathers its context afresh, sends
// the coach only a feature name and a plain-text prompt (no ids, no earlier
// questions or answers) and keeps nothing. Failures of the backend and of the
// coach reach the caller unchanged.
class AiRecommendService {
 public:
  virtual ~AiRecommendService() = default;

  // A line-up suggestion for a race ("lineup_recommendation").
  virtual QCoro::Task<AiRecommendReply> lineupFor(QString stageId, QString teamId) = 0;
  // An answer to a strategic question about the team ("strategic_recommendation");
  // the caller passes a trimmed, non-empty question.
  virtual QCoro::Task<AiRecommendReply> strategicFor(QString question, QString teamId, QString teamName) = 0;
};

// Over the backend: "fn_recommend_lineup_context" for a line-up; the
// economy service's cap status and the team's current roster for a question.
class SupabaseAiRecommendService : public AiRecommendService {
 public:
  // `economy` gives the economy service at each call (the app's provider).
  explicit SupabaseAiRecommendService(std::function<EconomyService&()> economy) : economy_(std::move(economy)) {}

  QCoro::Task<AiRecommendReply> lineupFor(QString stageId, QString teamId) override;
  QCoro::Task<AiRecommendReply> strategicFor(QString question, QString teamId, QString teamName) override;

 private:
  std::function<EconomyService&()> economy_;
};

// The app's AI advice service: the backend one unless a test installs another.
AiRecommendService& aiRecommendServiceProvider();
// Installs `service` (not owned); nullptr restores the backend one (tests).
void setAiRecommendServiceForTesting(AiRecommendService* service);

}  // namespace qor
