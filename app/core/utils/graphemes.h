#pragma once

#include <QString>

namespace qor {

// The first `count` characters a reader sees: an emoji, a flag or a letter
// with its accents counts as one and is never cut inside.
QString firstGraphemes(const QString& text, int count);

// The longest start of `text` that ends between two such characters and
// holds at most `maxUnits` UTF-16 code units: for a field or a column
// whose limit counts code units, so a cut that fits never splits an emoji,
// a flag or a letter from its accents.
QString graphemesWithin(const QString& text, qsizetype maxUnits);

// How many such characters `text` holds.
int graphemeCount(const QString& text);

}  // namespace qor
