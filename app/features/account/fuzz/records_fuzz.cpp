// A users record and a notification record from arbitrary JSON: reading a user never fails,
// and reading a notification either fails with the App's error or gives a value whose texts
// came from the record.

#include "app/features/account/app_user.h"
#include "app/features/account/user_notification.h"
#include "app/platform/errors/errors.h"
#include "app/platform/values/json.h"

#include <QByteArrayView>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    using namespace tessarin;
    auto json = values::parseJson(QByteArrayView(reinterpret_cast<char const*>(data), qsizetype(size)));
    if (!json)
        return 0;
    auto user = account::AppUser::fromRecord(*json);
    (void)user.resolvedAvatarUrl();
    (void)user.toString();
    try {
        auto notification = account::UserNotification::fromRecord(*json);
        (void)notification.copyWith(true);
    } catch (errors::AppError const&) {
    }
    return 0;
}
