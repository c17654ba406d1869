#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;

namespace qor {

// One part of a console section: shown as a chip, its body built anew each
// time the part is shown.
struct AdminView {
  QString key;
  QString label;
  char16_t icon = 0;
  std::function<QWidget*()> build;
  qint64 badge = 0;  // 0 shows no badge
};

// A console section: the title and subtitle, the parts as chips (none with a
// single part) and the chosen part's body ["admin-view-body-<part>"]. The
// current part is the chosen one, else the first. A chip tap reports the
// part's key; the owner decides and calls setChosen.
class AdminSectionFrame : public QWidget {
  Q_OBJECT
 public:
  AdminSectionFrame(QString sectionKey, QString title, QString subtitle, QList<AdminView> parts,
                    std::optional<QString> chosen, std::function<void(QString part)> onSelect,
                    QWidget* parent = nullptr);

  const QString& currentPart() const { return current_; }
  // Shows `part` (a part of this section; the first part for an unknown key).
  void setChosen(const std::optional<QString>& part);
  // Changes a part's badge (the chip's label) without rebuilding the body.
  void setBadge(const QString& part, qint64 badge);
  QWidget* body() const { return body_; }

 private:
  void rebuildChips();
  void rebuildBody();

  QString section_;
  QList<AdminView> parts_;
  QString current_;
  std::function<void(QString)> onSelect_;
  QWidget* chipRow_ = nullptr;
  QPointer<QWidget> body_;
};

// A vertical scrolling list: 24 px at the sides, 8 on top, 32 at the foot, 16 between children.
QScrollArea* adminScrollView(const QList<QWidget*>& children);

// A console card: icon, title, trailing (often a pill), a chevron when it
// can be tapped; then the detail and the body. A tap target of at least
// 44 px when given a tap action; the border takes the tone at 60 %.
class AdminCard : public QWidget {
  Q_OBJECT
 public:
  struct Spec {
    QString title;
    char16_t icon = 0;
    std::optional<QString> detail;
    QWidget* trailing = nullptr;
    QWidget* body = nullptr;
    std::function<void()> onTap;
    std::optional<QColor> tone;
    QString key;
  };
  explicit AdminCard(Spec spec, QWidget* parent = nullptr);

  const QString& title() const { return title_; }
  const std::optional<QString>& detail() const { return detail_; }
  std::optional<QColor> tone() const { return tone_; }
  bool isTappable() const { return static_cast<bool>(onTap_); }
  // Runs the tap action, as a click does.
  void press();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QString title_;
  std::optional<QString> detail_;
  std::optional<QColor> tone_;
  std::function<void()> onTap_;
};

// A small bold label in a colour on a 14 % tint with a 40 % border.
class AdminPill : public QWidget {
  Q_OBJECT
 public:
  explicit AdminPill(QString text, std::optional<QColor> color = std::nullopt, QString key = {},
                     QWidget* parent = nullptr);
  const QString& text() const { return text_; }
  QColor color() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  QSize sizeHint() const override;

 private:
  QString text_;
  std::optional<QColor> color_;
};

// The line in place of a part the signed-in user may not use ["admin-only-notice"].
QWidget* adminOnlyNotice(const QString& text);

}  // namespace qor
