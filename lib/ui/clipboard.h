#pragma once

#include <QString>

namespace qor {

// The system clipboard, plain text only. Replaceable in tests (MemoryClipboard).
class Clipboard {
 public:
  virtual ~Clipboard();
  // The clipboard's plain text; empty when it holds none.
  virtual QString text() const = 0;
  // Puts `text` on the clipboard as plain text (no rich-text or HTML form).
  virtual void setText(const QString& text) = 0;
};

// The application's system clipboard (QGuiApplication::clipboard()).
class SystemClipboard final : public Clipboard {
 public:
  QString text() const override;
  void setText(const QString& text) override;
};

// A clipboard that lives in memory and counts writes (tests).
class MemoryClipboard final : public Clipboard {
 public:
  QString text() const override { return text_; }
  void setText(const QString& text) override {
    text_ = text;
    ++writes_;
  }
  int writes() const { return writes_; }

 private:
  QString text_;
  int writes_ = 0;
};

// The clipboard in use: the system one unless a test installed another.
Clipboard& clipboard();
// Installs `clipboard` (not owned); nullptr restores the system clipboard.
void setClipboardForTesting(Clipboard* clipboard);

}  // namespace qor
