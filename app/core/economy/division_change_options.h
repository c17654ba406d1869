#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qor {

// One division a team could move to.
struct DivisionChoice {
  QString id;
  QString name = QStringLiteral("?");
  qint64 tier = 0;
  std::optional<qint64> minRosterSize;
  std::optional<qint64> maxRosterSize;
  bool current = false;  // only a JSON true counts
  bool allowed = false;  // only a JSON true counts
  QStringList reasons;

  static DivisionChoice fromJson(const QJsonObject& row);
};

// The divisions a team may move to (the answer of "fn_division_change_options").
struct DivisionChangeOptions {
  bool visible = false;
  std::optional<QString> seasonId;
  std::optional<QString> seasonName;
  std::optional<QString> currentDivisionName;
  QList<DivisionChoice> divisions;

  // The empty value unless "visible" is exactly true.
  static DivisionChangeOptions fromJson(const QJsonObject& answer);
};

}  // namespace qor
