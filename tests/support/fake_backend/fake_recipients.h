#pragma once

namespace qor::test {

class FakeBackend;

// The row policy of "rider_blocks" (blocker_id, blocked_id) as the hosted
// backend has it: a rider reads only the blocks they made; signed out, none.
void installFakeRecipients(FakeBackend& backend);

}  // namespace qor::test
