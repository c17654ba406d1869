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

// Receives every forwarded link, on the UI thread.
using DeepLinkListener = std::function<void(const QString& link)>;

// Installed by the app's deep-link service; an empty listener removes it.
// Without one, a forwarded link is dropped with a log line that does not show it.
void setDeepLinkListener(DeepLinkListener listener);

// Hands a forwarded link to the listener; logs nothing of it.
void deliverForwardedLink(const QString& link);

}  // namespace qor
