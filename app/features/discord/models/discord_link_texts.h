#pragma once

#include <QString>

namespace qor {

// "1 rider online on the Qorvane Dizuro Discord right now" ("riders" for any
// other count).
QString onlineLine(qint64 count);

// The banner's message on the manager home.
QString discordBannerMessage();

}  // namespace qor
