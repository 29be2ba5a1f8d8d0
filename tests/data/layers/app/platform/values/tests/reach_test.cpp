// Tests are not checked: this include is fine here.
#include "app/core/shell/shell.h"
