#pragma once

#include "app/features/mail_compose/models/compose_draft.h"
#include "lib/base/notifier.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// The compose screen's drafts, kept on this device per signed-in user (the
// preference "qor_mail_drafts_v1_" + user id), most recently saved first, at
// most 20. Listeners hear changed() after a load and after every change.
// Main thread only.
class ComposeDrafts : public Notifier {
 public:
  static constexpr int kMaxDrafts = 20;

  static ComposeDrafts& instance();

  static QString prefsKey(const QString& userId);
  // "d" + the current time in microseconds since the epoch.
  static QString newId();

  // The signed-in user's drafts; the preference is read the first time for
  // each user. Signed out, the list is empty.
  QCoro::Task<QList<ComposeDraft>> load();
  // Stores the draft first, or removes it when it is empty.
  QCoro::Task<> save(ComposeDraft draft);
  QCoro::Task<> remove(QString id);

  std::optional<ComposeDraft> byId(const QString& id) const;
  const QList<ComposeDraft>& drafts() const { return drafts_; }
  bool isLoaded() const { return loaded_; }

  // Forgets the list (the user changed); the next load reads anew.
  void clear();

 private:
  void loadFor(const QString& userId);
  void write();

  QString userId_;
  bool loaded_ = false;
  QList<ComposeDraft> drafts_;
  // The stored text as found, when some of it could not be read: it is kept
  // under a side key before the first write replaces it.
  std::optional<QString> unreadText_;
};

}  // namespace qor
