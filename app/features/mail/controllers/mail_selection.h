#pragma once

#include "app/features/mail/models/mail_records.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace qor {

// What the mail list has selected. Selection mode is on while a set is held
// (it may be empty); only mail rows are ever selected, never conversations.
// The set is of case keys, so it outlives the rows a reload replaces; the
// anchor is the row a Shift click extends from.
class MailSelection {
 public:
  const std::optional<QSet<QString>>& keys() const { return keys_; }
  bool active() const { return keys_.has_value(); }
  bool contains(const QString& caseKey) const { return keys_ && keys_->contains(caseKey); }
  qsizetype size() const { return keys_ ? keys_->size() : 0; }

  // Turns selection mode on (empty) or off; false when it already was.
  bool setActive(bool on);
  void reset() { keys_.reset(); }
  // The row picked last, from which a range starts.
  void setAnchor(const QString& caseKey) { anchor_ = caseKey; }
  // The row alone, as the row menu's "Select" picks it.
  void selectOnly(const QString& caseKey);
  // Picks or drops a mail row; selection mode ends with its last row. False
  // for a conversation, which is never selected.
  bool toggle(const MailListItem& item);
  // Every mail row of `rows` (the list in its order) from the anchor to
  // `item` joins the selection; false when `item` is not among them.
  bool extendTo(const MailListItem& item, const QList<MailListItem>& rows);

 private:
  std::optional<QSet<QString>> keys_;
  std::optional<QString> anchor_;
};

}  // namespace qor
