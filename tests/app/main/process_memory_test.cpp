#include "app/main/heap_trim.h"
#include "app/main/load_time_pages.h"

#include "lib/base/virtual_clock.h"

#include <QCoreApplication>

#include <chrono>
#include <fstream>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace qor {
namespace {

using std::chrono::milliseconds;

// A burst of work ends in one trim, once the app has been quiet for the
// whole wait after its last step, however many steps the burst had.
TEST(ProcessMemoryTest, AHeapTrimWaitsForTheAppToBeQuietAndComesOnceABurst) {
  VirtualClock clock;
  clock.install();
  const int before = heapTrimsDone();
  // Freed blocks the trim can hand back.
  auto blocks = std::make_unique<std::vector<std::unique_ptr<char[]>>>();
  for (int i = 0; i < 64; ++i) blocks->push_back(std::make_unique<char[]>(64 * 1024));
  blocks.reset();

  for (int step = 0; step < 5; ++step) {
    trimHeapWhenSettled();
    clock.advance(milliseconds(kHeapTrimQuietMs - 100));
  }
  EXPECT_EQ(heapTrimsDone(), before) << "each step puts the trim off again";
  clock.advance(milliseconds(100));
  EXPECT_EQ(heapTrimsDone(), before + 1);
  clock.advance(milliseconds(10 * kHeapTrimQuietMs));
  EXPECT_EQ(heapTrimsDone(), before + 1) << "a quiet app is not trimmed again";

  trimHeapWhenSettled();
  clock.advance(milliseconds(kHeapTrimQuietMs));
  EXPECT_EQ(heapTrimsDone(), before + 2) << "the next burst ends in its own trim";
  setClockForTesting(nullptr);
}

// The process's resident pages (the second field of /proc/self/statm).
long residentPages() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = -1;
  statm >> size >> resident;
  return resident;
}

// The relocation tables were read at load and are resident; they leave the
// process, and the program runs on: its relocated code and data were never
// in them.
TEST(ProcessMemoryTest, TheModulesRelocationTablesLeaveTheProcessAndItRunsOn) {
  const long before = residentPages();
  const long dropped = dropModuleLoadTimePages();
  const long after = residentPages();
  EXPECT_EQ(dropped % 4096, 0) << "whole pages only";
  // This program holds the app's code, and with it tens of thousands of
  // relocations.
  ASSERT_GT(dropped, 64 * 1024);
  EXPECT_LE(after, before - dropped / 4096 * 9 / 10) << "the dropped pages are no longer resident";
  EXPECT_EQ(dropModuleLoadTimePages() % 4096, 0) << "a second call finds nothing to keep it from running";
  // Relocated pointers (a virtual call through the application object, the
  // program's own static data) still work.
  EXPECT_FALSE(QCoreApplication::applicationName().isNull());
  EXPECT_GT(residentPages(), 0);
}

}  // namespace
}  // namespace qor
