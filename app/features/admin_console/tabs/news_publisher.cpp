/*
 * Writes a league news row and, on request, has the database send it to the riders' Mail. The
 * insert goes first, because the send needs the id of the new row. A failed insert leaves
 * publishLeagueNews as an exception, while a failed send becomes a NewsMailOutcome, since the
 * article is already up by then. Sending is a step of its own, so a caller can also run it for a
 * row that exists.
 */
#include "app/features/admin_console/tabs/news_publisher.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/economy/current_user_id.h"
#include "app/core/errors/write_outcome.h"
#include "lib/backend/backend_errors.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>

namespace qor {

// The rider count appears in the sent text alone: 1 gives "1 rider", while 0 and 5 give "0 riders"
// and "5 riders".
QString NewsPublishResult::message() const {
  switch (mail) {
    case NewsMailOutcome::notRequested:
      return QStringLiteral("Article published");
    case NewsMailOutcome::sent:
      return QStringLiteral("Article published and sent to %1 rider%2 in Mail")
          .arg(riders)
          .arg(riders == 1 ? QString() : QStringLiteral("s"));
    case NewsMailOutcome::forbidden:
      return QStringLiteral("Article published. Only league admins can send news to Mail");
    case NewsMailOutcome::failed:
      return QStringLiteral("Article published, but sending it to Mail failed");
    case NewsMailOutcome::unknown:
      return QStringLiteral("Article published. Whether it reached riders' Mail is not known: check Mail before "
                            "sending it again");
  }
  return {};
}

qint64 newsMailRiders(const QJsonValue& answer) {
  if (answer.isDouble()) {
    const double v = answer.toDouble();
    // Cuts towards zero, so 12.9 gives 12; a value that is not finite gives 0.
    return std::isfinite(v) ? qint64(std::trunc(v)) : 0;
  }
  bool ok = false;
  // The whole trimmed text must be an integer: " 12 " gives 12, while "12.5" and an empty text
  // give 0.
  const qint64 n = answer.toVariant().toString().trimmed().toLongLong(&ok);
  return ok ? n : 0;
}

QCoro::Task<NewsPublishResult> sendLeagueNewsToMail(QString articleId) {
  NewsPublishResult result;
  result.articleId = articleId;
  QJsonObject args;
  args.insert(QStringLiteral("p_news"), articleId);
  Settled<QJsonValue> sent =
      co_await qor::settle(SupabaseService::client().rpc(QStringLiteral("fn_news_send_to_mail"), args));
  if (!sent.failure) {
    result.mail = NewsMailOutcome::sent;
    result.riders = newsMailRiders(*sent.value);
    co_return result;
  }
  // A refusal of the database carries its code; anything else does not.
  const std::optional<QString> code = withException<backend::RestError>(
      sent.failure, [](const backend::RestError& e) { return std::optional(e.code()); }, std::optional<QString>());
  // Tested before the code, so that a send which may have gone out is not reported as refused or
  // failed.
  if (writeOutcomeUnknown(sent.failure)) {
    log(u"publishLeagueNews", QStringLiteral("send to Mail answer lost: ") + errorText(sent.failure));
    result.mail = NewsMailOutcome::unknown;
  } else if (code) {
    log(u"publishLeagueNews", QStringLiteral("send to Mail refused: ") + *code + u' ' +
                                  withException<Error>(sent.failure, [](const Error& e) { return e.message(); },
                                                       QString()));
    result.mail = *code == u"42501" ? NewsMailOutcome::forbidden : NewsMailOutcome::failed;
  } else {
    log(u"publishLeagueNews", QStringLiteral("send to Mail failed: ") + errorText(sent.failure));
    result.mail = NewsMailOutcome::failed;
  }
  co_return result;
}

QCoro::Task<NewsPublishResult> publishLeagueNews(QString title, QString body, QString category, bool sendToMail,
                                                 QString publishedAt) {
  const std::optional<QString> author = CurrentUserId::instance().value();
  QJsonObject row;
  row.insert(QStringLiteral("title"), title);
  row.insert(QStringLiteral("category"), category);
  row.insert(QStringLiteral("body"), body);
  // Without a signed-in user the author is written as an explicit null.
  row.insert(QStringLiteral("author_id"), author ? QJsonValue(*author) : QJsonValue(QJsonValue::Null));
  row.insert(QStringLiteral("published_at"), publishedAt);
  // Not wrapped in qor::settle, so a failure goes straight to the caller and no mail is attempted.
  const auto inserted =
      co_await SupabaseService::client().from(QStringLiteral("qor_news")).insert(row).select(QStringLiteral("id")).single();
  // Going through a variant turns a numeric id into text as well; toString() on the JSON value
  // would give an empty string for a number.
  const QString id = inserted.data.toObject().value(u"id").toVariant().toString();
  if (!sendToMail) {
    NewsPublishResult result;
    result.articleId = id;
    co_return result;
  }
  co_return co_await sendLeagueNewsToMail(id);
}

}  // namespace qor
