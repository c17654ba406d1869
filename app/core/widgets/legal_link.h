#pragma once

#include <QPushButton>
#include <QUrl>

#include <functional>

namespace qor {

// The app's opener of legal pages: opens a link in the browser and answers
// whether that worked (launchUrl unless replaced).
std::function<bool(const QUrl&)>& legalUrlOpener();

// An underlined link in the primary colour that opens one of the league's
// legal pages; when the page cannot be opened a plain snack bar gives its
// full address.
class LegalLink : public QPushButton {
  Q_OBJECT
 public:
  LegalLink(const QString& label, QString url, int fontSize = 14, const QString& viewKey = {},
            QWidget* parent = nullptr);

  const QString& url() const { return url_; }

 private:
  void openPage();

  QString url_;
};

}  // namespace qor
