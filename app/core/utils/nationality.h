#pragma once

#include <QString>

namespace qor {

// The two-letter country code (ISO 3166-1 alpha-2) of a free-text nationality
// such as "Denmark", "Danish / Denmark", "DK" or "Sweden, dk"; "—" when none
// is recognised.
QString nationalityCode(const QString& text);

}  // namespace qor
