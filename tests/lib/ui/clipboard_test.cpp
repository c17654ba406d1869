/*
 * Checks that SystemClipboard stores text that looks like markup as plain text, and that
 * clipboard() hands out the board a test installs.
 */
#include "lib/ui/clipboard.h"
#include "tests/support/harness/test_helpers.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace qor {
namespace {

TEST(ClipboardTest, TheSystemClipboardHoldsPlainTextOnly) {
  SystemClipboard board;
  const QString text = QStringLiteral("<b>not bold</b> & Grüße");
  board.setText(text);
  EXPECT_EQ(board.text(), text);
  // Read through Qt directly, so the check does not rest on SystemClipboard's own text().
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_FALSE(data->hasHtml());
  EXPECT_EQ(data->text(), text);
}

TEST(ClipboardTest, TestsCanInstallAMemoryClipboard) {
  EXPECT_NE(dynamic_cast<SystemClipboard*>(&clipboard()), nullptr);
  MemoryClipboard memory;
  setClipboardForTesting(&memory);
  clipboard().setText("copied");
  EXPECT_EQ(clipboard().text(), QStringLiteral("copied"));
  EXPECT_EQ(memory.writes(), 1);
  // memory is a local, so it must be uninstalled before it goes out of scope.
  setClipboardForTesting(nullptr);
  EXPECT_EQ(&clipboard() == &memory, false);
}

}  // namespace
}  // namespace qor
