#pragma once

#include "app/core/team_identity/crest/crest_spec.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace qor {

class TeamIdentity;

// A crest's design resolved into the colours of a team's palette: what
// the crest painter draws. Equal renditions paint the same picture, so
// equality decides whether a crest is painted again.
struct CrestRendition {
  CrestShape shape = CrestShape::circle;
  CrestSplit fieldSplit = CrestSplit::none;
  QColor field;
  QColor fieldSecond;
  // The palette without the field's slot, for the rainbow split.
  QList<QColor> rainbowColors;
  QString emblem = QStringLiteral("monogram");
  QColor emblemColor;
  MonogramStyle monogramStyle = MonogramStyle::block;
  QString emblem2 = QStringLiteral("none");
  QColor emblem2Color;
  CrestArrangement arrangement = CrestArrangement::single;
  std::optional<QColor> border;
  int borderWidth = 1;  // 0 to 4
  bool ringText = false;
  bool ribbon = false;

  // The colour of a palette slot, and whether the palette holds a text for it.
  struct Palette {
    std::function<QColor(PaletteSlot)> colorOf;
    std::function<bool(PaletteSlot)> isSet;
  };
  static CrestRendition of(const CrestSpec& spec, const Palette& palette);
  // The identity's crest in the identity's palette.
  static CrestRendition of(const TeamIdentity& identity);

  bool operator==(const CrestRendition& other) const;
};

size_t qHash(const CrestRendition& rendition, size_t seed = 0);

}  // namespace qor
