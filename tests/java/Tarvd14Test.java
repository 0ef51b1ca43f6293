import com.pelka.Tarvd14;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;

/**
 * The Java bridge under -Xcheck:jni: environments, arrays and string buffers
 * as pointers, the solver and error callbacks, and the bridge's result codes.
 */
public class Tarvd14Test {
  static int failures = 0;

  static void check(boolean ok, String what) {
    if (!ok) {
      ++failures;
      System.err.println("failed: " + what);
    }
  }

  // What the callbacks saw.
  static int solverCalls = 0;
  static int shortInfo = -1, shortValues = -1, values = -1, wrongItem = -1;
  static double[] make = new double[3];
  static int[] iterations = new int[1];
  static int errorCalls = 0;
  static int lastCode = 0;
  static String lastText = "";

  public static int onSolver(Object env, int unused, Object data) {
    ++solverCalls;
    shortInfo = Tarvd14.PXgetCallbackInfoIntTvk(env, Tarvd14.INFO_ITERATIONS, new int[0]);
    wrongItem = Tarvd14.PXgetCallbackInfoIntTvk(env, Tarvd14.INFO_OBJECTIVE, iterations);
    Tarvd14.PXgetCallbackInfoIntTvk(env, Tarvd14.INFO_ITERATIONS, iterations);
    shortValues = Tarvd14.PXgetCallbackVarPrimalTvk(env, "MAKE", new double[2]);
    values = Tarvd14.PXgetCallbackVarPrimalTvk(env, "MAKE", make);
    return 0;
  }

  public static int onError(Object env, int code, String text, Object data) {
    ++errorCalls;
    lastCode = code;
    lastText = text;
    return 0;
  }

  public static int throwing(Object env, int code, String text, Object data) {
    throw new IllegalStateException("from the error callback");
  }

  static final String PLAN =
      "MODEL:\n"
          + "SETS:\n"
          + " P /@POINTER(5)/: PROFIT, LIMIT, MAKE;\n"
          + "ENDSETS\n"
          + "MAX = Z;\n"
          + "Z = @SUM(P: PROFIT * MAKE);\n"
          + "@FOR(P: MAKE <= LIMIT);\n"
          + "@SUM(P: MAKE) <= 100;\n"
          + "DATA:\n"
          + " PROFIT = @POINTER(1);\n"
          + " LIMIT = @POINTER(2);\n"
          + " @POINTER(3) = MAKE;\n"
          + " @POINTER(4) = Z;\n"
          + " @POINTER(6) = P;\n"
          + "ENDDATA\n"
          + "END\n"
          + "SET TERSEO 2\n";

  static int register(Object env, double[] values, int expected) {
    int[] n = {0};
    check(Tarvd14.PXsetPointerTvk(env, values, n) == Tarvd14.OK, "register an array");
    check(n[0] == expected, "pointer number " + n[0] + ", not " + expected);
    return n[0];
  }

  static int register(Object env, StringBuffer text, int expected) {
    int[] n = {0};
    check(Tarvd14.PXsetPointerStringTvk(env, text, n) == Tarvd14.OK, "register a buffer");
    check(n[0] == expected, "pointer number " + n[0] + ", not " + expected);
    return n[0];
  }

  static void planThroughPointers() {
    Object env = Tarvd14.PXcreateEnvTvk();
    check(env instanceof Long, "the environment is a Long");
    Tarvd14Test user = new Tarvd14Test();
    check(Tarvd14.PXsetCallbackSolverTvk(env, "onSolver", user) == Tarvd14.OK, "solver callback");
    check(Tarvd14.PXsetCallbackErrorTvk(env, "onError", user) == Tarvd14.OK, "error callback");
    double[] profit = {3, 2, 4}, limit = {40, 50, 30}, plan = new double[3], z = new double[1];
    StringBuffer members = new StringBuffer("A B\nC"), listed = new StringBuffer(64);
    register(env, profit, 1);
    register(env, limit, 2);
    register(env, plan, 3);
    register(env, z, 4);
    register(env, members, 5);
    register(env, listed, 6);
    check(Tarvd14.PXexecuteScriptTvk(env, PLAN + "GO\n") == Tarvd14.OK, "the plan runs");
    check(errorCalls == 0, errorCalls + " messages: " + lastText);
    check(Tarvd14.PXclearPointersTvk(env) == Tarvd14.OK, "clear");
    check(z[0] == 300 && plan[0] == 40 && plan[1] == 30 && plan[2] == 30,
        "the plan " + z[0] + " " + plan[0] + " " + plan[1] + " " + plan[2]);
    check(listed.toString().equals("A\nB\nC\n"), "the set [" + listed + "]");
    check(members.toString().equals("A B\nC"), "the members read [" + members + "]");
    check(solverCalls >= 1 && iterations[0] >= 0, "solver calls " + solverCalls);
    check(shortInfo == Tarvd14.ERR_ARGUMENT && wrongItem == Tarvd14.ERR_ARGUMENT, "info " + shortInfo + " " + wrongItem);
    check(shortValues == Tarvd14.ERR_ARGUMENT, "a short array " + shortValues);
    check(values == Tarvd14.OK, "values " + values);
    // After a clear, numbers start at 1 again.
    register(env, new double[1], 1);
    check(Tarvd14.PXdeleteEnvTvk(env) == Tarvd14.OK, "delete");
    check(Tarvd14.PXdeleteEnvTvk(env) == Tarvd14.ERR_ARGUMENT, "a deleted environment is refused");
    check(Tarvd14.PXexecuteScriptTvk(env, "GO\n") == Tarvd14.ERR_ARGUMENT, "a deleted environment runs nothing");
  }

  static void textsKeepTheirCharacters() throws Exception {
    Object env = Tarvd14.PXcreateEnvTvk();
    Tarvd14Test user = new Tarvd14Test();
    Tarvd14.PXsetCallbackErrorTvk(env, "onError", user);
    String text = "Grüße, 1 € and \uD834\uDD1E";
    StringBuffer untouched = new StringBuffer(text), empty = new StringBuffer(0);
    register(env, untouched, 1);
    register(env, empty, 2);
    errorCalls = 0;
    check(Tarvd14.PXexecuteScriptTvk(env, "NOSUCHÜ\n") == Tarvd14.OK, "a bad command");
    check(errorCalls == 1 && lastCode == 117 && lastText.contains("Invalid command: NOSUCHÜ"),
        "the message [" + lastText + "]");
    check(lastText.contains("\r\n"), "lines end in CR LF");
    check(Tarvd14.PXclearPointersTvk(env) == Tarvd14.OK, "clear");
    check(untouched.toString().equals(text), "the text came back as [" + untouched + "]");
    check(empty.length() == 0, "the empty buffer [" + empty + "]");
    // A log file by a name that is not ASCII.
    Path log = Files.createTempDirectory("tarvd14").resolve("bericht-ü.log");
    check(Tarvd14.PXopenLogFileTvk(env, log.toString()) == Tarvd14.OK, "open the log");
    Tarvd14.PXexecuteScriptTvk(env, "MODEL:\nMAX = X;\nX <= 5;\nEND\nGO\n");
    check(Tarvd14.PXcloseLogFileTvk(env) == Tarvd14.OK, "close the log");
    String written = Files.exists(log) ? new String(Files.readAllBytes(log), StandardCharsets.UTF_8) : "";
    check(written.contains("Objective value:"), "the log [" + written + "]");
    Tarvd14.PXdeleteEnvTvk(env);
  }

  static void resultCodes() {
    Object env = Tarvd14.PXcreateEnvTvk();
    Tarvd14Test user = new Tarvd14Test();
    check(Tarvd14.PXexecuteScriptTvk(env, "") == Tarvd14.ERR_ARGUMENT, "an empty script");
    check(Tarvd14.PXexecuteScriptTvk(env, null) == Tarvd14.ERR_ARGUMENT, "no script");
    check(Tarvd14.PXexecuteScriptTvk(null, "GO\n") == Tarvd14.ERR_ARGUMENT, "no environment");
    check(Tarvd14.PXexecuteScriptTvk(Long.valueOf(12345), "GO\n") == Tarvd14.ERR_ARGUMENT, "a Long of no environment");
    check(Tarvd14.PXexecuteScriptTvk("text", "GO\n") == Tarvd14.ERR_ARGUMENT, "no Long");
    check(Tarvd14.PXsetPointerTvk(env, new double[1], new int[0]) == Tarvd14.ERR_ARGUMENT, "no room for the number");
    check(Tarvd14.PXsetPointerTvk(env, null, new int[1]) == Tarvd14.ERR_ARGUMENT, "no array");
    check(Tarvd14.PXgetCallbackInfoDoubleTvk(env, Tarvd14.INFO_OBJECTIVE, new double[0]) == Tarvd14.ERR_ARGUMENT,
        "no room for the figure");
    check(Tarvd14.PXgetCallbackInfoDoubleTvk(env, Tarvd14.INFO_STATE, new double[1]) == Tarvd14.ERR_ARGUMENT,
        "an int item as a double");

    // A method that does not exist: the first callback answers 1000, which
    // stops that solve; the callback is dropped and later solves run.
    int before = solverCalls;
    errorCalls = 0;
    check(Tarvd14.PXsetCallbackSolverTvk(env, "noSuchMethod", user) == Tarvd14.OK, "register a missing method");
    Tarvd14.PXsetCallbackErrorTvk(env, "onError", user);
    Tarvd14.PXexecuteScriptTvk(env, "MODEL:\nMAX = X;\nX <= 5;\nEND\nSET TERSEO 2\nGO\n");
    check(errorCalls == 1 && lastCode == 73, "the stopped solve: " + errorCalls + " " + lastCode);
    double[] x = new double[1];
    errorCalls = 0;
    check(Tarvd14.PXexecuteScriptTvk(env, "GO\n") == Tarvd14.OK && errorCalls == 0, "the next solve " + errorCalls);
    check(Tarvd14.PXgetCallbackVarPrimalTvk(env, "X", x) == Tarvd14.OK && x[0] == 5, "x " + x[0]);
    check(solverCalls == before, "nothing delivered to the missing method");

    // A registration without user data has no class to call: dropped too.
    check(Tarvd14.PXsetCallbackErrorTvk(env, "onError", null) == Tarvd14.OK, "no user data");
    errorCalls = 0;
    Tarvd14.PXexecuteScriptTvk(env, "NOSUCH\nNOSUCH\n");
    check(errorCalls == 0, "delivered without user data");

    // What a callback throws comes back from the script.
    Tarvd14.PXsetCallbackErrorTvk(env, "throwing", user);
    boolean thrown = false;
    try {
      Tarvd14.PXexecuteScriptTvk(env, "NOSUCH\n");
    } catch (IllegalStateException e) {
      thrown = e.getMessage().equals("from the error callback");
    }
    check(thrown, "the callback's exception");
    check(Tarvd14.PXdeleteEnvTvk(env) == Tarvd14.OK, "delete");
  }

  public static void main(String[] args) throws Exception {
    planThroughPointers();
    textsKeepTheirCharacters();
    resultCodes();
    if (failures != 0) {
      System.err.println(failures + " checks failed");
      System.exit(1);
    }
    System.out.println("Tarvd14Test passed");
  }
}
