/* A GCC plugin that loads AFL++'s instrumentation plugin and hands it the compiler
 * version it was built for.
 *
 * GCC plugins refuse to load unless the compiler's version record matches the one they
 * were built against, configuration text included. A point release of GCC that changes
 * only its package version string therefore locks out an AFL++ plugin built a few weeks
 * earlier, although the plugin interface is the same. compile only builds and uses this
 * shim after checking that the plugin really refuses the installed compiler and that its
 * base version and date stamp match the compiler's; everything else is forwarded as is.
 *
 * Built by scripts/afl/compile with TESSARIN_REAL_PLUGIN (the plugin's path) and
 * TESSARIN_PLUGIN_CONFIGURATION (the configuration text it expects) defined. */

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

/* The version record GCC passes to plugin_init (gcc-plugin.h, stable since GCC 4.5). */
struct plugin_gcc_version {
    const char* basever;
    const char* datestamp;
    const char* devphase;
    const char* revision;
    const char* configuration_arguments;
};

struct plugin_name_args;

typedef int (*plugin_init_fn)(struct plugin_name_args*, struct plugin_gcc_version*);

int plugin_is_GPL_compatible;

int plugin_init(struct plugin_name_args* info, struct plugin_gcc_version* version)
{
    static struct plugin_gcc_version expected;
    void* plugin = dlopen(TESSARIN_REAL_PLUGIN, RTLD_NOW | RTLD_GLOBAL);
    if (plugin == NULL) {
        fprintf(stderr, "afl plugin shim: %s\n", dlerror());
        return 1;
    }
    plugin_init_fn real_init = (plugin_init_fn)dlsym(plugin, "plugin_init");
    if (real_init == NULL) {
        fprintf(stderr, "afl plugin shim: %s has no plugin_init\n", TESSARIN_REAL_PLUGIN);
        return 1;
    }
    expected = *version;
    expected.configuration_arguments = TESSARIN_PLUGIN_CONFIGURATION;
    return real_init(info, &expected);
}
