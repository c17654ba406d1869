#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace qor {

// The local reading of a pasted list of Zwift IDs: what the paste dialog
// previews and counts before the raw text goes to the server, which reads it
// again. Only the first run of 4 to 10 digits of a line counts (Zwift IDs
// have grown past eight digits); a longer run is no ID.
struct ZwiftIdLines {
  QList<qint64> ids;            // distinct, in the order they first appear
  int repeated = 0;             // lines whose ID was already taken
  QStringList linesWithoutId;   // non-empty lines with no ID, cut to 40 characters a reader sees

  static constexpr int maxLines = 50;
  static constexpr int keptLineLength = 40;

  // The non-empty lines.
  int lineCount() const { return int(ids.size()) + repeated + int(linesWithoutId.size()); }
  bool tooMany() const { return lineCount() > maxLines; }
};

ZwiftIdLines parseZwiftIdLines(const QString& text);

// The paste dialog's preview line: empty while there are no lines, else
// "<n> Zwift IDs", then " · <r> repeated", " · <k> lines without an ID" and
// " · too many lines (50 at a time)" where they apply.
QString zwiftIdLinesSummary(const ZwiftIdLines& lines);

}  // namespace qor
