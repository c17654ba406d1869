/*
 * Keeps one user's drafts in memory and mirrors them to a preference as a JSON array. load, save
 * and remove first make sure that the list belongs to the signed-in user, and loadFor replaces it
 * when it does not. A change then goes to drafts_, to the listeners and to storage, in that order.
 * Stored text that could not be fully read waits in unreadText_ until write has copied it to a key
 * of its own.
 */
#include "app/features/mail_compose/services/compose_drafts.h"

#include "app/core/backend/supabase_service.h"
#include "lib/base/clock.h"
#include "lib/base/log.h"
#include "lib/base/prefs.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace qor {

namespace {

QString signedInUserId() {
  if (!SupabaseService::isInitialized()) return {};
  const auto user = SupabaseService::currentUser();
  return user ? user->id : QString();
}

}  // namespace

ComposeDrafts& ComposeDrafts::instance() {
  static ComposeDrafts drafts;
  return drafts;
}

QString ComposeDrafts::prefsKey(const QString& userId) {
  return QStringLiteral("qor_mail_drafts_v1_") + userId;
}

QString ComposeDrafts::newId() {
  return QStringLiteral("d") + QString::number(now().time_since_epoch().count());
}

// Touches memory but not the preference, so the stored drafts are there for the next load.
void ComposeDrafts::clear() {
  userId_.clear();
  loaded_ = false;
  drafts_.clear();
  unreadText_.reset();
  notify();
}

void ComposeDrafts::loadFor(const QString& userId) {
  userId_ = userId;
  drafts_.clear();
  unreadText_.reset();
  if (!userId.isEmpty()) {
    try {
      const std::optional<QString> text = prefs().getString(prefsKey(userId));
      if (text) {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !doc.isArray()) {
          unreadText_ = *text;
          log(u"ComposeDrafts", QStringLiteral("load failed: the stored drafts are not a JSON array"));
        } else {
          QList<ComposeDraft> read;
          for (const QJsonValue& v : doc.array()) {
            // One entry that is no readable draft does not stop the others: they still enter the
            // list, while the whole stored text is marked to be kept.
            auto one = ComposeDraft::read(v);
            if (auto* d = std::get_if<ComposeDraft>(&one)) {
              read.append(std::move(*d));
            } else {
              if (auto* bad = std::get_if<ComposeDraft::Unreadable>(&one))
                log(u"ComposeDrafts", QStringLiteral("skipped a stored draft: ") + bad->reason);
              // What this run cannot read is kept aside, not overwritten.
              unreadText_ = *text;
            }
          }
          // Newest first matters beyond display: save drops drafts from the end when the list is
          // full.
          std::stable_sort(read.begin(), read.end(),
                           [](const ComposeDraft& a, const ComposeDraft& b) { return a.savedAt > b.savedAt; });
          drafts_ = std::move(read);
        }
      }
    } catch (const std::exception& e) {
      log(u"ComposeDrafts", QStringLiteral("load failed: ") + QString::fromUtf8(e.what()));
    }
  }
  // Set for a signed-out user too, so an empty list counts as loaded and is not read again for the
  // same user.
  loaded_ = true;
  notify();
}

QCoro::Task<QList<ComposeDraft>> ComposeDrafts::load() {
  const QString userId = signedInUserId();
  if (!loaded_ || userId != userId_) loadFor(userId);
  // A copy: GCC 12 moves from a member named in co_return.
  QList<ComposeDraft> list = drafts_;
  co_return list;
}

std::optional<ComposeDraft> ComposeDrafts::byId(const QString& id) const {
  // Does not load by itself: the answer is none until load has run for the user now signed in.
  if (!loaded_ || userId_ != signedInUserId()) return std::nullopt;
  for (const ComposeDraft& d : drafts_)
    if (d.id == id) return d;
  return std::nullopt;
}

QCoro::Task<> ComposeDrafts::save(ComposeDraft draft) {
  co_await load();
  if (draft.isEmpty()) {
    co_await remove(draft.id);
    co_return;
  }
  // The saved draft takes the front and its older copy is skipped. With 20 drafts held, a new id
  // pushes out the last one, while saving a known id keeps the count at 20.
  QList<ComposeDraft> next{draft};
  for (const ComposeDraft& d : drafts_) {
    if (next.size() >= kMaxDrafts) break;
    if (d.id != draft.id) next.append(d);
  }
  drafts_ = std::move(next);
  notify();
  write();
}

QCoro::Task<> ComposeDrafts::remove(QString id) {
  co_await load();
  const auto at = std::find_if(drafts_.begin(), drafts_.end(), [&](const ComposeDraft& d) { return d.id == id; });
  // An unknown id causes no notification and no write.
  if (at == drafts_.end()) co_return;
  drafts_.erase(at);
  notify();
  write();
}

void ComposeDrafts::write() {
  // Without a user there is no key to write to; such drafts live in memory until the list is
  // replaced.
  if (userId_.isEmpty()) return;
  try {
    const QString key = prefsKey(userId_);
    // The copy must be made before the main key is overwritten. If storing it throws, the main key
    // is left alone and unreadText_ stays set, so the next write tries again.
    if (unreadText_) {
      QString aside = key + QStringLiteral("_unread");
      // Looks for a free key, so earlier copies survive: "_unread", then "_unread_2", "_unread_3"
      // and so on.
      for (int n = 2; prefs().contains(aside); ++n) aside = key + QStringLiteral("_unread_") + QString::number(n);
      prefs().setString(aside, *unreadText_);
      log(u"ComposeDrafts", QStringLiteral("kept the unreadable drafts under ") + aside);
      unreadText_.reset();
    }
    QJsonArray array;
    for (const ComposeDraft& d : drafts_) array.append(d.toJson());
    prefs().setString(key, QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)));
  } catch (const std::exception& e) {
    log(u"ComposeDrafts", QStringLiteral("save failed: ") + QString::fromUtf8(e.what()));
  }
}

}  // namespace qor
