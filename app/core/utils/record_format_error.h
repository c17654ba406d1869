#pragma once

#include "lib/base/error.h"

namespace qor {

// A backend answer whose field holds a value of the wrong JSON type (a text
// where a number belongs, a number where a text belongs, ...). The records
// read absent and null fields as their defaults but never guess at a wrong
// type: the whole read fails with this error. The message names the field.
class RecordFormatError : public Error {
 public:
  explicit RecordFormatError(QString message) : Error(QStringLiteral("FormatException"), std::move(message)) {}
};

}  // namespace qor
