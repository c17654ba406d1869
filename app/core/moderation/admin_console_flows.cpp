/*
 * Keeps one set of flows for the whole process; install replaces all of them, including those left
 * empty.
 */
#include "app/core/moderation/admin_console_flows.h"

namespace qor {

namespace {
AdminConsoleFlows& slot() {
  static AdminConsoleFlows flows;
  return flows;
}
}  // namespace

const AdminConsoleFlows& AdminConsoleFlows::installed() {
  return slot();
}

void AdminConsoleFlows::install(AdminConsoleFlows flows) {
  slot() = std::move(flows);
}

}  // namespace qor
