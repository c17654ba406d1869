#pragma once

#include <vector>

namespace qor {

enum class EmojiCategory { recent, smileys, animals, food, activities, travel, objects, symbols, flags };

// One emoji of the picker: its category, its text (UTF-8), its English name
// and whether it takes a skin tone.
struct EmojiEntry {
  EmojiCategory category;
  const char* text;
  const char* name;
  bool toneable;
};

// Every emoji, in the Unicode emoji list's order; generated at build time.
const std::vector<EmojiEntry>& emojiTable();

}  // namespace qor
