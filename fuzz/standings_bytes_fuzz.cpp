// A standings answer's bytes as a hostile or broken backend would send them:
// the records read straight from the bytes must be what the document path
// reads (QJsonDocument, then StandingsLatest::fromJson), records and errors
// alike; and whatever the pull reader reads of any text must be what the
// document parser reads of it.

#include "app/core/league/records/standings_latest.h"
#include "app/core/utils/record_format_error.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_support.h"
#include "lib/base/json_pull_reader.h"
#include "tests/app/core/league/records/standings_read_outcome.h"
#include "tests/support/harness/pull_reader_values.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace {

using namespace qor;

using test::Outcome;
using test::outcomeOf;
using test::readAll;

using Kind = JsonPullReader::Kind;

// Equal as the records see values: texts by their UTF-16 units, numbers by
// value and, beyond 2^53, by their integer form too.
bool sameValue(const QJsonValue& a, const QJsonValue& b) {
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case QJsonValue::Object: {
      const QJsonObject x = a.toObject();
      const QJsonObject y = b.toObject();
      if (x.size() != y.size()) return false;
      for (auto it = x.begin(); it != x.end(); ++it) {
        const auto jt = y.constFind(it.key());
        if (jt == y.constEnd() || !sameValue(it.value(), jt.value())) return false;
      }
      return true;
    }
    case QJsonValue::Array: {
      const QJsonArray x = a.toArray();
      const QJsonArray y = b.toArray();
      if (x.size() != y.size()) return false;
      for (qsizetype i = 0; i < x.size(); ++i)
        if (!sameValue(x[i], y[i])) return false;
      return true;
    }
    case QJsonValue::Double:
      return a.toDouble() == b.toDouble() && a.toInteger() == b.toInteger();
    default:
      return a == b;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputScope scope;
  const QByteArray bytes = fuzz::bytes(data, size);

  const Outcome document = outcomeOf([&] {
    const QJsonDocument doc = QJsonDocument::fromJson(bytes.trimmed());
    return doc.isObject() ? StandingsLatest::fromJson(doc.object()) : StandingsLatest::empty();
  });
  QOR_FUZZ_CHECK(outcomeOf([&] { return StandingsLatest::fromJsonBytes(bytes); }) == document);
  if (const auto direct = StandingsLatest::fromJsonBytesDirect(bytes)) QOR_FUZZ_CHECK(direct == document.records);

  // A document is an object or a list (a lone scalar is no document).
  JsonPullReader r(bytes);
  const Kind top = r.peek();
  const std::optional<QJsonValue> pulled = top == Kind::object || top == Kind::array ? readAll(r) : std::nullopt;
  if (pulled && r.atEnd() && !r.failed()) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    QOR_FUZZ_CHECK(error.error == QJsonParseError::NoError);
    QOR_FUZZ_CHECK(sameValue(*pulled, doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object())));
  }
  return 0;
}
