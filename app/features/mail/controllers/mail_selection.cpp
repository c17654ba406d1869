/*
 * Keeps the selection as an optional set of case keys, where no set means that selection mode is
 * off. Picking a row also moves anchor_, which extendTo() reads later; ending the mode leaves the
 * anchor in place.
 */
#include "app/features/mail/controllers/mail_selection.h"

#include <algorithm>

namespace qor {

bool MailSelection::setActive(bool on) {
  if (on == keys_.has_value()) return false;
  if (on)
    keys_ = QSet<QString>();
  else
    keys_.reset();
  return true;
}

void MailSelection::selectOnly(const QString& caseKey) {
  keys_ = QSet<QString>{caseKey};
  anchor_ = caseKey;
}

bool MailSelection::toggle(const MailListItem& item) {
  if (item.isConversation()) return false;
  QSet<QString> set = keys_.value_or(QSet<QString>());
  if (set.contains(item.caseKey))
    set.remove(item.caseKey);
  else
    set.insert(item.caseKey);
  anchor_ = item.caseKey;
  if (set.isEmpty())
    keys_.reset();
  else
    keys_ = set;
  return true;
}

bool MailSelection::extendTo(const MailListItem& item, const QList<MailListItem>& rows) {
  if (item.isConversation()) return false;
  qsizetype from = -1, to = -1;
  for (qsizetype i = 0; i < rows.size(); ++i) {
    if (anchor_ && rows[i].caseKey == *anchor_) from = i;
    if (rows[i].caseKey == item.caseKey) to = i;
  }
  if (to < 0) return false;
  // Without an anchor in the list the range is the item alone. Otherwise direction doesn't matter:
  // anchor 5 and item 2 add rows 2 to 5, and the anchor stays put.
  if (from < 0) from = to;
  QSet<QString> set = keys_.value_or(QSet<QString>());
  for (qsizetype i = std::min(from, to); i <= std::max(from, to); ++i)
    if (!rows[i].isConversation()) set.insert(rows[i].caseKey);
  keys_ = set;
  return true;
}

}  // namespace qor
