// The REST API family of tessarin-probe, with the common options of app_environment.h
// before the command:
//
//   rest get [--parallel] ARG...   ARG: a path, a URL, or +SECONDS to move the cache's clock
//                                  on; prints "STATUS network|cache BYTES" per request
//   rest post PATH JSON            prints "STATUS network BYTES", then the body
//
// The client is the App's REST client (bearer token of the restored records session, the
// memory cache that answers a repeated GET for 48 hours), its clock under the probe's
// control. With --parallel the requests go out together after the clock moves.

#include "app_environment.h"
#include "family.h"
#include "records_session.h"

#include "app/platform/config/outside_addresses.h"
#include "app/platform/errors/errors.h"
#include "app/platform/values/json.h"
#include "app/shared/api/api_client.h"
#include "app/shared/records/records_providers.h"

#include <QCoro/QCoroTask>

namespace tessarin::probe {

namespace {

    QString answerLine(api::ApiResponse const& answer)
    {
        return QStringLiteral("%1 %2 %3")
            .arg(answer.status)
            .arg(answer.fromCache ? QStringLiteral("cache") : QStringLiteral("network"))
            .arg(answer.body.size());
    }

    // A failed request prints its error and the run goes on with the next one.
    QCoro::Task<bool> getOne(api::ApiClient& client, QString target)
    {
        try {
            printLine(answerLine(co_await client.get(target)));
            co_return true;
        } catch (errors::AppError const& error) {
            failWith(error.displayText());
            co_return false;
        }
    }

    QCoro::Task<int> restCommand(QStringList args)
    {
        QString const command = args.value(0);
        bool const parallel = command == u"get" && args.value(1) == u"--parallel";
        QStringList const targets = args.mid(parallel ? 2 : 1);
        bool const isGet = command == u"get" && !targets.isEmpty();
        bool const isPost = command == u"post" && args.size() == 3;
        if (!isGet && !isPost)
            co_return usageOf("rest");
        std::optional<values::Json> body;
        if (isPost) {
            auto parsed = values::parseJson(args[2].toUtf8(), { .maxBytes = 1 << 20, .maxDepth = 64 });
            if (!parsed)
                co_return failWith(QStringLiteral("the body is not JSON: %1").arg(parsed.error()));
            body = std::move(*parsed);
        }

        // The token comes from the records session, restored first as at the App's start.
        RecordsSession session;
        co_await session.client();
        auto offset = std::make_shared<qint64>(0);
        api::ApiClientOptions options;
        options.baseUrl = config::outsideAddresses().restApiUrl;
        options.limits = { std::chrono::seconds(10), std::chrono::seconds(30) };
        options.policy = api::CachePolicy::ForceCache;
        options.token = [] { return records::readPersistedPbToken(); };
        options.clock = [offset] { return QDateTime::currentDateTimeUtc().addSecs(*offset); };
        api::ApiClient client(std::move(options));

        if (isPost) {
            auto answer = co_await client.post(args[1], *body);
            printLine(answerLine(answer));
            printLine(QString::fromUtf8(answer.body));
            co_return 0;
        }
        bool ok = true;
        std::vector<QCoro::Task<bool>> running;
        for (QString const& target : targets) {
            if (target.startsWith(u'+')) {
                bool number = false;
                qint64 const seconds = target.mid(1).toLongLong(&number);
                if (!number || seconds < 0)
                    co_return usageOf("rest");
                *offset += seconds;
            } else if (parallel) {
                running.push_back(getOne(client, target));
            } else {
                ok = co_await getOne(client, target) && ok;
            }
        }
        for (auto& task : running)
            ok = co_await std::move(task) && ok;
        co_return ok ? 0 : exitFailed;
    }

} // namespace

int runRest(QStringList const& args)
{
    QStringList rest = args;
    auto environment = AppEnvironment::take(rest);
    if (!environment)
        return exitUsage;
    environment->start();
    auto wrapped = [](QStringList inner) -> QCoro::Task<int> {
        try {
            co_return co_await restCommand(std::move(inner));
        } catch (errors::AppError const& error) {
            co_return failWith(error.displayText());
        }
    };
    return QCoro::waitFor(wrapped(std::move(rest)));
}

} // namespace tessarin::probe
