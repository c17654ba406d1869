#pragma once

#include "app/core/kit/v3/kit_v3.h"

#include <QColor>
#include <QDateTime>
#include <QString>

#include <optional>

namespace qor {

class TeamIdentity;

// The league's five classification jerseys, in this order.
enum class LeaderKind { yellow, green, kom, white, zrl };

// "Yellow jersey", "Green jersey", "Mountains jersey", "White jersey", "ZRL jersey".
QString leaderKindLabel(LeaderKind kind);
// The classification line printed on the jersey ("GENERAL CLASSIFICATION", ...).
QString leaderKindLine(LeaderKind kind);
// "yellow", "green", "kom", "white", "zrl".
QString leaderKindKey(LeaderKind kind);
std::optional<LeaderKind> leaderKindFromKey(QStringView key);

// The colour of a won leader jersey as the backend names it ("yellow",
// "green", "red": the mountains jersey).
enum class LeaderJerseyColour { yellow, green, red };
// Exactly "yellow", "green" or "red"; none for anything else.
std::optional<LeaderJerseyColour> leaderJerseyColourFromText(const std::optional<QString>& text);

// The four colours of a jersey kind: body, shade, trim and the ink of all
// print on it.
struct LeaderJerseyPalette {
  QColor body;
  QColor shade;
  QColor trim;
  QColor ink;
};

// A leader jersey's look: which jersey, and the season line its back
// prints. It has no team of its own: its palette, generated kit and whole
// identity follow from the kind alone.
struct LeaderJerseyLook {
  LeaderKind kind = LeaderKind::yellow;
  std::optional<QString> caption;

  bool operator==(const LeaderJerseyLook& other) const { return kind == other.kind && caption == other.caption; }

  const LeaderJerseyPalette& palette() const;
  QColor ink() const { return palette().ink; }
  // The generated kit: accent = trim, colours [body, shade]; plain for the
  // mountains jersey, chevrons for ZRL (scale 0.8), side panels otherwise;
  // no chest or back mark.
  KitV3 kit() const;
  // A whole identity named "Qorvane Dizuro" ("QV") in the palette, whose
  // custom kit carries kit(); no logos, no sponsors.
  TeamIdentity identity() const;

  // The look as the jersey art's leader text: the kind's key, and the
  // caption after a line feed when there is one.
  QString toKey() const;
  static std::optional<LeaderJerseyLook> fromKey(const QString& key);

  // The look of a won jersey: `kind`, with the caption the season, the
  // year alone without a season, "<season> · <year>" when the season does
  // not name the year, none without either.
  static LeaderJerseyLook won(LeaderKind kind, const std::optional<QString>& season,
                              const std::optional<QDateTime>& date);
};

size_t qHash(const LeaderJerseyLook& look, size_t seed = 0);

// The identity a won jersey is drawn with: yellow for yellow and for none,
// green for green, the mountains look for red; no caption.
TeamIdentity leaderJerseyIdentity(std::optional<LeaderJerseyColour> jersey);

}  // namespace qor
