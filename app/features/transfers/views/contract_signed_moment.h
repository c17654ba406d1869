#pragma once

#include <QString>
#include <QWidget>

namespace qor {

// "Contract signed" with a check ring and the line "{rider} joins {team} ·
// {n} season(s)" (key "contract-signed-moment"); the texts rise into view
// with the enclosing moment. Standalone, it plays its own "contract_signed"
// small moment when first shown.
class ContractSignedMoment : public QWidget {
  Q_OBJECT
 public:
  ContractSignedMoment(QString riderName, QString teamName, qint64 seasons, bool standalone, QWidget* parent = nullptr);

  static QString line(const QString& riderName, const QString& teamName, qint64 seasons);
  QString line() const { return line(riderName_, teamName_, seasons_); }

 private:
  QString riderName_;
  QString teamName_;
  qint64 seasons_;
};

}  // namespace qor
