package com.pelka;

/**
 * The callable library of version 14 for Java programs: environments that
 * run command scripts, Java arrays and string buffers as the data pointers
 * of a model, and static methods as the solver and error callbacks.
 *
 * <p>An environment is the {@code Object} that {@link #PXcreateEnvTvk}
 * returns (a {@code java.lang.Long}); pass it to every other method and
 * release it with {@link #PXdeleteEnvTvk}. Every method but the first
 * returns a result code: {@link #OK}, {@link #ERR_ARGUMENT} for a null or
 * invalid argument, {@link #ERR_MEMORY} when a Java string cannot be read or
 * native memory cannot be had, or a status of the callable library.
 *
 * <p>Registered arrays and string buffers show what the model wrote only
 * after {@link #PXclearPointersTvk}. A callback is a public static method of
 * the class of the user-data object given at registration, with the
 * signature {@code int m(Object env, int unused, Object userData)} (solver)
 * or {@code int m(Object env, int code, String text, Object userData)}
 * (error). A registration whose method does not exist, or that has no user
 * data, answers {@link #MISSING_METHOD} to the library at the first callback
 * and is dropped. An exception a callback throws stops the solve and is
 * thrown again when the script returns. One environment is used by one
 * thread at a time.
 */
public final class Tarvd14 {
  static {
    System.loadLibrary("Tarvj64_14");
  }

  private Tarvd14() {}

  public static final int OK = 0;
  public static final int ERR_MEMORY = 1;
  public static final int ERR_BUSY = 2;
  public static final int ERR_ARGUMENT = 4;
  public static final int ERR_FILE = 5;
  public static final int ERR_STOPPED = 6;
  public static final int ERR_NAME = 7;
  public static final int ERR_NO_VALUES = 8;
  /** What a callback without a method answers to the library. */
  public static final int MISSING_METHOD = 1000;

  /** Items of {@link #PXgetCallbackInfoIntTvk}. */
  public static final int INFO_STATE = 0, INFO_MODEL_CLASS = 1, INFO_SOLVER_TYPE = 2, INFO_ITERATIONS = 3,
      INFO_STEPS = 4, INFO_ACTIVE = 5, INFO_VARIABLES = 6, INFO_CONSTRAINTS = 7, INFO_NONZEROS = 8;
  /** Items of {@link #PXgetCallbackInfoDoubleTvk}. */
  public static final int INFO_OBJECTIVE = 9, INFO_INFEASIBILITY = 10, INFO_BEST_OBJECTIVE = 11,
      INFO_BOUND = 12;

  /** A new environment, or null when none can be had. */
  public static native Object PXcreateEnvTvk();

  public static native int PXdeleteEnvTvk(Object env);

  /** The engine's output goes into the file instead of standard output. */
  public static native int PXopenLogFileTvk(Object env, String file);

  public static native int PXcloseLogFileTvk(Object env);

  /** Runs the command lines of the script, separated by line feeds. */
  public static native int PXexecuteScriptTvk(Object env, String script);

  /** Registers the array as the next pointer; its number goes to number[0]. */
  public static native int PXsetPointerTvk(Object env, double[] values, int[] number);

  /**
   * Registers the buffer's text as the next pointer: a set's member names
   * are written to it one a line, and a data section reads a set's members
   * from it. The model's text fits its capacity.
   */
  public static native int PXsetPointerStringTvk(Object env, StringBuffer text, int[] number);

  /** Copies back what the model wrote and forgets every pointer. */
  public static native int PXclearPointersTvk(Object env);

  public static native int PXsetCallbackSolverTvk(Object env, String method, Object userData);

  public static native int PXsetCallbackErrorTvk(Object env, String method, Object userData);

  /** The item's figure into out[0]. */
  public static native int PXgetCallbackInfoIntTvk(Object env, int item, int[] out);

  public static native int PXgetCallbackInfoDoubleTvk(Object env, int item, double[] out);

  /** The variable's values into out, which must hold all of them. */
  public static native int PXgetCallbackVarPrimalTvk(Object env, String variable, double[] out);
}
