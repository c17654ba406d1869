#include "tests/support/fake_backend/fake_functions.h"

#include <QJsonObject>

namespace qor::test {

FakeReply FakeFunctions::handle(const FakeRequest& request, const QString& name) const {
  const auto it = handlers_.constFind(name);
  if (it == handlers_.constEnd()) {
    return FakeReply::json(QJsonObject{{"code", "NOT_FOUND"}, {"message", "Requested function was not found"}}, 404);
  }
  return it.value()(request);
}

}  // namespace qor::test
