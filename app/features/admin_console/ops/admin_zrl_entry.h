#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QWidget>

namespace qor {

// Pasted rows: a JSON list of objects (other items dropped), or delimited
// text with a header line (tab, ";" or "," as the header holds it; quoted
// cells as RFC 4180 has them, so "Smith, John" stays one cell). Header
// cells are trimmed, lower-cased, spaces as "_"; a cell is an integer, a
// number or the trimmed text; empty cells are left out. Throws
// std::invalid_argument on JSON that is no list (an object too) or that
// does not parse, and on an unclosed quote.
QJsonArray parsePastedRows(const QString& text);

// The server's answer in one line: race results or a season table.
QString zrlEntrySummary(const QJsonObject& answer, bool raceResults);

// "Enter ZRL data by hand": opens the entry sheet for a season table or
// one race's rider results.
class AdminZrlEntryCard : public QWidget {
  Q_OBJECT
 public:
  explicit AdminZrlEntryCard(QWidget* parent = nullptr);
};

void installAdminZrlEntry();

}  // namespace qor
