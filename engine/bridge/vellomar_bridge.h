// The C ABI of libvellomar.so: the only symbols the library exports.
#pragma once
#include <stdint.h>

#if defined(VELLOMAR_BUILDING_LIBRARY)
#define VELLOMAR_API __attribute__((visibility("default")))
#else
#define VELLOMAR_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

VELLOMAR_API int32_t api_content_hash(void);

#ifdef __cplusplus
}
#endif
