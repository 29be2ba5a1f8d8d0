/* A library that looks like the engine from afar: it answers the interface fingerprint
 * but offers none of the bridge's other exports. */
#include <stdint.h>

__attribute__((visibility("default"))) int32_t api_content_hash(void) { return 0x5e11a0a1; }
