#pragma once

#include <QWidget>

class QLabel;

namespace qor::routing {

// The router's own page for a location it cannot show: one line of plain
// text naming the path ("No such page: /mail/x"). Object names:
// "router-not-found" and its label "router-not-found-text".
class NotFoundPage : public QWidget {
  Q_OBJECT
 public:
  explicit NotFoundPage(const QString& text, QWidget* parent = nullptr);
  QString text() const;

  static QString noSuchPageText(const QString& path);
  static QString buildFailedText(const QString& path);

 private:
  QLabel* label_;
};

}  // namespace qor::routing
