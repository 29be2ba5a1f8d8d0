// The model catalog's readers of outside bytes. The input is split at its first NUL byte: the
// part before is a provider's model-list body, the part after the stored key-vault text.
// Whatever arrives, reading never fails, the listed models are the options' ids and chat
// models only, and every stored entry reads back as it is written.

#include "app/features/models/byok_entry.h"
#include "app/features/models/catalog_service.h"

#include <cstdio>
#include <cstdlib>

using namespace tessarin::models;

namespace {

void require(bool condition, char const* what)
{
    if (!condition) {
        std::fprintf(stderr, "model catalog fuzz: %s\n", what);
        std::abort();
    }
}

void checkModelList(QByteArray const& body)
{
    auto const result = ModelCatalogService::parseBody(body);
    if (result.error) {
        require(result.models.isEmpty() && result.options.empty(), "a failed parse kept models");
        return;
    }
    require(ModelCatalogService::filterChatModels(result.models).size() == result.models.size(),
        "a model that is not a chat model was listed");
    if (!result.options.empty()) {
        require(result.options.size() == std::size_t(result.models.size()), "options and models differ");
        for (std::size_t i = 0; i < result.options.size(); ++i)
            require(result.options[i].id == result.models[qsizetype(i)], "options and models differ");
    }
    for (auto const& option : result.resolvedOptions()) {
        require(!option.id.isEmpty(), "an option without an id");
        (void)option.priceLabel();
        (void)option.pricing();
    }
}

void checkStoredVault(QString const& text)
{
    for (auto const& entry : parseStoredByokEntries(text)) {
        auto again = ByokKeyEntry::fromJson(entry.toJson());
        require(again.has_value(), "a written entry could not be read");
        require(*again == entry, "an entry changed on its way through the stored form");
        require(!entry.capabilities.isEmpty(), "an entry without capabilities");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    QByteArray const input(reinterpret_cast<char const*>(data), static_cast<qsizetype>(size));
    auto const split = input.indexOf('\0');
    checkModelList(split < 0 ? input : input.left(split));
    if (split >= 0)
        checkStoredVault(QString::fromUtf8(input.mid(split + 1)));
    return 0;
}
