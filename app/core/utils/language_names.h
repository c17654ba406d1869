#pragma once

#include <QString>

namespace qor {

// The English name of a language code as teams store it ("en" reads
// "English", "DA" "Danish", "pt-br" "Portuguese"); empty for a text that is
// no language code. Never the system locale's words.
QString languageName(const QString& code);

}  // namespace qor
