#pragma once

#include <QList>
#include <QUrl>

namespace qor {

// Opens links outside the app (the system browser or mail program).
// Replaceable in tests (RecordingUrlLauncher). Code opens links through
// launchUrl(), which decides what may be opened; an implementation only opens.
class UrlLauncher {
 public:
  virtual ~UrlLauncher();
  // Hands `url` to the system; false when the system could not open it.
  virtual bool open(const QUrl& url) = 0;
};

// QDesktopServices::openUrl.
class SystemUrlLauncher final : public UrlLauncher {
 public:
  bool open(const QUrl& url) override;
};

// Records what it was asked to open instead of opening it (tests).
class RecordingUrlLauncher final : public UrlLauncher {
 public:
  bool open(const QUrl& url) override {
    opened_.append(url);
    return result_;
  }
  const QList<QUrl>& opened() const { return opened_; }
  // What open() answers (true unless set).
  void setResult(bool result) { result_ = result; }

 private:
  QList<QUrl> opened_;
  bool result_ = true;
};

// True for a link the app may open: a valid http or https URL with a host, or
// a valid mailto URL. The scheme is compared case-insensitively.
bool isLaunchableUrl(const QUrl& url);

// Opens `url` if isLaunchableUrl() allows it; anything else (file:,
// javascript:, custom schemes, ...) is refused with a log line that names the
// scheme only, as links may carry tokens. True when the link was opened.
bool launchUrl(const QUrl& url);

// The launcher in use: the system one unless a test installed another.
UrlLauncher& urlLauncher();
// Installs `launcher` (not owned); nullptr restores the system launcher.
void setUrlLauncherForTesting(UrlLauncher* launcher);

}  // namespace qor
