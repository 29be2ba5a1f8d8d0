#include "app/core/shell/startup_values.h"

namespace tessarin::shell {

bool desktopWindowReady = false;

}
