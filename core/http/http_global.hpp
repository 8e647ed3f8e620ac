#pragma once

namespace zar::core {

// Sets up libcurl for the process. Call at start-up before any thread makes an http_client; later
// calls only repeat the first one's answer.
bool http_global_init();

} // namespace zar::core
