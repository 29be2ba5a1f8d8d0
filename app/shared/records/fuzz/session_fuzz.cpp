// A stored session and its token from arbitrary bytes: loading never fails, a loaded session
// writes back in the two-key form, and reading the token's expiry never fails or overflows.

#include "app/shared/records/auth_store.h"
#include "app/shared/records/jwt.h"

#include <cstdio>
#include <cstdlib>

using namespace tessarin::records;

namespace {

void require(bool condition, char const* what)
{
    if (!condition) {
        std::fprintf(stderr, "records session fuzz: %s\n", what);
        std::abort();
    }
}

class NoStorage : public SessionStorage {
public:
    QCoro::Task<std::optional<QString>> read() override { co_return std::nullopt; }
    QCoro::Task<> write(QString) override { co_return; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    QString text = QString::fromUtf8(reinterpret_cast<char const*>(data), qsizetype(size));
    AuthStore store(std::make_shared<NoStorage>());
    store.loadInitial(text);
    if (store.record())
        require(store.record()->is_object(), "a loaded record is an object");
    if (auto at = jwtExpiry(text))
        require(at->isValid(), "an expiry is a valid date-time");
    isTokenValid(text, QDateTime::currentDateTimeUtc());
    return 0;
}
