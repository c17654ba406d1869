#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

namespace qor {

// How sending a published article to every rider's Mail went. `unknown`: the
// send's answer was lost, so it may have gone out (a second send would mail
// every rider again).
enum class NewsMailOutcome { notRequested, sent, forbidden, failed, unknown };

struct NewsPublishResult {
  NewsMailOutcome mail = NewsMailOutcome::notRequested;
  qint64 riders = 0;  // 0 unless sent
  QString articleId;

  QString message() const;
  // The article went out as asked.
  bool fine() const { return mail == NewsMailOutcome::notRequested || mail == NewsMailOutcome::sent; }
};

// The number of riders in the answer of "fn_news_send_to_mail": a number's
// whole part, a text's whole number, else 0.
qint64 newsMailRiders(const QJsonValue& answer);

// Publishes a league news article ("qor_news": title, category, body, the
// author and the publication time) and, when asked, sends it to every
// rider's Mail. Fails only when the article row cannot be written; a refused
// or failed send leaves the article published. `publishedAt` is the time
// written (UTC, ISO-8601), so that a caller whose answer was lost can find
// the row again.
QCoro::Task<NewsPublishResult> publishLeagueNews(QString title, QString body, QString category, bool sendToMail,
                                                 QString publishedAt);

// Sends an article that is already published to every rider's Mail.
QCoro::Task<NewsPublishResult> sendLeagueNewsToMail(QString articleId);

}  // namespace qor
