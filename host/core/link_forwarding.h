#pragma once

namespace qor::host {

class HostPlatform;

// Takes the instance lock and, when another instance already holds it and the
// command line is a single "qor:" link, hands that link to the running
// instance's window and brings the window forward. True when the link was
// handed over (the caller then exits with 0); false means start normally.
bool forwardLinkToRunningInstance(HostPlatform& platform);

}  // namespace qor::host
