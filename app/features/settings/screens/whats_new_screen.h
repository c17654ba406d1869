#pragma once

#include <QWidget>

namespace qor {

// The page of "/settings/whats-new": the built-in release notes up to the
// running release, newest first, to read at any time.
class WhatsNewScreen : public QWidget {
  Q_OBJECT
 public:
  explicit WhatsNewScreen(QWidget* parent = nullptr);
};

// The release whose notes the page lists: the running one when it reads as
// a three-part version, else one that admits every note.
QString whatsNewVersion(const QString& running);

}  // namespace qor
