#pragma once

#include "app/features/mail_dm/models/dm_message.h"

#include <QJsonObject>
#include <QList>

#include <optional>

namespace qor {

// How a thread's loaded messages (oldest first) take in what arrives later.
// None of them changes its input; the live ones give none when nothing
// changes, so the caller can skip a repaint.

// An older page before the loaded messages, without the ids already loaded.
// Pages are read up to and including the oldest loaded message's time (two
// messages may share it), so the page's overlap with the list is dropped here.
QList<DmMessage> prependOlderMessages(const QList<DmMessage>& loaded, const QList<DmMessage>& older);

// A live update row: a soft delete takes the message out; otherwise its body,
// edit time, reactions and files are taken from the row and the rest (the
// resolved sender above all) stays as loaded.
std::optional<QList<DmMessage>> applyMessageUpdate(const QList<DmMessage>& loaded, const QJsonObject& row);

// A live delete row (of any conversation): the message of that id leaves.
std::optional<QList<DmMessage>> applyMessageDelete(const QList<DmMessage>& loaded, const QJsonObject& oldRow);

}  // namespace qor
