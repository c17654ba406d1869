#include "app/core/widgets/legal_link.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/outside_link.h"
#include "lib/ui/url_launcher.h"

namespace qor {

std::function<bool(const QUrl&)>& legalUrlOpener() {
  static std::function<bool(const QUrl&)> opener = [](const QUrl& url) {
    try {
      return launchUrl(url);
    } catch (...) {
      return false;
    }
  };
  return opener;
}

LegalLink::LegalLink(const QString& label, QString url, int fontSize, const QString& viewKey, QWidget* parent)
    : QPushButton(label, parent), url_(std::move(url)) {
  if (!viewKey.isEmpty()) setObjectName(viewKey);
  // A text button: the app's style draws its label in the accent of the
  // active palette.
  qorSetButtonKind(this, QorButtonKind::text);
  setCursor(Qt::PointingHandCursor);
  QFont font = QorType::font(fontSize);
  font.setUnderline(true);
  setFont(font);
  setContentsMargins(4, 0, 4, 0);
  setMinimumSize(44, 44);
  setAccessibleName(label);
  setAccessibleDescription(QStringLiteral("link"));
  connect(this, &QPushButton::clicked, this, &LegalLink::openPage);
}

void LegalLink::openPage() {
  bool opened = false;
  try {
    opened = legalUrlOpener()(QUrl(url_));
  } catch (...) {
    opened = false;
  }
  // The line names the whole address, so the page can be opened by hand.
  if (!opened) showLinkMessage(this, QStringLiteral("Could not open the page. It is at ") + url_);
}

}  // namespace qor
