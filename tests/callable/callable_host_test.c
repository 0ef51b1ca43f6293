/* The callable library from a C program that knows only its public header:
 * models solved through scripts, data through registered pointers, the
 * error and solver callbacks, prompts and pauses answered by the script,
 * log files, and two environments running at once on two threads. */
#define _GNU_SOURCE
#include <math.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "tarvd.h"

static int failures = 0;

#define CHECK(cond, ...)                                                 \
  do {                                                                   \
    if (!(cond)) {                                                       \
      ++failures;                                                        \
      fprintf(stderr, "%s:%d: failed: %s: ", __FILE__, __LINE__, #cond); \
      fprintf(stderr, __VA_ARGS__);                                      \
      fputc('\n', stderr);                                               \
    }                                                                    \
  } while (0)

/* The messages an environment handed over. */
enum { MAX_MESSAGES = 16 };
typedef struct {
  int count;
  int codes[MAX_MESSAGES];
  char texts[MAX_MESSAGES][4096];
} Messages;

static int keep_message(TVDenv* env, void* data, int code, const char* text) {
  (void)env;
  Messages* m = data;
  if (m->count < MAX_MESSAGES) {
    m->codes[m->count] = code;
    snprintf(m->texts[m->count], sizeof m->texts[0], "%s", text);
  }
  ++m->count;
  return 0;
}

static TVDenv* new_env(Messages* messages) {
  TVDenv* env = TVDcreateEnv();
  if (env == NULL) {
    fprintf(stderr, "no environment\n");
    exit(1);
  }
  memset(messages, 0, sizeof *messages);
  TVDsetCallbackError(env, keep_message, messages);
  return env;
}

/* Runs a script with standard output going to a file; returns what was
 * written there (to be freed). */
static char* run_quietly(TVDenv* env, const char* script, int* status) {
  fflush(stdout);
  const int saved = dup(STDOUT_FILENO);
  FILE* out = tmpfile();
  dup2(fileno(out), STDOUT_FILENO);
  *status = TVDexecuteScript(env, script);
  fflush(stdout);
  dup2(saved, STDOUT_FILENO);
  close(saved);
  const long n = ftell(out);
  char* text = calloc((size_t)n + 1, 1);
  rewind(out);
  if (fread(text, 1, (size_t)n, out) != (size_t)n) text[0] = '\0';
  fclose(out);
  return text;
}

static int count_of(const char* text, const char* what) {
  int n = 0;
  for (const char* p = strstr(text, what); p != NULL; p = strstr(p + 1, what)) ++n;
  return n;
}

/* A small LP: profits and limits from pointers 1 and 2, the plan and its
 * profit to pointers 3 and 4. */
static const char* PLAN_MODEL =
    "MODEL:\n"
    "SETS:\n"
    " P /A B C/: PROFIT, LIMIT, MAKE;\n"
    "ENDSETS\n"
    "MAX = Z;\n"
    "Z = @SUM(P: PROFIT * MAKE);\n"
    "@FOR(P: MAKE <= LIMIT);\n"
    "@SUM(P: MAKE) <= 100;\n"
    "DATA:\n"
    " PROFIT = @POINTER(1);\n"
    " LIMIT = @POINTER(2);\n"
    " @POINTER(3) = MAKE;\n"
    " @POINTER(4) = Z;\n"
    "ENDDATA\n"
    "END\n";

static char* script_of(const char* model, const char* commands) {
  char* s = malloc(strlen(model) + strlen(commands) + 1);
  strcpy(s, model);
  strcat(s, commands);
  return s;
}

static void test_plan_through_pointers_then_second_script(void) {
  Messages m;
  TVDenv* env = new_env(&m);
  double profit[3] = {3, 2, 4}, limit[3] = {40, 50, 30}, make[3] = {0, 0, 0}, z = 0;
  int n1 = 0, n2 = 0, n3 = 0, n4 = 0;
  CHECK(TVDsetPointer(env, profit, 3, &n1) == TVD_OK && n1 == 1, "n1 %d", n1);
  CHECK(TVDsetPointer(env, limit, 3, &n2) == TVD_OK && n2 == 2, "n2 %d", n2);
  CHECK(TVDsetPointer(env, make, 3, &n3) == TVD_OK && n3 == 3, "n3 %d", n3);
  CHECK(TVDsetPointer(env, &z, 1, &n4) == TVD_OK && n4 == 4, "n4 %d", n4);
  char* script = script_of(PLAN_MODEL, "GO\n");
  int status = 0;
  char* out = run_quietly(env, script, &status);
  CHECK(status == TVD_OK, "status %d", status);
  CHECK(m.count == 0, "%d messages, first %d", m.count, m.codes[0]);
  CHECK(z == 300 && make[0] == 40 && make[1] == 30 && make[2] == 30, "z %g make %g %g %g", z, make[0], make[1], make[2]);
  CHECK(count_of(out, "Global optimal solution found.") >= 1, "%s", out);
  /* The command prompt (one pair) is never written. */
  CHECK(strstr(out, "\n: ") == NULL && strncmp(out, ": ", 2) != 0, "%s", out);
  free(out);
  free(script);

  /* The same environment, its pointers cleared, runs the next script: a
   * new model and pointers numbered from 1 again. */
  CHECK(TVDclearPointers(env) == TVD_OK, "clear");
  double x = 0;
  CHECK(TVDsetPointer(env, &x, 1, &n1) == TVD_OK && n1 == 1, "n1 %d", n1);
  out = run_quietly(env,
                    "MODEL:\nMIN = 2 * X + 3 * Y;\nX + Y >= 10;\nX <= 4;\nDATA:\n @POINTER(1) = Y;\nENDDATA\nEND\n"
                    "GO\n",
                    &status);
  CHECK(status == TVD_OK && m.count == 0 && x == 6, "status %d messages %d y %g", status, m.count, x);
  free(out);
  CHECK(TVDdeleteEnv(&env) == TVD_OK && env == NULL, "delete");
}

static void test_messages_reach_the_error_callback(void) {
  Messages m;
  TVDenv* env = new_env(&m);
  int status = 0;
  char* out = run_quietly(env, "NOSUCH\n", &status);
  CHECK(status == TVD_OK && m.count == 1 && m.codes[0] == 117, "status %d count %d", status, m.count);
  /* The lines of the message, each ended by CR LF (a blank line as one
   * blank), as they were written after the header. */
  CHECK(strcmp(m.texts[0], "  Invalid command: NOSUCH\r\n  Type 'COM' to see valid commands.\r\n \r\n") == 0, "[%s]",
        m.texts[0]);
  CHECK(strstr(out, "\n [Error Code:  117]\n\n  Invalid command: NOSUCH\n") != NULL, "%s", out);
  free(out);
  /* A message about a model line: the line and the marker come too. */
  out = run_quietly(env, "MODEL:\nMAX = X;\nX <= ;\nEND\nGO\n", &status);
  CHECK(m.count == 2 && strstr(m.texts[1], "X <= ;\r\n") != NULL, "count %d [%s]", m.count, m.texts[1]);
  free(out);
  /* No charts here: a chart statement does not compile. */
  out = run_quietly(env,
                    "MODEL:\nSETS:\n S /1..2/: V;\nENDSETS\nCALC:\n @CHARTBAR('T', 'X', 'Y', 'L', V);\nENDCALC\nEND\n"
                    "GO\n",
                    &status);
  CHECK(m.count == 3 && m.codes[2] == 332, "count %d code %d", m.count, m.codes[2]);
  free(out);
  TVDdeleteEnv(&env);
}

static void test_pauses_and_questions_read_the_next_line(void) {
  Messages m;
  TVDenv* env = new_env(&m);
  int status = 0;
  /* The pause text of odd length is written as it stands; the reply is read
   * and dropped, never run as a command; an empty line is no command. */
  char* out = run_quietly(env, "PAUSE Hello\nREPLYLINE\n\nNOSUCH\n", &status);
  CHECK(strstr(out, "Hello\n") != NULL && strstr(out, "Hello \n") == NULL, "[%s]", out);
  CHECK(m.count == 1 && strstr(m.texts[0], "NOSUCH") != NULL, "count %d [%s]", m.count, m.texts[0]);
  free(out);

  /* A '?' in a data section: asked by name, answered by the next line. */
  double x = 0;
  int n = 0;
  TVDsetPointer(env, &x, 1, &n);
  m.count = 0;
  out = run_quietly(env, "MODEL:\nMAX = X;\nX <= B;\nDATA:\n B = ?;\n @POINTER(1) = X;\nENDDATA\nEND\nGO\n7\n", &status);
  CHECK(m.count == 0 && x == 7, "count %d x %g [%s]", m.count, x, out);
  free(out);

  /* The plain row syntax: only an upper-case Y takes it. */
  m.count = 0;
  out = run_quietly(env, "MODEL:\nMAX 3 X + 2 Y\nST\nX + Y <= 4\nEND\nGO\ny\n", &status);
  CHECK(strstr(out, " The model appears to be using PELKA syntax.\n") != NULL, "%s", out);
  CHECK(m.count >= 1, "a lower-case y compiled the plain syntax: %s", out);
  free(out);
  m.count = 0;
  out = run_quietly(env, "MODEL:\nMAX 3 X + 2 Y\nST\nX + Y <= 4\nEND\nGO\nY\n", &status);
  CHECK(m.count == 0 && strstr(out, "Objective value:") != NULL && strstr(out, "12.000") != NULL, "%s", out);
  free(out);

  /* At the end of a take file the lines come from the script again. */
  char path[] = "/tmp/callable_take_XXXXXX";
  const int fd = mkstemp(path);
  CHECK(fd >= 0 && write(fd, "NOSUCHA\n", 8) == 8, "take file");
  close(fd);
  char script[128];
  snprintf(script, sizeof script, "TAKE %s\nNOSUCHB\n", path);
  m.count = 0;
  out = run_quietly(env, script, &status);
  CHECK(m.count == 2 && strstr(m.texts[0], "NOSUCHA") && strstr(m.texts[1], "NOSUCHB"), "count %d", m.count);
  free(out);
  unlink(path);
  TVDdeleteEnv(&env);
}

static void test_pointers_never_reach_outside_their_areas(void) {
  Messages m;
  TVDenv* env = new_env(&m);
  double profit[3] = {3, 2, 4}, limit[3] = {40, 50, 30}, make[3] = {0, 0, -1}, z = 0;
  int n = 0;
  TVDsetPointer(env, profit, 3, &n);
  TVDsetPointer(env, limit, 3, &n);
  TVDsetPointer(env, make, 2, &n); /* one value short */
  TVDsetPointer(env, &z, 1, &n);
  char* script = script_of(PLAN_MODEL, "GO\n");
  int status = 0;
  char* out = run_quietly(env, script, &status);
  /* The refusal ends the output operations. */
  CHECK(m.count == 2 && m.codes[0] == 107 && m.codes[1] == 134, "count %d codes %d %d", m.count, m.codes[0], m.codes[1]);
  CHECK(make[0] == 0 && make[2] == -1 && z == 0, "make %g %g z %g", make[0], make[2], z);
  free(out);
  free(script);

  /* Reading more values than an area holds is refused too. */
  TVDclearPointers(env);
  TVDsetPointer(env, profit, 3, &n);
  TVDsetPointer(env, limit, 2, &n);
  TVDsetPointer(env, make, 3, &n);
  TVDsetPointer(env, &z, 1, &n);
  m.count = 0;
  script = script_of(PLAN_MODEL, "GO\n");
  out = run_quietly(env, script, &status);
  CHECK(m.count >= 1 && m.codes[0] == 144, "count %d code %d", m.count, m.codes[0]);
  free(out);
  free(script);

  /* Texts: a set's members from one (blanks and line ends between names),
   * to another one a line each; one without room for them refuses them and
   * keeps what it held; numbers are never read from one. */
  TVDclearPointers(env);
  char names[] = "NORTH SOUTH\nEAST  ";
  char listed[32], small[6] = "keep";
  memset(listed, 'x', sizeof listed);
  int names_n = 0, listed_n = 0, small_n = 0, numbers_n = 0;
  TVDsetPointerText(env, names, (int64_t)strlen(names), &names_n);
  TVDsetPointerText(env, listed, sizeof listed - 1, &listed_n);
  TVDsetPointerText(env, small, sizeof small - 1, &small_n);
  TVDsetPointerText(env, names, (int64_t)strlen(names), &numbers_n);
  char text[512];
  snprintf(text, sizeof text,
           "MODEL:\nSETS:\n Q /@POINTER(%d)/: V;\nENDSETS\nMAX = @SUM(Q: V);\n@FOR(Q: V <= 1);\n"
           "DATA:\n @POINTER(%d) = Q;\n @POINTER(%d) = Q;\nENDDATA\nEND\nGO\n",
           names_n, listed_n, small_n);
  m.count = 0;
  out = run_quietly(env, text, &status);
  CHECK(strcmp(listed, "NORTH\nSOUTH\nEAST\n") == 0, "[%s]", listed);
  CHECK(strcmp(small, "keep") == 0 && m.count == 2 && m.codes[0] == 107 && m.codes[1] == 134, "[%s] count %d", small,
        m.count);
  free(out);
  snprintf(text, sizeof text, "MODEL:\nMAX = X;\nX <= B;\nDATA:\n B = @POINTER(%d);\nENDDATA\nEND\nGO\n", numbers_n);
  m.count = 0;
  out = run_quietly(env, text, &status);
  CHECK(m.count >= 1 && m.codes[0] == 144, "count %d code %d", m.count, m.codes[0]);
  free(out);
  TVDdeleteEnv(&env);
}

/* The solver callback's view of a solve. */
typedef struct {
  int calls;
  int iterations;
  int values_status;
  int values_count;
  int busy_execute;
  int busy_delete;
  int stop;
} SolverWatch;

static int watch_solver(TVDenv* env, int unused, void* data) {
  (void)unused;
  SolverWatch* w = data;
  ++w->calls;
  TVDgetCallbackInfo(env, TVD_INFO_ITERATIONS, &w->iterations);
  double few[1];
  w->values_status = TVDgetCallbackVarPrimal(env, "MAKE", few, 1, &w->values_count);
  w->busy_execute = TVDexecuteScript(env, "GO\n");
  TVDenv* same = env;
  w->busy_delete = TVDdeleteEnv(&same);
  return w->stop;
}

static void test_solver_callback_and_its_figures(void) {
  Messages m;
  TVDenv* env = new_env(&m);
  SolverWatch w;
  memset(&w, 0, sizeof w);
  TVDsetCallbackSolver(env, watch_solver, &w);
  double profit[3] = {3, 2, 4}, limit[3] = {40, 50, 30}, make[3] = {0, 0, 0}, z = 0;
  int n = 0;
  TVDsetPointer(env, profit, 3, &n);
  TVDsetPointer(env, limit, 3, &n);
  TVDsetPointer(env, make, 3, &n);
  TVDsetPointer(env, &z, 1, &n);
  char* script = script_of(PLAN_MODEL, "GO\n");
  int status = 0;
  char* out = run_quietly(env, script, &status);
  CHECK(w.calls >= 1 && w.iterations >= 1, "calls %d iterations %d", w.calls, w.iterations);
  CHECK(w.values_status == TVD_ERR_TOO_SHORT && w.values_count == 3, "status %d count %d", w.values_status,
        w.values_count);
  CHECK(w.busy_execute == TVD_ERR_BUSY && w.busy_delete == TVD_ERR_BUSY, "%d %d", w.busy_execute, w.busy_delete);
  free(out);

  /* After the solve: the figures and the values, the name in any case. */
  double objective = 0, values[3] = {0, 0, 0};
  int count = 0, variables = 0;
  CHECK(TVDgetCallbackInfo(env, TVD_INFO_OBJECTIVE, &objective) == TVD_OK && objective == 300, "%g", objective);
  CHECK(TVDgetCallbackInfo(env, TVD_INFO_VARIABLES, &variables) == TVD_OK && variables >= 3, "%d", variables);
  CHECK(TVDgetCallbackInfo(env, 13, &variables) == TVD_ERR_ARGUMENT, "item 13");
  CHECK(TVDgetCallbackVarPrimal(env, "make", values, 3, &count) == TVD_OK && count == 3 && values[0] == 40,
        "count %d %g", count, values[0]);
  CHECK(TVDgetCallbackVarPrimal(env, "NOSUCH", values, 3, &count) == TVD_ERR_NAME, "unknown name");

  /* A callback that asks for a stop ends the run with the engine's message
   * and is not called again. */
  w.stop = 1;
  w.calls = 0;
  m.count = 0;
  out = run_quietly(env, "SET LINLEN 80\nGO\n", &status);
  CHECK(w.calls == 1 && m.count == 1 && m.codes[0] == 73, "calls %d count %d [%s]", w.calls, m.count, out);
  free(out);
  free(script);
  TVDdeleteEnv(&env);
}

static void test_log_file_takes_the_output(void) {
  Messages m;
  TVDenv* env = new_env(&m);
  char path[] = "/tmp/callable_log_XXXXXX";
  close(mkstemp(path));
  CHECK(TVDopenLogFile(env, path) == TVD_OK, "open");
  int status = 0;
  char* out = run_quietly(env, "MODEL:\nMAX = X;\nX <= 5;\nEND\nGO\nNOSUCH\n", &status);
  CHECK(TVDcloseLogFile(env) == TVD_OK, "close");
  CHECK(strstr(out, "Objective value") == NULL, "%s", out);
  CHECK(m.count == 1 && m.codes[0] == 117, "count %d", m.count);
  free(out);
  FILE* f = fopen(path, "r");
  char log[8192] = "";
  const size_t n = f ? fread(log, 1, sizeof log - 1, f) : 0;
  log[n] = '\0';
  if (f) fclose(f);
  CHECK(strstr(log, "Objective value:") != NULL && strstr(log, "[Error Code:  117]") != NULL, "%s", log);
  unlink(path);
  CHECK(TVDopenLogFile(env, "/nonexistent-folder/log.txt") == TVD_ERR_FILE, "no folder");
  TVDdeleteEnv(&env);
}

static void test_refused_arguments(void) {
  Messages m;
  TVDenv* env = new_env(&m);
  int n = 0;
  double x = 0;
  CHECK(TVDexecuteScript(env, "") == TVD_ERR_ARGUMENT, "empty script");
  CHECK(TVDexecuteScript(env, NULL) == TVD_ERR_ARGUMENT, "no script");
  CHECK(TVDexecuteScript(NULL, "GO\n") == TVD_ERR_ARGUMENT, "no environment");
  CHECK(TVDsetPointer(env, NULL, 1, &n) == TVD_ERR_ARGUMENT, "no area");
  CHECK(TVDsetPointer(env, &x, 1, NULL) == TVD_ERR_ARGUMENT, "no number");
  CHECK(TVDgetCallbackInfo(env, TVD_INFO_STATE, NULL) == TVD_ERR_ARGUMENT, "no value");
  CHECK(TVDdeleteEnv(NULL) == TVD_ERR_ARGUMENT, "no environment to delete");
  TVDdeleteEnv(&env);
}

/* Two environments on two threads: each solves a transport model of its own
 * data and writes its plan to its own arrays; its messages are its own. */
enum { SIDE = 200 };
typedef struct {
  double supply[SIDE], demand[SIDE], cost[SIDE * SIDE], ship[SIDE * SIDE], total;
  const char* bad_command;
  Messages messages;
  int status;
} Transport;

static void transport_data(Transport* t, int seed, const char* bad) {
  memset(t, 0, sizeof *t);
  unsigned r = (unsigned)seed;
  for (int i = 0; i < SIDE; ++i) {
    t->supply[i] = 50 + (r = r * 1103515245u + 12345u) % 50;
    t->demand[i] = 20 + (r = r * 1103515245u + 12345u) % 30;
  }
  for (int k = 0; k < SIDE * SIDE; ++k) t->cost[k] = 1 + (r = r * 1103515245u + 12345u) % 97;
  t->bad_command = bad;
}

static void* solve_transport(void* arg) {
  Transport* t = arg;
  TVDenv* env = new_env(&t->messages);
  int n = 0;
  TVDsetPointer(env, t->supply, SIDE, &n);
  TVDsetPointer(env, t->demand, SIDE, &n);
  TVDsetPointer(env, t->cost, SIDE * SIDE, &n);
  TVDsetPointer(env, t->ship, SIDE * SIDE, &n);
  TVDsetPointer(env, &t->total, 1, &n);
  char script[1024];
  snprintf(script, sizeof script,
           "MODEL:\nSETS:\n S /1..%d/: SUPPLY;\n D /1..%d/: DEMAND;\n L(S, D): COST, SHIP;\nENDSETS\n"
           "MIN = TOTAL;\nTOTAL = @SUM(L: COST * SHIP);\n@FOR(S(I): @SUM(D(J): SHIP(I, J)) <= SUPPLY(I));\n"
           "@FOR(D(J): @SUM(S(I): SHIP(I, J)) >= DEMAND(J));\n"
           "DATA:\n SUPPLY = @POINTER(1);\n DEMAND = @POINTER(2);\n COST = @POINTER(3);\n"
           " @POINTER(4) = SHIP;\n @POINTER(5) = TOTAL;\nENDDATA\nEND\nSET TERSEO 2\nGO\n%s\n",
           SIDE, SIDE, t->bad_command);
  t->status = TVDexecuteScript(env, script);
  TVDdeleteEnv(&env);
  return NULL;
}

static void test_two_environments_on_two_threads(void) {
  static Transport alone[2], together[2];
  transport_data(&alone[0], 7, "NOSUCHA");
  transport_data(&alone[1], 11, "NOSUCHB");
  solve_transport(&alone[0]);
  solve_transport(&alone[1]);
  CHECK(alone[0].total > 0 && alone[1].total > 0 && alone[0].total != alone[1].total, "%g %g", alone[0].total,
        alone[1].total);
  for (int round = 0; round < 3; ++round) {
    transport_data(&together[0], 7, "NOSUCHA");
    transport_data(&together[1], 11, "NOSUCHB");
    pthread_t threads[2];
    for (int k = 0; k < 2; ++k) pthread_create(&threads[k], NULL, solve_transport, &together[k]);
    for (int k = 0; k < 2; ++k) pthread_join(threads[k], NULL);
    for (int k = 0; k < 2; ++k) {
      const Transport* a = &alone[k];
      const Transport* b = &together[k];
      CHECK(b->status == TVD_OK && b->total == a->total, "round %d env %d: %g, alone %g", round, k, b->total, a->total);
      CHECK(memcmp(a->ship, b->ship, sizeof a->ship) == 0, "round %d env %d: another plan", round, k);
      CHECK(b->messages.count == 1 && strstr(b->messages.texts[0], b->bad_command) != NULL,
            "round %d env %d: %d messages", round, k, b->messages.count);
    }
  }
}

int main(void) {
  test_plan_through_pointers_then_second_script();
  test_messages_reach_the_error_callback();
  test_pauses_and_questions_read_the_next_line();
  test_pointers_never_reach_outside_their_areas();
  test_solver_callback_and_its_figures();
  test_log_file_takes_the_output();
  test_refused_arguments();
  test_two_environments_on_two_threads();
  if (failures != 0) fprintf(stderr, "%d checks failed\n", failures);
  return failures == 0 ? 0 : 1;
}
