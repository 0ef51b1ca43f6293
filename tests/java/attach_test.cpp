// A virtual machine started by this program, under -Xcheck:jni: a script
// runs on a thread the machine does not know, and the bridge's callbacks
// attach that thread for each call (and detach it again).
#include <jni.h>

#include <cstdio>
#include <string>
#include <thread>

#include "tarvd.h"

namespace {

// Only check() raises this, and it runs on the main thread alone. The script's thread hands its
// results back in locals, so a plain int is enough.
int failures = 0;

void check(bool ok, const char* what) {
  if (!ok) {
    ++failures;
    std::fprintf(stderr, "failed: %s\n", what);
  }
}

}  // namespace

// The exit status tells setup trouble from a failed check: 2 for a wrong argument count, a machine
// that does not start or a class that is not found, 1 when a check failed, 0 otherwise. The first
// argument is the class path, the second the folder of the native library.
int main(int argc, char** argv) {
  if (argc != 3) return 2;
  // The options below hold pointers into these two strings, so both must stay alive and unchanged
  // until JNI_CreateJavaVM has returned.
  std::string class_path = std::string("-Djava.class.path=") + argv[1];
  std::string library_path = std::string("-Djava.library.path=") + argv[2];
  JavaVMOption options[3] = {
      {const_cast<char*>("-Xcheck:jni"), nullptr}, {class_path.data(), nullptr}, {library_path.data(), nullptr}};
  JavaVMInitArgs args{};
  args.version = JNI_VERSION_1_8;
  args.nOptions = 3;
  args.options = options;
  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) return 2;

  jclass bridge = env->FindClass("com/pelka/Tarvd14");
  jclass test = env->FindClass("Tarvd14Test");
  if (bridge == nullptr || test == nullptr) {
    env->ExceptionDescribe();
    return 2;
  }
  // Every call is checked, as -Xcheck:jni asks.
  auto no_exception = [&](const char* what) {
    // ExceptionDescribe also clears the pending exception. Without that, the next JNI call would
    // be made with an exception pending, which JNI forbids for most functions.
    if (!env->ExceptionCheck()) return;
    env->ExceptionDescribe();
    check(false, what);
  };
  jobject environment = env->CallStaticObjectMethod(
      bridge, env->GetStaticMethodID(bridge, "PXcreateEnvTvk", "()Ljava/lang/Object;"));
  no_exception("create");
  jobject user = env->NewObject(test, env->GetMethodID(test, "<init>", "()V"));
  no_exception("user data");
  jmethodID set_solver = env->GetStaticMethodID(bridge, "PXsetCallbackSolverTvk",
                                                "(Ljava/lang/Object;Ljava/lang/String;Ljava/lang/Object;)I");
  jmethodID set_error = env->GetStaticMethodID(bridge, "PXsetCallbackErrorTvk",
                                               "(Ljava/lang/Object;Ljava/lang/String;Ljava/lang/Object;)I");
  jstring on_solver = env->NewStringUTF("onSolver"), on_error = env->NewStringUTF("onError");
  check(env->CallStaticIntMethod(bridge, set_solver, environment, on_solver, user) == 0, "solver callback");
  no_exception("solver callback");
  check(env->CallStaticIntMethod(bridge, set_error, environment, on_error, user) == 0, "error callback");
  no_exception("error callback");

  // The bridge's record holds the library's environment first.
  jclass long_class = env->FindClass("java/lang/Long");
  // The environment object is a java.lang.Long whose value is a native address.
  const jlong record = env->CallLongMethod(environment, env->GetMethodID(long_class, "longValue", "()J"));
  no_exception("longValue");
  // Takes that value as an address and reads the first pointer stored there. This must happen
  // before PXdeleteEnvTvk below.
  TVDenv* handle = *reinterpret_cast<TVDenv**>(static_cast<std::intptr_t>(record));

  int status = -1;
  bool detached_after = false;
  // The lambda must not use env, because a JNIEnv belongs to one thread. The JavaVM pointer may be
  // shared.
  std::thread runner([&] {
    // GO gives the solver callback its calls; the last line, NOSUCH, accounts for the single error
    // callback expected below, and the script as a whole still returns TVD_OK.
    status = TVDexecuteScript(handle, "MODEL:\nMAX = X;\nX <= 5;\nEND\nSET TERSEO 2\nGO\nNOSUCH\n");
    JNIEnv* mine = nullptr;
    // GetEnv answers for the calling thread, so the question has to be asked here and not after
    // the join.
    detached_after = vm->GetEnv(reinterpret_cast<void**>(&mine), JNI_VERSION_1_8) == JNI_EDETACHED;
  });
  // The join orders the thread's writes to status and detached_after before the reads that follow.
  runner.join();
  check(status == TVD_OK, "the script");
  check(detached_after, "the thread is detached after the callbacks");
  // The counters are static fields of the test class, so no instance is needed to read them.
  const jint solver_calls = env->GetStaticIntField(test, env->GetStaticFieldID(test, "solverCalls", "I"));
  const jint error_calls = env->GetStaticIntField(test, env->GetStaticFieldID(test, "errorCalls", "I"));
  check(solver_calls >= 1, "the solver callback reached Java");
  check(error_calls == 1, "the error callback reached Java");

  check(env->CallStaticIntMethod(bridge, env->GetStaticMethodID(bridge, "PXdeleteEnvTvk", "(Ljava/lang/Object;)I"),
                                 environment) == 0,
        "delete");
  no_exception("delete");
  vm->DestroyJavaVM();
  if (failures == 0) std::printf("attach test passed\n");
  return failures == 0 ? 0 : 1;
}
