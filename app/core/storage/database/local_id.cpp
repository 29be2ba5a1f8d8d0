#include "app/core/storage/database/local_id.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <mutex>
#include <unordered_set>

namespace tessarin::storage {

namespace {

    constexpr int suffixLow = 1000;
    constexpr int suffixHigh = 10000; // exclusive
    constexpr std::size_t suffixCount = suffixHigh - suffixLow;

    struct IssuedIds {
        std::mutex mutex;
        qint64 millis = 0;
        std::unordered_set<int> suffixes;
    };

    IssuedIds& issued()
    {
        static IssuedIds state;
        return state;
    }

} // namespace

QString newLocalId(QString const& prefix)
{
    auto& state = issued();
    std::lock_guard lock(state.mutex);
    // The millisecond never goes backwards (a clock step back reuses the last one), and
    // moves on by one when every suffix of the current millisecond is taken.
    qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now > state.millis) {
        state.millis = now;
        state.suffixes.clear();
    } else if (state.suffixes.size() >= suffixCount) {
        ++state.millis;
        state.suffixes.clear();
    }
    int suffix = 0;
    do
        suffix = int(QRandomGenerator::system()->bounded(suffixLow, suffixHigh));
    while (!state.suffixes.insert(suffix).second);
    return prefix + QLatin1Char('_') + QString::number(state.millis) + QLatin1Char('_') + QString::number(suffix);
}

} // namespace tessarin::storage
