#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace qor {

// Where the team radio's presence comes from.
enum class RadioPresenceSource { loading, live, polled, unavailable, notLinked };

// One member of the team radio as its presence reports them.
struct RadioPresenceMember {
  QString name;
  bool muted = false;
  bool deafened = false;
  bool speaking = false;
};

// The team radio's presence, as far as the call pad reads it: the team
// radio fills it in; a screen without one passes none.
struct RadioPresenceState {
  RadioPresenceSource source = RadioPresenceSource::loading;
  QList<RadioPresenceMember> members;

  // The first member whose lower-cased name equals `name` trimmed and lower-cased.
  std::optional<RadioPresenceMember> byName(const QString& name) const {
    const QString wanted = name.trimmed().toLower();
    for (const RadioPresenceMember& m : members)
      if (m.name.toLower() == wanted) return m;
    return std::nullopt;
  }
};

}  // namespace qor
