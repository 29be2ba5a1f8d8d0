#pragma once

// Provider keys and model catalogs.
//
// Offers:
//   provider_presets.h  ByokAuthMethod, ByokCapability(ies), AiProviderPreset(s), ProviderBrand,
//                       the credential and base-URL validation
//   byok_entry.h        ByokKeyEntry, ByokVaultConfig, byokKeyPreview
//   byok_store.h        ByokVault, ByokStore, byokStoreProvider, modelCatalogKeyReaderProvider
//   model_option.h      ModelOption, ModelPricing, ModelReasoningSupport
//   catalog_http.h      CatalogHttpClient (QtCatalogHttpClient): one bounded GET, same-origin redirects
//   catalog_service.h   ModelCatalogService, ModelCatalogResult, AuthStatus, probeByokKey,
//                       modelCatalogServiceProvider, the endpoint classification and built-in lists
//   catalog_cache.h     ModelCatalogEntryState, CatalogCache, ModelCatalogCache,
//                       modelCatalogCacheProvider, mergedModelOptions
//   model_variants.h    ModelVariant, ModelVariantWire, ModelVariants, preferredDisableEffort
//   chosen_models.h     ChatModel, ChatModelVariants, ChatModelInputs (and their providers),
//                       resolveSelectedModelId, resolveModelInput, TokenCostSource

#include "app/features/models/byok_entry.h"
#include "app/features/models/byok_store.h"
#include "app/features/models/catalog_cache.h"
#include "app/features/models/catalog_http.h"
#include "app/features/models/catalog_service.h"
#include "app/features/models/chosen_models.h"
#include "app/features/models/model_option.h"
#include "app/features/models/model_variants.h"
#include "app/features/models/provider_presets.h"
