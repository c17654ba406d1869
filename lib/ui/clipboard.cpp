/*
 * Passes plain text to and from Qt's clipboard and picks the clipboard in use.
 */
#include "lib/ui/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace qor {

Clipboard::~Clipboard() = default;

QString SystemClipboard::text() const {
  const QClipboard* board = QGuiApplication::clipboard();
  // With no clipboard object, reading gives an empty string and setText() does nothing.
  return board ? board->text(QClipboard::Clipboard) : QString();
}

void SystemClipboard::setText(const QString& text) {
  if (QClipboard* board = QGuiApplication::clipboard()) board->setText(text, QClipboard::Clipboard);
}

namespace {
Clipboard* g_testClipboard = nullptr;
}

Clipboard& clipboard() {
  // Checked on each call, so an installed clipboard must stay alive until it is replaced.
  if (g_testClipboard) return *g_testClipboard;
  static SystemClipboard system;
  return system;
}

void setClipboardForTesting(Clipboard* c) {
  g_testClipboard = c;
}

}  // namespace qor
