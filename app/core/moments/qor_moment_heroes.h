#pragma once

#include "app/core/moments/qor_big_moment_request.h"

#include <QList>
#include <QString>

namespace qor {

struct SeasonObjective;

// Where the header art of the built-in big moments comes from. The views
// that draw the welcome, season report and new-signing heroes install their makers here;
// until they do, the heroes build nothing, but a request still counts as
// having its hero.
class QorMomentHeroes {
 public:
  using WelcomeMaker = std::function<QWidget*(QWidget* parent, QString teamId, QString teamName)>;
  using SeasonReportMaker = std::function<QWidget*(QWidget* parent, QList<SeasonObjective> objectives)>;
  using NewSigningMaker =
      std::function<QWidget*(QWidget* parent, QString teamId, QString teamName, QString riderId, QString riderName)>;

  static void setWelcomeMaker(WelcomeMaker maker);
  static void setSeasonReportMaker(SeasonReportMaker maker);
  static void setNewSigningMaker(NewSigningMaker maker);

  static QorMomentHero welcome(QString teamId, QString teamName);
  static QorMomentHero seasonReport(QList<SeasonObjective> objectives);
  static QorMomentHero newSigning(QString teamId, QString teamName, QString riderId, QString riderName);
};

}  // namespace qor
