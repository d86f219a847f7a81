#pragma once

namespace quorvane::testing {

// The teardown shared by the test programs' mains. After each test the later-work queue runs until empty
// (bounded), and a test that leaves more detached tasks running than it found fails; after the last test
// the same holds for the whole program, which ends with 1 if any detached frame remains.
void installDetachedTaskCheck();
int finishDetachedTaskCheck(int testsResult);

}  // namespace quorvane::testing
