#pragma once

#include "app/core/utils/record_format_error.h"

namespace qor::fuzz {

// Runs one read of an input: a row that is not what the backend promises is
// refused with RecordFormatError, as it should be; anything else escapes and
// is a finding.
template <class F>
void guarded(F&& read) {
  try {
    read();
  } catch (const RecordFormatError&) {
  }
}

}  // namespace qor::fuzz
