#pragma once
// The net area's public face: HTTP requests on a worker thread (HttpClient, HttpRequest) and network
// reachability. libcurl stays behind these headers.
#include "engine/net/http_client.h"
#include "engine/net/http_request.h"
#include "engine/net/reachability.h"
