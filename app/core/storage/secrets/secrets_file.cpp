#include "app/core/storage/secrets/secrets_file.h"

#include "app/platform/values/json.h"

#include <nlohmann/json.hpp>

namespace tessarin::storage {

namespace {
    // The file is a flat object; anything nested deeper is not a secrets file.
    constexpr int maxDepth = 8;
}

std::optional<std::vector<SecretsFileEntry>> parseSecretsFile(QByteArray const& bytes)
{
    auto parsed = values::parseJson(bytes, { .maxDepth = maxDepth });
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    auto const& decoded = *parsed;
    auto version = decoded.find("version");
    auto secrets = decoded.find("secrets");
    if (version == decoded.end() || !version->is_number() || *version != 1 || secrets == decoded.end()
        || !secrets->is_object())
        return std::nullopt;
    std::vector<SecretsFileEntry> entries;
    for (auto const& [key, value] : secrets->items())
        if (value.is_string())
            entries.push_back({ QString::fromStdString(key), QString::fromStdString(value.get<std::string>()) });
    return entries;
}

QByteArray encodeSecretsFile(std::vector<SecretsFileEntry> const& entries)
{
    nlohmann::ordered_json secrets = nlohmann::ordered_json::object();
    for (auto const& e : entries)
        secrets[e.key.toStdString()] = e.value.toStdString();
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    document["version"] = 1;
    document["secrets"] = std::move(secrets);
    return QByteArray::fromStdString(document.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

} // namespace tessarin::storage
