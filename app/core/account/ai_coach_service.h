#pragma once

#include "lib/base/error.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace qor {

// The model's answer to one prompt.
struct AiCoachReply {
  QString text;
  qint64 inputTokens = 0;
  qint64 outputTokens = 0;

  bool operator==(const AiCoachReply&) const = default;
};

// The league's AI budget is used up; amounts in micro-USD.
class AiCoachQuotaExceeded : public Error {
 public:
  AiCoachQuotaExceeded(qint64 spent, qint64 cap);
  qint64 spent() const { return spent_; }
  qint64 cap() const { return cap_; }
  QString toString() const override;

 private:
  qint64 spent_;
  qint64 cap_;
};

// The backend has no AI model configured.
class AiCoachNotConfigured : public Error {
 public:
  AiCoachNotConfigured();
  QString toString() const override { return QStringLiteral("AiCoachNotConfigured"); }
};

// Prompts for the backend's "ai-coach" edge function. The two known refusals
// arrive as the typed errors above wherever the function reports them;
// anything else fails with the error as it came.
class AiCoachService {
 public:
  static AiCoachService& instance();

  QCoro::Task<AiCoachReply> ask(QString feature, QString prompt) const;
  QCoro::Task<AiCoachReply> raceSummary(int position, QString raceName) const;
};

}  // namespace qor
