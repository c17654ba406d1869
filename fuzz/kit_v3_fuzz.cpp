// A generated kit as a hand-edited or broken stored design would give it. The
// reader may refuse a field of the wrong type (RecordFormatError) or give no
// kit; a kit it gives always passes its own checks, is already paintable as
// it is, and writes the same object from its second reading on.

#include "app/core/kit/v3/kit_v3.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/guarded_read.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

using namespace qor;

using fuzz::guarded;

void readDesign(const QJsonValue& v) {
  guarded([&] {
    const auto kit = KitV3::fromJson(v);
    if (!kit) return;
    QOR_FUZZ_CHECK(kit->validate().isEmpty());
    QOR_FUZZ_CHECK(kit->colors().size() >= 2 && kit->colors().size() <= 4);
    QOR_FUZZ_CHECK(kit->angle() >= 0 && kit->angle() < 360);
    QOR_FUZZ_CHECK(kit->sanitised() == *kit);
    QOR_FUZZ_CHECK(*kit == *kit && qHash(*kit) == qHash(*kit));
    const QJsonObject once = kit->toJson();
    const auto again = KitV3::fromJson(once);
    QOR_FUZZ_CHECK(again.has_value());
    QOR_FUZZ_CHECK(again->toJson() == once);
    (void)kit->c3();
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputScope scope;
  const QJsonDocument doc = QJsonDocument::fromJson(fuzz::bytes(data, size));
  if (doc.isArray()) {
    for (const QJsonValue& value : doc.array()) readDesign(value);
  } else {
    const QJsonObject o = doc.object();
    readDesign(o);
    // A kit JSON holds the design under "v3".
    if (o.value(QStringLiteral("v3")).isObject()) readDesign(o.value(QStringLiteral("v3")));
  }
  return 0;
}
