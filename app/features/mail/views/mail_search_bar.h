#pragma once

#include "app/features/mail/models/mail_records.h"

#include <QList>
#include <QScrollArea>
#include <QWidget>

#include <functional>

class QLineEdit;

namespace qor {

// The list pane's search line: the field ("mail-search"), its clear button
// (shown while there is text) and the filter button, which carries the count
// of the filters in force. It only reports; the screen searches.
class MailSearchBar : public QWidget {
  Q_OBJECT
 public:
  MailSearchBar(const QString& text, const MailListFilters& filters, QWidget* parent = nullptr);
  QLineEdit* field() const { return field_; }

 Q_SIGNALS:
  void edited(const QString& text);
  void submitted();
  void cleared();
  void filtersAsked();

 private:
  QLineEdit* field_ = nullptr;
};

// The chips of the filters in force under the search line, one a filter
// ("From …", read or unread, the date range, the label); a click takes its
// filter away through `remove`.
class MailFilterChips : public QScrollArea {
  Q_OBJECT
 public:
  using Remove = std::function<void(const MailListFilters::Changes&)>;
  MailFilterChips(const MailListFilters& filters, const QList<MailLabel>& labels, Remove remove,
                  QWidget* parent = nullptr);
};

}  // namespace qor
