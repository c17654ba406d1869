#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// In the order the cockpit sorts and colours them.
enum class LiveSeverity { critical, warning, info, data };
enum class LiveAlertKind { attack, dropped, gapOpening, landmark, merged, stale, wPrime };

// "LiveSeverity.critical", "LiveAlertKind.gapOpening".
QString toString(LiveSeverity severity);
QString toString(LiveAlertKind kind);

// The race call an alert offers as one tap.
struct LiveSuggestion {
  QString call;  // a call word key
  std::optional<QString> rk;
  std::optional<QString> role;  // a race role's stored key
  std::optional<QString> name;  // the target rider's first name

  // The call's one-line text for its target.
  QString label() const;
  // {"rk": …}, {"role": …} or {"all": true}.
  QJsonObject target() const;

  bool operator==(const LiveSuggestion&) const = default;
};

// One thing the directeur sportif should know, open until a rule resolves it.
struct LiveAlert {
  QString id;  // "a1", "a2", … per engine
  LiveAlertKind kind = LiveAlertKind::attack;
  LiveSeverity severity = LiveSeverity::info;
  QString text;
  std::optional<QString> detail;
  QDateTime at;
  QStringList rks;
  std::optional<LiveSuggestion> suggestion;
  std::optional<QDateTime> resolvedAt;

  bool isOpen() const { return !resolvedAt.has_value(); }
  LiveAlert resolved(const QDateTime& when) const;

  bool operator==(const LiveAlert&) const = default;
};

}  // namespace qor
