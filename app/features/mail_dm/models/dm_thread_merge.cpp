/*
 * Folds older pages and live rows into a loaded message list by matching message ids. Each
 * function builds a new list and leaves its arguments alone; the two live ones answer nullopt when
 * the row has no text id or names a message that is not loaded.
 */
#include "app/features/mail_dm/models/dm_thread_merge.h"

#include <QSet>

#include <algorithm>

namespace qor {

QList<DmMessage> prependOlderMessages(const QList<DmMessage>& loaded, const QList<DmMessage>& older) {
  QSet<QString> held;
  for (const DmMessage& m : loaded) held.insert(m.id);
  QList<DmMessage> out;
  out.reserve(older.size() + loaded.size());
  for (const DmMessage& m : older)
    if (!held.contains(m.id)) out.append(m);
  out.append(loaded);
  return out;
}

std::optional<QList<DmMessage>> applyMessageUpdate(const QList<DmMessage>& loaded, const QJsonObject& row) {
  const QJsonValue idValue = row.value(QStringLiteral("id"));
  if (!idValue.isString()) return std::nullopt;
  const QString id = idValue.toString();
  const auto at = std::find_if(loaded.begin(), loaded.end(), [&](const DmMessage& m) { return m.id == id; });
  if (at == loaded.end()) return std::nullopt;
  const qsizetype index = at - loaded.begin();
  const QJsonValue deleted = row.value(QStringLiteral("deleted_at"));
  QList<DmMessage> out = loaded;
  // A missing key reads as undefined and a stored null as null; both mean the message still
  // stands. Any other value removes it without the row being parsed.
  if (!deleted.isNull() && !deleted.isUndefined()) {
    out.removeAt(index);
    return out;
  }
  std::optional<DmMessage> read;
  try {
    read = DmMessage::fromRow(row);
  } catch (const std::exception&) {
    // A row that cannot be read leaves the loaded message as it was.
    return std::nullopt;
  }
  DmMessage::Changes changes;
  // The body is set even when empty, so an emptied text comes through; a row without an edit time
  // keeps the loaded one.
  changes.body = read->body;
  changes.editedAt = read->editedAt;
  changes.reactions = read->reactions;
  changes.attachments = read->attachments;
  out[index] = loaded[index].copyWith(changes);
  return out;
}

std::optional<QList<DmMessage>> applyMessageDelete(const QList<DmMessage>& loaded, const QJsonObject& oldRow) {
  const QJsonValue idValue = oldRow.value(QStringLiteral("id"));
  if (!idValue.isString()) return std::nullopt;
  const QString id = idValue.toString();
  QList<DmMessage> out = loaded;
  if (out.removeIf([&](const DmMessage& m) { return m.id == id; }) == 0) return std::nullopt;
  return out;
}

}  // namespace qor
