#pragma once

#include <QJsonValue>
#include <QUrl>

#include <optional>

namespace qor {

// The host of Zwift's public event pages; an event link must be on it or below it.
inline constexpr char kZwiftEventHost[] = "zwift.com";

// An event link the app may open, from a backend text: https, no user
// information, port 443 or none, on Zwift's host or a subdomain of it
// ("https://zwift.com.evil.example/" and "https://user:pw@zwift.com/" are
// not). None for anything else, a value that is no text included.
std::optional<QUrl> zwiftEventUri(const QJsonValue& value);

}  // namespace qor
