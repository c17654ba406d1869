#pragma once

#include <QString>

#include <optional>

class QJsonValue;

namespace qor {

// A ZRL league: the line-up checks ask women's boards for the riders'
// women's categories.
enum class ZrlLeague { open, women };

// A text, trimmed and lower-cased, that is "open" or "women"; else nothing.
std::optional<ZrlLeague> tryParseZrlLeague(const QJsonValue& value);

}  // namespace qor
