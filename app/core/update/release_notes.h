#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace qor {

// One entry of the built-in release notes.
struct ReleaseNote {
  QString version;
  QString title;
  QStringList lines;
  std::optional<QString> label;  // tells apart several notes of one release ("20 Oct update")
  int index = 0;                 // its place in the table

  QString id() const;
  QString heading() const;
};

// The built-in table, newest first.
const QList<ReleaseNote>& releaseNotes();

// The notes to list for `version` (none for an unreadable one): newer
// release first, labelled notes before the unlabelled one, then table order.
QList<ReleaseNote> notesUpTo(const QString& version);

// The notes the what's-new sheet should show after an update.
QList<ReleaseNote> releaseNotesToShow(const std::optional<QString>& lastShown,
                                      const std::optional<QSet<QString>>& seenIds);

}  // namespace qor
