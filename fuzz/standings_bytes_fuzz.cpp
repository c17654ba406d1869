// A standings answer's bytes as a hostile or broken backend would send them:
// the records read straight from the bytes must be what the document path
// reads (QJsonDocument, then StandingsLatest::fromJson), records and errors
// alike; and whatever the pull reader reads of any text must be what the
// document parser reads of it.

#include "app/core/models/standings_latest.h"
#include "app/core/utils/record_format_error.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_support.h"
#include "lib/base/json_pull_reader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace {

using namespace qor;

struct Outcome {
  std::optional<StandingsLatest> records;
  QString error;
  bool operator==(const Outcome&) const = default;
};

template <class Read>
Outcome outcomeOf(Read read) {
  try {
    return {read(), {}};
  } catch (const RecordFormatError& e) {
    return {std::nullopt, e.message()};
  }
}

using Kind = JsonPullReader::Kind;

// Every value the reader gives, built as the document holds it.
std::optional<QJsonValue> readAll(JsonPullReader& r) {
  switch (r.peek()) {
    case Kind::object: {
      QJsonObject o;
      r.beginObject();
      QByteArrayView key;
      while (r.nextKey(key)) {
        const QString name = QString::fromUtf8(key);
        if (auto v = readAll(r)) o.insert(name, *v);
      }
      return o;
    }
    case Kind::array: {
      QJsonArray a;
      r.beginArray();
      while (r.nextElement())
        if (auto v = readAll(r)) a.append(*v);
      return a;
    }
    case Kind::text:
      if (auto t = r.readText()) return QJsonValue(*t);
      return std::nullopt;
    case Kind::number:
      if (auto n = r.readNumber()) return n->integer ? QJsonValue(*n->integer) : QJsonValue(n->value);
      return std::nullopt;
    case Kind::boolean:
      if (auto b = r.readBoolean()) return QJsonValue(*b);
      return std::nullopt;
    case Kind::null:
      if (r.readNull()) return QJsonValue(QJsonValue::Null);
      return std::nullopt;
    case Kind::none:
      break;
  }
  return std::nullopt;
}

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
