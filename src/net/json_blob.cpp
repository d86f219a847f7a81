/*
 * Wraps a shared immutable JSON value; equality tries the pointers before comparing the contents.
 */
#include "net/json_blob.h"

#include <nlohmann/json.hpp>

namespace quorvane {

JsonBlob::JsonBlob(Json value) : value_(std::make_shared<const Json>(std::move(value))) {}

bool operator==(const JsonBlob& a, const JsonBlob& b) {
    return a.value_ == b.value_ || *a.value_ == *b.value_;
}

}  // namespace quorvane
