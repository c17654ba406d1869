#pragma once

#include "app/core/models/jersey_standing_row.h"
#include "app/core/widgets/adaptive/adaptive_table.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

namespace qor {

// The compact top-ten table of one jersey (the All choice shows three).
class JerseyStandingsTable : public QWidget {
  Q_OBJECT
 public:
  JerseyStandingsTable(QColor color, QString title, QList<JerseyStandingRow> board, bool loading,
                       QWidget* parent = nullptr);
  AdaptiveTable* table() const { return table_; }

 private:
  AdaptiveTable* table_ = nullptr;
};

// "#", "RIDER" and "VALUE" over `rows` (the rows the table shows).
QList<AdaptiveColumn> jerseyStandingsColumns(QColor color, std::optional<JerseyStandingRow> leader,
                                             QList<JerseyStandingRow> rows);

}  // namespace qor
