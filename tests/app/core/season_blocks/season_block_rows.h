/*
 * Builds the JSON answer of the objective progress RPC for the tests. A row starts out as an open
 * objective without data, so a test names just the fields it is about, and the rows go into the
 * array in the order given, which lets a test hand them over out of slot order.
 */
#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace qor::test {

// One answer row of "fn_season_objective_progress".
struct ObjectiveRow {
  QString id;
  int slot = 1;
  QString metric = QStringLiteral("stage_wins");
  std::optional<int> target = 2;
  std::optional<double> current;
  double progress = 0;
  bool achieved = false;
  bool onTrack = false;
  bool hasData = false;
  std::optional<double> finalProgress;
  std::optional<QString> settledAt;
  int weight = 1;

  QJsonObject json() const {
    QJsonObject row{{"id", id},           {"slot", slot},         {"metric", metric},     {"weight", weight},
                    {"progress", progress}, {"achieved", achieved}, {"on_track", onTrack}, {"has_data", hasData}};
    // An unset optional is written as JSON null, so its key stays in the row. As target defaults
    // to 2, a row without a target has to say std::nullopt.
    row.insert("target", target ? QJsonValue(*target) : QJsonValue());
    row.insert("current_value", current ? QJsonValue(*current) : QJsonValue());
    row.insert("final_progress", finalProgress ? QJsonValue(*finalProgress) : QJsonValue());
    row.insert("settled_at", settledAt ? QJsonValue(*settledAt) : QJsonValue());
    return row;
  }
};

inline QJsonArray rowsOf(std::initializer_list<ObjectiveRow> rows) {
  QJsonArray out;
  for (const ObjectiveRow& r : rows) out.append(r.json());
  return out;
}

}  // namespace qor::test
