#pragma once

#include "app/core/team_identity/team_identity.h"
#include "app/core/team_identity/widgets/card_texture_painter.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

class NameTagText;

// A small rounded label for one fact of a team (its division, its founding year).
class MetaChip : public QWidget {
  Q_OBJECT
 public:
  explicit MetaChip(QString label, QWidget* parent = nullptr);
  const QString& label() const { return label_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QString label_;
};

// The strip across the top of a team page: the team's banner image, or the
// slash texture in its colours when it has none or the image fails; empty
// while the image loads.
class TeamHeaderBanner : public QWidget {
  Q_OBJECT
 public:
  TeamHeaderBanner(const TeamIdentity& identity, double height, QWidget* parent = nullptr);
  // The texture shown instead of an image (none while an image loads or is shown).
  std::optional<CardTexturePainter> texture() const;
  const QImage& image() const { return image_; }
  bool loading() const { return loading_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  static QCoro::Task<> load(QPointer<TeamHeaderBanner> self, QString url);

  CardTexturePainter slash_;
  QImage image_;
  bool loading_ = false;
};

// The head of a team's own page ("team-header"): the banner, the team's
// large badge over the banner's lower edge, its kit, and its name and tag,
// motto, division and founding chips and the page's own line of figures.
// At a body width of 400 or more badge, kit and facts stand in one row;
// below, the facts go under badge and kit. Stateless: built from its inputs.
class TeamHeader : public QWidget {
  Q_OBJECT
 public:
  TeamHeader(TeamIdentity identity, QString divisionLabel, QWidget* trailing, double bannerHeight = 96,
             QWidget* parent = nullptr);

  TeamHeaderBanner* banner() const { return banner_; }
  NameTagText* nameLine() const { return name_; }
  // Whether badge, kit and facts share one row at the current width.
  bool oneRow() const { return bodyWidth(width()) >= 400; }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  struct Frames {
    QRect badge, kit, info;
    int height = 0;
  };
  static int bodyWidth(int width);
  Frames framesFor(int width) const;

  double bannerHeight_;
  TeamHeaderBanner* banner_ = nullptr;
  QWidget* badge_ = nullptr;
  QWidget* kit_ = nullptr;
  QWidget* info_ = nullptr;
  NameTagText* name_ = nullptr;
};

}  // namespace qor
