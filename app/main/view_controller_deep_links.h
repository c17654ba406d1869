#pragma once

// The deep-link plugin's native side: links that a second start of the
// program forwards to this instance's window, and where they go.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace qor {

// The link in a forwarded copy-data record: accepted only under the deep-link
// identifier, at most the interface's size limit, exactly one NUL at the end
// and valid UTF-8 before it. The text is outside input: the deep-link service
// decides what it may open.
std::optional<QString> forwardedLinkFromCopyData(std::uint32_t id, const void* data, std::size_t size);

// The link as it may appear in a log line: query values other than the route
// and tab are cut, as is any fragment (sign-in links carry codes and tokens
// there), and control characters are replaced.
QString linkForLog(const QString& link);

// Receives every forwarded link, on the UI thread.
using DeepLinkListener = std::function<void(const QString& link)>;

// Installed by the app's deep-link service; an empty listener removes it.
// Without one, forwarded links are logged and dropped.
void setDeepLinkListener(DeepLinkListener listener);

// Hands a forwarded link to the listener, or logs it when there is none.
void deliverForwardedLink(const QString& link);

}  // namespace qor
