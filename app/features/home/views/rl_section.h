#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace qor {

class QorCollapsibleSection;

// The rider-league section: a titled, collapsible card whose open state the
// device remembers under its memory id (none: closed each time it is built).
// The subtitle stays while open; a badge is a pill in the badge colour. The
// body is built only while open.
struct RlSectionOptions {
  QString title;
  char16_t icon = 0;
  QString subtitle;
  std::optional<QString> badgeText;
  std::optional<QColor> badgeColor;  // primary by default
  std::optional<QString> memoryId;
  bool initiallyOpen = false;
  std::function<QWidget*()> body;
};

class RlSection : public QWidget {
  Q_OBJECT
 public:
  explicit RlSection(RlSectionOptions options, QWidget* parent = nullptr);
  QorCollapsibleSection* section() const { return section_; }

 private:
  QorCollapsibleSection* section_;
};

// A section that folds, closed until the user opens it and remembered on this
// device under `memoryId`; its inner section is named `key` (tests find it).
RlSection* makeFoldingSection(const QString& title, char16_t icon, const QString& subtitle, const QString& memoryId,
                              const QString& key, std::function<QWidget*()> body);

}  // namespace qor
