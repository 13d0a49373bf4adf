// Starts one real Java VM for the whole suite, with our Java doubles of the SDK on its class path,
// and hands it to the engine. A process can hold only one VM, and it is never torn down.
#include <gtest/gtest.h>
#include <jni.h>

#include <string>

#include "engine/platform/Jni.h"

namespace {

class JavaVmEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string classPath = std::string("-Djava.class.path=") + TAGALONG_SDK_DOUBLES_JAR;
    JavaVMOption options[] = {
        {const_cast<char*>(classPath.c_str()), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},  // JNI misuse fails loudly instead of corrupting
        {const_cast<char*>("-Xrs"), nullptr},         // the VM leaves the process's signals alone
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(std::size(options));
    args.options = options;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    ASSERT_EQ(JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args), JNI_OK);
    ASSERT_TRUE(engine::Jni::Attach(vm));
  }
};

const auto* const kVm = ::testing::AddGlobalTestEnvironment(new JavaVmEnvironment);

}  // namespace
