#pragma once

#include <QString>

namespace qor {

// localhost, ::1 and 127.0.0.0/8 written as four decimal parts: the hosts
// that plain http may reach in tests and local runs.
bool isLoopbackHost(const QString& host);

}  // namespace qor
