#pragma once

#include "app/features/mail/models/mail_records.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace qor {

class MailService;

// What the mail screen has already seen: the last unfiltered list of each
// folder and tab, and the 60 most recently opened mails. One for the app.
//
// Per-user state: clear() (the badge's detach on sign-out or a user
// change) raises the generation. Loads and prefetches note the generation
// when they start and store with it; a store under an older generation is
// dropped, so mail loaded for one user never lands in the next user's cache.
class MailCache {
 public:
  static constexpr int kMaxItems = 60;
  using Rows = std::shared_ptr<const QList<MailListItem>>;

  static MailCache& instance();

  static QString listKey(MailFolder folder, MailCategory category, const QString& third);

  quint64 generation() const { return generation_; }

  // Stores an unmodifiable copy; none (nothing stored) for a stale generation.
  Rows putList(const QString& key, const QList<MailListItem>& rows, quint64 generation);
  Rows list(const QString& key) const;
  // False (nothing stored) for a stale generation.
  bool putItem(const MailItem& item, quint64 generation);
  std::optional<MailItem> item(const QString& caseKey) const;
  bool has(const QString& caseKey) const { return items_.contains(caseKey); }
  bool isPending(const QString& caseKey) const { return pending_.contains(caseKey); }
  void forget(const QString& caseKey);
  int itemCount() const { return int(order_.size()); }
  int listCount() const { return int(lists_.size()); }

  // The keys worth fetching ahead: every first row, then up to 8 unread or
  // your-turn rows; mail rows only, none already stored, at most 20.
  static QStringList prefetchKeys(const QList<MailListItem>& first, const QList<MailListItem>& rows,
                                  const QSet<QString>& stored);
  // Fetches and stores the mails neither stored nor being fetched; never fails.
  QCoro::Task<> prefetch(MailService* service, QStringList caseKeys);

  void bindTo(MailService* service);
  void clear();

 private:
  QHash<QString, Rows> lists_;
  QHash<QString, MailItem> items_;
  QStringList order_;  // oldest first
  QSet<QString> pending_;
  MailService* service_ = nullptr;
  quint64 generation_ = 0;
};

}  // namespace qor
