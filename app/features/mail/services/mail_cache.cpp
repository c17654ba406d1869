#include "app/features/mail/services/mail_cache.h"

#include "app/features/mail/services/mail_service.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <QPointer>

namespace qor {

MailCache& MailCache::instance() {
  static MailCache cache;
  return cache;
}

QString MailCache::listKey(MailFolder folder, MailCategory category, const QString& third) {
  return mailFolderKey(folder) + u'|' + mailCategoryId(category) + u'|' + third;
}

MailCache::Rows MailCache::putList(const QString& key, const QList<MailListItem>& rows, quint64 generation) {
  if (generation != generation_) return nullptr;
  Rows stored = std::make_shared<const QList<MailListItem>>(rows);
  lists_.insert(key, stored);
  return stored;
}

MailCache::Rows MailCache::list(const QString& key) const {
  return lists_.value(key);
}

bool MailCache::putItem(const MailItem& item, quint64 generation) {
  if (generation != generation_) return false;
  order_.removeOne(item.caseKey);
  items_.insert(item.caseKey, item);
  order_.append(item.caseKey);
  while (order_.size() > kMaxItems) items_.remove(order_.takeFirst());
  return true;
}

std::optional<MailItem> MailCache::item(const QString& caseKey) const {
  const auto it = items_.constFind(caseKey);
  if (it == items_.constEnd()) return std::nullopt;
  return *it;
}

void MailCache::forget(const QString& caseKey) {
  items_.remove(caseKey);
  order_.removeOne(caseKey);
}

QStringList MailCache::prefetchKeys(const QList<MailListItem>& first, const QList<MailListItem>& rows,
                                    const QSet<QString>& stored) {
  QStringList out;
  const auto offer = [&](const MailListItem& row) {
    if (row.isConversation() || stored.contains(row.caseKey) || out.contains(row.caseKey) || out.size() >= 20)
      return false;
    out << row.caseKey;
    return true;
  };
  for (const MailListItem& row : first) offer(row);
  int added = 0;
  for (const MailListItem& row : rows) {
    if (added >= 8) break;
    const bool yourTurn = row.actionHint && row.actionHint->status == MailCaseStatus::yourTurn;
    if ((row.unread || yourTurn) && offer(row)) ++added;
  }
  return out;
}

QCoro::Task<> MailCache::prefetch(MailService* service, QStringList caseKeys) {
  QStringList wanted;
  for (const QString& key : caseKeys)
    if (!items_.contains(key) && !pending_.contains(key) && !wanted.contains(key)) wanted << key;
  if (wanted.isEmpty() || !service) co_return;
  const quint64 generation = generation_;
  for (const QString& key : wanted) pending_.insert(key);
  QPointer<MailService> guard(service);
  try {
    const QList<MailItem> items = co_await service->fetchMany(wanted);
    if (generation == generation_)
      for (const MailItem& item : items) putItem(item, generation);
  } catch (...) {
    log(QStringLiteral("MailCache"), QStringLiteral("prefetch failed: ") + errorText(std::current_exception()));
  }
  // A clear() meanwhile already emptied the pending set for the next user.
  if (generation == generation_)
    for (const QString& key : wanted) pending_.remove(key);
}

void MailCache::bindTo(MailService* service) {
  if (service == service_) return;
  clear();
  service_ = service;
}

void MailCache::clear() {
  lists_.clear();
  items_.clear();
  order_.clear();
  pending_.clear();
  ++generation_;
}

}  // namespace qor
