#pragma once

#include <QString>

namespace qor {

// The first `count` characters a reader sees: an emoji, a flag or a letter
// with its accents counts as one and is never cut inside.
QString firstGraphemes(const QString& text, int count);

// How many such characters `text` holds.
int graphemeCount(const QString& text);

}  // namespace qor
