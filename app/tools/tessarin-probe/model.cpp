// tessarin-probe model: reads the App's value models from JSON and compares them.
//
//   model read TYPE [--record] [FILE|-]   the model's compact JSON, or "error: MESSAGE"
//   model equal TYPE FILE1 FILE2          "equal" or "different", then "hash: same|different"
//   model types                           the known type names

#include "family.h"

#include "app/platform/errors/try.h"
#include "app/shared/models/models.h"

#include <functional>
#include <map>

namespace tessarin::probe {

namespace {

    using namespace tessarin::models;

    enum class Reader { Json, Record };

    struct TypeEntry {
        std::function<std::expected<Json, ModelError>(Json const&, Reader)> read;
        std::function<std::expected<std::pair<bool, bool>, ModelError>(Json const&, Json const&)> compare;
    };

    // The reader a feature uses for each type: the Parts' own readers where a type has one,
    // the table reader otherwise. Only regulations and entities have record readers.
    template <class T> std::expected<T, ModelError> readAs(Json const& input, Reader reader)
    {
        if constexpr (std::is_same_v<T, Regulation>) {
            return Regulation::fromRecord(input);
        } else if constexpr (std::is_same_v<T, Entity>) {
            if (reader == Reader::Record) {
                QString id;
                if (input.is_object() && input.contains("id") && input["id"].is_string())
                    id = QString::fromStdString(input["id"].get<std::string>());
                return Entity::fromRecord(input, id);
            }
            return readModel<Entity>(input);
        } else if constexpr (std::is_same_v<T, RegulationNote>) {
            return RegulationNote::fromJson(input);
        } else if constexpr (std::is_same_v<T, TopicNote>) {
            return _topicNoteFromJson(input);
        } else {
            return readModel<T>(input);
        }
    }

    template <class T> constexpr bool hasRecordReader = std::is_same_v<T, Regulation> || std::is_same_v<T, Entity>;

    template <class T> TypeEntry entry()
    {
        TypeEntry e;
        e.read = [](Json const& input, Reader reader) -> std::expected<Json, ModelError> {
            if (reader == Reader::Record && !hasRecordReader<T>)
                return std::unexpected(ModelError::type(
                    QStringLiteral("%1 has no record reader").arg(QLatin1String(ModelTraits<T>::name))));
            T const model = TRY(readAs<T>(input, reader));
            return toJson(model);
        };
        e.compare = [](Json const& a, Json const& b) -> std::expected<std::pair<bool, bool>, ModelError> {
            T const first = TRY(readAs<T>(a, Reader::Json));
            T const second = TRY(readAs<T>(b, Reader::Json));
            return std::pair { first == second, qHash(first) == qHash(second) };
        };
        return e;
    }

    std::map<QString, TypeEntry> const& types()
    {
        static std::map<QString, TypeEntry> const map {
            { "Pagination", entry<Pagination>() },
            { "Regulation", entry<Regulation>() },
            { "Regulations", entry<Regulations>() },
            { "RegulationsResponse", entry<RegulationsResponse>() },
            { "RegulationsStatuses", entry<RegulationsStatuses>() },
            { "RegulationsBookmarks", entry<RegulationsBookmarks>() },
            { "RegulationsBookmarksResponse", entry<RegulationsBookmarksResponse>() },
            { "RegulationFile", entry<RegulationFile>() },
            { "RegulationFilesResponse", entry<RegulationFilesResponse>() },
            { "DecisionMKs", entry<DecisionMKs>() },
            { "DecisionMKRegulation", entry<DecisionMKRegulation>() },
            { "RegulationNote", entry<RegulationNote>() },
            { "PdfSelectionPayload", entry<PdfSelectionPayload>() },
            { "RegulationNoteResponse", entry<RegulationNoteResponse>() },
            { "Entity", entry<Entity>() },
            { "EntitiesResponse", entry<EntitiesResponse>() },
            { "Topic", entry<Topic>() },
            { "Topics", entry<Topics>() },
            { "TopicsResponse", entry<TopicsResponse>() },
            { "TopicRegulations", entry<TopicRegulations>() },
            { "TopicRegulationsResponse", entry<TopicRegulationsResponse>() },
            { "TopicPermissions", entry<TopicPermissions>() },
            { "TopicNote", entry<TopicNote>() },
            { "TopicNoteResponse", entry<TopicNoteResponse>() },
        };
        return map;
    }

    std::optional<Json> readJsonInput(QString const& path)
    {
        auto const bytes = readInput(path);
        if (!bytes)
            return std::nullopt;
        // The limits that JSON from the network gets.
        auto parsed = values::parseJson(*bytes, { .maxBytes = 256 * 1024 * 1024, .maxDepth = 128 });
        if (!parsed) {
            failWith(parsed.error());
            return std::nullopt;
        }
        return std::move(*parsed);
    }

} // namespace

int runModel(QStringList const& args)
{
    if (args.value(0) == QStringLiteral("types") && args.size() == 1) {
        for (auto const& [name, e] : types())
            printLine(name);
        return 0;
    }
    if (args.size() < 2)
        return usageOf("model");
    auto const found = types().find(args[1]);
    if (found == types().end())
        return failWith(QStringLiteral("unknown type %1 (see \"model types\")").arg(args[1]));

    if (args[0] == QStringLiteral("read")) {
        Reader reader = Reader::Json;
        QString path;
        for (qsizetype i = 2; i < args.size(); ++i) {
            if (args[i] == QStringLiteral("--record"))
                reader = Reader::Record;
            else if (path.isEmpty())
                path = args[i];
            else
                return usageOf("model");
        }
        auto const input = readJsonInput(path);
        if (!input)
            return exitFailed;
        auto const written = found->second.read(*input, reader);
        if (!written)
            return failWith(written.error().message());
        printLine(QString::fromUtf8(values::dumpJson(*written)));
        return 0;
    }
    if (args[0] == QStringLiteral("equal") && args.size() == 4) {
        auto const first = readJsonInput(args[2]);
        if (!first)
            return exitFailed;
        auto const second = readJsonInput(args[3]);
        if (!second)
            return exitFailed;
        auto const result = found->second.compare(*first, *second);
        if (!result)
            return failWith(result.error().message());
        printLine(result->first ? QStringLiteral("equal") : QStringLiteral("different"));
        printLine(result->second ? QStringLiteral("hash: same") : QStringLiteral("hash: different"));
        return 0;
    }
    return usageOf("model");
}

} // namespace tessarin::probe
