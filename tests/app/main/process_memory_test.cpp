#include "app/main/heap_trim.h"
#include "app/main/load_time_pages.h"

#include "lib/base/virtual_clock.h"

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

#include <chrono>
#include <string>
#include <fstream>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace qor {
namespace {

using std::chrono::milliseconds;

// Resident kB of the code of the loaded library whose path holds `name`
// (its executable mapping's "Rss" in /proc/self/smaps), -1 when none is
// loaded.
long residentCodeKb(const std::string& name) {
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(smaps, line)) {
    // A mapping's line starts with its range ("from-to"), its fields with a name and a colon.
    const std::string first = line.substr(0, line.find(' '));
    if (first.find('-') != std::string::npos && first.find(':') == std::string::npos) {
      inside = line.find(" r-xp ") != std::string::npos && line.find(name) != std::string::npos;
    } else if (inside && line.rfind("Rss:", 0) == 0) {
      return std::stol(line.substr(4));
    }
  }
  return -1;
}

// The process's resident pages (the second field of /proc/self/statm).
long residentPages() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = -1;
  statm >> size >> resident;
  return resident;
}

// Pages the process read and never wrote leave it, and the program runs
// on: the relocation tables were read at load, and its relocated code and
// data were never in them; its code and read-only data come back from the
// file as they are touched again.
TEST(ProcessMemoryTest, PagesTheModuleNeverWritesLeaveTheProcessAndItRunsOn) {
  struct Case {
    const char* what;
    long (*drop)();
    // Bytes the drop must at least let go of: this program holds the app's
    // code, with tens of thousands of relocations.
    long atLeast;
    // Pages that must have left the process: the relocation tables were all
    // resident; of the code and read-only data, what the program ran and
    // read so far, less what the test runs on, which comes straight back.
    bool allResident;
  };
  const Case cases[] = {
      {"the relocation tables", dropModuleLoadTimePages, 64 * 1024, true},
      {"the code and read-only data", dropSettledPages, 1024 * 1024, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const long before = residentPages();
    const long dropped = c.drop();
    const long after = residentPages();
    EXPECT_EQ(dropped % 4096, 0) << "whole pages only";
    ASSERT_GT(dropped, c.atLeast);
    const long left = c.allResident ? dropped / 4096 * 9 / 10 : 64;
    EXPECT_LE(after, before - left) << "the dropped pages are no longer resident";
    EXPECT_EQ(c.drop() % 4096, 0) << "a second call finds nothing to keep it from running";
    // Relocated pointers (a virtual call through the application object, the
    // program's own static data) and the code and texts it reads still work.
    EXPECT_FALSE(QCoreApplication::applicationName().isNull());
    EXPECT_EQ(QString::number(42).toStdString(), "42");
    EXPECT_GT(residentPages(), 0);
  }
}

// The libraries beside the module let go of their code too (Qt's, here),
// and it runs on, coming back as it runs.
TEST(ProcessMemoryTest, TheLibrariesCodeLeavesTooAndRunsOn) {
  ASSERT_STRNE(qVersion(), "");
  const long before = residentCodeKb("libQt6Core");
  ASSERT_GT(before, 64) << "Qt's code ran to start the program";
  ASSERT_GT(dropSettledPages(), before * 1024 / 2);
  EXPECT_LT(residentCodeKb("libQt6Core"), before / 2);
  EXPECT_EQ(QString::number(42).toStdString(), "42");
  EXPECT_FALSE(QCoreApplication::applicationName().isNull());
}

// Run after the test above, which needs the pages a trim lets go of
// resident (ctest runs each test in a process of its own).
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

}  // namespace
}  // namespace qor
