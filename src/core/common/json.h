#pragma once
// The settings document and the interface file are held as ordered JSON trees:
// key order survives a load-save cycle and integers stay distinct from reals.
#include <nlohmann/json.hpp>

namespace tessiva {
using Json = nlohmann::ordered_json;
}
