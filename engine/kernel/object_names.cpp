/*
 * Ends each request for an object's name in not_built, whatever the kind or index.
 */
#include "kernel/object_names.h"

#include "kernel/internal_stop.h"

namespace tv {

std::string object_name(std::int32_t* ws, TVKTYPE& env, ObjectKind kind, int index) {
  (void)ws;
  (void)env;
  (void)kind;
  (void)index;
  not_built("names of model objects");
}

}  // namespace tv
