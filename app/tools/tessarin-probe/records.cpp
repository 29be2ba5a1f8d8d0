// The records-backend families of tessarin-probe, all with the common options of
// app_environment.h before the command:
//
//   prefs get KEY | set KEY TEXT | set-json KEY JSON | path
//   secrets get|delete NAME | set NAME VALUE
//   session start            {"signedIn", "refresh": none|ok|refused|failed, "authenticated"}
//   session watch SECONDS    a line per computation of whether the session is valid
//   session jwt TOKEN        {"exp": ISO time or null, "valid"}
//   records list COLLECTION [--filter F] [--param K=V]... [--sort S] [--page N] [--per-page N]
//
// The session is restored the way the App restores it: from the secret store, moving a
// session that an earlier build left in the preferences file. The secret store keeps its key
// in its key file, never in the desktop keyring, so a probe run touches no keyring.

#include "app_environment.h"
#include "family.h"
#include "records_session.h"

#include "app/core/storage/secrets/secret_key_source.h"
#include "app/platform/async/async_lock.h"
#include "app/platform/errors/errors.h"
#include "app/platform/prefs/prefs.h"
#include "app/platform/values/json.h"
#include "app/shared/records/jwt.h"
#include "app/shared/records/records_providers.h"
#include "app/shared/records/session_move.h"
#include "app/shared/records/session_retry.h"

#include <QCoro/QCoroTask>
#include <QCoroSignal>
#include <QStandardPaths>
#include <QTimer>

namespace tessarin::probe {

namespace {

    QString jsonLine(values::Json const& json) { return QString::fromUtf8(values::dumpJson(json)); }

    // Runs a probe command to its end; an App failure prints its display text.
    int finish(QCoro::Task<int> task)
    {
        auto wrapped = [](QCoro::Task<int> inner) -> QCoro::Task<int> {
            try {
                co_return co_await std::move(inner);
            } catch (errors::AppError const& error) {
                co_return failWith(error.displayText());
            } catch (std::exception const& error) {
                co_return failWith(QString::fromUtf8(error.what()));
            }
        };
        return QCoro::waitFor(wrapped(std::move(task)));
    }

    QCoro::Task<int> prefsCommand(QStringList args)
    {
        auto store = prefs::PreferencesStore::openDefault();
        QString const command = args.value(0);
        if (command == u"path" && args.size() == 1) {
            printLine(store->filePath());
            co_return 0;
        }
        if (command == u"get" && args.size() == 2) {
            QString const key = args[1];
            if (!store->contains(key))
                co_return failWith(QStringLiteral("%1 is not set").arg(key));
            if (auto text = store->getString(key))
                printLine(*text);
            else if (auto flag = store->getBool(key))
                printLine(*flag ? QStringLiteral("true") : QStringLiteral("false"));
            else if (auto number = store->getInt(key))
                printLine(QString::number(*number));
            else if (auto real = store->getDouble(key))
                printLine(QString::number(*real, 'g', 17));
            else if (auto list = store->getStringList(key)) {
                values::Json items = values::Json::array();
                for (QString const& item : *list)
                    items.push_back(item.toStdString());
                printLine(jsonLine(items));
            }
            co_return 0;
        }
        if (command == u"set" && args.size() == 3) {
            co_await store->setString(args[1], args[2]);
            co_return 0;
        }
        if (command == u"set-json" && args.size() == 3) {
            auto json = values::parseJson(args[2].toUtf8(), { .maxBytes = 1 << 20, .maxDepth = 16 });
            if (!json)
                co_return failWith(QStringLiteral("the value is not JSON"));
            values::Json const& value = *json;
            if (value.is_string()) {
                co_await store->setString(args[1], values::stringOf(value));
            } else if (value.is_boolean()) {
                co_await store->setBool(args[1], value.get<bool>());
            } else if (value.is_number_integer()) {
                co_await store->setInt(args[1], value.get<qint64>());
            } else if (value.is_number()) {
                co_await store->setDouble(args[1], value.get<double>());
            } else if (value.is_array()
                && std::all_of(value.begin(), value.end(), [](values::Json const& v) { return v.is_string(); })) {
                QStringList list;
                for (auto const& item : value)
                    list << values::stringOf(item);
                co_await store->setStringList(args[1], list);
            } else {
                co_return failWith(QStringLiteral("the preferences hold texts, booleans, numbers and lists of texts"));
            }
            co_return 0;
        }
        co_return usageOf("prefs");
    }

    QCoro::Task<int> secretsCommand(QStringList args)
    {
        auto store = probeSecretStore();
        QString const command = args.value(0);
        if (command == u"get" && args.size() == 2) {
            auto value = co_await store->read(args[1]);
            if (!value)
                co_return failWith(QStringLiteral("no secret named %1").arg(args[1]));
            printLine(*value);
            co_return 0;
        }
        if (command == u"set" && args.size() == 3) {
            co_await store->write(args[1], args[2]);
            co_return 0;
        }
        if (command == u"delete" && args.size() == 2) {
            co_await store->remove(args[1]);
            co_return 0;
        }
        co_return usageOf("secrets");
    }

    char const* refreshName(records::StartRefresh refresh)
    {
        switch (refresh) {
        case records::StartRefresh::None:
            return "none";
        case records::StartRefresh::Ok:
            return "ok";
        case records::StartRefresh::Refused:
            return "refused";
        case records::StartRefresh::Failed:
            break;
        }
        return "failed";
    }

    QCoro::Task<int> sessionCommand(QStringList args)
    {
        QString const command = args.value(0);
        if (command == u"jwt" && args.size() == 2) {
            auto expiry = records::jwtExpiry(args[1]);
            values::Json line = values::Json::object();
            line["exp"] = expiry ? values::Json(expiry->toUTC().toString(Qt::ISODate).toStdString()) : values::Json();
            line["valid"] = records::isTokenValid(args[1], QDateTime::currentDateTimeUtc());
            printLine(jsonLine(line));
            co_return 0;
        }
        bool seconds = false;
        int const watchFor = args.value(1).toInt(&seconds);
        if (!(command == u"start" && args.size() == 1)
            && !(command == u"watch" && args.size() == 2 && seconds && watchFor >= 0))
            co_return usageOf("session");

        RecordsSession session;
        auto client = co_await session.client();
        if (command == u"start") {
            values::Json line = values::Json::object();
            line["signedIn"] = !client->authStore().token().isEmpty();
            line["refresh"] = refreshName(records::startRefreshOf(*client));
            line["authenticated"] = session.container().read(records::isAuthenticatedProvider);
            printLine(jsonLine(line));
            co_return 0;
        }
        auto subscription = session.container().listen(
            records::isAuthenticatedProvider,
            [](bool const*, bool const& authenticated) {
                printLine(QStringLiteral("authenticated=%1 at=%2")
                              .arg(authenticated ? QStringLiteral("true") : QStringLiteral("false"),
                                  QDateTime::currentDateTimeUtc().toString(Qt::ISODate)));
                std::fflush(stdout);
            },
            state::FireImmediately::Yes);
        QTimer done;
        done.setSingleShot(true);
        done.start(std::chrono::seconds(watchFor));
        co_await qCoro(&done, &QTimer::timeout);
        co_return 0;
    }

    QCoro::Task<int> recordsCommand(QStringList args)
    {
        if (args.value(0) != u"list" || args.size() < 2)
            co_return usageOf("records");
        QString const collection = args[1];
        records::ListOptions options;
        for (qsizetype i = 2; i < args.size(); i += 2) {
            if (i + 1 >= args.size())
                co_return usageOf("records");
            QString const option = args[i];
            QString const value = args[i + 1];
            bool number = true;
            if (option == u"--filter") {
                options.filter = value;
            } else if (option == u"--sort") {
                options.sort = value;
            } else if (option == u"--page") {
                options.page = value.toInt(&number);
            } else if (option == u"--per-page") {
                options.perPage = value.toInt(&number);
            } else if (option == u"--param" && value.contains(u'=')) {
                options.params.emplace_back(value.section(u'=', 0, 0), value.section(u'=', 1));
            } else {
                co_return usageOf("records");
            }
            if (!number)
                co_return usageOf("records");
        }
        RecordsSession session;
        auto client = co_await session.client();
        auto list = co_await records::withSessionRetry<records::RecordList>(
            *client, [&]() { return client->getList(collection, options); });
        values::Json line = values::Json::object();
        line["page"] = list.page;
        line["perPage"] = list.perPage;
        line["totalItems"] = list.totalItems;
        line["totalPages"] = list.totalPages;
        line["items"] = values::Json(list.items);
        printLine(jsonLine(line));
        co_return 0;
    }

    int runWith(QStringList args, QCoro::Task<int> (*command)(QStringList))
    {
        auto environment = AppEnvironment::take(args);
        if (!environment)
            return exitUsage;
        environment->start();
        return finish(command(std::move(args)));
    }

} // namespace

int runPrefs(QStringList const& args) { return runWith(args, &prefsCommand); }
int runSecrets(QStringList const& args) { return runWith(args, &secretsCommand); }
int runSession(QStringList const& args) { return runWith(args, &sessionCommand); }
int runRecords(QStringList const& args) { return runWith(args, &recordsCommand); }

} // namespace tessarin::probe
