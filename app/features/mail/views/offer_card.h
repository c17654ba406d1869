#pragma once

#include "app/features/mail/models/mail_records.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

namespace qor {

// One term of an offer as a mail shows it. A term with `was` was changed by
// a counter-offer; `termKey` names it ("length", "salary", "role",
// "leadership", "clause", "price", "expires").
struct OfferTerm {
  QString label;
  QString value;
  QString icon;
  std::optional<QString> was;
  std::optional<QString> note;
  std::optional<QString> termKey;
  bool changed() const { return was.has_value(); }
  bool operator==(const OfferTerm&) const = default;
};

// The terms of an offer mail read from its facts, which are outside data:
// a text that is missing, empty or not a text, and a number that is not a
// number, read as missing. Earlier values are marked only while the offer
// stands countered.
class OfferTermsModel {
 public:
  explicit OfferTermsModel(QJsonObject facts) : facts_(std::move(facts)) {}

  std::optional<QString> s(const char* key) const;
  std::optional<double> n(const char* key) const;
  bool countered() const;
  bool freeAgent() const;
  bool founding() const;
  QString club() const;
  QString rider() const;

  // Length, salary, role, leadership, clause, price, answer-by: those the facts carry.
  QList<OfferTerm> all() const;
  QList<OfferTerm> key() const { return all().mid(0, 3); }
  QList<OfferTerm> rest() const { return all().mid(3); }
  QList<OfferTerm> changed() const;
  QList<OfferTerm> unchanged() const;

 private:
  QJsonObject facts_;
};

// Terms as tiles, left to right in rows 8 px apart, each exactly as wide as
// its share of the width: `columns` when given, else 3 from 520 px, 2 from
// 300 px, else 1. Tiles narrower than 120 px are compact (no icon, one-line
// label). A changed tile sweeps once, in the order of the changed tiles.
class OfferTermsGrid : public QWidget {
  Q_OBJECT
 public:
  OfferTermsGrid(QList<OfferTerm> terms, bool animate, std::optional<int> columns = std::nullopt,
                 QWidget* parent = nullptr);

  static int columnsFor(int width, std::optional<int> columns);
  static int tileWidthFor(int width, int columns);
  int columns() const { return columnsFor(width(), columns_); }
  bool compact() const { return compact_; }
  const QList<OfferTerm>& terms() const { return terms_; }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void build(bool compact);
  void place();

  QList<OfferTerm> terms_;
  bool animate_;
  std::optional<int> columns_;
  bool compact_ = false;
  bool built_ = false;
  QList<QWidget*> tiles_;
};

// The body card of a transfer-offer mail ("mail-facts-transfer_offer"),
// written for the rider it is offered to, or for the club when a rider
// sent the mail.
QWidget* transferOfferCard(const MailItem& item, bool animate);

}  // namespace qor
