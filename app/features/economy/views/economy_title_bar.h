#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace qor {

class QorIconButton;

// The title bar of the economy pages (the contract explainer, the rider's
// contract, the finances): the title in the heading style and, at the end,
// the page's icon buttons. It paints on the content surface (the page's own ground) with
// a hairline under it, reading the colours as it paints.
class EconomyTitleBar : public QWidget {
  Q_OBJECT
 public:
  struct Action {
    char16_t icon = 0;
    QString tooltip;  // also the accessible name
    QString key;      // the button's view key
    std::function<void()> onPressed;
  };

  explicit EconomyTitleBar(QString title, std::vector<Action> actions = {}, QWidget* parent = nullptr);

  const QString& title() const { return title_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString title_;
};

}  // namespace qor
