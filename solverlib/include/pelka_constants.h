/* The solver library's constants and types (libpelka64_9_0.so): handles,
 * error codes, statuses, model kinds, methods, information items, the
 * scalar instruction code, the parameters and the callback types. Plain definitions, no
 * function of the library: any caller may include this header; the
 * functions are declared in pelka.h, which includes it.
 */
#ifndef PELKA_CONSTANTS_H
#define PELKA_CONSTANTS_H

#ifdef __cplusplus
extern "C" {
#endif

typedef struct pxEnvData* pxEnv;
typedef struct pxModelData* pxModel;
typedef struct pxSamplerData* pxSampler;

/* ------------------------------------------------------------------------
 * Error codes (function results). PXgetErrorMessage has a text for each.
 * No C++ exception leaves a function of the library: an allocation that
 * fails gives PXERR_OUT_OF_MEMORY, any other failure of the library's own
 * PXERR_INTERNAL_ERROR (a creation function then returns a null handle).
 * ---------------------------------------------------------------------- */
#define PXERR_NO_ERROR 0
#define PXERR_OUT_OF_MEMORY 2001
#define PXERR_UNABLE_TO_OPEN_FILE 2002      /* also: the file does not exist */
#define PXERR_BAD_FILE 2003                 /* a file that cannot be read; see PXgetFileError */
#define PXERR_INVALID_INDEX 2004            /* a row, variable or set index out of range */
#define PXERR_INVALID_PARAMETER 2005        /* an unknown parameter number or a wrong type */
#define PXERR_INVALID_NULL 2006             /* a required array is null */
#define PXERR_INVALID_HANDLE 2007           /* a null or deleted handle */
#define PXERR_NO_MODEL_LOADED 2008
#define PXERR_NOT_SUPPORTED 2009            /* not supported (yet) for this model class */
#define PXERR_INVALID_INPUT 2010
#define PXERR_NO_SOLUTION 2011              /* no solution of that kind is available */
#define PXERR_INVALID_INSTRUCTION 2012      /* instruction code that does not evaluate */
#define PXERR_ITERATION_LIMIT 2016          /* search stopped at the iteration limit */
#define PXERR_TIME_LIMIT 2017               /* search stopped at the time limit */
#define PXERR_NOT_CONVEX 2018
#define PXERR_NUMERIC_ERROR 2019            /* see PXgetErrorRowIndex */
#define PXERR_USER_INTERRUPT 2023           /* a callback asked the search to stop */
#define PXERR_FORMAT_NOT_SUPPORTED 2029
#define PXERR_DUPLICATE_VARIABLES 2032
#define PXERR_UNSUPPORTED_FUNCTION 2038
#define PXERR_BOUNDS_OUT_OF_RANGE 2047
#define PXERR_NONLINEAR_ROW 2054            /* the row-wise LP family got a nonlinear row */
#define PXERR_INTERNAL_ERROR 2055          /* the library met an error of its own */
#define PXERR_NAMES_NOT_WRITABLE 2066      /* a name cannot be written in the file's form;
                                              PXgetFileError names it */
#define PXERR_ANSWER_CHECK_FAILED 2067     /* no solver's answer passed the check against the
                                              model: the status is FEASIBLE or UNKNOWN */
#define PXERR_COEFFICIENT_RANGE 2068       /* a coefficient of 1e25 or more, beyond the solvers'
                                              range; see PXgetErrorRowIndex */
#define PXERR_SOLVER_NOT_LOADED 2069      /* the module of the solver the model needs is missing
                                              from the library's folder or cannot be opened */
/* The stochastic solver (see solverlib/src/stochastic/README.md). */
#define PXERR_STOC_NO_DATA 2370            /* the model has no stochastic data */
#define PXERR_STOC_SAMPLE_SIZE 2371        /* a sample size too small for its stage */
#define PXERR_STOC_BAD_STAGE 2372          /* a stage out of range or out of order */
#define PXERR_STOC_BAD_PROBABILITY 2373    /* probabilities negative or not summing to 1 */
#define PXERR_STOC_BAD_DISTRIBUTION 2374   /* unknown distribution or bad parameters */
#define PXERR_STOC_BAD_CORRELATION 2375    /* a correlation matrix that cannot be induced */
#define PXERR_STOC_NO_RECOURSE 2376        /* a stage without decision variables */
#define PXERR_STOC_NO_DISTRIBUTION 2377    /* a random variable without one distribution */
#define PXERR_STOC_TOO_MANY_SCENARIOS 2378

/* ------------------------------------------------------------------------
 * Solution status codes (PXgetSolutionStatus, info items 11205 and 11300).
 * ---------------------------------------------------------------------- */
#define PX_STATUS_UNKNOWN 0
#define PX_STATUS_OPTIMAL 1
#define PX_STATUS_BASIC_OPT 2
#define PX_STATUS_INFEASIBLE 3
#define PX_STATUS_UNBOUNDED 4
#define PX_STATUS_FEASIBLE 5
#define PX_STATUS_INFORUNB 6
#define PX_STATUS_NEAR_OPT 7
#define PX_STATUS_LOCAL_OPT 8
#define PX_STATUS_LCL_INFEAS 9
#define PX_STATUS_CUTOFF 10
#define PX_STATUS_NUM_ERR 11
#define PX_STATUS_UNKNOWN2 12       /* "UNKNOWN": nothing could be concluded */
#define PX_STATUS_UNLOADED 13
#define PX_STATUS_LOADED 14

/* Kinds of program solved (info item 12956). */
#define PX_KIND_LP 1
#define PX_KIND_MILP 3
#define PX_KIND_QP 11                /* a quadratic program, not known to be convex */
#define PX_KIND_CONE 12              /* second-order cone program */
#define PX_KIND_NLP 14               /* nonlinear program, solved locally */
#define PX_KIND_IQP 16               /* quadratic program with integer variables */
#define PX_KIND_MICONE 17            /* second-order cone program with integer variables */
#define PX_KIND_MINLP 19             /* nonlinear program with integer variables */
#define PX_KIND_CONVEX_QP 20         /* a quadratic program found convex, or a
                                        semidefinite program (EP_POSD blocks) */
#define PX_KIND_GLOBAL_NLP 21        /* nonlinear program solved by the global solver */
#define PX_KIND_CONVEX_IQP 22        /* convex quadratic or semidefinite program with
                                        integer variables */
#define PX_KIND_GLOBAL_MINLP 23      /* integer nonlinear program solved by the global solver */

/* Basis status of a column or row (PXgetDualMIPsolution). */
#define PX_BASIS_BASIC 0
#define PX_BASIS_AT_LOWER 1
#define PX_BASIS_AT_UPPER 2

/* Objective senses and LP methods of PXoptimize. */
#define PX_MIN 1
#define PX_MAX -1
#define PX_METHOD_FREE 0            /* the library's choice */
#define PX_METHOD_PRIMAL 1
#define PX_METHOD_DUAL 2
#define PX_METHOD_BARRIER 3         /* with crossover unless parameter 1251 is 0 */

/* Format codes of the MPS reader and writer. */
#define PX_MPS_FORMAT_FREE 0
#define PX_MPS_FORMAT_FIXED 1


/* Callback locations (the second argument of a progress callback). */
#define PX_CALLBACKLOC_LOADING 7    /* model loading and recognition */
#define PX_CALLBACKLOC_SOLVING 8    /* an LP method is iterating */
#define PX_CALLBACKLOC_DONE 9       /* the solve has finished */

/* ------------------------------------------------------------------------
 * Information items (PXgetInfo, PXgetCallbackInfo, PXgetQuickbackInfo).
 * The type of the result is given per item: an int or a double.
 * ---------------------------------------------------------------------- */
#define PX_IINFO_NUM_CONS 11010          /* int: constraints */
#define PX_IINFO_NUM_VARS 11011          /* int: variables */
#define PX_IINFO_NUM_NONZ 11012          /* int: linear nonzeros of the constraints */
#define PX_IINFO_NUM_BIN 11013           /* int: binary variables */
#define PX_IINFO_NUM_INT 11014           /* int: general integer variables */
#define PX_IINFO_NUM_CONT 11015          /* int: continuous variables */
#define PX_IINFO_NUM_QC_NONZ 11016       /* int: quadratic terms (objective included) */
#define PX_IINFO_NUM_NLP_NONZ 11017      /* int: nonlinear nonzeros (rows and objective;
                                            semidefinite rows are not among them) */
#define PX_IINFO_NUM_NLP_CONS 11018      /* int: nonlinear constraints (not the semidefinite
                                            rows) */
#define PX_IINFO_NUM_CODE_WORDS 11019    /* int: words of the instruction code */
#define PX_IINFO_NUM_NUMBERS 11020       /* int: constants of the instruction code */
#define PX_IINFO_NUM_OBJS 11061          /* int: objectives */
#define PX_DINFO_POBJ 11201              /* double: objective value of the LP solution */
#define PX_DINFO_DOBJ 11202              /* double: dual objective value */
#define PX_DINFO_PINFEAS 11203           /* double: sum of primal infeasibilities */
#define PX_DINFO_DINFEAS 11204           /* double: sum of dual infeasibilities */
#define PX_IINFO_MODEL_STATUS 11205      /* int: solution status of the LP solution */
#define PX_IINFO_BAR_ITER 11209          /* int: barrier iterations */
#define PX_IINFO_SIM_ITER 11210          /* int: simplex iterations */
#define PX_IINFO_METHOD 11224            /* int: last method used (PX_METHOD_*) */
#define PX_IINFO_MS_BEST_START 11238     /* int: the multistart attempt (0-based) of the solution */
#define PX_IINFO_MIP_STATUS 11300        /* int: solution status of the MIP solution */
#define PX_DINFO_MIP_OBJ 11301
#define PX_DINFO_MIP_BESTBOUND 11302
#define PX_IINFO_MIP_BRANCHCOUNT 11303   /* int: branches of the last integer search */
#define PX_IINFO_MIP_ACTIVENODES 11304   /* int: open nodes when the search ended */
#define PX_IINFO_MIP_LPITER 11305        /* int: LP iterations of the integer search */
#define PX_IINFO_MIP_NUM_KBEST 11306     /* int: solutions of the K-best sequence so far */
#define PX_DINFO_MIP_PINFEAS 11353       /* double: sum of row infeasibilities, MIP solution */
#define PX_DINFO_MIP_INTPINFEAS 11354    /* double: sum of integrality infeasibilities */
#define PX_IINFO_SOLVED_KIND 12956       /* int: the kind of program last solved (PX_KIND_*) */
#define PX_DINFO_GOP_OBJ 11600           /* double: objective of the global solver's solution */
#define PX_DINFO_GOP_BOUND 11604         /* double: the global solver's bound on the objective */
#define PX_IINFO_GOP_STATUS 11605        /* int: solution status of the global solver */
#define PX_IINFO_STEPS 11607             /* int: branch-and-bound nodes or multistart attempts */
#define PX_DINFO_CUR_OBJ 11700           /* double, callbacks: current objective */
#define PX_DINFO_CUR_INFEAS 11701        /* double, callbacks: current infeasibility */
#define PX_DINFO_CUR_BEST_BOUND 11702    /* double, callbacks */
#define PX_IINFO_CUR_ITER 11703          /* int, callbacks: iterations so far */
#define PX_DINFO_CUR_BOUND 11704         /* double, callbacks */
#define PX_IINFO_CUR_STATUS 11705        /* int, callbacks: status so far */
#define PX_IINFO_CUR_METHOD 11706        /* int, callbacks: the method iterating */
#define PX_IINFO_CUR_STEPS 11707         /* int, callbacks: extended steps (0 for LP) */
#define PX_IINFO_CUR_ACTIVE 11708        /* int, callbacks: active nodes (0 for LP) */
#define PX_DINFO_LOAD_PROGRESS 11800     /* double, loading: percent of the rows handled */
#define PX_IINFO_LOAD_ROWS 11801         /* int, loading: rows handled so far */
#define PX_IINFO_LOAD_VARS 11802         /* int, loading: variables */
#define PX_IINFO_LOAD_NONZ 11804         /* int, loading: linear nonzeros so far */
#define PX_IINFO_NUM_CHANCE_SETS 13299   /* int: chance-constraint sets */

/* Items of the stochastic solver (PXgetStocInfo; the README of
 * solverlib/src/stochastic lists the counts of the deterministic
 * equivalent, 13234 ... 13329). */
#define PX_DSINFO_EV 13201               /* double: expected objective */
#define PX_DSINFO_EVPI 13202             /* double: |EV - WS| */
#define PX_DSINFO_PINFEAS 13203          /* double: infeasibility of the solution */
#define PX_ISINFO_STATUS 13218           /* int: solution status */
#define PX_DSINFO_NUM_SCENARIOS 13221    /* double: scenarios */
#define PX_ISINFO_NUM_STAGES 13222       /* int: stages */
#define PX_ISINFO_NUM_RANDOM 13223       /* int: random variables */
#define PX_ISINFO_CAUSE_SCENARIO 13286   /* int: the scenario infeasible or unbounded alone */
#define PX_DSINFO_EVMU 13287             /* double: |EM - EV| */
#define PX_DSINFO_WS 13288               /* double: wait-and-see objective */
#define PX_DSINFO_EM 13289               /* double: objective of the mean-outcome policy */
#define PX_ISINFO_CCP_VIOLATED 13311     /* int (PXgetStocCCPInfo): violated rows of a set */
#define PX_DSINFO_CCP_VIOLATION 11203    /* double (PXgetStocCCPInfo): their violation */

/* Stage marks of the stochastic loaders. */
#define PX_STAGE_NONE (-1)               /* a stage the library infers */
#define PX_STAGE_END (-2147483640)       /* end of a variable-stage list */

/* Callback locations of the stochastic solver. */
#define PX_CALLBACKLOC_SP_GEN_START 17
#define PX_CALLBACKLOC_SP_GEN_END 19
#define PX_CALLBACKLOC_SP_WS_START 22
#define PX_CALLBACKLOC_SP_WS_END 23
#define PX_CALLBACKLOC_SP_EM_START 24
#define PX_CALLBACKLOC_SP_EM_END 25

/* Functions of PXsampEvalDistr, and correlation measures. */
#define PX_SAMP_DENSITY 1
#define PX_SAMP_CDF 2
#define PX_SAMP_INVERSE 3
#define PX_CORR_PEARSON 1
#define PX_CORR_KENDALL 2
#define PX_CORR_SPEARMAN 3

/* ------------------------------------------------------------------------
 * The scalar instruction code.
 *
 * A row (an objective or a constraint) is a postfix program over a stack of
 * doubles; each instruction is one int word, code = 1000 + index, followed by
 * inline operand words for a few codes. A constraint program computes f(x)
 * and the row's type says f(x) >= 0 ("G"), <= 0 ("L") or = 0 ("E").
 *
 * Columns of the table: identifier, code, name as listed, operand words
 * (0 none, 1 one word, M the marker, P the semidefinite block), and the
 * number of stack values taken (-1: the operand word gives the count).
 * Every instruction leaves one value on the stack, except NOOP, the marker
 * and EP_POSD. The instructions the generator never writes (SUM ... the
 * second PUSHNUM and PUSHVAR ... EP_MLTNMINV) take fixed arguments as the
 * comments say; the n-ary forms chain them (SUM of x1 x2 x3 is x1 x2 SUM
 * x3 SUM). The second PUSHNUM and PUSHVAR push the constant or variable
 * whose index is the value below them, which must be a PUSHNUM constant.
 * ---------------------------------------------------------------------- */
#define PX_INS_UNDEFINED (-2)
#define PX_INSTRUCTION_LIST(X)                                       \
  X(NOOP, 1000, "NOOP", 0, 0)          /* does nothing */           \
  X(PLUS, 1001, "PLUS", 0, 2)          /* a + b */                  \
  X(MINUS, 1002, "MINUS", 0, 2)        /* a - b */                  \
  X(MULTIPLY, 1003, "MULTIPLY", 0, 2)  /* a * b */                  \
  X(DIVIDE, 1004, "DIVIDE", 0, 2)      /* a / b */                  \
  X(POWER, 1005, "POWER", 0, 2)        /* a ^ b */                  \
  X(EQUAL, 1006, "EQUAL", 0, 2)        /* 1 when a = b, else 0 */   \
  X(NOTEQUAL, 1007, "NOTEQUAL", 0, 2)                               \
  X(LTOREQ, 1008, "LTOREQ", 0, 2)                                   \
  X(GTOREQ, 1009, "GTOREQ", 0, 2)                                   \
  X(LTHAN, 1010, "LTHAN", 0, 2)                                     \
  X(GTHAN, 1011, "GTHAN", 0, 2)                                     \
  X(AND, 1012, "AND", 0, 2)            /* 1 when both nonzero */    \
  X(OR, 1013, "OR", 0, 2)                                           \
  X(NOT, 1014, "NOT", 0, 1)                                         \
  X(PERCENT, 1015, "PERCENT", 0, 1)    /* a / 100 */                \
  X(POSATE, 1016, "POSATE", 0, 1)      /* +a */                     \
  X(NEGATE, 1017, "NEGATE", 0, 1)      /* -a */                     \
  X(ABS, 1018, "ABS", 0, 1)                                         \
  X(SQRT, 1019, "SQRT", 0, 1)                                       \
  X(LOG10, 1020, "LOG10", 0, 1)                                     \
  X(LN, 1021, "LN", 0, 1)                                           \
  X(PI, 1022, "PI", 0, 0)              /* pushes pi */              \
  X(SIN, 1023, "SIN", 0, 1)                                         \
  X(COS, 1024, "COS", 0, 1)                                         \
  X(TAN, 1025, "TAN", 0, 1)                                         \
  X(ATAN2, 1026, "ATAN2", 0, 2)        /* atan2(y, x) */            \
  X(ATAN, 1027, "ATAN", 0, 1)                                       \
  X(ASIN, 1028, "ASIN", 0, 1)                                       \
  X(ACOS, 1029, "ACOS", 0, 1)                                       \
  X(EXP, 1030, "EXP", 0, 1)                                         \
  X(MOD, 1031, "MOD", 0, 2)            /* fmod(a, b) */             \
  X(E, 1032, "E", 0, 0)                /* pushes e */               \
  X(TRUE, 1033, "TRUE", 0, 0)          /* pushes 1 */               \
  X(IF, 1034, "IF", 0, 3)              /* c ? a : b */              \
  X(PSN, 1035, "PSN", 0, 1)            /* standard normal cdf */    \
  X(PSL, 1036, "PSL", 0, 1)            /* standard normal loss */   \
  X(LGM, 1037, "LGM", 0, 1)            /* ln gamma */               \
  X(SIGN, 1038, "SIGN", 0, 1)                                       \
  X(FLOOR, 1039, "FLOOR", 0, 1)        /* integer part toward 0 */  \
  X(FPA, 1040, "FPA", 0, 2)            /* annuity (i, n) */         \
  X(FPL, 1041, "FPL", 0, 2)            /* present value (i, n) */   \
  X(PEL, 1042, "PEL", 0, 2)            /* Erlang loss (a, c) */     \
  X(PEB, 1043, "PEB", 0, 2)            /* Erlang busy (a, c) */     \
  X(PPS, 1044, "PPS", 0, 2)            /* Poisson cdf (l, x) */     \
  X(PPL, 1045, "PPL", 0, 2)            /* Poisson loss (l, x) */    \
  X(PTD, 1046, "PTD", 0, 2)            /* Student t cdf (df, x) */  \
  X(PCX, 1047, "PCX", 0, 2)            /* chi-square cdf (df, x) */ \
  X(WRAP, 1048, "WRAP", 0, 2)                                       \
  X(PBN, 1049, "PBN", 0, 3)            /* binomial cdf (n, p, x) */ \
  X(PFS, 1050, "PFS", 0, 3)            /* finite source (a,c,k) */  \
  X(PFD, 1051, "PFD", 0, 3)            /* F cdf (d1, d2, x) */      \
  X(PHG, 1052, "PHG", 0, 4)            /* hypergeometric cdf */     \
  X(RAND, 1053, "RAND", 0, 1)          /* pseudo-random of seed */  \
  X(USER, 1054, "USER", 1, -1)         /* user function, n args */  \
  X(SUM, 1055, "SUM", 0, 2)            /* a + b */                  \
  X(AVG, 1056, "AVG", 0, 2)            /* (a + b) / 2 */            \
  X(MIN, 1057, "MIN", 1, -1)           /* smallest of n */          \
  X(MAX, 1058, "MAX", 1, -1)           /* largest of n */           \
  X(NPV, 1059, "NPV", 0, 2)            /* (r, v): v / (1 + r) */    \
  X(EXTAND, 1060, "EXTAND", 0, 2)      /* as AND */                 \
  X(EXTOR, 1061, "EXTOR", 0, 2)        /* as OR */                  \
  X(PUSHNUM, 1062, "PUSHNUM", 1, 0)    /* pushes constant k */      \
  X(PUSHVAR, 1063, "PUSHVAR", 1, 0)    /* pushes variable j */      \
  X(NORMSDENS, 1064, "NORMSDENS", 0, 1)                             \
  X(NORMINV, 1065, "NORMINV", 0, 3)    /* (p, mu, sigma) */         \
  X(TRIAINV, 1066, "TRIAINV", 0, 4)    /* (p, low, mode, high) */   \
  X(EXPOINV, 1067, "EXPOINV", 0, 2)    /* (p, mean) */              \
  X(UNIFINV, 1068, "UNIFINV", 0, 3)    /* (p, low, high) */         \
  X(MULTINV, 1069, "MULTINV", 1, -1)                                \
  X(USER_MARKER, 1070, "USER", 2, 0)   /* marker, see below */      \
  X(SUMPROD, 1071, "SUMPROD", 0, 3)    /* (s, a, b): s + a b */     \
  X(SUMIF, 1072, "SUMIF", 0, 3)        /* (s, c, v): s + (c ? v : 0) */ \
  X(VLOOK, 1073, "VLOOK", 0, 4)        /* (r, x, k, v): x >= k ? v : r */ \
  X(PUSHNUM2, 1074, "PUSHNUM", 0, 1)   /* constant of a stack index */ \
  X(PUSHVAR2, 1075, "PUSHVAR", 0, 1)   /* variable of a stack index */ \
  X(MULTMULT, 1076, "MULTMULT", 0, 2)  /* a * b */                  \
  X(SQR, 1077, "SQR", 0, 1)                                         \
  X(SINH, 1078, "SINH", 0, 1)                                       \
  X(COSH, 1079, "COSH", 0, 1)                                       \
  X(TANH, 1080, "TANH", 0, 1)                                       \
  X(ASINH, 1081, "ASINH", 0, 1)                                     \
  X(ACOSH, 1082, "ACOSH", 0, 1)                                     \
  X(ATANH, 1083, "ATANH", 0, 1)                                     \
  X(LOGB, 1084, "LOGB", 0, 2)          /* log of x to base b */     \
  X(LOGX, 1085, "LOGX", 0, 1)          /* x log10 x */              \
  X(LNX, 1086, "LNX", 0, 1)            /* x ln x */                 \
  X(TRUNC, 1087, "TRUNC", 0, 1)                                     \
  X(NORMSINV, 1088, "NORMSINV", 0, 1)                               \
  X(INT, 1089, "INT", 0, 1)            /* largest integer <= x */   \
  X(PUSHSTR, 1090, "PUSHSTR", 0, 1)    /* a text by its number */   \
  X(VPUSHSTR, 1091, "VPUSHSTR", 0, 1)  /* a text by its number */   \
  X(PUSHRNDV, 1092, "PUSHRNDV", 1, 0)  /* pushes random var k */    \
  X(PNORMPDF, 1093, "PNORMPDF", 0, 3)                               \
  X(PNORMCDF, 1094, "PNORMCDF", 0, 3)                               \
  X(LSQ, 1095, "LSQ", 0, 2)            /* (a - b) ^ 2 */            \
  X(LNPSNX, 1096, "LNPSNX", 0, 1)      /* ln of the normal cdf */   \
  X(LNCPSN, 1097, "LNCPSN", 0, 1)      /* ln of 1 - normal cdf */   \
  X(XEXPNAX, 1098, "XEXPNAX", 0, 2)    /* (x, a): x exp(-a x) */    \
  X(XNEXPMX, 1099, "XNEXPMX", 0, 2)    /* (x, n): x^n exp(-x) */    \
  X(EP_PBT, 1100, "EP_PBT", 0, 3)                                   \
  X(EP_PBTINV, 1101, "EP_PBTINV", 0, 3)                             \
  X(EP_PBNINV, 1102, "EP_PBNINV", 0, 3)                             \
  X(EP_PCC, 1103, "EP_PCC", 0, 3)                                   \
  X(EP_PCCINV, 1104, "EP_PCCINV", 0, 3)                             \
  X(EP_PCXINV, 1105, "EP_PCXINV", 0, 2)                             \
  X(EP_EXPN, 1106, "EP_EXPN", 0, 2)                                 \
  X(EP_PFDINV, 1107, "EP_PFDINV", 0, 3)                             \
  X(EP_PGA, 1108, "EP_PGA", 0, 3)                                   \
  X(EP_PGAINV, 1109, "EP_PGAINV", 0, 3)                             \
  X(EP_PGE, 1110, "EP_PGE", 0, 2)                                   \
  X(EP_PGEINV, 1111, "EP_PGEINV", 0, 2)                             \
  X(EP_PGU, 1112, "EP_PGU", 0, 3)                                   \
  X(EP_PGUINV, 1113, "EP_PGUINV", 0, 3)                             \
  X(EP_PHGINV, 1114, "EP_PHGINV", 0, 4)                             \
  X(EP_PLA, 1115, "EP_PLA", 0, 3)                                   \
  X(EP_PLAINV, 1116, "EP_PLAINV", 0, 3)                             \
  X(EP_PLG, 1117, "EP_PLG", 0, 2)                                   \
  X(EP_PLGINV, 1118, "EP_PLGINV", 0, 2)                             \
  X(EP_LGT, 1119, "EP_LGT", 0, 3)                                   \
  X(EP_LGTINV, 1120, "EP_LGTINV", 0, 3)                             \
  X(EP_LGNM, 1121, "EP_LGNM", 0, 3)                                 \
  X(EP_LGNMINV, 1122, "EP_LGNMINV", 0, 3)                           \
  X(EP_NGBN, 1123, "EP_NGBN", 0, 3)                                 \
  X(EP_NGBNINV, 1124, "EP_NGBNINV", 0, 3)                           \
  X(EP_NRM, 1125, "EP_NRM", 0, 3)                                   \
  X(EP_PPT, 1126, "EP_PPT", 0, 3)                                   \
  X(EP_PPTINV, 1127, "EP_PPTINV", 0, 3)                             \
  X(EP_PPSINV, 1128, "EP_PPSINV", 0, 2)                             \
  X(EP_PTDINV, 1129, "EP_PTDINV", 0, 2)                             \
  X(EP_TRIAN, 1130, "EP_TRIAN", 0, 4)                               \
  X(EP_UNIFM, 1131, "EP_UNIFM", 0, 3)                               \
  X(EP_PWB, 1132, "EP_PWB", 0, 3)                                   \
  X(EP_PWBINV, 1133, "EP_PWBINV", 0, 3)                             \
  X(EP_NRMINV, 1134, "EP_NRMINV", 0, 3)                             \
  X(EP_TRIANINV, 1135, "EP_TRIANINV", 0, 4)                         \
  X(EP_EXPNINV, 1136, "EP_EXPNINV", 0, 2)                           \
  X(EP_UNIFMINV, 1137, "EP_UNIFMINV", 0, 3)                         \
  X(EP_MLTNMINV, 1138, "EP_MLTNMINV", 0, 2) /* (p, n): ceil(p n) */ \
  X(EP_BTDENS, 1139, "EP_BTDENS", 0, 3)                             \
  X(EP_BNDENS, 1140, "EP_BNDENS", 0, 3)                             \
  X(EP_CCDENS, 1141, "EP_CCDENS", 0, 3)                             \
  X(EP_CXDENS, 1142, "EP_CXDENS", 0, 2)                             \
  X(EP_EXPDENS, 1143, "EP_EXPDENS", 0, 2)                           \
  X(EP_FDENS, 1144, "EP_FDENS", 0, 3)                               \
  X(EP_GADENS, 1145, "EP_GADENS", 0, 3)                             \
  X(EP_GEDENS, 1146, "EP_GEDENS", 0, 2)                             \
  X(EP_GUDENS, 1147, "EP_GUDENS", 0, 3)                             \
  X(EP_HGDENS, 1148, "EP_HGDENS", 0, 4)                             \
  X(EP_LADENS, 1149, "EP_LADENS", 0, 3)                             \
  X(EP_LGDENS, 1150, "EP_LGDENS", 0, 2)                             \
  X(EP_LGTDENS, 1151, "EP_LGTDENS", 0, 3)                           \
  X(EP_LGNMDENS, 1152, "EP_LGNMDENS", 0, 3)                         \
  X(EP_NGBNDENS, 1153, "EP_NGBNDENS", 0, 3)                         \
  X(EP_NRMDENS, 1154, "EP_NRMDENS", 0, 3)                           \
  X(EP_PTDENS, 1155, "EP_PTDENS", 0, 3)                             \
  X(EP_PSDENS, 1156, "EP_PSDENS", 0, 2)                             \
  X(EP_TDENS, 1157, "EP_TDENS", 0, 2)                               \
  X(EP_TRIADENS, 1158, "EP_TRIADENS", 0, 4)                         \
  X(EP_UNIFDENS, 1159, "EP_UNIFDENS", 0, 3)                         \
  X(EP_WBDENS, 1160, "EP_WBDENS", 0, 3)                             \
  X(EP_RADIANS, 1161, "EP_RADIANS", 0, 1)                           \
  X(EP_DEGREES, 1162, "EP_DEGREES", 0, 1)                           \
  X(EP_ROUND, 1163, "EP_ROUND", 0, 2)  /* (x, digits) */            \
  X(EP_ROUNDUP, 1164, "EP_ROUNDUP", 0, 2)                           \
  X(EP_ROUNDDOWN, 1165, "EP_ROUNDDOWN", 0, 2)                       \
  X(EP_ERF, 1166, "EP_ERF", 0, 1)                                   \
  X(EP_PBN, 1167, "EP_PBN", 0, 3)                                   \
  X(EP_PBB, 1168, "EP_PBB", 0, 4)                                   \
  X(EP_PBBINV, 1169, "EP_PBBINV", 0, 4)                             \
  X(EP_BBDENS, 1170, "EP_BBDENS", 0, 4)                             \
  X(EP_PSS, 1171, "EP_PSS", 0, 2)                                   \
  X(EP_PSSDENS, 1172, "EP_PSSDENS", 0, 2)                           \
  X(EP_SSINV, 1173, "EP_SSINV", 0, 2)                               \
  X(EP_POSD, 1174, "EP_POSD", 3, 0)

/* Operand words, where the table marks them:
 *  PUSHNUM k     k: 0-based index into the model's constants
 *  PUSHVAR j     j: 0-based variable index
 *  PUSHRNDV k    k: 0-based index among the random variables, which stand
 *                last among the variables
 *  USER n, MIN n, MAX n, MULTINV n   n: number of stack values taken
 *  USER_MARKER s a marker that computes nothing: the sub-code s, and for
 *                sub-code 0 two more words
 *  EP_POSD d n   dimension d, count n, then n triples (variable, i, j);
 *                the block is a semidefinite-matrix declaration
 * The distribution codes take their parameters first and the point last,
 * in the argument order of the modelling language's functions. */
enum pxInstruction {
#define PX_INS_ENUM(id, code, name, operands, args) PX_INS_##id = code,
  PX_INSTRUCTION_LIST(PX_INS_ENUM)
#undef PX_INS_ENUM
  PX_INS_FIRST = 1000,
  PX_INS_LAST = 1174
};
#define PX_INS_COUNT 175

/* ------------------------------------------------------------------------
 * The library's parameters: the one list of them. Columns: identifier,
 * number, type (INT or DOUBLE: the setter that takes it), scope (REGULAR:
 * the environment's and model's setters; STOCHASTIC: the model's stochastic
 * setters only), default and meaning. A number outside the list, or a setter
 * of the other type, gives PXERR_INVALID_PARAMETER. Limits take -1 for none.
 * A RESERVED parameter is accepted and kept, and no solver reads it.
 * ---------------------------------------------------------------------- */
#define PX_PARAMETER_LIST(X) \
  X(DECOMPOSITION, 1027, INT, REGULAR, 1, "matrix decomposition: 2 solves the independent blocks apart, 1 the model whole") \
  X(LP_SCALING, 1029, INT, REGULAR, 1, "scaling of linear programs: 1 on, 0 off") \
  X(LP_ITERATION_LIMIT, 1030, INT, REGULAR, -1, "simplex iterations of an LP solve; -1 none") \
  X(PRIMAL_PRICING, 1031, INT, REGULAR, -1, "primal simplex pricing: -1 the library's choice, 0 partial, 1 devex") \
  X(REFACTOR_FREQUENCY, 1032, INT, REGULAR, 200, "iterations between refactorisations of the basis") \
  X(RESERVED_1034, 1034, INT, REGULAR, 0, "set to 0 by the engine before a solve") \
  X(DUAL_PRICING, 1037, INT, REGULAR, -1, "dual simplex pricing: -1 the library's choice, 0 Dantzig, 1 steepest edge, 2 devex, 3 approximate devex") \
  X(MPI_OUTPUT, 1039, INT, REGULAR, 0, "1 while the caller writes the model as an MPI file") \
  X(PRESOLVE, 1041, INT, REGULAR, 126, "presolve passes of linear programs (a mask); 0 none") \
  X(RESERVED_1043, 1043, INT, REGULAR, 0, "set by the engine for stochastic solves") \
  X(EXTERNAL_SOLVER, 1044, INT, REGULAR, 0, "the external solver chosen (0 none); see PXsetXSolverLibrary") \
  X(THREADS, 1048, INT, REGULAR, 1, "threads of loading, of the LP layout and of the solvers") \
  X(THREAD_MODE, 1049, INT, REGULAR, 0, "the caller's thread mode (-1 engine, 0 off, 1 prefer parallel, 2 parallel, 3 prefer concurrent, 4 concurrent)") \
  X(RESERVED_1053, 1053, INT, REGULAR, 0, "set to 0 by the engine before a solve") \
  X(LOAD_GIVES_BACK, 1058, INT, REGULAR, 0, "1: PXloadNLPCode gives the pages of the caller's code, constants, row spans, bounds and start point back to the system once it has read them (they read as zeros after it); the code, constants and spans of rows that are not linear stay") \
  X(BARRIER_CROSSOVER, 1251, INT, REGULAR, 1, "1: the barrier crosses over to a basis") \
  X(LP_TIME_LIMIT, 1252, INT, REGULAR, -1, "seconds of an LP or local NLP solve; -1 none") \
  X(PRIMAL_TOLERANCE, 1254, DOUBLE, REGULAR, 1e-7, "largest row violation an LP solution may keep") \
  X(BARRIER_NO_CROSSOVER, 1256, INT, REGULAR, 0, "1: the barrier stops without a basis (the complement of BARRIER_CROSSOVER)") \
  X(OPTIMALITY_TOLERANCE, 1257, DOUBLE, REGULAR, 1e-7, "largest reduced-cost violation of an optimal LP basis") \
  X(CONCURRENT_BARRIER, 1261, INT, REGULAR, 0, "1 on the barrier's copy of a concurrent solve that races a second primal method") \
  X(DEBUG_COLD_METHOD, 1552, INT, REGULAR, 0, "LP method of the model debugger's cold solves (0 the library's, 1 primal, 2 dual, 3 barrier)") \
  X(DEBUG_WARM_METHOD, 1553, INT, REGULAR, 0, "LP method of the model debugger's warm solves (as DEBUG_COLD_METHOD)") \
  X(DEBUG_ITERATION_LIMIT, 1558, DOUBLE, REGULAR, -1, "iterations of the model debugger's solves; -1 none") \
  X(ALL_TIME_LIMIT, 1559, INT, REGULAR, -1, "seconds of every solver, the debugger's too; -1 none") \
  X(GLOBAL_SOLVER, 1562, INT, REGULAR, 0, "1: nonlinear programs go to the global solver") \
  X(NLP_SOLVER, 2501, INT, REGULAR, 9, "the nonlinear solver (9 the interior point, 8 sequential linear programming)") \
  X(DIFFERENCES, 2505, INT, REGULAR, 0, "with DERIVATIVES at 0: 1 forward, 3 central differences") \
  X(NLP_FEASIBILITY_TOLERANCE, 2506, DOUBLE, REGULAR, 1e-6, "largest row violation a nonlinear solution may keep") \
  X(NLP_OPTIMALITY_TOLERANCE, 2507, DOUBLE, REGULAR, 1e-7, "optimality tolerance of nonlinear solves") \
  X(NLP_CRASH, 2508, INT, REGULAR, 1, "1: a crash finds the starting point of a nonlinear solve") \
  X(NLP_STEEPEST_EDGE, 2509, INT, REGULAR, 0, "1: steepest-edge selection in nonlinear solves") \
  X(NLP_SLP_DIRECTION, 2510, INT, REGULAR, 0, "1: sequential linear programming directions in nonlinear solves") \
  X(SELECTIVE_EVALUATION, 2511, INT, REGULAR, 0, "1: rows are evaluated only where needed") \
  X(NLP_ITERATION_LIMIT, 2513, INT, REGULAR, -1, "iterations of a nonlinear solve; -1 none") \
  X(LINEARIZE, 2514, INT, REGULAR, 0, "linearisation of ABS, MIN, MAX, IF and logic (0 and 1 none, 2 math, 3 math and logic)") \
  X(QUADRATIC_RECOGNITION, 2519, INT, REGULAR, 0, "1: quadratic rows are recognised as such") \
  X(DERIVATIVES, 2520, INT, REGULAR, 2, "derivatives: 2 reverse, 1 forward, 0 differences") \
  X(MULTISTART, 2521, INT, REGULAR, 1, "attempts of a multistart; 0 and 1 one start") \
  X(LP_CRASH, 2524, INT, REGULAR, 0, "1: a crash finds the starting basis of an LP") \
  X(SECOND_ORDER, 2526, INT, REGULAR, 0, "second derivatives: 1 exact, 2 quasi-Newton, 0 the library's choice") \
  X(NLP_WORK_LIMIT, 2545, INT, REGULAR, -1, "work limit that keeps nonlinear solves reproducible (400 when asked); -1 none") \
  X(RESERVED_2550, 2550, INT, REGULAR, 1, "set to 1 by the engine before a solve") \
  X(HARD_ITERATION_LIMIT, 3166, INT, REGULAR, 2147483640, "iterations of every solver, nodes of the integer searches; 2147483640 none") \
  X(MIP_TIME_LIMIT, 5300, INT, REGULAR, -1, "seconds of an integer search; -1 none") \
  X(MIP_TIME_TO_RELATIVE_GAP, 5301, INT, REGULAR, 0, "seconds of an integer search before the relative gap applies") \
  X(MIP_PROBING_LEVEL, 5303, INT, REGULAR, 1022, "probing of the integer search (a mask); 0 none") \
  X(MIP_NODE_SELECTION, 5304, INT, REGULAR, 4, "node selection: 1 depth first, 2 worst bound, 3 best bound, 4 the library's choice") \
  X(MIP_INTEGRALITY_TOLERANCE, 5305, DOUBLE, REGULAR, 1e-6, "absolute integrality tolerance") \
  X(MIP_RELATIVE_INTEGRALITY, 5306, DOUBLE, REGULAR, 8e-8, "relative integrality tolerance") \
  X(MIP_EXTERNAL_REL_GAP, 5307, DOUBLE, REGULAR, 0, "the relative gap handed to an external integer solver") \
  X(MIP_REL_GAP, 5308, DOUBLE, REGULAR, 1e-6, "relative optimality gap of an integer search") \
  X(MIP_ROOT_CUT_PASSES, 5309, INT, REGULAR, 100, "cut passes at the root") \
  X(MIP_TREE_CUT_PASSES, 5310, INT, REGULAR, 2, "cut passes in the tree") \
  X(MIP_RELATIVE_CUT_LIMIT, 5311, DOUBLE, REGULAR, 0, "cuts as a share of the rows; 0 the library's choice") \
  X(MIP_ROOT_CUTS, 5314, INT, REGULAR, 24574, "cut classes at the root (a mask)") \
  X(MIP_TREE_CUTS, 5315, INT, REGULAR, 20478, "cut classes in the tree (a mask)") \
  X(MIP_CUT_LEVEL_ROOT, 5317, INT, REGULAR, 0, "cut application at the root (0 and 5 the engine's levels)") \
  X(MIP_CUT_LEVEL_TREE, 5318, INT, REGULAR, 0, "cut application in the tree (0, 1 and 10 the engine's levels)") \
  X(MIP_HEURISTICS, 5319, INT, REGULAR, 3, "heuristic level of the integer search (0 none, 100 the most)") \
  X(MIP_HURDLE, 5322, DOUBLE, REGULAR, 0, "the objective a solution must better") \
  X(MIP_HURDLE_SET, 5323, INT, REGULAR, 0, "0: no hurdle") \
  X(MIP_STRONG_BRANCHING, 5324, INT, REGULAR, 10, "strong-branching level") \
  X(MIP_BRANCH_DIRECTION, 5326, INT, REGULAR, 0, "branch direction: 0 both, 1 up, 2 down") \
  X(MIP_COLD_START_METHOD, 5327, INT, REGULAR, 0, "LP method of an integer search's cold starts (0 the library's, 1 primal, 2 dual, 3 barrier)") \
  X(MIP_WARM_START_METHOD, 5328, INT, REGULAR, 0, "LP method of an integer search's warm starts (as MIP_COLD_START_METHOD)") \
  X(MIP_HEURISTIC_MIN_TIME, 5334, INT, REGULAR, 0, "seconds the heuristics run at least") \
  X(MIP_BRANCH_PRIORITY, 5335, INT, REGULAR, 0, "4: binaries first") \
  X(LINEARIZE_BIG_M, 5338, DOUBLE, REGULAR, 1e5, "the big M of linearised rows") \
  X(LINEARIZE_DELTA, 5339, DOUBLE, REGULAR, 1e-6, "the delta of linearised rows") \
  X(MIP_ITERATION_LIMIT, 5342, DOUBLE, REGULAR, -1, "LP iterations of an integer search in all; -1 none") \
  X(MIP_ABS_GAP, 5347, DOUBLE, REGULAR, 0, "absolute optimality gap of an integer search") \
  X(MIP_BIG_M, 5355, DOUBLE, REGULAR, 1e8, "largest coefficient of a big-M row in an integer program") \
  X(MIP_HEURISTIC_CUTOFF, 5369, INT, REGULAR, 0, "what ends the heuristics: 0 the library's choice, 1 time, 2 iterations") \
  X(RESERVED_5378, 5378, DOUBLE, REGULAR, -1, "set to -1 by the engine when it favours reproducibility") \
  X(RESERVED_5383, 5383, DOUBLE, REGULAR, -1, "set to -1 by the engine before a solve") \
  X(MIP_REPRODUCIBLE, 5397, INT, REGULAR, 0, "2: integer searches favour reproducibility over speed") \
  X(MIP_PARALLEL, 5409, INT, REGULAR, 0, "1: the integer search may run on several threads") \
  X(GOP_REL_GAP, 6400, DOUBLE, REGULAR, 1e-6, "relative optimality gap of the global solver") \
  X(GOP_DELTA, 6404, DOUBLE, REGULAR, 1e-10, "feasibility tolerance of the rows in the global solver") \
  X(GOP_VARIABLE_BOUND, 6405, DOUBLE, REGULAR, 1e10, "box of unbounded variables in the global solver") \
  X(GOP_TIME_LIMIT, 6406, INT, REGULAR, -1, "seconds of the global solver; -1 none") \
  X(GOP_BRANCH_SELECTION, 6408, INT, REGULAR, 5, "branch selection of the global solver") \
  X(GOP_BOX_SELECTION, 6412, INT, REGULAR, 1, "box selection of the global solver: 0 depth first, 1 best bound") \
  X(GOP_REFORMULATION, 6414, INT, REGULAR, 0, "reformulation level of the global solver (0 none, 18 the most)") \
  X(GOP_BOUND_USE, 6417, INT, REGULAR, 0, "use of the bounds by the global solver (0 none, 1 all, 2 some)") \
  X(SP_FILE_FORMAT, 6619, INT, REGULAR, 0, "the form in which the stochastic solver writes its model (7 the dump of a trace)") \
  X(BLOCK_DECOMPOSITION, 8016, INT, REGULAR, 0, "blocks of the orderings: 1 independent, 2 linking rows, 4 linking columns, 5 the loaded ones") \
  X(SP_SAMPLE_SIZE, 6601, INT, STOCHASTIC, 2, "sample size of a stage that PXloadSampleSizes gives none") \
  X(SP_SEED, 6602, INT, STOCHASTIC, 1031, "seed of the sampling") \
  X(SP_METHOD, 6603, INT, STOCHASTIC, -1, "solve method of stochastic programs (-1 the library's, 0 deterministic equivalent, 1 nested Benders): every one solves the deterministic equivalent") \
  X(SP_RESERVED_6604, 6604, INT, STOCHASTIC, 0, "set to 0 by the engine for stochastic solves") \
  X(SP_SOLVER_METHOD, 6605, INT, STOCHASTIC, 0, "the solver of the deterministic equivalent: 0 .. 3 the LP method, 7 the global solver") \
  X(SP_ITERATION_LIMIT, 6606, INT, STOCHASTIC, -1, "iterations of the stochastic solver; -1 none") \
  X(SP_EXPECTED_VALUES, 6609, INT, STOCHASTIC, 1, "1: WS and EVPI are computed, for two stages EM and EVMU") \
  X(SP_SAMPLE_CONTINUOUS, 6611, INT, STOCHASTIC, 1, "1: the parametric distributions are sampled, outcome tables enumerated; 0: the tables sampled too") \
  X(SP_MAX_SCENARIOS, 6613, INT, STOCHASTIC, 40000, "scenarios of enumerated tables beyond which they are sampled; -1 no limit") \
  X(SP_TIME_LIMIT, 6616, DOUBLE, STOCHASTIC, -1, "seconds of the stochastic solver; -1 none") \
  X(SP_BENDERS, 6632, INT, STOCHASTIC, 0, "1: nested Benders decomposition asked for (the deterministic equivalent is solved)") \
  X(SP_CHANCE_METHOD, 6634, INT, STOCHASTIC, 0, "chance constraints: 0 or -5 big M per scenario") \
  X(SP_BIG_M, 6641, DOUBLE, STOCHASTIC, 1e8, "the big M of the stochastic solver") \
  X(SP_RESERVED_6642, 6642, INT, STOCHASTIC, 0, "set by the engine for stochastic solves")

enum pxParameter {
#define PX_PARAM_ENUM(id, number, type, scope, value, meaning) PX_PARAM_##id = number,
  PX_PARAMETER_LIST(PX_PARAM_ENUM)
#undef PX_PARAM_ENUM
  PX_PARAM_NONE = 0
};
#define PX_PARAM_COUNT 102

/* ------------------------------------------------------------------------
 * Callback types. Every callback receives the user data given at
 * registration. A progress callback that returns nonzero stops the search;
 * the solve then returns PXERR_USER_INTERRUPT with the solution so far.
 * ---------------------------------------------------------------------- */
typedef int (*pxCallback)(pxModel model, int location, void* user_data);
typedef int (*pxLogFunc)(pxModel model, const char* text, void* user_data);
typedef int (*pxSolutionCallback)(pxModel model, void* user_data, double objective,
                                  const double* primal);
typedef int (*pxUsercalc)(pxModel model, int nargs, const double* args, void* user_data,
                          double* result);

#ifdef __cplusplus
}

/* C++ callers: the instruction table as data. */
namespace pelka {

enum class Operands { none = 0, one = 1, marker = 2, semidefinite = 3 };

struct InstructionInfo {
  int code;
  const char* name;
  Operands operands;
  int stack_args;  // -1: the operand word gives the count
};

inline constexpr InstructionInfo INSTRUCTIONS[] = {
#define PX_INS_INFO(id, code, name, operands, args) {code, name, static_cast<Operands>(operands), args},
    PX_INSTRUCTION_LIST(PX_INS_INFO)
#undef PX_INS_INFO
};
static_assert(sizeof INSTRUCTIONS / sizeof INSTRUCTIONS[0] == PX_INS_COUNT);

constexpr bool instructions_numbered() {
  for (int i = 0; i < PX_INS_COUNT; ++i)
    if (INSTRUCTIONS[i].code != PX_INS_FIRST + i) return false;
  return true;
}
static_assert(instructions_numbered(), "instruction codes must run 1000, 1001, ... 1174");

enum class ParamType { integer = 0, real = 1 };
enum class ParamScope { regular = 0, stochastic = 1 };

struct ParameterInfo {
  int number;
  const char* name;
  ParamType type;
  ParamScope scope;
  double default_value;
  const char* meaning;
};

#define PX_PARAM_TYPE_INT ParamType::integer
#define PX_PARAM_TYPE_DOUBLE ParamType::real
#define PX_PARAM_SCOPE_REGULAR ParamScope::regular
#define PX_PARAM_SCOPE_STOCHASTIC ParamScope::stochastic
inline constexpr ParameterInfo PARAMETERS[] = {
#define PX_PARAM_INFO(id, number, type, scope, value, meaning) \
  {number, #id, PX_PARAM_TYPE_##type, PX_PARAM_SCOPE_##scope, value, meaning},
    PX_PARAMETER_LIST(PX_PARAM_INFO)
#undef PX_PARAM_INFO
};
#undef PX_PARAM_TYPE_INT
#undef PX_PARAM_TYPE_DOUBLE
#undef PX_PARAM_SCOPE_REGULAR
#undef PX_PARAM_SCOPE_STOCHASTIC
static_assert(sizeof PARAMETERS / sizeof PARAMETERS[0] == PX_PARAM_COUNT);

constexpr bool parameters_distinct() {
  for (int i = 0; i < PX_PARAM_COUNT; ++i)
    for (int j = i + 1; j < PX_PARAM_COUNT; ++j)
      if (PARAMETERS[i].number == PARAMETERS[j].number) return false;
  return true;
}
static_assert(parameters_distinct(), "every parameter has a number of its own");

// Whether a code is an instruction (what the compile-time checks of callers
// ask: a pointer into the table is no constant in a sanitizer build).
constexpr bool is_instruction(int code) { return code >= PX_INS_FIRST && code <= PX_INS_LAST; }

// The table entry of a code, or null when the code is not an instruction.
constexpr const InstructionInfo* instruction_info(int code) {
  return is_instruction(code) ? &INSTRUCTIONS[code - PX_INS_FIRST] : nullptr;
}

}  // namespace pelka
#endif

#endif
