#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// One entry of the "@" pick list: a group of the writer's team or a rider.
struct MentionTarget {
  QString id;  // the group word or the rider's id
  QString displayName;
  std::optional<QString> description;
  QString handle;  // inserted into the message, "@" first
  bool isGroup = false;
  QString mentionValue;  // what is stored: the group word or the rider's id
  QString icon;          // a Material icon name
  std::optional<QString> avatarUrl;

  // An empty query matches all; else, in lower case, the name or the handle
  // (without "@") starts with it, or for riders the name contains it.
  bool matches(const QString& query) const;

  // The five group targets, in their fixed order.
  static const QList<MentionTarget>& groups();
  // A rider target from a row with "id", "display_name" and "avatar_url";
  // none without a text id or with a blank name.
  static std::optional<MentionTarget> rider(const QJsonObject& row);

  bool operator==(const MentionTarget&) const = default;
};

// The handle form of a name: lower case, runs of anything but a-z and 0-9
// made "_", trimmed of "_" ("Anna-Lena Ödman" -> "anna_lena_dman").
QString mentionSlug(const QString& name);

}  // namespace qor
