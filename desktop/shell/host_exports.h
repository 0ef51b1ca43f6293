// The program's exports beyond the services the engine binds (tarvo_host.h):
// other hosts and tools may call them by name.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif
#define DESK_EXPORT __attribute__((visibility("default")))
DESK_EXPORT int SETPANE0LOCK(const char* text, int len);
DESK_EXPORT int UPDTST(const int32_t* state);
DESK_EXPORT int CLRSOLVETIME(void);
DESK_EXPORT int ZELKUPC(const void* a, const void* b);
DESK_EXPORT int TIMETOUPDATE(int32_t* flag);
DESK_EXPORT int RLSVAR(void);
DESK_EXPORT int LOADW(void);
DESK_EXPORT int IN2WND(const void* unused);
DESK_EXPORT int GETYESORNO(const char* text, int len);
DESK_EXPORT int FGETFILENAME2(const int32_t* mode, int32_t* buffer_length, char* buffer, int len);
DESK_EXPORT int QV(void);
#undef DESK_EXPORT
#ifdef __cplusplus
}
#endif
