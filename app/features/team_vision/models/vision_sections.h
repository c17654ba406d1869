#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <exception>

namespace qor {

// One section of a team's vision; the key is its column of "team_vision".
struct VisionSection {
  QString key;
  QString title;
  QString prompt;
  char16_t icon;
};

// The five sections, in their order.
const QList<VisionSection>& visionSections();

// Section key -> trimmed text; blank texts are left out.
using VisionTexts = QMap<QString, QString>;

// The texts of a "team_vision" row; a section that is neither text nor
// absent/null fails the whole read (RecordFormatError).
VisionTexts visionTextsFromRow(const QJsonObject& row);

// What a failed save tells the user: permission refused, or try again.
QString saveFailureText(const std::exception_ptr& error);

}  // namespace qor
