// DSDP's C header: a few of its declarations lie outside its own C linkage block.
#pragma once

extern "C" {
#include "dsdp5.h"
}
