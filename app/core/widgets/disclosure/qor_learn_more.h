#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace qor {

class QorModal;

// A short explanation a screen offers next to a term or a rule.
struct QorExplainer {
  QString title;
  QString lead;  // one sentence; also the info dot's tooltip
  QStringList paragraphs;
  QStringList bullets;
  QString actionLabel;  // with a route: a button that opens it
  QString route;
};

struct QorLegendEntry {
  QString meaning;
  QString term;
};

// The body of the learn-more sheet: handle, title, lead, paragraphs,
// bullets and, with a label and a route, the action button.
class QorLearnMoreBody : public QWidget {
  Q_OBJECT
 public:
  explicit QorLearnMoreBody(QorExplainer explainer, QorModal* sheet = nullptr, QWidget* parent = nullptr);
};

// The legend sheet's body: each short label beside what it means.
class QorLegendBody : public QWidget {
  Q_OBJECT
 public:
  QorLegendBody(const QString& title, const std::vector<QorLegendEntry>& entries, const QString& footnote = {},
                QWidget* parent = nullptr);
};

QCoro::Task<> showQorLearnMore(QWidget* context, QorExplainer explainer);
QCoro::Task<> showQorLegend(QWidget* context, std::vector<QorLegendEntry> entries, QString footnote = {});

// "Learn more ›": opens the explainer's sheet.
class QorLearnMoreLink : public QWidget {
  Q_OBJECT
 public:
  QorLearnMoreLink(QorExplainer explainer, const QString& label, QWidget* parent = nullptr);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QorExplainer explainer_;
};

// A small help icon: the lead as its tooltip, the explainer's sheet on a tap.
class QorInfoDot : public QWidget {
  Q_OBJECT
 public:
  explicit QorInfoDot(QorExplainer explainer, int size = 16, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QorExplainer explainer_;
  int size_;
};

// The info button of tables full of abbreviations: opens the legend.
class QorLegendButton : public QWidget {
  Q_OBJECT
 public:
  QorLegendButton(std::vector<QorLegendEntry> entries, QString footnote = {},
                  QString title = QStringLiteral("What the short labels mean"), QWidget* parent = nullptr);

  static QString legendTitle() { return QStringLiteral("What the short labels mean"); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void open();

  std::vector<QorLegendEntry> entries_;
  QString footnote_;
};

}  // namespace qor
