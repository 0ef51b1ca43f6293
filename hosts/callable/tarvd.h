/* The callable library libtarvd64_15.so: runs models for another program,
 * without console or window. An environment holds one engine instance; its
 * scripts are command-language lines, run one after the other, and the
 * engine keeps the model, its solution and its settings from one script to
 * the next. A program may keep several environments and run each on its
 * own thread; one environment runs one script at a time.
 *
 *   TVDenv* env = TVDcreateEnv();
 *   double cost[3] = {2, 3, 4}, x[3] = {0};
 *   int p1, p2;
 *   TVDsetPointer(env, cost, 3, &p1);          // @POINTER(1) in the model
 *   TVDsetPointer(env, x, 3, &p2);             // @POINTER(2)
 *   TVDexecuteScript(env, "TAKE model.tvk\nGO\n");
 *   TVDclearPointers(env);                     // x holds the solution
 *   TVDdeleteEnv(&env);
 *
 * Output: the engine writes its reports on standard output, or into the log
 * file of the environment (TVDopenLogFile). Each numbered message also goes
 * to the error callback: its number and its lines, each ended by CR LF.
 *
 * Every function returns a status: TVD_OK, or one of the codes below. */
#ifndef TARVD_H
#define TARVD_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TVD_API __attribute__((visibility("default")))

typedef struct TVDenv TVDenv;

enum {
  TVD_OK = 0,
  TVD_ERR_MEMORY = 1,    /* no memory for the environment or its workspace */
  TVD_ERR_BUSY = 2,      /* the environment is running a script */
  TVD_ERR_ARGUMENT = 4,  /* a null or invalid argument, an empty script */
  TVD_ERR_FILE = 5,      /* the log file cannot be opened */
  TVD_ERR_STOPPED = 6,   /* an internal stop ended the script (its text was written) */
  TVD_ERR_NAME = 7,      /* no scalar variable or attribute of that name */
  TVD_ERR_NO_VALUES = 8, /* the variable has no values now */
  TVD_ERR_TOO_SHORT = 9  /* the array is too short (*count: the values there are) */
};

/* A new environment, or NULL when it cannot be had. */
TVD_API TVDenv* TVDcreateEnv(void);
/* Clears the pointers, releases the engine instance and sets *env to NULL. */
TVD_API int TVDdeleteEnv(TVDenv** env);

/* The engine's output goes into the file (created anew) instead of standard
 * output, until TVDcloseLogFile. */
TVD_API int TVDopenLogFile(TVDenv* env, const char* path);
TVD_API int TVDcloseLogFile(TVDenv* env);

/* Runs the command lines of the script (separated by line feeds; a CR before
 * the line feed is dropped) and returns when the last one has run or a QUIT
 * ended the script. Numbered messages do not end it: each goes to the error
 * callback. A pause or a question of the engine reads the script's next
 * line as its reply. */
TVD_API int TVDexecuteScript(TVDenv* env, const char* script);

/* Data pointers: memory of the caller that a model reads and writes with
 * @POINTER(n), n being the number returned in *number (1 for the first
 * pointer after a clear, counting up). The memory must stay in place until
 * TVDclearPointers; the engine never reads or writes outside it: a model
 * asking for more values than an area holds gets the engine's message.
 * TVDsetPointer: count doubles. TVDsetPointerText: a NUL-terminated text in
 * a buffer of capacity + 1 bytes, which takes the member names of a set, one
 * a line (@POINTER(n) = SET), and from which a data section reads a set's
 * members (names separated by blanks or line ends). A count or capacity
 * below 0 registers the address as the version-14 interface does: its size
 * is not known and nothing is checked. */
TVD_API int TVDsetPointer(TVDenv* env, double* values, int64_t count, int* number);
TVD_API int TVDsetPointerText(TVDenv* env, char* text, int64_t capacity, int* number);
/* Forgets every pointer. */
TVD_API int TVDclearPointers(TVDenv* env);

/* Callbacks. The solver callback comes with the progress figures of a
 * solve (TVDgetCallbackInfo reads them; its int is not used, 0); a result
 * other than 0 asks the solver to stop. The error callback gets each
 * numbered message; its result is not used. NULL removes a callback. A
 * solver may call the solver callback on a thread of its own. */
typedef int (*TVDsolverCallback)(TVDenv* env, int unused, void* user_data);
typedef int (*TVDerrorCallback)(TVDenv* env, void* user_data, int code, const char* text);
TVD_API int TVDsetCallbackSolver(TVDenv* env, TVDsolverCallback callback, void* user_data);
TVD_API int TVDsetCallbackError(TVDenv* env, TVDerrorCallback callback, void* user_data);

/* The latest figures of the run, as the solver callback sees them: items 0
 * to 8 write an int, 9 to 12 a double. */
enum {
  TVD_INFO_STATE = 0,       /* the solver's state (its status code) */
  TVD_INFO_MODEL_CLASS = 1, /* the model class (LP 1, PILP 2, MILP 3, ...) */
  TVD_INFO_SOLVER_TYPE = 2, /* 1 global, 2 multistart, 3 branch and bound, ... */
  TVD_INFO_ITERATIONS = 3,
  TVD_INFO_STEPS = 4,       /* branches, global steps; -1 when not applicable */
  TVD_INFO_ACTIVE = 5,      /* active nodes; -1 when not applicable */
  TVD_INFO_VARIABLES = 6,   /* the generated model's variables */
  TVD_INFO_CONSTRAINTS = 7, /* its constraints */
  TVD_INFO_NONZEROS = 8,    /* its nonzeros */
  TVD_INFO_OBJECTIVE = 9,
  TVD_INFO_INFEASIBILITY = 10,
  TVD_INFO_BEST_OBJECTIVE = 11,
  TVD_INFO_BOUND = 12
};
TVD_API int TVDgetCallbackInfo(TVDenv* env, int item, void* value);
/* The values of a scalar variable (one) or an attribute (one per member) of
 * the current solution, or of the incumbent during an integer solve, into
 * values[0 .. capacity-1]; *count: the number of values. */
TVD_API int TVDgetCallbackVarPrimal(TVDenv* env, const char* name, double* values, int capacity, int* count);

#ifdef __cplusplus
}
#endif

#endif
