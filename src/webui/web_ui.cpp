#include "web_ui.h"

#include "WebEngine.h"

namespace driver {

void web_ui() {
    // The engine's teardown runs however the loop ends: on "exit", on the idle time-out and on
    // any error that leaves it.
    WebEngine engine;
    engine.start();
    engine.run();
}

}  // namespace driver
