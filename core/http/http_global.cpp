/*
 * Initialises libcurl once through a static local and remembers the result.
 */
#include "core/http/http_global.hpp"

#include <curl/curl.h>

namespace zar::core {

bool http_global_init()
{
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

} // namespace zar::core
